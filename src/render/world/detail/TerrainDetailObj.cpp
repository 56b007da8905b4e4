/*
 * Turns the stored points of one detail kind into data a renderer can draw. Spawn records the
 * area, picks a renderer by point count and settings and registers it as a draw pass; gathering
 * then asks this object for ground heights, the tile grid, world positions and normals. The
 * per-point lists run in parallel, and building the grid re-orders them together. The dirty flag
 * orders the work: the ground fit runs only while it is set and GetOwnTiles clears it, so the fit
 * has to come first.
 */
#include "render/world/detail/TerrainDetailObj.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/logging/LogSystem.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "render/core/quality/SystemInfos.h"
#include "render/world/detail/DetailSettingOf.h"
#include "render/world/detail/TerrainDetailRendererCPU.h"
#include "render/world/detail/TerrainDetailRendererGPU.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine::Terrain {

namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("TerrainDetailObj");
}

/// The hits of the ground ray casts, shared by all detail objects so that a cast allocates nothing.
struct RaycastHits {
    std::array<Engine::RaycastHit, 8> hits;
};

/// Integer division that truncates toward zero, as the tile keys are defined.
int32_t TileColumn(float coordinate, int32_t tileSize) {
    // With a tile size of 4, 7.9 gives 7 / 4 = 1, and -0.5 gives -1 / 4 = 0, so small negative
    // coordinates share column 0.
    return static_cast<int32_t>(std::floor(coordinate)) / tileSize;
}

// The result has as many entries as `order`, so surplus entries of a longer list are dropped. Each
// index in `order` must lie inside `values`.
template <class T>
void Reorder(std::vector<T>& values, const std::vector<int32_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(order.size());
    for (const int32_t index : order) {
        sorted.push_back(values[static_cast<size_t>(index)]);
    }
    values.swap(sorted);
}

}  // namespace

// Only these nine members are stored; tiles and world positions are rebuilt at run time. A new
// stored member also belongs in the copy constructor and the assignment, which list the same nine.
void TerrainDetailObj::Describe(Engine::TypeBuilder<TerrainDetailObj>& type) {
    type.Named("SrpEngine.Terrain.TerrainDetailObj");
    type.Stored<&TerrainDetailObj::prefab>("prefab");
    type.Stored<&TerrainDetailObj::meshLod1>("meshLod1");
    type.Stored<&TerrainDetailObj::meshLod2>("meshLod2");
    type.Stored<&TerrainDetailObj::positions>("positions");
    type.Stored<&TerrainDetailObj::rotaionsOffsetY>("rotaionsOffsetY");
    type.Stored<&TerrainDetailObj::scales>("scales");
    type.Stored<&TerrainDetailObj::flags>("flags");
    type.Stored<&TerrainDetailObj::needNormal>("needNormal");
    type.Stored<&TerrainDetailObj::bakeShadowColor>("bakeShadowColor");
}

// Defined here because the header only forward-declares the renderer, and the unique_ptr member
// needs the complete type.
TerrainDetailObj::TerrainDetailObj() = default;

// The copy starts unspawned and dirty, without renderer, tiles or spawn area, so it needs its own
// Spawn before it draws.
TerrainDetailObj::TerrainDetailObj(const TerrainDetailObj& other)
    : prefab(other.prefab),
      meshLod1(other.meshLod1),
      meshLod2(other.meshLod2),
      positions(other.positions),
      rotaionsOffsetY(other.rotaionsOffsetY),
      scales(other.scales),
      flags(other.flags),
      needNormal(other.needNormal),
      bakeShadowColor(other.bakeShadowColor) {}

TerrainDetailObj& TerrainDetailObj::operator=(const TerrainDetailObj& other) {
    if (this == &other) {
        return *this;
    }
    // The old renderer goes first: it points at this object and has gathered from the points about
    // to be replaced.
    DelSpawn();
    prefab = other.prefab;
    meshLod1 = other.meshLod1;
    meshLod2 = other.meshLod2;
    positions = other.positions;
    rotaionsOffsetY = other.rotaionsOffsetY;
    scales = other.scales;
    flags = other.flags;
    needNormal = other.needNormal;
    bakeShadowColor = other.bakeShadowColor;
    ownTileIndexList.clear();
    ownTilesBornIndices.clear();
    ownTilesPositions.clear();
    ownTilesCounters.clear();
    positionsWS.clear();
    tileSize = 0;
    isDirty = true;
    return *this;
}

TerrainDetailObj::~TerrainDetailObj() {
    // The draw pass is registered by raw pointer, so it has to be withdrawn before the renderer
    // dies with this object.
    DelSpawn();
}

