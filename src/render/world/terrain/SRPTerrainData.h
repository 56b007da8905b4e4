#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Service.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/Asset.h"
#include "engine/scene/GameObject.h"
#include "render/world/terrain/TerrainCore.h"
#include "render/world/terrain/TerrainHeightmap.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainSplats.h"

namespace SrpEngine::Terrain {

class TerrainDetailLayer;
class TerrainDetailCullings;

/// Everything the render engine needs to draw one terrain: its size and patch grid, the heightmap, the ground
/// materials, the drawn layers and the detail layers, lightmap placement, baked per-patch bounds and caustics. An
/// `SRPTerrain` component points at one and asks it to create and delete the renderers of its layers and details.
/// Terrain space has its origin at the layer object, x over the width, z over the length and y up, in world units.
class SRPTerrainData final : public Engine::SettingsAsset {
public:
    /// Flags and ground range baked for one patch; 12 bytes a record on the GPU.
    struct PatchBakeInfo {
        static void Describe(Engine::TypeBuilder<PatchBakeInfo>& type);
        uint32_t keywordFlag = 0;
        Engine::Vector2 heightOS{0.0f};  ///< Lowest (x) and highest (y) ground of the patch, terrain space.
    };

    static void Describe(Engine::TypeBuilder<SRPTerrainData>& type);

    SRPTerrainData();
    ~SRPTerrainData() override;

    /// Destroys the splat arrays, deletes every renderer and detail, and destroys the heightmap's textures.
    void Dispose();
    /// Marks the splats dirty and has each layer create its renderer.
    void CreateAllTerrainLayerRenderers();
    void DeleteAllTerrainLayerRenderers();
    /// Registers the detail culling with the terrain module and has each detail layer spawn its details.
    void SpawnAllTerrainLayerDetails();
    void DelAllTerrainLayerDetails();
    /// Marks every detail object and every layer renderer dirty.
    void DirtyLayers();
    void DestoryHeightMapTexture() { heightmap.DestoryAllTextures(); }
    /// Stores the type and applies it to the layer and the detail layer of `terrainObject`.
    void SetTerrainDrawDriven(TerrainDrawDrivenType type);

    TerrainLayer* GetTerrainLayer(const Engine::GameObject* object);
    /// Nothing when a layer of this object and type exists; otherwise a fresh layer with a renderer replaces it.
    void AddTerrainLayer(const Engine::Ref<Engine::GameObject>& object, TerrainDrawDrivenType type);
    void RemoveTerrainLayer(TerrainLayer* layer);
    TerrainLayer* GetGPUTerrainLayer();

    TerrainDetailLayer* GetTerrainDetailLayer(const Engine::GameObject* object);
    void AddTerrainDetailLayer(const Engine::Ref<Engine::GameObject>& object, TerrainDrawDrivenType type);
    void RemoveTerrainDetailLayer(TerrainDetailLayer* layer);
    void RemoveAllTerrainDetailLayers();

    void CreateTerrainMesh() {}
    void DeleteTerrainMesh() {}

    /// Height in world units at (u, v) in 0..1 of the heightmap.
    float GetHeightInUV(float u, float v) { return heightmap.GetHeightInUV(u, v) * terrainSize.y; }
    /// Height in world units above the terrain origin at terrain-space (x, z). The plain form reads the sample
    /// under the point; the higher one interpolates over the unit cell and, on a whole coordinate where the cell
    /// spans no plane, falls back to the plain sample.
    float GetHeight(float x, float z, bool useHigherSample);

    /// Columns and rows of the patch grid (the patch side is patchSize.x); 0 for a side that is not positive.
    int32_t PatchColumns() const;
    int32_t PatchRows() const;
    int32_t PatchCount() const { return PatchColumns() * PatchRows(); }
    /// False, with a logged error, for a patch side or a terrain extent that is not positive: no grid to draw.
    bool CheckPatchGrid() const;
    /// Whether baked bounds are to be used: asked for, and present for every patch.
    bool HasBakeInfoForAllPatches() const { return patchBakeInfos.size() >= static_cast<size_t>(PatchCount()); }

    std::string version;
    Engine::Ref<Engine::Material> overrideMaterial;
    std::vector<std::shared_ptr<TerrainDetailLayer>> detailLayers;
    TerrainHeightmap heightmap;
    TerrainDrawDrivenType drawDrivenType = TerrainDrawDrivenType::GPUDriven;
    Engine::Vector3 terrainSize{1000.0f, 600.0f, 1000.0f};  ///< Width, height range, length.
    Engine::Vector2Int patchSize{32, 32};
    float lightmapDecode = 0.0f;
    TerrainSplats terrainSplats;
    std::vector<std::shared_ptr<TerrainLayer>> terrainLayers;
    int32_t lightmapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{0.0f};
    std::vector<PatchBakeInfo> patchBakeInfos;
    std::shared_ptr<TerrainDetailCullings> terrainDetailCullings;
    Engine::Ref<Engine::Texture2D> causticsTex;
    std::vector<Engine::Vector4> causticsArray{Engine::Vector4(0.0f), Engine::Vector4(0.0f)};
    Engine::Ref<Engine::GameObject> terrainObject;  ///< Set at run time by the component that uses the asset.

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace SrpEngine::Terrain
