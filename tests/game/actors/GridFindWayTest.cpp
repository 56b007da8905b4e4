#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/Error.h"
#include "engine/content/Lzma.h"
#include "game/actors/GridFindWay.h"

namespace Testing {
namespace {

using Game::GridFindWay;
using Point = std::tuple<int32_t, int32_t>;

/// The map text of cells given as rows, y = 0 first: '#' obstacle, '.' way, 'S' safe, 'O' obstacle way, 'W' water,
/// 'R' road, 'T' tunnel, 'B' border, 'H' high area.
std::string MapText(const std::vector<std::string>& rows) {
    static const std::string kCodes = "#.SOWRrTBHP";
    Engine::Bytes cells;
    for (const std::string& row : rows) {
        for (const char cell : row) {
            cells.push_back(static_cast<uint8_t>(kCodes.find(cell)));
        }
    }
    return Engine::Base64::Encode(Engine::Lzma::Compress(cells));
}

GridFindWay Load(const std::vector<std::string>& rows) {
    const auto width = static_cast<int32_t>(rows[0].size());
    const auto height = static_cast<int32_t>(rows.size());
    GridFindWay grid(width, height);
    grid.LoadData(width, height, MapText(rows));
    return grid;
}

std::vector<Point> Path(const GridFindWay& grid) {
    std::vector<Point> points;
    for (int32_t i = 0; i < grid.GetPathLenth(); ++i) {
        points.push_back(grid.GetPathPoint(i));
    }
    return points;
}

TEST(GridFindWayTest, FindsTheTurningPointsOfTheFirstInFirstOutSearchAndSmoothsThemByStraightLines) {
    // The search reaches the end from (2, 1), after (0, 1) and (1, 2); the straight line from the end to (1, 2)
    // passes only (2, 1), so that turn goes, while the lines past the wall keep the others.
    GridFindWay grid = Load({".#.", ".#.", "..."});

    ASSERT_TRUE(grid.FindWay(0, 0, 2, 0, false));
    grid.GenerateInflexPoints(0);

    EXPECT_THAT(Path(grid), testing::ElementsAre(Point{0, 0}, Point{0, 1}, Point{1, 2}, Point{2, 0}));
}

TEST(GridFindWayTest, EndsAPathWithARangeWhereTheCellsWithinItOfTheEndBegin) {
    GridFindWay grid = Load({"......"});
    ASSERT_TRUE(grid.FindWay(0, 0, 5, 0, false));

    grid.GenerateInflexPoints(2);
    EXPECT_THAT(Path(grid), testing::ElementsAre(Point{0, 0}, Point{3, 0}));

    // The start itself lies within 5 of the end: there is nowhere to walk.
    grid.GenerateInflexPoints(5);
    EXPECT_EQ(grid.GetPathLenth(), 0);

    grid.GenerateInflexPoints(0);
    EXPECT_THAT(Path(grid), testing::ElementsAre(Point{0, 0}, Point{5, 0}));
    EXPECT_THROW(grid.GetPathPoint(2), Engine::Error);
    EXPECT_THROW(grid.GetPathPoint(-1), Engine::Error);
}

TEST(GridFindWayTest, CrossesCellsThatNoPathMayStartOrEndOn) {
    struct Case {
        const char* row;
        bool ignoreHighArea;
        bool found;
    };
    for (const Case& test : {Case{".B.", false, true}, Case{".O.", false, true}, Case{".H.", false, false},
                             Case{".H.", true, true}, Case{".#.", false, false}}) {
        SCOPED_TRACE(test.row);
        GridFindWay grid = Load({test.row});
        EXPECT_EQ(grid.FindWay(0, 0, 2, 0, test.ignoreHighArea), test.found);
        EXPECT_FALSE(grid.FindWay(1, 0, 2, 0, false));
        EXPECT_FALSE(grid.FindWay(0, 0, 1, 0, false));
    }

    GridFindWay grid = Load({"..."});
    grid.SetBlock(1, 0, 2);
    EXPECT_TRUE(grid.IsBlock(1, 0, true));
    EXPECT_TRUE(grid.FindWay(0, 0, 2, 0, false));
    grid.SetBlock(1, 0, 7);
    EXPECT_FALSE(grid.FindWay(0, 0, 2, 0, false));
    grid.RevertBlock(1, 0);
    EXPECT_FALSE(grid.IsBlock(1, 0, false));
    EXPECT_FALSE(grid.FindWay(0, 0, 0, 0, false));
}

TEST(GridFindWayTest, ASearchDoesNotSeeTheRecordsOfTheSearchBeforeIt) {
    const std::vector<std::string> rows{"....#...", ".##.#.#.", ".#..#.#.", ".#.##.#.", "......#."};
    GridFindWay grid = Load(rows);
    // The long way round closes the cells around the next start.
    ASSERT_TRUE(grid.FindWay(7, 4, 0, 0, false));
    ASSERT_TRUE(grid.FindWay(0, 0, 3, 1, false));
    grid.GenerateInflexPoints(0);

    EXPECT_THAT(Path(grid), testing::ElementsAre(Point{0, 0}, Point{2, 0}, Point{3, 1}));
}

TEST(GridFindWayTest, AnswersLineQueriesWithTheLastFreeCells) {
    GridFindWay grid = Load({"......#...", "..........", "#........."});

    EXPECT_TRUE(grid.IsWayLine(0, 0, 5, 0, false));
    EXPECT_FALSE(grid.IsWayLine(0, 0, 9, 0, false));
    EXPECT_EQ(grid.GetLineEndXY(0, 0, 9, 0, false), (Point{5, 0}));
    EXPECT_EQ(grid.GetLineEndXY(0, 0, 4, 0, false), (Point{3, 0}));
    EXPECT_EQ(grid.GetLineEndXY2(9, 0, 6, 0, false), (Point{7, 0}));
    // From ends far off the map the walk back comes onto the map at once, however long the line.
    EXPECT_EQ(grid.GetLineEndXY2(0, 1, 5000, 1, false), (Point{9, 1}));
    EXPECT_EQ(grid.GetLineEndXY2(4, 0, 4, 100000, false), (Point{4, 2}));
    EXPECT_EQ(grid.GetLineEndXY2(-3, 5000, -3, -5000, false), (Point{-3, 5000}));
    const auto [farX, farY] = grid.GetLineEndXY2(INT32_MIN, 1, INT32_MAX, 1, false);
    EXPECT_TRUE(farX == INT32_MIN || !grid.IsBlock(farX, farY, false));
    EXPECT_EQ(grid.GetTargetXY(0, 1, 9, 1, 4), (std::tuple<int32_t, int32_t, int32_t>{6, 1, 1}));
    EXPECT_EQ(grid.GetTargetXY(7, 1, 9, 1, 4), (std::tuple<int32_t, int32_t, int32_t>{7, 1, 0}));
    EXPECT_EQ(grid.GetTargetXY(0, 0, 9, 0, 5), (std::tuple<int32_t, int32_t, int32_t>{7, 0, 3}));
    // Far starts are measured exactly: this one lies beyond the range, and the first step from the end leaves the map.
    EXPECT_EQ(grid.GetTargetXY(-100000, 0, 0, 0, 50000), (std::tuple<int32_t, int32_t, int32_t>{0, 0, 50000}));
    EXPECT_EQ(grid.GetTargetXY(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN),
              (std::tuple<int32_t, int32_t, int32_t>{INT32_MAX, INT32_MAX, INT32_MIN}));
    // Tried in the ring's order: (x+1, y), (x+1, y+1), (x, y+1), (x-1, y) ...
    EXPECT_EQ(grid.FindNearestValidPoint(6, 0, 1), (Point{7, 0}));
    EXPECT_EQ(grid.FindNearestValidPoint(0, 2, 1), (Point{1, 2}));
    EXPECT_EQ(grid.FindNearestValidPoint(-5, -5, 2), (Point{-5, -5}));
}

TEST(GridFindWayTest, KeepsMarksAndQueriesInsideTheMap) {
    GridFindWay grid(3, 2);
    EXPECT_TRUE(grid.IsBlock(0, 0, true));
    EXPECT_TRUE(grid.IsInSafeArea(0, 0));
    EXPECT_FALSE(grid.IsWaterWay(0, 0));

    grid.LoadData(3, 2, MapText({"...", "W.T"}));
    grid.SetBlock(3, 0, 1);
    EXPECT_FALSE(grid.IsBlock(0, 1, false));
    EXPECT_TRUE(grid.IsWaterWay(0, 1));
    EXPECT_TRUE(grid.IsTunnelArea(2, 1));
    EXPECT_FALSE(grid.IsTunnelArea(3, 1));
    EXPECT_TRUE(grid.IsHighArea(3, 1));
    EXPECT_EQ(grid.GetCellType(1, 1), 1);
}

TEST(GridFindWayTest, RefusesBadSizesAndCountsCellsBeyondTheDataAsObstacles) {
    GridFindWay grid(4, 4);
    const std::string tenCells = MapText({".....", "....."});
    grid.LoadData(4, 4, tenCells);
    EXPECT_EQ(grid.GetCellType(1, 2), 1);
    EXPECT_EQ(grid.GetCellType(2, 2), 0);
    EXPECT_TRUE(grid.IsBlock(3, 3, true));
    EXPECT_FALSE(grid.FindWay(0, 0, 3, 3, false));

    // More data than cells: the rest is dropped.
    grid.LoadData(2, 2, tenCells);
    EXPECT_TRUE(grid.FindWay(0, 0, 1, 1, false));
    grid.LoadData(2, 2, tenCells);
    grid.GenerateInflexPoints(0);
    EXPECT_EQ(grid.GetPathLenth(), 0);

    EXPECT_THROW(grid.LoadData(-1, 4, tenCells), Engine::Error);
    EXPECT_THROW(grid.LoadData(1 << 20, 1 << 20, tenCells), Engine::Error);
    EXPECT_THROW(GridFindWay(1 << 16, 1 << 16), Engine::Error);
    EXPECT_THROW(grid.LoadData(2, 2, "not base64!"), Engine::Error);
    try {
        grid.LoadData(2, 2, Engine::Base64::Encode(Engine::Bytes(3)));
        ADD_FAILURE() << "a stream of 3 bytes loaded";
    } catch (const Engine::Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("input .lzma is too short"));
    }
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.GetCellType(1, 1), 1);
}

}  // namespace
}  // namespace Testing
