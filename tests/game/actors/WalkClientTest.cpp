/*
 * Sends an animated figure through a packaged client along paths found first on a cell grid and
 * then on a navigation mesh, over uneven ground, and has it leap while a camera follows. The C++
 * side makes the assets: a compressed cell map, a glTF figure, an animator, a leap curve and a
 * navigation mesh. The Lua script builds the scene, moves from stage to stage as the figure
 * arrives and lands, and prints a verdict for each check. The test then looks for those lines in
 * the client's output.
 */
#include <cstring>
#include <fstream>

#include "engine/base/Base64.h"
#include "engine/base/Files.h"
#include "game/actors/SkinnedFigure.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// The script writes the same 16 by 16 into GridFindWay and LoadData, so a new size has to be set
// there too.
constexpr int kSide = 16;

/// Open ground with a wall at x = 8 from y = 0 to 12, as the text of a logic cell map: compressed by xz in its
/// old format, whose 8 size bytes after the properties are cut out, then Base64.
std::string CellMapText(const TempFolder& folder) {
    // Cells lie row by row, the index being x + y * 16, and start as open ground.
    std::string cells(kSide * kSide, '\x01');
    for (int y = 0; y <= 12; ++y) {
        // Closes 13 cells, from index 8 to 8 + 12 * 16 = 200. Rows 13 to 15 stay open, so the way
        // from (2, 2) to (14, 2) has to go round the wall's end.
        cells[static_cast<size_t>(8 + y * kSide)] = '\x00';
    }
    const Engine::Path raw = folder / "cells.bin";
    folder.Write("cells.bin", cells);
    // xz writes its result beside the input as `cells.bin.lzma`; -f lets it replace an earlier
    // one.
    const Process::Result packed = Process::Run({"xz", "--format=lzma", "-k", "-f", raw});
    EXPECT_EQ(packed.exitCode, 0) << packed.output;
    std::ifstream file(raw.string() + ".lzma", std::ios::binary);
    std::vector<uint8_t> stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The header of this format is 13 bytes: one of properties, four of dictionary size and eight
    // of unpacked size. Packed data begins only after them.
    EXPECT_GT(stream.size(), 13u);
    // Keeps bytes 0 to 4 and drops 5 to 12. The unpacked size is then no longer in the text; the
    // script hands LoadData the map's width and height.
    stream.erase(stream.begin() + 5, stream.begin() + 13);
    return Engine::Base64::Encode(stream);
}

// The route joins two paths. The grid's turn points are moved by half a metre to the cell centres,
// so its goal (14, 2) becomes (14.5, 2.5), the start of the navigation path, whose first point is
// therefore skipped. Each finished leg starts the next through the move callback. After the last
// one, ARRIVED and LANDED hold frame numbers from which the later stages count: the leap 5 frames
// after arrival, then the camera, wall and tap checks up to 50 frames after landing, where the
// script quits.
constexpr std::string_view kScript = R"lua(
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local bundle = Engine.AssetBundle.LoadFromFile(root .. "world-" .. manifest:GetAssetBundleHash("world"):ToString())
local WALKABLE, BIG_BUILDING = 8, 14

