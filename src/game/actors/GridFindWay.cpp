/*
 * Holds a cell map and finds ways across it. LoadData unpacks the static kinds, SetBlock lays
 * temporary marks over them, and UpdateSearchType merges both into the one byte per cell that the
 * search reads. FindWay spreads from the start through a queue and leaves in each reached cell the
 * direction it was entered by; GenerateInflexPoints follows these back from the end, so it has to
 * run before the next search or load discards them. The line queries skip the search and test
 * cells along a straight line with IsBlock.
 */
#include "game/actors/GridFindWay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Base64.h"
#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/content/Lzma.h"
#include "engine/object/TypeBuilder.h"

namespace Game {
namespace {

// The neighbours in the order the search visits them; the position is the direction number.
constexpr std::array<int32_t, 8> kStepX{1, 0, -1, 0, -1, 1, 1, -1};
// Direction 5, for example, is the step (1, 1). Expand lists its index offsets in this same order
// and Peek steps back through these tables, so a change of order here has to be made there too.
constexpr std::array<int32_t, 8> kStepY{0, 1, 0, -1, 1, 1, -1, -1};

// Three road steps cost as much as two plain ones, 30000. A diagonal step costs the same as a
// straight one.
constexpr int32_t kRoadCost = 10000;
constexpr int32_t kStepCost = 15000;
// Limits that end a search or a walk back early, so that a single call stays bounded on a large
// map.
constexpr int32_t kMaxClosedInRow = 10000;
constexpr int32_t kMaxTaken = 2250000;
constexpr int32_t kMaxRangeWalk = 10000;
constexpr int32_t kMaxPathWalk = 9999;
constexpr size_t kPrefetchAhead = 8;

// A mark holds the stamp above its five low bits, then the closed bit, then the direction plus one.
constexpr uint32_t kStampShift = 5;
// The direction plus one runs from 0 to 8 and so stays below this bit; 0 marks the start cell,
// which was entered from nowhere.
constexpr uint32_t kClosed = 1u << 4;
constexpr uint32_t kDirMask = 0xF;
// Eleven of the 16 bits are left for the stamp, so it runs up to 2047.
constexpr uint32_t kMaxStamp = (1u << (16 - kStampShift)) - 1;

// What the search keeps of a cell: its kind, with every kind past the last folded into one that costs a plain step,
// and above it a bit for the cells on the map's edge, whose neighbours need bounds tests.
constexpr uint8_t kPlainKind = static_cast<uint8_t>(GridCellType::PvPSave) + 1;
// The folded kinds have to stay below this bit, or a kind would read as an edge cell.
constexpr uint8_t kEdgeBit = 0x80;

constexpr uint8_t kHardBlock = 1;
// Both marks make IsBlock true, but the search may still pass a soft one at the price of a plain
// step, as CellTypeAt reports it as ObstacleWay.
constexpr uint8_t kSoftBlock = 2;

int64_t CellCount(int32_t width, int32_t height) {
    if (width < 0 || height < 0) {
        Engine::Throw("A cell map cannot be {} x {} cells", width, height);
    }
    // Multiplied in 64 bits: 100000 x 100000 would overflow 32 bits and could slip under the
    // limit.
    const int64_t count = int64_t{width} * height;
    if (count > GridFindWay::kMaxCells) {
        Engine::Throw("A cell map of {} x {} cells is larger than {} cells", width, height, GridFindWay::kMaxCells);
    }
    return count;
}

/// Coordinates that scripts pass may lie anywhere; a sum beyond 32 bits stays beyond the map.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// Exact between any two cells that scripts name: each square fits 64 unsigned bits, and only their sum, which is then
/// beyond every squared range, saturates.
uint64_t SquaredDistance(int32_t x, int32_t y, int32_t toX, int32_t toY) {
    const auto dx = static_cast<uint64_t>(std::abs(toX - int64_t{x}));
    const auto dy = static_cast<uint64_t>(std::abs(toY - int64_t{y}));
    const uint64_t squareX = dx * dx;
    const uint64_t squareY = dy * dy;
    return squareX > UINT64_MAX - squareY ? UINT64_MAX : squareX + squareY;
}

/// A range squared, 0 for none.
uint64_t SquaredRange(int32_t range) {
    // A negative range counts like the positive one: -3 gives 9.
    const auto magnitude = static_cast<uint64_t>(std::abs(int64_t{range}));
    return magnitude * magnitude;
}

}  // namespace

void GridFindWay::Describe(Engine::TypeBuilder<GridFindWay>& type) {
    type.Named("GridFindWay");
    type.Constructor<int32_t, int32_t>();
    type.Method<&GridFindWay::LoadData>("LoadData");
    type.Property<&GridFindWay::Width>("Width");
    type.Property<&GridFindWay::Height>("Height");
    type.Method<&GridFindWay::FindWay>("FindWay").Defaults(false);
    type.Method<&GridFindWay::GenerateInflexPoints>("GenerateInflexPoints").Defaults(0);
    type.Method<&GridFindWay::GetPathLenth>("GetPathLenth");
    type.Method<&GridFindWay::GetPathPoint>("GetPathPoint");
    type.Method<&GridFindWay::IsBlock>("IsBlock").Defaults(false);
    type.Method<&GridFindWay::GetCellType>("GetCellType");
    type.Method<&GridFindWay::IsBlockFindWay>("IsBlockFindWay");
    type.Method<&GridFindWay::SetBlock>("SetBlock");
    type.Method<&GridFindWay::RevertBlock>("RevertBlock");
    type.Method<&GridFindWay::IsWaterWay>("IsWaterWay");
    type.Method<&GridFindWay::IsObstacleWay>("IsObstacleWay");
    type.Method<&GridFindWay::IsInSafeArea>("IsInSafeArea");
    type.Method<&GridFindWay::IsWaterRipple>("IsWaterRipple");
    type.Method<&GridFindWay::IsTunnelArea>("IsTunnelArea");
    type.Method<&GridFindWay::IsBorder>("IsBorder");
    type.Method<&GridFindWay::IsHighArea>("IsHighArea");
    type.Method<&GridFindWay::IsInPvPSaveArea>("IsInPvPSaveArea");
    type.Method<&GridFindWay::GetCellTypeIsSame>("GetCellTypeIsSame");
    type.Method<&GridFindWay::IsWayLine>("IsWayLine").Defaults(false);
    type.Method<&GridFindWay::GetLineEndXY>("GetLineEndXY").Defaults(false);
    type.Method<&GridFindWay::GetLineEndXY2>("GetLineEndXY2").Defaults(false);
    type.Method<&GridFindWay::GetTargetXY>("GetTargetXY");
    type.Method<&GridFindWay::FindNearestValidPoint>("FindNearestValidPoint");
}

GridFindWay::GridFindWay(int32_t width, int32_t height) {
    const auto count = static_cast<size_t>(CellCount(width, height));
    search.resize(count);
    blocks.resize(count);
    dynamicBlocks.resize(count);
    // The constructor only makes room for the cells; width and height are set by LoadData.
    blockSize = dynamicBlockSize = cellSize = static_cast<int32_t>(count);
}

void GridFindWay::LoadData(int32_t newWidth, int32_t newHeight, std::string_view mask) {
    const int64_t count = CellCount(newWidth, newHeight);
    const std::optional<Engine::Bytes> stream = Engine::Base64::Decode(mask);
    if (!stream) {
        Engine::Throw("The cell map is not Base64 text");
    }
    // Everything up to here works on locals, so a bad size or text throws before the current map
    // is touched.
    Engine::Bytes decoded = Engine::Lzma::Decompress(*stream, static_cast<size_t>(count));

    // The buffer grows but does not shrink, so blockSize and not blocks.size() tells how many
    // kinds belong to this map.
    blockSize = static_cast<int32_t>(decoded.size());
    if (blocks.size() < decoded.size()) {
        blocks.resize(decoded.size());
    }
    std::copy(decoded.begin(), decoded.end(), blocks.begin());
    width = newWidth;
    height = newHeight;
    dynamicBlockSize = cellSize = static_cast<int32_t>(count);
    if (dynamicBlocks.size() < static_cast<size_t>(count)) {
        dynamicBlocks.assign(static_cast<size_t>(count), 0);
    }
    if (search.size() < static_cast<size_t>(count)) {
        search.assign(static_cast<size_t>(count), {});
        // Cleared marks carry stamp 0, which no search uses; ResetAStar below moves on to 2.
        stamp = 1;
    }
    // This needs the new width, height and blockSize. A map without cells skips the loop and with
    // it the division by width.
    for (int32_t index = 0; index < cellSize; ++index) {
        UpdateSearchType(index);
    }
    ResetAStar();
    // An end of -1 keeps GenerateInflexPoints from following a way of the previous map.
    endX = endY = -1;
    inflexPoints.clear();
}

GridCellType GridFindWay::StaticType(int32_t index) const {
    // Data shorter than the map leaves obstacles: with 90 bytes for 10 x 10 cells, cells 90 to 99
    // are blocked.
    return index < blockSize ? static_cast<GridCellType>(blocks[static_cast<size_t>(index)]) : GridCellType::Obstacle;
}

bool GridFindWay::StaticIs(int32_t x, int32_t y, GridCellType type, bool outside) const {
    return Inside(x, y) ? StaticType(x + y * width) == type : outside;
}

bool GridFindWay::GetCellTypeIsSame(int32_t x, int32_t y, int32_t type) const {
    // Compares the static kind only; a mark from SetBlock shows in GetCellType but not here.
    return Inside(x, y) && static_cast<int32_t>(StaticType(x + y * width)) == type;
}

int32_t GridFindWay::CellTypeAt(int32_t index) const {
    const uint8_t mark = dynamicBlocks[static_cast<size_t>(index)];
    if (mark == kHardBlock) {
        return 0;
    }
    return mark == kSoftBlock ? static_cast<int32_t>(GridCellType::ObstacleWay)
                              : static_cast<int32_t>(StaticType(index));
}

int32_t GridFindWay::GetCellType(int32_t x, int32_t y) const {
    return Inside(x, y) ? CellTypeAt(x + y * width) : 0;
}

bool GridFindWay::IsBlock(int32_t x, int32_t y, bool ignoreHighArea) const {
    if (!Inside(x, y)) {
        return true;
    }
    const int32_t index = x + y * width;
    // A temporary mark of either sort blocks whatever the map holds, even with ignoreHighArea set.
    if (dynamicBlocks[static_cast<size_t>(index)] != 0) {
        return true;
    }
    switch (StaticType(index)) {
        case GridCellType::Obstacle:
        case GridCellType::ObstacleWay:
        case GridCellType::Border:
            return true;
        case GridCellType::HighArea:
            return !ignoreHighArea;
        default:
            return false;
    }
}

bool GridFindWay::IsBlockFindWay(int32_t x, int32_t y) const {
    if (!Inside(x, y)) {
        return true;
    }
    const int32_t index = x + y * width;
    // Looser than IsBlock: unless the cell is also an Obstacle, soft marks, ObstacleWay, Border
    // and HighArea count as open here.
    return dynamicBlocks[static_cast<size_t>(index)] == kHardBlock || StaticType(index) == GridCellType::Obstacle;
}

void GridFindWay::SetBlock(int32_t x, int32_t y, int32_t cellType) {
    if (Inside(x, y)) {
        // Every value other than 2, even 0, sets a hard block; RevertBlock is the way to lift a
        // mark. The search reads only its own merged byte, hence the update after each change.
        dynamicBlocks[static_cast<size_t>(x + y * width)] = cellType == kSoftBlock ? kSoftBlock : kHardBlock;
        UpdateSearchType(x + y * width);
    }
}

void GridFindWay::RevertBlock(int32_t x, int32_t y) {
    if (Inside(x, y)) {
        dynamicBlocks[static_cast<size_t>(x + y * width)] = 0;
        UpdateSearchType(x + y * width);
    }
}

void GridFindWay::UpdateSearchType(int32_t index) {
    const int32_t column = index % width;
    // On a 10 x 5 map, cell 39 lies in column 9 and is an edge cell, while cell 12 in column 2 of
    // row 1 has all eight neighbours.
    const bool atEdge = index < width || index >= width * (height - 1) || column == 0 || column == width - 1;
    const auto kind = static_cast<uint8_t>(std::min<int32_t>(CellTypeAt(index), kPlainKind));
    search[static_cast<size_t>(index)].type = static_cast<uint8_t>(kind | (atEdge ? kEdgeBit : 0));
}

GridFindWay::GridCell GridFindWay::Peek(int32_t index) const {
    const SearchCell& cell = search[static_cast<size_t>(index)];
    const uint32_t mark = cell.mark;
    // A mark with another stamp is left from an earlier search and counts as untouched.
    if (mark >> kStampShift != stamp) {
        return {};
    }
    const int32_t dir = static_cast<int32_t>(mark & kDirMask) - 1;
    // The parent is not stored but worked out from the direction: with width 100, cell 305 entered
    // by direction 5 came from 305 - 1 - 100 = 204. The start has direction -1 and parent -1,
    // which ends the walks back.
    const int32_t parent =
        dir < 0 ? -1 : index - kStepX[static_cast<size_t>(dir)] - kStepY[static_cast<size_t>(dir)] * width;
    return {cell.cost, parent, dir, (mark & kClosed) != 0};
}

void GridFindWay::ResetAStar() {
    openList.clear();
    // A new stamp makes all old marks stale at once, without a pass over the map.
    if (++stamp > kMaxStamp) {
        // Every two thousand searches the stamps come round again; a cleared mark matches none.
        for (SearchCell& cell : search) {
            cell.mark = 0;
        }
        stamp = 1;
    }
}

bool GridFindWay::FindWay(int32_t startX, int32_t startY, int32_t toX, int32_t toY, bool ignoreHighArea) {
    // A refused call returns before the end and the marks change, so the previous way can still be
    // read. Start and end the same is refused too.
    if (!Inside(startX, startY) || !Inside(toX, toY) || (startX == toX && startY == toY) ||
        IsBlock(startX, startY, ignoreHighArea) || IsBlock(toX, toY, ignoreHighArea)) {
        return false;
    }
    endX = toX;
    endY = toY;
    ResetAStar();
    openList.push_back(startX + startY * width);
    return DoAStar(ignoreHighArea);
}

// Queues the open neighbours of a cell and returns true once the end is among them. Only the edge
// version pays for the division and the bounds tests; calling the other one for an edge cell would
// wrap into the next row or leave the array.
template <bool kAtEdge>
[[gnu::always_inline]] inline bool GridFindWay::Expand(int32_t current, const std::array<int32_t, 256>& stepCosts) {
    const uint32_t fresh = stamp << kStampShift;
    const int32_t end = endX + endY * width;
    const std::array<int32_t, 8> offsets{1, width, -1, -width, width - 1, width + 1, 1 - width, -1 - width};
    SearchCell* cells = search.data();
    const int32_t fromG = cells[current].cost;
    [[maybe_unused]] const int32_t x = kAtEdge ? current % width : 0;
    [[maybe_unused]] const int32_t y = kAtEdge ? current / width : 0;
    for (uint32_t dir = 0; dir < 8; ++dir) {
        if constexpr (kAtEdge) {
            if (!Inside(x + kStepX[dir], y + kStepY[dir])) {
                continue;
            }
        }
        const int32_t next = current + offsets[dir];
        SearchCell& cell = cells[next];
        // The type still carries the edge bit, which is why DoAStar fills both halves of the
        // table.
        const int32_t stepCost = stepCosts[cell.type];
        if (stepCost == 0) {
            continue;
        }
        // Without the direction, three cases remain. With stamp 3, 112 is closed and 96 is reached
        // but still open; anything else is stale, and the cell counts as new.
        const uint32_t seen = cell.mark & ~kDirMask;
        if (seen == (fresh | kClosed)) {
            continue;
        }
        const bool touched = seen == fresh;
        // The first cell that sees the end becomes its parent and the search stops, without
        // comparing the cost of other ways in.
        if (next == end) {
            cell.cost = touched ? cell.cost : 0;
            cell.mark = static_cast<uint16_t>(fresh | (dir + 1));
            return true;
        }
        // Costs add up as wrapping 32-bit integers.
        const auto g = static_cast<int32_t>(static_cast<uint32_t>(fromG) + static_cast<uint32_t>(stepCost));
        // A cell reached at 30000 and now offered 25000 gets the new parent and is queued again;
        // its older queue entry stays and is skipped once the cell is closed.
        if (touched && cell.cost != 0 && cell.cost <= g) {
            continue;
        }
        cell.cost = g;
        cell.mark = static_cast<uint16_t>(fresh | (dir + 1));
        openList.push_back(next);
    }
    return false;
}

bool GridFindWay::DoAStar(bool ignoreHighArea) {
    // What a step onto each kind of cell costs, on the edge or not; 0 where the search does not go.
    std::array<int32_t, 256> stepCosts;
    // Kinds without an entry of their own cost a plain step, so the search may cross ObstacleWay
    // and Border cells although IsBlock refuses them as start or end.
    stepCosts.fill(kStepCost);
    for (const uint8_t edge : {uint8_t{0}, kEdgeBit}) {
        stepCosts[static_cast<size_t>(GridCellType::Obstacle) | edge] = 0;
        stepCosts[static_cast<size_t>(GridCellType::Road) | edge] = kRoadCost;
        if (!ignoreHighArea) {
            stepCosts[static_cast<size_t>(GridCellType::HighArea) | edge] = 0;
        }
    }
    int32_t current = openList.front();
    // The start is closed by hand with no direction bits, which Peek reads as having no parent.
    search[static_cast<size_t>(current)].mark = static_cast<uint16_t>((stamp << kStampShift) | kClosed);
    search[static_cast<size_t>(current)].cost = 0;
    size_t head = 1;
    SearchCell* cells = search.data();
    for (int32_t taken = 1;; ++taken) {
        const bool atEdge = (cells[current].type & kEdgeBit) != 0;
        if (atEdge ? Expand<true>(current, stepCosts) : Expand<false>(current, stepCosts)) {
            return true;
        }
        int32_t closedInRow = 0;
        for (;;) {
            if (head == openList.size()) {
                return false;
            }
            // Cells are taken in the order they were queued, not by cost; head moves on and the
            // entries stay in the list.
            current = openList[head++];
            if ((cells[current].mark & kClosed) == 0) {
                break;
            }
            // The ten thousandth closed entry in a row gives the search up.
            if (++closedInRow == kMaxClosedInRow) {
                return false;
            }
        }
        // At most 2249999 cells are expanded, the start included.
        if (taken + 1 == kMaxTaken) {
            return false;
        }
        cells[current].mark |= kClosed;
        // The rows around a cell a little further down the queue, so that they are at hand when it comes up.
        if (head + kPrefetchAhead < openList.size()) {
            const int32_t ahead = openList[head + kPrefetchAhead];
            // The clamps keep both addresses inside the array for cells in the first and last
            // rows; the prefetch is only a hint and does not change the result.
            __builtin_prefetch(cells + std::max(ahead - width, 0));
            __builtin_prefetch(cells + std::min(ahead + width, cellSize - 1));
        }
    }
}

void GridFindWay::GenerateInflexPoints(int32_t range) {
    inflexPoints.clear();
    if (endX < 0 || endY < 0 || width == 0) {
        return;
    }
    const int32_t end = endX + endY * width;
    int32_t last = end;
    // A range cuts the way short before the end. On a straight way to (10, 0) with range 3, (7, 0)
    // is still within 9 and (6, 0) at 16 is not, so the way stops at (7, 0).
    if (range > 0) {
        const uint64_t reach = SquaredRange(range);
        int32_t index = end;
        for (int32_t walked = 0; index >= 0 && walked < kMaxRangeWalk; ++walked) {
            if (SquaredDistance(index % width, index / width, endX, endY) > reach) {
                break;
            }
            last = index;
            index = Peek(index).Parent;
        }
    }
    // No parent means that the whole way already lies within the range or that the search did not
    // reach the end; the list stays empty.
    if (Peek(last).Parent < 0) {
        return;
    }
    // This matches no direction, so the first cell is recorded in any case.
    int32_t previousDir = INT32_MIN;
    int32_t index = last;
    for (int32_t walked = 0; index >= 0 && walked < kMaxPathWalk; ++walked) {
        const GridCell cell = Peek(index);
        // A point is kept where the direction of entry changes. For (0,0), (1,0), (2,0), (2,1),
        // (2,2) the walk back keeps (2,2), (2,0) and, as the start has direction -1, (0,0). The
        // points are thus stored end first.
        if (cell.Dir != previousDir) {
            inflexPoints.push_back({index % width, index / width});
        }
        previousDir = cell.Dir;
        index = cell.Parent;
    }
    SmoothInflexPoints();
}

void GridFindWay::SmoothInflexPoints() {
    const size_t count = inflexPoints.size();
    if (count < 3) {
        return;
    }
    size_t anchor = 0;
    size_t candidate = 1;
    while (anchor + 2 < count) {
        const GridPoint& from = inflexPoints[anchor];
        const GridPoint& beyond = inflexPoints[candidate + 1];
        // With points A, B, C, D: if A sees C, B is dropped; if A then does not see D, C becomes
        // the next anchor and A, C, D remain. The first and last points are not dropped. High
        // areas block these lines even when the search was allowed to cross them.
        if (IsWayLine(from.X, from.Y, beyond.X, beyond.Y, false)) {
            inflexPoints[candidate].X = -1;
            if (++candidate == count - 1) {
                break;
            }
        } else {
            anchor = candidate;
            candidate = anchor + 1;
        }
    }
    // Dropped points are only marked until now, so that the indices hold during the loop; points
    // on the map have no negative X.
    std::erase_if(inflexPoints, [](const GridPoint& point) { return point.X < 0; });
}

std::tuple<int32_t, int32_t> GridFindWay::GetPathPoint(int32_t index) const {
    const size_t at = Engine::CheckedIndex(index, inflexPoints.size());
    // Turns the stored order round: of three points, index 0 gives the one stored last, which lies
    // nearest the start.
    const GridPoint& point = inflexPoints[inflexPoints.size() - 1 - at];
    return {point.X, point.Y};
}

// Visits the rounded cells at unit distances from (x, y) until visit returns false. From (0, 0) to
// (3, 0) with first 1 these are (1, 0) and (2, 0): the far end is not a step of its own, though
// rounding may land on it. Equal ends visit nothing.
template <class Visit>
void GridFindWay::WalkLine(int32_t x, int32_t y, int32_t toX, int32_t toY, int32_t first, Visit visit,
                           bool onMapOnly) const {
    const Engine::Vector2 line(static_cast<float>(toX) - static_cast<float>(x),
                               static_cast<float>(toY) - static_cast<float>(y));
    const float length = glm::length(line);
    if (!(length > 0.0f)) {
        return;
    }
    const Engine::Vector2 step = line / length;
    // Counted in 64 bits: a line between far cells is longer than 32 bits count.
    int64_t from = first;
    auto past = static_cast<int64_t>(std::ceil(length));
    if (onMapOnly) {
        // The steps whose cells lie within a margin of the map on both axes; the margin covers the rounding.
        constexpr double kMargin = 2.0;
        for (const auto& [start, along, size] : {std::tuple{x, step.x, width}, std::tuple{y, step.y, height}}) {
            // With start -1000, a step of 1 and 100 cells, low is 998 and high 1101, so the walk
            // covers steps 998 to 1101 instead of counting through the empty stretch before the
            // map.
            const double low = -kMargin - start;
            const double high = size - 1 + kMargin - start;
            if (along == 0.0f) {
                // The line does not move on this axis: it is either off the map for its whole
                // length or not limited by it.
                if (low > 0.0 || high < 0.0) {
                    return;
                }
                continue;
            }
            // For a line running towards smaller coordinates the two bounds come out swapped,
            // hence the min and max below.
            const double a = low / along;
            const double b = high / along;
            from = std::max(from, static_cast<int64_t>(std::floor(std::min(a, b))));
            past = std::min(past, static_cast<int64_t>(std::ceil(std::max(a, b))) + 1);
        }
    }
    for (int64_t f = from; f < past && static_cast<float>(f) < length; ++f) {
        // Each point is worked out from f and not from the point before it, so rounding errors do
        // not add up.
        const Engine::Vector2 at =
            Engine::Vector2(static_cast<float>(x), static_cast<float>(y)) + step * static_cast<float>(f);
        if (!visit(Engine::RoundToInt(at.x), Engine::RoundToInt(at.y))) {
            return;
        }
    }
}

bool GridFindWay::IsWayLine(int32_t x, int32_t y, int32_t toX, int32_t toY, bool ignoreHighArea) const {
    // The target is tested on its own because the walk may stop short of it. The cell (x, y)
    // itself is not tested.
    if (IsBlock(toX, toY, ignoreHighArea)) {
        return false;
    }
    bool free = true;
    WalkLine(x, y, toX, toY, 1, [&](int32_t cellX, int32_t cellY) {
        free = !IsBlock(cellX, cellY, ignoreHighArea);
        return free;
    });
    return free;
}

std::tuple<int32_t, int32_t> GridFindWay::GetLineEndXY(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                                       bool ignoreHighArea) const {
    // The answer is the last open cell before the first blocked one, or (x, y) if the first step
    // is blocked. Without obstacles, (0, 0) to (3, 0) gives (2, 0), as the target is not visited.
    std::tuple<int32_t, int32_t> result{x, y};
    WalkLine(x, y, toX, toY, 1, [&](int32_t cellX, int32_t cellY) {
        if (IsBlock(cellX, cellY, ignoreHighArea)) {
            return false;
        }
        result = {cellX, cellY};
        return true;
    });
    return result;
}

std::tuple<int32_t, int32_t> GridFindWay::GetLineEndXY2(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                                        bool ignoreHighArea) const {
    std::tuple<int32_t, int32_t> result{x, y};
    // Walks the other way, from the target itself, and takes the first open cell, so obstacles
    // between it and (x, y) do not matter. Cells off the map are blocked and would only be passed
    // over here, which is why the walk can leave them out.
    WalkLine(
        toX, toY, x, y, 0,
        [&](int32_t cellX, int32_t cellY) {
            if (IsBlock(cellX, cellY, ignoreHighArea)) {
                return true;
            }
            result = {cellX, cellY};
            return false;
        },
        true);
    return result;
}

std::tuple<int32_t, int32_t, int32_t> GridFindWay::GetTargetXY(int32_t x, int32_t y, int32_t toX, int32_t toY,
                                                               int32_t range) const {
    if (SquaredDistance(x, y, toX, toY) <= SquaredRange(range)) {
        return {x, y, 0};
    }
    // The third value is the range left over from the chosen point. If the first cell next to the
    // target is blocked, the target comes back with the full range.
    std::tuple<int32_t, int32_t, int32_t> result{toX, toY, range};
    int32_t left = range;
    WalkLine(toX, toY, x, y, 1, [&](int32_t cellX, int32_t cellY) {
        // For (0, 0) to (10, 0) with range 3 the walk takes (9, 0) and (8, 0) and returns (8, 0)
        // with 1 left.
        if (left < 2 || IsBlock(cellX, cellY, false)) {
            return false;
        }
        result = {cellX, cellY, --left};
        return true;
    });
    return result;
}

std::tuple<int32_t, int32_t> GridFindWay::FindNearestValidPoint(int32_t x, int32_t y, int32_t range) const {
    if (!IsBlock(x, y, false)) {
        return {x, y};
    }
    // Rings wider than the map find nothing that a narrower ring did not.
    const int32_t rings = std::min(range, std::max(width, height));
    for (int32_t i = 1; i <= rings; ++i) {
        // Only the axes and diagonals are tried, so with i = 2 the cell at offset (2, 1) is not
        // tested. The order decides between open cells of one ring.
        const std::array<std::array<int32_t, 2>, 8> ring{
            {{i, 0}, {i, i}, {0, i}, {-i, 0}, {-i, -i}, {0, -i}, {i, -i}, {-i, i}}};
        for (const auto& [dx, dy] : ring) {
            // Saturating keeps a sum past the 32-bit limit off the map instead of wrapping it
            // round.
            const int32_t cellX = Saturated(int64_t{x} + dx);
            const int32_t cellY = Saturated(int64_t{y} + dy);
            if (!IsBlock(cellX, cellY, false)) {
                return {cellX, cellY};
            }
        }
    }
    // Nothing open was found: the blocked input comes back unchanged.
    return {x, y};
}

std::tuple<bool, int32_t, int32_t> GridFindWay::IsValidPos(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY,
                                                           int32_t index) const {
    // The position index steps along the offset: (5, 5) with offset (1, -1) and index 3 gives (8,
    // 2). It is returned even when blocked.
    const int32_t outX = Saturated(x + int64_t{offsetX} * index);
    const int32_t outY = Saturated(y + int64_t{offsetY} * index);
    return {!IsBlock(outX, outY, false), outX, outY};
}

int32_t GridFindWay::Manhattan(int32_t x, int32_t y, int32_t toX, int32_t toY) {
    return Saturated(std::abs(int64_t{toX} - x) + std::abs(int64_t{toY} - y));
}

}  // namespace Game
