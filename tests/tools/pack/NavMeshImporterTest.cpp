/*
 * Has the packer bake a navigation mesh from a JSON description and checks that the client can
 * find its way on it. The fixture adds a start-up script that loads the baked asset, queries it
 * and prints the answers, which the first test compares; the second test stops at the packer's
 * complaint.
 */
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class NavMeshImporterTest : public PackageTest {
protected:
    // `east` in the script is the largest x among the path's corners and shows on which side the
    // path went round the band.
    NavMeshImporterTest() {
        AddSource("lua/lib/startup.lua", R"(
            local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
            local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
            local bundle = Engine.AssetBundle.LoadFromFile(root .. "world-" .. manifest:GetAssetBundleHash("world"):ToString())
            local data = bundle:LoadAsset("assets/world/town.navmesh.asset")
            local NavMesh = Engine.AI.NavMesh
            print("added", NavMesh.AddNavMeshData(data).valid)
            local found, path = NavMesh.CalculatePath(Engine.Vector3(2, 0, 2), Engine.Vector3(2, 0, 18), -1)
            local east = 0
            for _, corner in ipairs(path.corners) do east = math.max(east, corner.x) end
            print(string.format("path %s %d %s", tostring(found), path.status, tostring(east > 16 and east < 20)))
            local near, hit = NavMesh.SamplePosition(Engine.Vector3(8, 0, 10), 1, -1)
            print("beside the wall", near)
            Engine.Application.Quit(0)
        )");
    }
};

// The straight way from (2, 0, 2) to (2, 0, 18) crosses the band, so the path has to use the gap
// and its largest x lies between 16 and 20. The point (8, 0, 10) is 1 away from either edge of the
// band, and the agent radius of 0.4 keeps the mesh further off still, so a search within 1 finds
// nothing.
TEST_F(NavMeshImporterTest, TheClientWalksAMeshThatThePackerBaked) {
    // A 20 x 20 floor, the band z 9..11 blocked but for x 16..20 by a slab too low to walk under.
    AddSource("assets/world/town.navmesh.json", R"({
        "settings": {"agentRadius": 0.4, "tileSize": 32},
        "meshes": [
            {"area": "Walkable", "vertices": [[0, 0, 0], [20, 0, 0], [20, 0, 20], [0, 0, 20]],
             "triangles": [0, 2, 1, 0, 3, 2]},
            {"area": "Not Walkable", "vertices": [[0, 1, 9], [16, 1, 9], [16, 1, 11], [0, 1, 11]],
             "triangles": [0, 2, 1, 0, 3, 2]}
        ]})");

    const Process::Result run = PackAndRun({"--frames", "10"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("added\ttrue"));
    EXPECT_THAT(run.output, HasSubstr("path true 0 true"));
    EXPECT_THAT(run.output, HasSubstr("beside the wall\tfalse"));
}

TEST_F(NavMeshImporterTest, AnUnknownAreaNamesItsField) {
    // The mesh has no triangles, so the area's name has to be checked even where there is nothing
    // to bake.
    AddSource("assets/world/town.navmesh.json", R"({"meshes": [{"area": "Lava", "vertices": [], "triangles": []}]})");

    const Process::Result packed = Pack();

    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("town.navmesh.json"));
    EXPECT_THAT(packed.output, HasSubstr("Lava"));
}

}  // namespace
}  // namespace Testing
