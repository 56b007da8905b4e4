#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Math.h"
#include "engine/object/Asset.h"

namespace SrpEngine::PVS {

/// A box of space where the camera may be: the horizontal grid column of its lower corner, and a height span above
/// it. It names the visible set of what can be seen from inside.
struct PVSCell {
    static void Describe(Engine::TypeBuilder<PVSCell>& type);

    Engine::Vector3 point{0.0f};    ///< The lower corner.
    Engine::Vector3 extents{0.0f};  ///< The size; only the height is read.
    int32_t pvsInfoIndex = 0;
    bool usePlanarHighQuality = false;
};

/// One byte per scene object index: 0 hidden, anything else potentially visible.
struct PVSInfo {
    static void Describe(Engine::TypeBuilder<PVSInfo>& type);

    PVSInfo() = default;
    explicit PVSInfo(Engine::Bytes objects) : visibleObjs(std::move(objects)) {}

    Engine::Bytes visibleObjs;
};

/// A scene's potentially visible sets: cells filed by grid column, and the sets they share by index. The cell
/// lookup is built at the first query.
class PVSData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<PVSData>& type);

    /// The first cell, in list order, of the position's column whose height span holds it; -1 when none.
    int32_t GetCellIndex(const Engine::Vector3& position);
    /// Files every cell under its column. A cell of a non-finite corner or height is logged and left out.
    void UpdateLookup();
    /// The grid column of a coordinate: -1 below the origin, for a step of 0 or less, or beyond 32-bit columns.
    int32_t PosX2Index(float x) const { return Column(x, originalPoint.x, cellSize.x); }
    int32_t PosZ2Index(float z) const { return Column(z, originalPoint.z, cellSize.z); }
    /// The index must be valid.
    const PVSCell& GetCell(int32_t cellIndex) const { return cells[static_cast<size_t>(cellIndex)]; }
    /// None for an index out of range.
    const PVSInfo* GetPVSInfo(int32_t infoIndex) const;

    void MarkDirty() { isDirty = true; }

    Engine::Vector3 originalPoint{0.0f};
    Engine::Vector3 cellSize{0.0f};
    std::vector<PVSCell> cells;
    std::vector<PVSInfo> infos;

private:
    static int32_t Column(float position, float origin, float step);
    static int64_t ColumnKey(int32_t x, int32_t z) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z));
    }

    std::unordered_map<int64_t, std::vector<int32_t>> lookup;  ///< Column (x, z) to its cells, in list order.
    bool isDirty = true;
};

}  // namespace SrpEngine::PVS
