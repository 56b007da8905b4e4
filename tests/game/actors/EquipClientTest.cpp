/*
 * Packs a skinned model with a looping walk, lets a Lua script equip the walking figure in a
 * client process, and checks the lines that the script prints. The script gathers its findings
 * over frames 3 to 59 into flags that a single bad frame turns false for good, then unbinds at
 * frame 60 and compares the bones with those it noted before binding.
 */
#include "game/actors/SkinnedFigure.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A walking figure equipped from Lua: a sword on its hips, a cape bound by bone names and a hat bound by index,
/// each made of the same skinned model; then both are given their own bones back.
constexpr std::string_view kScript = R"lua(
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local bundle = Engine.AssetBundle.LoadFromFile(root .. "world-" .. manifest:GetAssetBundleHash("world"):ToString())
local model = bundle:LoadAsset("assets/world/hero.prefab")

local figure = Engine.Object.Instantiate(model)
figure:AddComponent(Engine.Animator).runtimeAnimatorController = bundle:LoadAsset("assets/world/moves.asset")
local hips = figure.transform:Find("Hips")

local sword = Engine.GameObject("sword")
local held = sword:AddComponent(AttachObject)
held:SetAttached(hips)

local skin = figure:AddComponent(Game.AttachSkin)
local cape = Engine.Object.Instantiate(model)
cape:AddComponent(Game.AttachSkinObject)
local capeMesh = cape:GetComponentInChildren(Engine.SkinnedMeshRenderer)
local capeOwn = capeMesh.bones[1]
skin:AttachMesh(cape)

local skeleton = figure:AddComponent(BindBones)
skeleton.allBones = {hips}
local hat = Engine.Object.Instantiate(model)
local hatMesh = hat:GetComponentInChildren(Engine.SkinnedMeshRenderer)
local hatOwn = hatMesh.bones[1]
local part = hatMesh.gameObject:AddComponent(Bones)
local index = BonesIndex.New()
index.Indexes = {0}
part.bonesIndex = index
part:BindBones(skeleton)

local frame, followed, bound, lowest, highest = 0, true, true, 1e9, -1e9
function GameUpdate()
    frame = frame + 1
    if frame > 2 and frame < 60 then
        followed = followed and Engine.Vector3.Distance(sword.transform.position, hips.position) < 1e-4
        bound = bound and capeMesh.bones[1] == hips and hatMesh.bones[1] == hips
        lowest, highest = math.min(lowest, hips.localPosition.y), math.max(highest, hips.localPosition.y)
    end
    if frame == 60 then
        print("the sword follows the hips", followed, highest - lowest > 0.1)
        print("cape and hat bend with the body", bound)
        skin:ClearMeshes(cape)
        part:UnBindBones()
        print("own bones back", capeMesh.bones[1] == capeOwn, hatMesh.bones[1] == hatOwn, hatMesh.enabled)
        Engine.Application.Quit(0)
    end
end
)lua";

class EquipClientTest : public PackageTest {};

TEST_F(EquipClientTest, AWeaponFollowsItsBoneAndSkinsBoundByNameOrIndexBendWithTheBodyUntilUnbound) {
    AddSource("lua/lib/startup.lua", kScript);
    AddSource("assets/world/hero.gltf", SkinnedFigure());
    // The walk has to loop so that the hips keep moving for all the frames that the script
    // watches.
    AddSource("assets/world/hero.gltf.meta", R"({"loop": true})");
    // Walk is the default state, so the figure walks without the script starting anything. Its
    // motion names the animation "walk" inside the model file by the part after '#'.
    AddSource("assets/world/moves.asset", R"({"type": "Engine.AnimatorController",
        "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [{"name": "Walk", "motion": "hero.gltf#walk"}]}]})");

    // The script quits at frame 60, so the 100 frames leave room to spare.
    const Process::Result run = PackAndRun({"--frames", "100"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The second value of the first line says that the hips rose and fell by more than 0.1;
    // without it a figure standing still would pass as followed. In the last line the two true
    // values are the cape's and the hat's own first bones, and the false is the hat's renderer,
    // which UnBindBones leaves switched off.
    for (const char* line : {"the sword follows the hips\ttrue\ttrue", "cape and hat bend with the body\ttrue",
                             "own bones back\ttrue\ttrue\tfalse"}) {
        EXPECT_THAT(run.output, HasSubstr(line));
    }
}

}  // namespace
}  // namespace Testing
