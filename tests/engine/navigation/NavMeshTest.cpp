/*
 * Bakes a small floor plan once for each test and checks what path, nearest-point and ray queries
 * answer on it. The fixture builds the geometry, bakes it into data and adds that data to the
 * navigation world, so a test starts with a mesh that can be queried at once. Tests then change
 * that world with obstacles, links or removed data and ask again through PathOf and Reaches.
 * Expected positions allow for the floor losing 0.6 m along its outer edges: the room's wall at x
 * = 20 acts as one at 19.4.
 */
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshFormat.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationModule.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

/// An L of floor at height 0: a room x 0..20, z 0..20 and a road x 20..40, z 0..6 off its lower right; and, apart,
/// an island x 50..60, z 0..6.
NavMeshSource Rooms() {
    NavMeshSource source;
    // Each quad brings its own four vertices, so the room and the road touch at x = 20 by position
    // alone and share no index. The index order makes both triangles face up (+Y), and `areas`
    // takes one entry per triangle, hence two per quad.
    const auto quad = [&](float x0, float z0, float x1, float z1, int area) {
        const auto base = static_cast<int32_t>(source.vertices.size());
        source.vertices.insert(source.vertices.end(), {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
        source.triangles.insert(source.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        source.areas.insert(source.areas.end(), {area, area});
    };
    quad(0, 0, 20, 20, NavMesh::GetAreaFromName("Walkable"));
    quad(20, 0, 40, 6, NavMesh::GetAreaFromName("Road"));
    quad(50, 0, 60, 6, NavMesh::GetAreaFromName("Walkable"));
    return source;
}

class NavMeshTest : public Testing::EngineTest {
protected:
    // The baked data stays in a member because tests copy its bytes to make damaged versions and
    // add it again after a removal.
    NavMeshTest() {
        RegisterNavigationTypes(types);
        data = Create<NavMeshData>();
        data->data = NavMeshBuilder::Bake({}, Rooms());
        instance = NavMesh::AddNavMeshData(data);
    }

    // The result of CalculatePath is dropped on purpose: callers judge the path by its status and
    // corners.
    static NavMeshPath PathOf(const Vector3& from, const Vector3& to, int32_t mask = NavMesh::kAllAreas) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, mask, path);
        return path;
    }

    // Only a complete path counts, so one that stops short of the target reads as not reaching it.
    static bool Reaches(const Vector3& from, const Vector3& to) {
        const NavMeshPath path = PathOf(from, to);
        return path.status == NavMeshPathStatus::PathComplete;
    }

    Ref<NavMeshData> data;
    NavMeshDataInstance instance;
};

MATCHER_P2(Near, expected, tolerance, "") {
    return glm::distance(arg, expected) <= tolerance;
}

TEST_F(NavMeshTest, PathsTurnAtCornersKeptAnAgentsRadiusFromWalls) {
    // The target hangs 0.5 above the road, yet the last corner is expected on the floor, at height
    // 0.
    const NavMeshPath path = PathOf({5, 0, 15}, {35, 0.5f, 3});
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The inner corner of the L, eroded by the radius (three cells of 0.2 m), and simplified by up to 0.26 m.
    EXPECT_THAT(path.corners, testing::ElementsAre(Near(Vector3(5, 0, 15), 0.2f), Near(Vector3(19.4f, 0, 5.4f), 0.7f),
                                                   Near(Vector3(35, 0, 3), 0.2f)));
    // The tolerance of 0.7 alone would let the corner lie as far out as x = 20.1 or z = 6.1, so
    // these limits hold it on the inner side of both walls.
    EXPECT_LE(path.corners[1].x, 20.0f);
    EXPECT_LE(path.corners[1].z, 5.5f);
    // A straight line needs no turn.
    EXPECT_EQ(PathOf({5, 0, 5}, {35, 0, 3}).corners.size(), 2u);
    EXPECT_FALSE(Reaches({5, 0, 5}, {100, 0, 100}));
}

TEST_F(NavMeshTest, AreaMasksKeepPathsToTheirAreas) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Road"), 4);
    // An unknown name gives -1, which must not be used as a shift count when building a mask.
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    const int32_t walkable = 1 << NavMesh::GetAreaFromName("Walkable");
    EXPECT_EQ(PathOf({5, 0, 5}, {10, 0, 15}, walkable).status, NavMeshPathStatus::PathComplete);

    NavMeshHit hit;
    // The same point is found with every area allowed and refused with the walkable mask: it
    // stands on road, and the room ends about 10 units away, far beyond the reach of 1.
    ASSERT_TRUE(NavMesh::SamplePosition({30, 0, 3}, hit, 1.0f, NavMesh::kAllAreas));
    EXPECT_EQ(hit.mask, 1 << 4);
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 3}, hit, 1.0f, walkable));
}

