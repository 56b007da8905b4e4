/*
 * Bakes a small level of three flat quads into a navigation mesh and checks path finding,
 * straight-line tests, point sampling and walls against it. The fixture registers the engine
 * types, bakes the mesh and adds it to NavMeshFindWay before a test body runs. The tests then call
 * static functions whose last argument picks the level: 0 for the floor at -10, 1 for the roof at
 * 0. FindWay leaves its path in shared state, which Path() copies out point by point, and changes
 * to walls are queried only after a frame step.
 */
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationModule.h"
#include "game/actors/ActorTest.h"
#include "game/actors/MoveableObjectNew.h"
#include "game/actors/NavMeshFindWay.h"

namespace Testing {
namespace {

using Game::NavMeshFindWay;

/// The ground floor at -10: a room x 0..20, z 0..20 and a corridor x 20..40, z 0..6; the building level at 0:
/// a roof x 0..10, z 30..40.
Engine::NavMeshSource Level() {
    Engine::NavMeshSource source;
    const auto quad = [&](float x0, float z0, float x1, float z1, float y, const char* area) {
        // Indices count from the vertices already present, so the second quad starts at 4 and its
        // triangles are 4, 6, 5 and 4, 7, 6.
        const auto base = static_cast<int32_t>(source.vertices.size());
        source.vertices.insert(source.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        // This winding makes the cross product of each triangle's edges point up, towards +y.
        // Swapping two indices would turn the floor face down.
        source.triangles.insert(source.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        const int number = Engine::NavMesh::GetAreaFromName(area);
        // One area per triangle, so a quad adds two and the list stays parallel to the triangles.
        source.areas.insert(source.areas.end(), {number, number});
    };
    quad(0, 0, 20, 20, -10, "Walkable");
    quad(20, 0, 40, 6, -10, "Road");
    quad(0, 30, 10, 40, 0, "Building");
    return source;
}

class NavMeshFindWayTest : public ActorTest {
protected:
    NavMeshFindWayTest() {
        Engine::RegisterNavigationTypes(types);
        data = Engine::Create<Engine::NavMeshData>();
        data->data = Engine::NavMeshBuilder::Bake({}, Level());
        handle = NavMeshFindWay::AddNavMeshData(data);
    }

    // Reads whatever path the last search left behind, so call it straight after a successful
    // FindWay.
    static std::vector<Engine::Vector2> Path() {
        std::vector<Engine::Vector2> points;
        for (int32_t i = 0; i < NavMeshFindWay::GetPathLenth(); ++i) {
            const auto [x, z] = NavMeshFindWay::GetPathPoint(i);
            points.emplace_back(x, z);
        }
        return points;
    }

    Engine::Ref<Engine::NavMeshData> data;
    std::shared_ptr<Game::NavMeshDataHandle> handle;
};

MATCHER_P2(Near, expected, tolerance, "") {
    return glm::distance(arg, expected) <= tolerance;
}

TEST_F(NavMeshFindWayTest, FindsPathsOnTheMeshOfTheLevelAndEndsThemOnTheSnappedPoint) {
    // The end lies 0.4 beyond the corridor's edge, which erosion and simplification put at z = 5.2.
    ASSERT_TRUE(NavMeshFindWay::FindWay(5, 15, 35, 5.6f, 0));
    const std::vector<Engine::Vector2> path = Path();
    // The straight line would cross x = 20 at about z = 10, beyond the corridor's 0..6, so the
    // path needs at least one bend between its ends.
    ASSERT_GE(path.size(), 3u);
    EXPECT_THAT(path.front(), Near(Engine::Vector2(5, 15), 0.01f));
    EXPECT_THAT(path.back(), Near(Engine::Vector2(35, 5.2f), 0.01f));
    EXPECT_THROW(NavMeshFindWay::GetPathPoint(static_cast<int32_t>(path.size())), Engine::Error);

    // Now the end is 0.6 beyond the edge instead of 0.4, which is out of reach of the snapping.
    EXPECT_FALSE(NavMeshFindWay::FindWay(5, 15, 35, 5.8f, 0));
    // The roof belongs to the building level only.
    EXPECT_FALSE(NavMeshFindWay::FindWay(2, 32, 8, 38, 0));
    EXPECT_TRUE(NavMeshFindWay::FindWay(2, 32, 8, 38, 1));
}

TEST_F(NavMeshFindWayTest, StopsStraightLinesAtTheEdgeOnTheWalkableSide) {
    EXPECT_TRUE(NavMeshFindWay::IsWayLine(5, 3, 35, 3, 0));
    // At z = 15 the room ends at x = 20, while at z = 3 the corridor carries the line on.
    EXPECT_FALSE(NavMeshFindWay::IsWayLine(5, 15, 35, 15, 0));

    const auto [x, z] = NavMeshFindWay::GetLineEndXY(5, 15, 35, 15, 0);
    EXPECT_NEAR(z, 15.0f, 1e-3f);
    // Inside the room's edge, which erosion puts 0.6 in from x = 20.
    EXPECT_LT(x, 19.4f);
    EXPECT_GT(x, 18.8f);
    // A line that starts off the mesh gives its own start back.
    EXPECT_EQ(NavMeshFindWay::GetLineEndXY(-5, 15, 10, 15, 0), (std::tuple<float, float>{-5, 15}));

    const auto [tx, tz, range] = NavMeshFindWay::GetTargetXY(5, 15, 35, 15, 0);
    // The range is what remains from the stop to the asked end: a stop at x = 19 leaves 16.
    EXPECT_NEAR(range, 35.0f - tx, 1e-4f);
    EXPECT_NEAR(tz, 15.0f, 1e-3f);
}

TEST_F(NavMeshFindWayTest, SearchesAroundAPointAtTheAskedDistancesOnly) {
    // From (-3, 10) the first sample near the room, whose edge erosion puts at x = 0.6, is four to the east.
    const auto [found, x, z] = NavMeshFindWay::GetWalkablePosAround(-3, 10, 1, 5, 0);
    EXPECT_TRUE(found);
    // Three steps east give x = 0, still 0.6 short of the edge; the fourth gives 1, which lies on
    // the mesh and so comes back exactly.
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 10.0f);
    EXPECT_FALSE(std::get<0>(NavMeshFindWay::GetWalkablePosAround(-3, 10, 1, 1, 0)));

    // Every sample lies at one of the asked distances, give or take the snapping to the mesh.
    for (const auto& [min, max] : {std::pair{4, 4}, std::pair{2, 6}}) {
        // The choice is random, so each range is tried repeatedly. Even 6 units from the centre
        // stays inside the room, so a point must be found each time.
        for (int i = 0; i < 20; ++i) {
            const auto [any, rx, rz] = NavMeshFindWay::GetRandomPosAround(10, 10, min, max, 0);
            ASSERT_TRUE(any);
            // Distance here is the sum of both offsets: (12, 12) is 4 away from (10, 10).
            const float away = std::abs(rx - 10) + std::abs(rz - 10);
            EXPECT_GE(away, static_cast<float>(min) - 0.75f);
            EXPECT_LE(away, static_cast<float>(max) + 0.75f);
        }
    }
    EXPECT_FALSE(std::get<0>(NavMeshFindWay::GetRandomPosAround(10, 10, 5, 4, 0)));
    EXPECT_EQ(TakeLogs("[NavMeshFindWay] GetRandomPosAround has a larger minDelta than maxDelta!"), 1);
    EXPECT_FALSE(std::get<0>(NavMeshFindWay::GetWalkablePosAround(10, 10, -1, 4, 0)));
    EXPECT_EQ(TakeLogs("[NavMeshFindWay] GetWalkablePosAround has a range less than 0!"), 1);
}

TEST_F(NavMeshFindWayTest, WallsCutTheMeshUntilTheyAreTakenDownAndEveryHandleRemovesOnce) {
    ASSERT_TRUE(NavMeshFindWay::IsWayLine(2, 10, 18, 10, 0));
    // The wall runs from z = -1 to 21, past both sides of the room, so it leaves no gap at the
    // ends.
    const auto wall = NavMeshFindWay::SetBlockWall({10, 0, -1}, {11, 0, 21});
    runtime.StepFrame();
    EXPECT_FALSE(NavMeshFindWay::IsWayLine(2, 10, 18, 10, 0));

    NavMeshFindWay::RemoveBlockWall(wall);
    runtime.StepFrame();
    EXPECT_TRUE(NavMeshFindWay::IsWayLine(2, 10, 18, 10, 0));
    EXPECT_THROW(NavMeshFindWay::RemoveBlockWall(wall), Engine::Error);

    // The handle is dropped on purpose: ClearAll has to take this wall down without it.
    NavMeshFindWay::SetBlockWall({10, 0, -1}, {11, 0, 21});
    auto link = std::make_shared<Engine::NavMeshLinkData>();
    link->startPosition = {5, 99, 5};
    link->endPosition = {15, 99, 5};
    NavMeshFindWay::AddNavMeshLink(link);
    NavMeshFindWay::ClearAll();
    runtime.StepFrame();
    EXPECT_EQ(NavMeshFindWay::Counts(), (std::tuple<size_t, size_t, size_t>{0, 0, 0}));
    EXPECT_FALSE(Engine::GameObject::Find("Dynamic_NavObstacle"));
    EXPECT_FALSE(NavMeshFindWay::PrecisePointCheck(5, 5, 0));
    // ClearAll took out the fixture's mesh as well, so its handle counts as already removed.
    EXPECT_THROW(NavMeshFindWay::RemoveNavMeshData(handle), Engine::Error);
}

}  // namespace
}  // namespace Testing
