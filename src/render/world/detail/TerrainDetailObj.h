#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Math.h"
#include "engine/graphics/Mesh.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Engine {
struct RaycastHit;
}

namespace SrpEngine::Terrain {

class SRPTerrainData;
class TerrainDetailRenderer;

/// The tile grid of a detail object, as the renderers read it.
struct DetailTiles {
    const std::vector<int32_t>* bornIndices = nullptr;             ///< Per tile, the index of its first point.
    const std::vector<Engine::Vector4>* tilesPositions = nullptr;  ///< Per tile, centre x, height, centre z, count.
    const std::vector<int32_t>* counters = nullptr;                ///< Per tile, a zero for the GPU kernels.
};

/// One kind of terrain detail (one template) and all its points. It sorts its points into square tiles, computes
/// their world positions, puts them on the ground, derives ground normals, and picks and registers the renderer
/// that draws it. Points are stored relative to the spawn origin (terrain space for a layer over a terrain).
class TerrainDetailObj {
public:
    static void Describe(Engine::TypeBuilder<TerrainDetailObj>& type);

    TerrainDetailObj();
    TerrainDetailObj(const TerrainDetailObj& other);
    TerrainDetailObj& operator=(const TerrainDetailObj& other);
    ~TerrainDetailObj();

    /// Chooses, makes and registers the renderer, unless there already is one.
    void Spawn(const Engine::Vector3& origin, const Engine::Rect& rect, bool isGPUTerrain, SRPTerrainData* data);
    /// Unregisters and disposes the renderer and forgets the spawn area.
    void DelSpawn();
    /// The tile grid and the renderer's data are rebuilt at the renderer's next gathering.
    void SetDrity();

    const std::vector<Engine::Vector3>& PositionsOS() const { return positions; }
    /// Filled from the stored points and the spawn origin when empty.
    const std::vector<Engine::Vector3>& PositionsWS();
    int32_t DetailisObjCount() const { return static_cast<int32_t>(positions.size()); }
    const Engine::Vector3& SpwanOrignalPosWS() const { return spwanOrignalPosWS; }
    /// -1 for an index out of range or before the grid is built.
    int32_t GetOwnTileIndex(int32_t i) const;
    /// Builds the grid for this tile size when needed. False, with a logged error, for a size that is not positive.
    bool GetOwnTiles(int32_t newTileSize, DetailTiles& tiles);
    /// Puts the points on the terrain's ground, once per rebuild, for a layer over a terrain.
    void TryFixtoBackground();
    /// The ground normal under a world position; straight up where the ground cannot be measured.
    Engine::Vector3 GetNormal(const Engine::Vector3& positionWS) const;
    /// The highest ground under (x, z) hit by a ray from far above; minus infinity for none.
    static float GetHeightRayCast(float x, float z);
    /// False when a per-point list is shorter than the points, with an error logged the first time.
    bool HasCompletePointLists() const;

    TerrainDetailRenderer* Renderer() const { return renderer.get(); }
    SRPTerrainData* TerrainData() const { return terrainData; }
    bool IsDirty() const { return isDirty; }
    bool IsInGPUTerrain() const { return isInGPUTerrain; }
    const std::vector<int32_t>& OwnTileIndexList() const { return ownTileIndexList; }

    Engine::Ref<Engine::GameObject> prefab;  ///< It or a child carries a mesh renderer and a mesh filter.
    Engine::Ref<Engine::Mesh> meshLod1;
    Engine::Ref<Engine::Mesh> meshLod2;
    std::vector<Engine::Vector3> positions;
    std::vector<float> rotaionsOffsetY;  ///< Degrees about the vertical, per point.
    std::vector<float> scales;           ///< A factor on the template's scale, per point.
    std::vector<uint32_t> flags;         ///< Carried along when points are re-ordered.
    bool needNormal = false;             ///< Points tilt to the ground.
    Engine::Color bakeShadowColor;

private:
    /// The renderer's kind for this many points and these settings.
    std::unique_ptr<TerrainDetailRenderer> MakeRenderer();
    void BuildTiles();

    std::vector<int32_t> ownTileIndexList;
    std::vector<int32_t> ownTilesBornIndices;
    std::vector<Engine::Vector4> ownTilesPositions;
    std::vector<int32_t> ownTilesCounters;
    std::unique_ptr<TerrainDetailRenderer> renderer;
    Engine::Vector3 spwanOrignalPosWS{0.0f};
    std::vector<Engine::Vector3> positionsWS;
    Engine::Rect spawnRect{};
    int32_t tileSize = 0;
    bool isDirty = true;
    bool isInGPUTerrain = false;
    mutable bool incompleteReported = false;  ///< The short per-point lists were logged; cleared once they are whole.
    SRPTerrainData* terrainData = nullptr;    ///< The owner of the layer; set from spawn to despawn.
};

}  // namespace SrpEngine::Terrain