// The matrix building and BuildTiles index the three lists by point without bounds checks, so this
// has to pass first. Lists longer than the points are accepted.
bool TerrainDetailObj::HasCompletePointLists() const {
    const size_t count = positions.size();
    if (rotaionsOffsetY.size() >= count && scales.size() >= count && flags.size() >= count) {
        incompleteReported = false;
        return true;
    }
    // Asked at every gathering, which a renderer retries each frame: the fault is told once until it is mended.
    if (std::exchange(incompleteReported, true)) {
        return false;
    }
    Log().LogError("[TerrainDetailObj] 点数据不完整！{0} {1} {2} {3}", count, rotaionsOffsetY.size(), scales.size(),
                   flags.size());
    return false;
}

void TerrainDetailObj::Spawn(const Engine::Vector3& origin, const Engine::Rect& rect, bool isGPUTerrain,
                             SRPTerrainData* data) {
    if (renderer) {
        return;
    }
    terrainData = data;
    // A moved origin makes the cached world positions wrong, and a new width changes the tile
    // keys, so either one forces a rebuild.
    if (origin != spwanOrignalPosWS || rect.x != spawnRect.x || rect.y != spawnRect.y ||
        rect.width != spawnRect.width || rect.height != spawnRect.height) {
        spwanOrignalPosWS = origin;
        spawnRect = rect;
        isDirty = true;
        positionsWS.clear();
    }
    isInGPUTerrain = isGPUTerrain;
    if (!HasCompletePointLists()) {
        // No renderer is set here, so a later Spawn call can try again.
        return;
    }
    renderer = MakeRenderer();
    if (renderer) {
        Terrains::Instance().AddDrawPass(renderer.get());
    }
}

// With thresholds of, say, 1000 for the GPU and 50 for instancing, 1200 points go to the GPU
// renderer where compute shaders are supported and enabled, 300 to the instanced CPU renderer and
// 20 to scene objects. Below the instancing threshold, zero points give no renderer.
std::unique_ptr<TerrainDetailRenderer> TerrainDetailObj::MakeRenderer() {
    const DetailSetting& setting = DetailSettingOf();
    const int32_t count = DetailisObjCount();
    // The client always runs in play mode, where both thresholds count.
    if (SystemInfos::IsSupportComputeShader() && setting.useGPUDriven && count >= setting.gpuDrivenThresholdCount) {
        return std::make_unique<TerrainDetailRendererGPU>(*this, terrainData);
    }
    if (count < setting.instaningThresoldCount) {
        if (count == 0) {
            return nullptr;
        }
        return std::make_unique<TerrainDetailMeshRendererCPU>(*this, terrainData);
    }
    return std::make_unique<TerrainDetailRendererCPU>(*this, terrainData);
}

void TerrainDetailObj::DelSpawn() {
    spwanOrignalPosWS = Engine::Vector3(0.0f);
    spawnRect = Engine::Rect{};
    if (renderer) {
        // The service pointer can be null, and then there is no list left to withdraw from.
        // Otherwise the pass is removed before the renderer is disposed and freed.
        if (Terrains* terrains = Engine::ExistingService<Terrains>()) {
            terrains->RemoveDrawPass(renderer.get());
        }
        renderer->Dispose();
        renderer.reset();
    }
    terrainData = nullptr;
}

void TerrainDetailObj::SetDrity() {
    isDirty = true;
    if (renderer) {
        renderer->SetDirty();
    }
}

const std::vector<Engine::Vector3>& TerrainDetailObj::PositionsWS() {
    // An empty list means "not computed", so code that changes the points or the origin has to
    // clear it.
    if (positionsWS.empty()) {
        positionsWS.reserve(positions.size());
        for (const Engine::Vector3& point : positions) {
            positionsWS.push_back(point + spwanOrignalPosWS);
        }
    }
    return positionsWS;
}

int32_t TerrainDetailObj::GetOwnTileIndex(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= ownTileIndexList.size()) {
        return -1;
    }
    return ownTileIndexList[static_cast<size_t>(i)];
}

bool TerrainDetailObj::GetOwnTiles(int32_t newTileSize, DetailTiles& tiles) {
    if (newTileSize <= 0) {
        Log().LogError("[TerrainDetailObj] tileSize must be positive: {0}", newTileSize);
        return false;
    }
    // A different tile size also sorts the points anew, which changes the index of a point. The
    // pointers handed out refer to members, so they hold only while this object lives.
    if (isDirty || newTileSize != tileSize) {
        tileSize = newTileSize;
        isDirty = false;
        BuildTiles();
    }
    tiles = {&ownTilesBornIndices, &ownTilesPositions, &ownTilesCounters};
    return true;
}