TEST_F(NavMeshTest, NearestPointsLieWithinTheirReach) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({10, 2, 10}, hit, 3.0f, NavMesh::kAllAreas));
    EXPECT_THAT(hit.position, Near(Vector3(10, 0, 10), 0.2f));
    EXPECT_NEAR(hit.distance, 2.0f, 0.2f);
    // The floor ends at about z = 19.4, so the point at z = 21 is 1.6 away from it: inside a reach
    // of 2, outside a reach of 1. The point at x = 45 lies over 5 units from both the road and the
    // island.
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 21}, hit, 2.0f, NavMesh::kAllAreas));
    EXPECT_THAT(hit.position, Near(Vector3(10, 0, 19.4f), 0.3f));
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 21}, hit, 1.0f, NavMesh::kAllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({45, 0, 3}, hit, 2.0f, NavMesh::kAllAreas));
}

TEST_F(NavMeshTest, MeshRaysStopAtTheFirstEdge) {
    NavMeshHit hit;
    // Raycast answers true when an edge blocks the way, with the normal pointing back into the
    // room. When nothing blocks, it answers false and the hit position is the target itself.
    ASSERT_TRUE(NavMesh::Raycast({5, 0, 15}, {35, 0, 3}, hit, NavMesh::kAllAreas));
    // The wall of the room lies at x = 19.4; the line from (5, 15) meets it at z = 15 - 14.4 x 0.4.
    EXPECT_THAT(hit.position, Near(Vector3(19.4f, 0, 9.24f), 0.3f));
    EXPECT_THAT(hit.normal, Near(Vector3(-1, 0, 0), 0.01f));
    EXPECT_FALSE(NavMesh::Raycast({5, 0, 5}, {35, 0, 3}, hit, NavMesh::kAllAreas));
    EXPECT_THAT(hit.position, Near(Vector3(35, 0, 3), 1e-4f));
}

TEST_F(NavMeshTest, CarvingBoxesCutPathsWhileTheyStandAndWhereTheyStand) {
    const auto wall = GameObject::Create("wall");
    wall->GetTransform().SetPosition({30, 0, 3});
    const auto obstacle = wall->AddComponent<NavMeshObstacle>([](NavMeshObstacle& o) {
        // Centred on z = 3 with a depth of 20, the box spans z -7 to 13 and so closes the whole
        // 6-unit width of the road. The point at x = 25 is still on the near side.
        o.SetSize({1, 10, 20});
        o.SetCarving(true);
    });
    EXPECT_FALSE(Reaches({5, 0, 5}, {35, 0, 3}));
    EXPECT_TRUE(Reaches({5, 0, 5}, {25, 0, 3}));

    // No frame is stepped between moving, disabling or enabling the obstacle and the next query,
    // so each query must already see the change. Only the destroyed wall is given a frame before
    // its hole has to be gone.
    wall->GetTransform().SetPosition({55, 0, 3});
    EXPECT_TRUE(Reaches({5, 0, 5}, {35, 0, 3}));
    EXPECT_FALSE(Reaches({51, 0, 3}, {58, 0, 3}));

    obstacle->SetEnabled(false);
    EXPECT_TRUE(Reaches({51, 0, 3}, {58, 0, 3}));
    obstacle->SetEnabled(true);
    EXPECT_FALSE(Reaches({51, 0, 3}, {58, 0, 3}));
    Destroy(wall);
    runtime.StepFrame();
    EXPECT_TRUE(Reaches({51, 0, 3}, {58, 0, 3}));
}

TEST_F(NavMeshTest, LinksJoinWhatTheMeshDoesNot) {
    EXPECT_FALSE(Reaches({35, 0, 3}, {55, 0, 3}));
    // The ends stand on the road and on the island, each just inside the edge that is left after
    // the margin (39.4 and 50.6).
    const NavMeshLinkInstance link = NavMesh::AddLink({{39, 0, 3}, {51, 0, 3}, 0.0f, true, 2});
    EXPECT_TRUE(link.Valid());
    EXPECT_TRUE(Reaches({35, 0, 3}, {55, 0, 3}));
    EXPECT_TRUE(Reaches({55, 0, 3}, {35, 0, 3}));

    NavMesh::RemoveLink(link);
    EXPECT_FALSE(link.Valid());
    EXPECT_FALSE(Reaches({35, 0, 3}, {55, 0, 3}));
    // Removing a link a second time must be harmless; the path check at the end shows that the
    // mesh still works.
    NavMesh::RemoveLink(link);

    // Ends beyond every tile that the mesh could count join nothing, and harm nothing.
    const NavMeshLinkInstance far = NavMesh::AddLink({{1e30f, 0, 3}, {-1e30f, 0, -1e30f}});
    EXPECT_TRUE(far.Valid());
    NavMesh::RemoveLink(far);
    EXPECT_TRUE(Reaches({5, 0, 5}, {35, 0, 3}));
}