-- Rolling ground over 16 x 16 metres.
local vertices, triangles = {}, {}
for z = 0, 16 do
    for x = 0, 16 do
        vertices[#vertices + 1] = Engine.Vector3(x, 0.3 * math.sin(x * 0.7) + 0.05 * z, z)
    end
end
for z = 0, 15 do
    for x = 0, 15 do
        local a = z * 17 + x
        local b, c, d = a + 1, a + 18, a + 17
        for _, i in ipairs({a, c, b, a, d, c}) do triangles[#triangles + 1] = i end
    end
end
local ground = Engine.GameObject("ground")
ground.layer = WALKABLE
ground:AddComponent(Engine.MeshCollider):SetMesh(vertices, triangles)

-- The cell map: one cell a metre.
local grid = GridFindWay(16, 16)
grid:LoadData(16, 16, CELL_MAP)
MoveableObject.SetGridFindWay(grid)
MoveableObject.SetLogicMap(0, 0, 1, 1)
print("grid way", grid:FindWay(2, 2, 14, 2, false))
grid:GenerateInflexPoints(0)
local route = {}
for i = 0, grid:GetPathLenth() - 1 do
    local x, y = grid:GetPathPoint(i)
    route[#route + 1] = Engine.Vector3(x + 0.5, 0, y + 0.5)
end
print("grid turns", #route)

print("nav data", NavMeshFindWay.AddNavMeshData(bundle:LoadAsset("assets/world/level.navmesh.asset")) ~= nil)
print("nav way", NavMeshFindWay.FindWay(14.5, 2.5, 14.5, 13.5, 0))
for i = 0, NavMeshFindWay.GetPathLenth() - 1 do
    local x, z = NavMeshFindWay.GetPathPoint(i)
    if i > 0 then route[#route + 1] = Engine.Vector3(x, 0, z) end
end

-- The figure: skinned, animated, walking.
local figure = Engine.Object.Instantiate(bundle:LoadAsset("assets/world/hero.prefab"))
figure.layer = 11
local body = figure:AddComponent(Engine.CapsuleCollider)
body.center = Engine.Vector3(0, 1, 0)
body.radius = 0.3
local animator = figure:AddComponent(Engine.Animator)
animator.runtimeAnimatorController = bundle:LoadAsset("assets/world/moves.asset")
local steps = 0
animator:ListenEvent("foot", function(param) steps = steps + 1 end)
print("skinned", figure:GetComponentInChildren(Engine.SkinnedMeshRenderer) ~= nil)
local hips = figure.transform:Find("Hips")
local mover = figure:AddComponent(MoveableObject)
mover:SetPosition(route[1])

-- The camera rig and its lens.
local rigObject = Engine.GameObject("rig")
local lens = Engine.GameObject("lens")
lens.tag = "MainCamera"
lens.transform:SetParent(rigObject.transform, false)
local camera = lens:AddComponent(Engine.Camera)
local rig = CameraFollow.Bind(rigObject)
rig.Target = figure.transform
local clicks = lens:AddComponent(ClickManager)
clicks:ListenClickGround(function(hit)
    print("tap ground", math.abs(hit.point.y - mover:Height(WALKABLE, hit.point)) < 0.01)
end)

local leg, lowest, highest, bobs = 2, 1e9, -1e9, {}
local function walk()
    if leg > #route then
        ARRIVED = Engine.Time.frameCount
        return
    end
    mover:MoveTo(route[leg], 4)
    leg = leg + 1
end
mover:SetMoveCallback(function(code) if code == 1 then walk() end end)
walk()

local landed
function GameUpdate()
    local frame = Engine.Time.frameCount
    local y = figure.transform.position.y
    lowest, highest = math.min(lowest, y), math.max(highest, y)
    bobs[#bobs + 1] = hips.localPosition.y
    if ARRIVED and frame == ARRIVED + 5 then
        local here = figure.transform.position
        print("arrived", math.abs(here.x - route[#route].x) < 0.01 and math.abs(here.z - route[#route].z) < 0.01)
        print("on ground", math.abs(here.y - mover:Height(WALKABLE, here)) < 0.001)
        print("walked up and down", highest - lowest > 0.3)
        print("feet", steps > 2)
        local spread = 0
        for _, b in ipairs(bobs) do spread = math.max(spread, b) end
        print("hips bob", spread > 0.05)
        print("follows", math.abs(Engine.Vector3.Distance(rigObject.transform.position, figure.transform.position) - rig.Distance) < 1.5)
        mover.enableQingGong = true
        mover:SetStateChangeCallBack(function(state)
            if state == QingGongState.OnGround then landed = frame end
            if state == QingGongState.Up then print("leaping") end
        end)
        mover.JumpHorizonSpeed = 0
        mover:Jump(bundle:LoadAsset("assets/world/leap.asset"))
    end
    if landed and not LANDED then
        LANDED = frame
        local here = figure.transform.position
        print("landed", mover.IsOnGround, math.abs(here.y - mover:Height(WALKABLE, here)) < 0.1)
        local yaw = rigObject.transform.eulerAngles.y
        rig:Swipe(100, 0)
        rig:Pinch(1000)
        ORBIT = yaw
    end
    if LANDED and frame == LANDED + 40 then
        print("orbits", math.abs(rigObject.transform.eulerAngles.y - ORBIT) > 20)
        print("zooms", rig.Distance == 1)
        rig.Distance = 12
        -- A wall right behind the figure, between it and the camera.
        local back = figure.transform.position - rig.transform.forward * 3
        local wall = Engine.GameObject("wall")
        wall.layer = BIG_BUILDING
        wall.transform.position = Engine.Vector3(back.x, back.y + 2, back.z)
        wall.transform.forward = rig.transform.forward
        wall:AddComponent(Engine.BoxCollider).size = Engine.Vector3(30, 30, 0.5)
    end
    if LANDED and frame == LANDED + 45 then
        print("keeps out of walls", rig.Distance < 3)
        local spot = camera:WorldToScreenPoint(figure.transform.position + Engine.Vector3(0.5, 0, 0.5))
        Engine.Input.InjectTouch(0, Engine.TouchPhase.Began, Engine.Vector2(spot.x, spot.y))
    end
    if LANDED and frame == LANDED + 46 then
        local spot = camera:WorldToScreenPoint(figure.transform.position + Engine.Vector3(0.5, 0, 0.5))
        Engine.Input.InjectTouch(0, Engine.TouchPhase.Ended, Engine.Vector2(spot.x, spot.y))
    end
    if LANDED and frame == LANDED + 50 then Engine.Application.Quit(0) end
end
)lua";

class WalkClientTest : public PackageTest {};

// The stages depend on one another: if the figure never arrives or lands, the later lines are not
// printed and Quit is not called, so the first missing line points at the stage that failed.
TEST_F(WalkClientTest, AFigureWalksFoundPathsOverUnevenGroundLeapsLandsAndIsFollowedByTheCamera) {
    // The map comes first as a global, because the script reads CELL_MAP while it loads. The
    // script goes in as an argument, so fmt leaves its braces alone, and Base64 holds no character
    // that would need escaping in a Lua string.
    AddSource("lua/lib/startup.lua", fmt::format("CELL_MAP = \"{}\"\n{}", CellMapText(folder), kScript));
    // The script loads this as `hero.prefab`: packing turns the glTF source into a prefab. It also
    // looks up the "Hips" node by name.
    AddSource("assets/world/hero.gltf", SkinnedFigure());
    // The clip lasts 1 s and raises "foot" once in each pass, so the script's wish for more than
    // two steps needs it to repeat.
    AddSource("assets/world/hero.gltf.meta", R"({"loop": true})");
    // `hero.gltf#walk` picks the clip by the name it has in SkinnedFigure. The event at 0.5 of the
    // clip falls at half a second, when the hips are highest.
    AddSource("assets/world/moves.asset", R"({"type": "Engine.AnimatorController",
        "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [{"name": "Walk", "motion": "hero.gltf#walk",
            "behaviours": [{"type": "Corvane.AnimatorTimelineBehaviour",
                            "timelineEvents": [{"normalizedTime": 0.5, "action": {"eventName": "foot", "eventParam": "L"}}]}]}]}]})");
    // The curve is a straight line from 5 at 0 to -5 at 1, and the -10 in both keys is its slope.
    AddSource("assets/world/leap.asset", R"({"type": "ActorQingGongObject", "enableVerticalCurve": true,
        "verticalCurve": [[0, 5, -10, -10], [1, -5, -10, -10]]})");
    // The ground floor's mesh lies at -10: the east strip x 13..16, z 0..16.
    AddSource("assets/world/level.navmesh.json", R"({"meshes": [{"area": "Walkable",
        "vertices": [[13, -10, 0], [16, -10, 0], [16, -10, 16], [13, -10, 16]], "triangles": [0, 2, 1, 0, 3, 2]}]})");

    // Only a ceiling; a good run ends itself through Quit.
    const Process::Result run = PackAndRun({"--frames", "2000"});

    // Does not stop the test, so that after a bad exit the missing lines are listed as well.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line :
         {"grid way\ttrue", "nav data\ttrue", "nav way\ttrue", "skinned\ttrue", "arrived\ttrue", "on ground\ttrue",
          "walked up and down\ttrue", "feet\ttrue", "hips bob\ttrue", "follows\ttrue", "leaping", "landed\ttrue\ttrue",
          "orbits\ttrue", "zooms\ttrue", "keeps out of walls\ttrue", "tap ground\ttrue"}) {
        EXPECT_THAT(run.output, HasSubstr(line));
    }
    // The number of turns is left open, but there must be at least one: the figure is set down on
    // the route's first point.
    EXPECT_THAT(run.output, testing::Not(HasSubstr("grid turns\t0")));
}

}  // namespace
}  // namespace Testing
