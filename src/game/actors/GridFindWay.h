#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/object/Object.h"

namespace Game {

/// The kind of ground of one cell of the logic cell map.
enum class GridCellType : uint8_t {
    Obstacle = 0,     ///< Never entered.
    Way = 1,          ///< Free ground.
    Safe = 2,         ///< Free; a safe zone.
    ObstacleWay = 3,  ///< The search passes through it; blocked for ends, lines and nearest cells.
    Water = 4,
    Road = 5,  ///< Cheaper to cross.
    WaterRipple = 6,
    Tunnel = 7,    ///< Jumping actors keep to its floor rather than its roof.
    Border = 8,    ///< Like ObstacleWay here; stops the forward motion of jumps.
    HighArea = 9,  ///< Entered only when the caller allows it.
    PvPSave = 10,
};

/// One cell of a cell position.
struct GridPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

/// The logic cell map of a scene and the path and area questions that scripts and the jump physics ask of it.
/// Coordinates are whole cells, x across and y along; a cell's flat index is x + y * width. A path comes from a
/// first-in-first-out search over the eight neighbours (it cuts corners), as turning points smoothed by straight lines.
/// Main thread only.
class GridFindWay {
public:
    static void Describe(Engine::TypeBuilder<GridFindWay>& type);

    /// The most cells that a map may have.
    static constexpr int64_t kMaxCells = int64_t{1} << 24;

    /// Makes room for a map of that size; the map itself stays empty until LoadData.
    GridFindWay(int32_t width, int32_t height);

    /// Takes the map from its text: Base64 of a short LZMA stream of one GridCellType byte per cell, row after row.
    /// Keeps at most width x height bytes; cells that the data does not reach count as Obstacle. Forgets the last
    /// search. Throws, keeping the old map, on bad sizes, text or stream.
    void LoadData(int32_t newWidth, int32_t newHeight, std::string_view mask);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    /// Searches from start to end; GenerateInflexPoints then builds the path.
    bool FindWay(int32_t startX, int32_t startY, int32_t toX, int32_t toY, bool ignoreHighArea);

    /// The turning points of the last search, from its start to the end, or to where the cells within `range` of
    /// the end begin when `range` is above 0.
    void GenerateInflexPoints(int32_t range);
    int32_t GetPathLenth() const { return static_cast<int32_t>(inflexPoints.size()); }
    std::tuple<int32_t, int32_t> GetPathPoint(int32_t index) const;

    bool IsBlock(int32_t x, int32_t y, bool ignoreHighArea) const;
    int32_t GetCellType(int32_t x, int32_t y) const;
    bool IsBlockFindWay(int32_t x, int32_t y) const;

    /// Marks a cell as blocked over the map: `cellType` 2 is a soft block that the search crosses, any other value a
    /// hard one. Cells outside the map are ignored.
    void SetBlock(int32_t x, int32_t y, int32_t cellType);
    void RevertBlock(int32_t x, int32_t y);

    bool IsWaterWay(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::Water, false); }
    bool IsObstacleWay(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::ObstacleWay, true); }
    bool IsInSafeArea(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::Safe, true); }
    bool IsWaterRipple(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::WaterRipple, false); }
    bool IsTunnelArea(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::Tunnel, false); }
    bool IsBorder(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::Border, false); }
    bool IsHighArea(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::HighArea, true); }
    bool IsInPvPSaveArea(int32_t x, int32_t y) const { return StaticIs(x, y, GridCellType::PvPSave, true); }
    bool GetCellTypeIsSame(int32_t x, int32_t y, int32_t type) const;

    /// Whether every cell on the straight line up to the end is free; the start is not tested.
    bool IsWayLine(int32_t x, int32_t y, int32_t toX, int32_t toY, bool ignoreHighArea) const;

    /// The last free cell walking from the start toward the end, never the end itself; the start when none is.
    std::tuple<int32_t, int32_t> GetLineEndXY(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                              bool ignoreHighArea) const;

    /// The first free cell walking from the end back toward the start; the start when none is.
    std::tuple<int32_t, int32_t> GetLineEndXY2(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                               bool ignoreHighArea) const;

    /// Where to stand to have the end within `range`, walking from the end toward the start, with the range left.
    std::tuple<int32_t, int32_t, int32_t> GetTargetXY(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                                      int32_t range) const;

    /// The cell itself when free, else the first free cell of the rings around it up to `range`, else the cell.
    std::tuple<int32_t, int32_t> FindNearestValidPoint(int32_t x, int32_t y, int32_t range) const;

    /// The cell `index` steps of (offsetX, offsetY) away, and whether it is free.
    std::tuple<bool, int32_t, int32_t> IsValidPos(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY,
                                                  int32_t index) const;

    static int32_t Manhattan(int32_t x, int32_t y, int32_t toX, int32_t toY);

private:
    /// The search's record of one cell, as it reads. A mark with another search's stamp counts as untouched, so that a
    /// search begins without visiting every cell of a large map. The parent is the neighbour against the direction.
    struct GridCell {
        int32_t G = 0;  ///< Cost so far; 0 for none yet.
        int32_t Parent = -1;
        int32_t Dir = -1;
        bool Block = false;  ///< Closed.
    };

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    GridCellType StaticType(int32_t index) const;
    bool StaticIs(int32_t x, int32_t y, GridCellType type, bool outside) const;
    int32_t CellTypeAt(int32_t index) const;

    GridCell Peek(int32_t index) const;

    /// What the search sees of a cell: its kind with the dynamic marks applied.
    void UpdateSearchType(int32_t index);
    void ResetAStar();
    bool DoAStar(bool ignoreHighArea);

    /// Looks at the neighbours of `current` for the search; true once the end is among them. Cells away from the
    /// map's edge need no bounds tests.
    template <bool kAtEdge>
    bool Expand(int32_t current, const std::array<int32_t, 256>& stepCosts);
    void SmoothInflexPoints();

    /// Steps of one cell length from (x, y) toward (toX, toY), the first `first` cells from the start, while the
    /// step is shorter than the line; `visit` gets each rounded cell and returns false to stop. With `onMapOnly` the
    /// steps that cannot reach the map are left out, for walks that pass over blocked cells.
    template <class Visit>
    void WalkLine(int32_t x, int32_t y, int32_t toX, int32_t toY, int32_t first, Visit visit,
                  bool onMapOnly = false) const;

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> blocks;
    int32_t blockSize = 0;
    std::vector<uint8_t> dynamicBlocks;
    int32_t dynamicBlockSize = 0;
    /// The search records as stored, all of a cell in one place: its cost, a mark of 16 bits (stamp, closed bit,
    /// direction), and its kind as the search sees it.
    struct SearchCell {
        int32_t cost = 0;
        uint16_t mark = 0;
        uint8_t type = 0;
    };
    std::vector<SearchCell> search;
    int32_t cellSize = 0;
    uint32_t stamp = 1;
    std::vector<int32_t> openList;
    int32_t endX = -1;
    int32_t endY = -1;
    std::vector<GridPoint> inflexPoints;  ///< From the final point back to the start.
};

}  // namespace Game
