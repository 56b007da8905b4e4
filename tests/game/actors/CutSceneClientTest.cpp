/*
 * Packs a Lua script, a prefab template and a timeline into a client, runs that client as its own
 * process and judges it from outside. The script acts on fixed frame numbers: it freezes and
 * releases the world camera twice, then plays the cut-scene twice, ending it once by Skip and once
 * by Stop. Results come back by two ways, the lines that the script prints and the pictures that
 * it saves under the test's folder. The test reads both only after the process has ended, so the
 * order of frames inside the script is the order of the whole scenario.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// Opens a panel over a striped world and then plays a cut-scene from a template with a live hero in place of the
/// placeholder, printing what it sees and saving pictures of the world before, under and after the panel.
constexpr std::string_view kScript = R"lua(
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local bundle = Engine.AssetBundle.LoadFromFile(root .. "cut-" .. manifest:GetAssetBundleHash("cut"):ToString())

-- The world: white and black stripes, eight texels each, filling the world camera's view.
local stripes = Engine.Texture2D(64, 64)
for y = 0, 63 do
    for x = 0, 63 do
        local on = math.floor(x / 8) % 2 == 0
        stripes:SetPixel(x, y, on and Engine.Color(1, 1, 1, 1) or Engine.Color(0, 0, 0, 1))
    end
end
stripes:Apply()
stripes.filterMode = 0
local wall = Engine.GameObject("wall")
local mesh = Engine.Mesh()
mesh.vertices = {Engine.Vector3(-8, -5, 0), Engine.Vector3(-8, 5, 0), Engine.Vector3(8, -5, 0), Engine.Vector3(8, 5, 0)}
mesh.uv = {Engine.Vector2(0, 0), Engine.Vector2(0, 1), Engine.Vector2(1, 0), Engine.Vector2(1, 1)}
mesh.triangles = {0, 1, 2, 2, 1, 3}
wall:AddComponent(Engine.MeshFilter).sharedMesh = mesh
local material = Engine.Material(Engine.Shader.Find("Corvane/Unlit"))
material.mainTexture = stripes
wall:AddComponent(Engine.MeshRenderer).sharedMaterial = material

local eye = Engine.GameObject("world camera")
eye.tag = "MainCamera"
eye.transform.position = Engine.Vector3(0, 0, -5)
local camera = eye:AddComponent(Engine.Camera)
camera.depth = -1
local snapshot = eye:AddComponent(CameraSnapshot)

-- The panel's background, a canvas of the UI camera that the snapshot's picture fills.
local background = Engine.GameObject("SnapShotBackground", Engine.GameObject.Find("GameRoot/UILayer").transform)
background.layer = Engine.Layers.NameToLayer("UI")
local canvas = background:AddComponent(Engine.Canvas)
canvas.renderMode = 1
canvas.worldCamera = Engine.GameObject.Find("GameRoot/UICamera"):GetComponent(Engine.Camera)
canvas.planeDistance = 10

local function shot(name) Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/" .. name .. ".png") end

-- The cut-scene: the hero walks on track "Hero" for two seconds.
local cut, hero, ends, chosen, arrived
local function cloth() return hero:GetComponentInChildren(Engine.BoneCloth).enabled end
local function startCut()
    cut = Engine.Object.Instantiate(bundle:LoadAsset("assets/cut/scene.prefab")):GetComponent(CGController)
    hero = Engine.GameObject("hero")
    local cape = Engine.GameObject("cape", hero.transform)
    Engine.GameObject("hem", cape.transform).transform.localPosition = Engine.Vector3(0, -1, 0)
    cape:AddComponent(Engine.BoneCloth)
    ends, chosen, arrived = 0, -1, 0
    print("cloth before", cloth())
    print("added", cut:AddActor(hero, "Hero", true))
    print("placeholder hidden", not Engine.GameObject.Find("cut(Clone)/placeholder"))
    print("cloth during", cloth())
    cut:SetPlayEndCallback(function() ends = ends + 1 end)
    cut:SetArriveCallback(function() arrived = arrived + 1 end)
    cut:SetOperaBtnCallback(1, function(index) chosen = index end)
    cut:Play()
end

-- Frames from a snapshot to the first late update that finds the world camera off.
local snapshotAt
function GameLateUpdate()
    local frame = Engine.Time.frameCount
    if snapshotAt and not camera.enabled then
        print("world camera stopped after", frame - snapshotAt)
        snapshotAt = nil
    end
end

function GameUpdate()
    local frame = Engine.Time.frameCount
    if frame == 5 then shot("world") end
    if frame == 6 then
        snapshot:SnapShot()
        snapshotAt = frame
    end
    if frame == 10 then shot("panel") end
    if frame == 120 then
        print("stopped", not camera.enabled)
        snapshot:DelSnapShotImg()
        print("running", camera.enabled)
    end
    if frame == 123 then shot("after") end
    if frame == 125 then
        snapshot:SnapShot()
        snapshotAt = frame
    end
    if frame == 150 then
        snapshot:DelSnapShotImg()
        startCut()
    end
    if frame == 200 then
        print("walked", math.floor(hero.transform.position.z * 10 + 0.5) / 10)
        print("arrived", arrived)
        print("cloth mid", cloth())
        Engine.GameObject.Find("cut(Clone)/right"):GetComponent(Engine.Button):Press()
        print("chosen", chosen)
        cut:Skip()
        cut:Skip()
    end
    if frame == 203 then
        print("ends after skip", ends)
        print("cloth after", cloth())
        startCut()
    end
    if frame == 210 then
        cut:Stop()
    end
    if frame == 320 then
        print("ends after stop", ends)
        Engine.Application.Quit(0)
    end
end
)lua";

// Names that begin with '#' point at an "id" in this same template. The Hero track starts out
// bound to the placeholder, which the script replaces through AddActor, while the Cues track is
// bound to the root that carries the CGController, so its signal reaches the controller. With
// playOnAwake off nothing moves before the script calls Play, which leaves it time to add the hero
// and set its callbacks.
constexpr std::string_view kTemplate = R"({"id": "cut", "name": "cut",
    "components": [{"type": "CGController", "skinBtn": "#skip", "operaBtns": ["#left", "#right"]}],
    "children": [
        {"name": "director", "components": [{"type": "Engine.TimelinePlayer", "playOnAwake": false,
            "playableAsset": "intro.asset",
            "bindings": [{"track": "Hero", "target": "#placeholder"}, {"track": "Cues", "target": "#cut"}]}]},
        {"id": "placeholder", "name": "placeholder"},
        {"id": "skip", "name": "skip", "components": [{"type": "Engine.Button"}]},
        {"id": "left", "name": "left", "components": [{"type": "Engine.Button"}]},
        {"id": "right", "name": "right", "components": [{"type": "Engine.Button"}]}]})";

// At one key per second the clip goes from z = 0 to z = 4 in one second, and speed 0.5 stretches
// that over the two seconds of the timeline. The script starts it at frame 150 and looks at frame
// 200, where the expected z of 2 is the middle of the walk. The signal at 0.5 seconds has passed
// by then, so "arrived" must already be 1.
constexpr std::string_view kTimeline = R"({"type": "Engine.Timeline", "duration": 2, "tracks": [
    {"name": "Cast", "children": [{"name": "Hero", "kind": 1, "clips": [{"start": 0, "duration": 2, "speed": 0.5,
        "clip": {"type": "Engine.AnimationClip", "frameRate": 1,
                 "bones": [{"path": "", "positions": [[0, 0, 0], [0, 0, 4]]}]}}]}]},
    {"name": "Cues", "kind": 3, "signals": [{"time": 0.5, "method": "OnArrive"}]}]})";

class CutSceneClientTest : public PackageTest {
protected:
    // Loads a picture that the client saved, so it may be called only after the run. The result
    // has three channels per pixel, which is the stride that Steepest counts with.
    Engine::PixelImage Shot(const char* name) const {
        const Engine::Path path = folder / "shots" / (std::string(name) + ".png");
        // With CORVANE_PICTURES set, a copy is kept in that folder for a person to look at. It is
        // written before the decoding, so a picture that cannot be decoded is kept too.
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / (std::string(name) + ".png"), Engine::Files::ReadBytes(path));
        }
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(path)).ToChannels(3);
    }

    /// The largest step in brightness between neighbours along the middle row.
    static int Steepest(const Engine::PixelImage& image) {
        // Stays 0 for a picture less than two pixels wide, as the loop then has no neighbours to
        // compare.
        int steepest = 0;
        const int y = image.height / 2;
        for (int x = 1; x < image.width; ++x) {
            const auto at = [&](int column) {
                // Reads the first channel alone, which is enough for grey stripes. In a picture
                // 320 wide and 180 high, column 5 of the middle row lies at (90 * 320 + 5) * 3 =
                // 86415.
                return image.pixels[static_cast<size_t>((y * image.width + column) * 3)];
            };
            steepest = std::max(steepest, std::abs(at(x) - at(x - 1)));
        }
        return steepest;
    }
};

TEST_F(CutSceneClientTest, APanelFreezesTheWorldIntoABlurredPictureAndACutSceneRunsWithTheLiveHero) {
    // The script reads SHOTS as a global, so its assignment has to stand before the script's own
    // text. The script goes in as an argument and not as part of the format, so the many braces of
    // its Lua tables are left alone.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));
    AddSource("assets/cut/scene.prefab", kTemplate);
    AddSource("assets/cut/intro.asset", kTimeline);
    // The folder is made here, before the client starts, because the script only names files in
    // it.
    std::filesystem::create_directories(folder / "shots");

    // The script quits by itself at frame 320, well within these 400 frames.
    const Process::Result run = PackAndRun({"--frames", "400", "--size", "320x180"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts a tab between its arguments, hence the \t. The first snapshot is taken at
    // frame 6 and the camera is found off 99 frames later, at 105, before the check at frame 120.
    // "chosen" is 1 because the right button is second in operaBtns, counted from 0. Two calls of
    // Skip give one end callback, and Stop gives none, even at frame 320 when the two seconds
    // would long be over.
    for (const char* line :
         {"world camera stopped after\t99", "stopped\ttrue", "running\ttrue", "world camera stopped after\t9",
          "cloth before\ttrue", "added\ttrue", "placeholder hidden\ttrue", "cloth during\tfalse", "walked\t2",
          "arrived\t1", "cloth mid\tfalse", "chosen\t1", "ends after skip\t1", "cloth after\ttrue",
          "ends after stop\t0"}) {
        EXPECT_THAT(run.output, HasSubstr(line));
    }
    // Leaves out the first letter to catch both "Error" and "error".
    EXPECT_THAT(run.output, testing::Not(HasSubstr("rror")));

    const Engine::PixelImage world = Shot("world");
    const Engine::PixelImage panel = Shot("panel");
    const Engine::PixelImage after = Shot("after");
    // The stripes are pure white and black, so a sharp picture has nearly the full step of
    // brightness at their edges.
    EXPECT_GT(Steepest(world), 200);
    // Blurring spreads each edge over several columns. The division is one of integers: with a
    // step of 255 in the world, the panel's must stay below 85.
    EXPECT_LT(Steepest(panel), Steepest(world) / 3);
    // Taken three frames after the picture was dropped, this one must be as sharp as the first, so
    // no blur is left over.
    EXPECT_EQ(Steepest(after), Steepest(world));
}

}  // namespace
}  // namespace Testing
