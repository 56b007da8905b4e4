/*
 * Finds the visibility cell for a position. GetCellIndex turns x and z into grid columns, looks
 * the pair up in a hash map and scans that column's cells by height. The map is rebuilt at a query
 * only when isDirty is set, so code that edits the grid or the cells must call MarkDirty, or
 * queries go on using the old columns.
 */
#include "render/world/scene/PVSData.h"

#include <cmath>

#include "engine/base/Log.h"

namespace SrpEngine::PVS {

void PVSCell::Describe(Engine::TypeBuilder<PVSCell>& type) {
    type.Named("SrpEngine.PVS.PVSCell");
    type.Stored<&PVSCell::point>("point");
    type.Stored<&PVSCell::extents>("extents");
    type.Stored<&PVSCell::pvsInfoIndex>("pvsInfoIndex");
    type.Stored<&PVSCell::usePlanarHighQuality>("usePlanarHighQuality");
}

void PVSInfo::Describe(Engine::TypeBuilder<PVSInfo>& type) {
    type.Named("SrpEngine.PVS.PVSInfo");
    type.Stored<&PVSInfo::visibleObjs>("visibleObjs");
}

void PVSData::Describe(Engine::TypeBuilder<PVSData>& type) {
    type.Named("SrpEngine.PVS.PVSData").Base<Engine::SettingsAsset>();
    type.Stored<&PVSData::originalPoint>("originalPoint");
    type.Stored<&PVSData::cellSize>("cellSize");
    type.Stored<&PVSData::cells>("cells");
    type.Stored<&PVSData::infos>("infos");
}

int32_t PVSData::Column(float position, float origin, float step) {
    // Written as negated tests so that NaN, which compares false, is turned away too.
    if (!(step > 0.0f) || !(position >= origin)) {
        return -1;
    }
    // Origin 5, step 8 and position 25 give 20 / 8 = 2.5, so column 2. Doubles keep the range test
    // below exact, as a float cannot hold 2147483647.
    const double column = std::floor((static_cast<double>(position) - origin) / step);
    // Also catches an infinite step or position, whose quotient is not a column.
    if (!(column >= 0.0 && column <= 2147483647.0)) {
        return -1;
    }
    return static_cast<int32_t>(column);
}

void PVSData::UpdateLookup() {
    isDirty = false;
    lookup.clear();
    if (!std::isfinite(originalPoint.x) || !std::isfinite(originalPoint.z) || !std::isfinite(cellSize.x) ||
        !std::isfinite(cellSize.z)) {
        Engine::Log::Error("[PVSData] {0}: the grid has no finite origin or cell size", Name());
    }
    for (size_t index = 0; index < cells.size(); ++index) {
        const PVSCell& cell = cells[index];
        if (!std::isfinite(cell.point.x) || !std::isfinite(cell.point.y) || !std::isfinite(cell.point.z) ||
            !std::isfinite(cell.extents.y)) {
            Engine::Log::Error("[PVSData] {0}: cell {1} has no finite corner or height", Name(), index);
            continue;
        }
        // A cell is filed under its corner's column alone, however wide it is. A corner below the
        // origin gets -1, which no query looks up.
        lookup[ColumnKey(PosX2Index(cell.point.x), PosZ2Index(cell.point.z))].push_back(static_cast<int32_t>(index));
    }
}

int32_t PVSData::GetCellIndex(const Engine::Vector3& position) {
    if (isDirty) {
        UpdateLookup();
    }
    const int32_t x = PosX2Index(position.x);
    // A negative x makes z negative as well, so the one test below covers both axes.
    const int32_t z = x < 0 ? -1 : PosZ2Index(position.z);
    if (z < 0) {
        return -1;
    }
    const auto found = lookup.find(ColumnKey(x, z));
    if (found == lookup.end()) {
        return -1;
    }
    for (const int32_t index : found->second) {
        // The cells may have been edited since the lookup was built.
        if (static_cast<size_t>(index) >= cells.size()) {
            // Indices were filed in rising order, so once one is past the end, the rest are too.
            break;
        }
        const PVSCell& cell = cells[static_cast<size_t>(index)];
        // Both ends count: at height 4, spans 0 to 4 and 4 to 8 both match, and the cell earlier
        // in the list wins.
        if (cell.point.y <= position.y && position.y <= cell.point.y + cell.extents.y) {
            return index;
        }
    }
    return -1;
}

const PVSInfo* PVSData::GetPVSInfo(int32_t infoIndex) const {
    if (infoIndex < 0 || static_cast<size_t>(infoIndex) >= infos.size()) {
        return nullptr;
    }
    // Points into infos, so it must not be kept across a change to that vector.
    return &infos[static_cast<size_t>(infoIndex)];
}

}  // namespace SrpEngine::PVS