// Groups the points by tile, then lays the groups end to end so that each tile is one contiguous
// run. With width 100 and tile size 10 there are 10 columns; a point at x 23.5, z 41.2 falls in
// column 2, row 4, key 42, and its tile centre lies at 25, 45 from the origin.
void TerrainDetailObj::BuildTiles() {
    // Only the width of the integer rectangle matters: it spaces the rows of tile keys.
    const auto width = static_cast<int32_t>(std::nearbyint(spawnRect.width));
    const int32_t columns = width / tileSize;
    const int32_t half = tileSize / 2;
    std::unordered_map<int64_t, size_t> tileOfKey;
    std::vector<std::vector<int32_t>> members;  // In order of creation.
    std::vector<Engine::Vector4> tileVectors;
    for (size_t point = 0; point < positions.size(); ++point) {
        const Engine::Vector3& p = positions[point];
        const int32_t cx = TileColumn(p.x, tileSize);
        const int32_t cz = TileColumn(p.z, tileSize);
        const int64_t key = static_cast<int64_t>(columns) * cz + cx;
        const auto [found, isNew] = tileOfKey.try_emplace(key, members.size());
        const size_t tile = found->second;
        if (isNew) {
            members.emplace_back();
            tileVectors.emplace_back(0.0f);
        }
        members[tile].push_back(static_cast<int32_t>(point));
        // Rewritten for each member, so the count grows with the tile and the height is that of
        // the last point added.
        tileVectors[tile] = {spwanOrignalPosWS.x + static_cast<float>(cx * tileSize + half), spwanOrignalPosWS.y + p.y,
                             spwanOrignalPosWS.z + static_cast<float>(cz * tileSize + half),
                             static_cast<float>(members[tile].size())};
    }
    std::vector<int32_t> order;
    order.reserve(positions.size());
    ownTileIndexList.clear();
    ownTilesBornIndices.clear();
    for (size_t tile = 0; tile < members.size(); ++tile) {
        // Tiles with 3, 2 and 4 points start at 0, 3 and 5.
        ownTilesBornIndices.push_back(static_cast<int32_t>(order.size()));
        for (const int32_t point : members[tile]) {
            order.push_back(point);
            ownTileIndexList.push_back(static_cast<int32_t>(tile));
        }
    }
    // Fills the world positions while they still match the old order; the Reorder below would
    // otherwise index an empty list.
    PositionsWS();
    Reorder(positions, order);
    Reorder(positionsWS, order);
    Reorder(rotaionsOffsetY, order);
    Reorder(scales, order);
    Reorder(flags, order);
    ownTilesCounters.assign(members.size(), 0);
    ownTilesPositions = std::move(tileVectors);
}

// Has to run before GetOwnTiles, which clears the dirty flag tested here. The world positions are
// dropped because the heights they were computed from have changed.
void TerrainDetailObj::TryFixtoBackground() {
    if (!isDirty || !isInGPUTerrain || !terrainData) {
        return;
    }
    for (Engine::Vector3& point : positions) {
        point.y = terrainData->GetHeight(point.x, point.z, true);
    }
    positionsWS.clear();
}

// Compares the height at the point with those one unit along x and z. Heights 5, 6 and 5 give (-1,
// 1, 0), which normalizes to about (-0.71, 0.71, 0), leaning away from the rise. The terrain is
// asked in coordinates relative to the spawn origin, the ray cast in world coordinates.
Engine::Vector3 TerrainDetailObj::GetNormal(const Engine::Vector3& positionWS) const {
    float h0 = 0.0f;
    float hx = 0.0f;
    float hz = 0.0f;
    if (isInGPUTerrain && terrainData) {
        const float x = positionWS.x - spwanOrignalPosWS.x;
        const float z = positionWS.z - spwanOrignalPosWS.z;
        h0 = positionWS.y - spwanOrignalPosWS.y;
        hx = terrainData->GetHeight(x + 1.0f, z, false);
        hz = terrainData->GetHeight(x, z + 1.0f, false);
    } else {
        h0 = positionWS.y;
        hx = GetHeightRayCast(positionWS.x + 1.0f, positionWS.z);
        hz = GetHeightRayCast(positionWS.x, positionWS.z + 1.0f);
    }
    const Engine::Vector3 normal(h0 - hx, 1.0f, h0 - hz);
    // A ray that met no ground gives an infinite slope: the point stands upright instead.
    if (!std::isfinite(normal.x) || !std::isfinite(normal.z)) {
        return Engine::kUp;
    }
    return glm::normalize(normal);
}

// Takes the maximum over at most eight hits, so their order does not matter. The shared buffer is
// overwritten by the next cast, so the height is reduced to a number before returning.
float TerrainDetailObj::GetHeightRayCast(float x, float z) {
    auto& hits = Engine::Service<RaycastHits>().hits;
    const int count = Engine::Physics::RaycastNonAlloc({x, 10000.0f, z}, {0.0f, -1.0f, 0.0f}, hits, Engine::kInfinity,
                                                       Engine::Physics::kAllLayers);
    float height = -std::numeric_limits<float>::infinity();
    for (int hit = 0; hit < count; ++hit) {
        height = std::max(height, hits[static_cast<size_t>(hit)].point.y);
    }
    return height;
}

}  // namespace SrpEngine::Terrain