TEST_F(NavMeshTest, DataComesAndGoesAndDamagedDataIsRefused) {
    EXPECT_TRUE(instance.Valid());
    // The fixture's own mesh goes first, so that no later path in this test can come from it.
    NavMesh::RemoveNavMeshData(instance);
    EXPECT_FALSE(instance.Valid());
    EXPECT_FALSE(Reaches({5, 0, 5}, {10, 0, 10}));

    const auto damaged = Create<NavMeshData>();
    // Nothing at all, a header cut short, and a file that lacks just its last byte: each is
    // refused with exactly one log entry.
    for (const size_t keep : {size_t{0}, size_t{10}, data->data.size() - 1}) {
        damaged->data.assign(data->data.begin(), data->data.begin() + static_cast<ptrdiff_t>(keep));
        EXPECT_FALSE(NavMesh::AddNavMeshData(damaged).Valid());
        EXPECT_EQ(TakeLogs("Navigation data refused"), 1);
    }
    // Sizes that would make the runtime allocate without bound.
    for (const auto spoil : {+[](NavMeshFileHeader& h) { h.cache.maxTiles = 1 << 30; },
                             +[](NavMeshFileHeader& h) { h.mesh.maxPolys = 1 << 20; },
                             +[](NavMeshFileHeader& h) { h.cache.cs = std::nanf(""); },
                             +[](NavMeshFileHeader& h) { h.layerCount = 100000; }}) {
        // Each round starts again from the good bytes, so a refusal can only come from the one
        // field that was spoiled.
        damaged->data = data->data;
        NavMeshFileHeader header;
        std::memcpy(&header, damaged->data.data(), sizeof(header));
        spoil(header);
        std::memcpy(damaged->data.data(), &header, sizeof(header));
        EXPECT_FALSE(NavMesh::AddNavMeshData(damaged).Valid());
        EXPECT_EQ(TakeLogs("Navigation data refused"), 1);
    }
    // Areas that no mask can name, in every cell of every layer, leave nothing to walk on.
    damaged->data = data->data;
    NavMeshFileHeader header;
    std::memcpy(&header, damaged->data.data(), sizeof(header));
    // Behind the file header, each layer is a 32-bit byte count followed by that many bytes: a
    // layer header padded to a multiple of 4, then width x height bytes, then as many area bytes.
    // Only the area bytes are overwritten, and the count leads to the next layer.
    for (size_t layer = sizeof(header), i = 0; i < header.layerCount; ++i) {
        uint32_t bytes = 0;
        std::memcpy(&bytes, &damaged->data[layer], sizeof(bytes));
        dtTileCacheLayerHeader cells;
        std::memcpy(&cells, &damaged->data[layer + sizeof(bytes)], sizeof(cells));
        const size_t count = size_t{cells.width} * cells.height;
        const size_t areas = layer + sizeof(bytes) + static_cast<size_t>(dtAlign4(sizeof(cells))) + count;
        std::fill_n(damaged->data.begin() + static_cast<ptrdiff_t>(areas), count, uint8_t{200});
        layer += sizeof(bytes) + bytes;
    }
    // Whether this data is accepted is left open; what counts is that no path can be found on it.
    const NavMeshDataInstance spoiled = NavMesh::AddNavMeshData(damaged);
    EXPECT_FALSE(Reaches({5, 0, 5}, {10, 0, 10}));
    NavMesh::RemoveNavMeshData(spoiled);

    // The last index names vertex 1 while the only vertex is 0, so baking throws.
    EXPECT_THROW(NavMeshBuilder::Bake({}, {{{0, 0, 0}}, {0, 0, 1}, {0}}), Error);
    EXPECT_TRUE(NavMesh::AddNavMeshData(data).Valid());
    EXPECT_TRUE(Reaches({5, 0, 5}, {10, 0, 10}));
}

TEST_F(NavMeshTest, ScriptsFindPathsAndNearestPoints) {
    // Scripts get the path and the hit as second results instead of out-parameters. The three
    // corners match the route round the inner corner that the C++ test checks, and a mask of -1
    // has every bit set, which allows all areas.
    EXPECT_EQ(RunLua(R"(
        local NavMesh = Engine.AI.NavMesh
        local found, path = NavMesh.CalculatePath(Engine.Vector3(5, 0, 15), Engine.Vector3(35, 0, 3), NavMesh.AllAreas)
        local near, hit = NavMesh.SamplePosition(Engine.Vector3(10, 2, 10), 3, -1)
        local blocked = NavMesh.Raycast(Engine.Vector3(5, 0, 15), Engine.Vector3(35, 0, 3), -1)
        return string.format("%s %d %d %s %s %s", tostring(found), #path.corners, path.status, tostring(near),
                             tostring(math.abs(hit.position.y) < 0.2), tostring(blocked))
    )"),
              "true 3 0 true true true");
}

}  // namespace
}  // namespace Engine
