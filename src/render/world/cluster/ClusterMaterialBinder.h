#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"

namespace SrpEngine::Cluster {

class ClusterContext;
struct ClusterBatchItemData;

/// The materials of the cluster batches, with their constant buffers, and the texture arrays that their textures and
/// the lightmaps are drawn from. Made on the first draw after a data change, destroyed with the context.
class ClusterMaterialBinder {
public:
    ClusterMaterialBinder() = default;
    ClusterMaterialBinder(const ClusterMaterialBinder&) = delete;
    ClusterMaterialBinder& operator=(const ClusterMaterialBinder&) = delete;
    ~ClusterMaterialBinder() { Destroy(); }

    bool HasMaterials() const { return !materials.empty(); }
    /// A material and a constant buffer for each batch, at its batch index.
    void BindAllMaterials(ClusterContext& context);
    void BindMaterial(ClusterContext& context, Engine::Material& material, const ClusterBatchItemData& batch);
    /// Binds each batch's constant buffer to its material as "ClusterPerMaterial".
    void UpdateMaterialBuffer();
    Engine::Ref<Engine::Material> GetMaterial(int32_t batchIndex) const;
    /// The batch material's pass of that name, -1 when it has none; the forward and depth passes are looked up once.
    int PassOf(int32_t batchIndex, std::string_view passName) const;
    /// The array of an atlas, made on first use. A missing or empty atlas, or one whose textures differ in size,
    /// format or mip count from its first, logs one error and draws the built-in white.
    Engine::Ref<Engine::Texture> GetTextureAtlas(ClusterContext& context, int32_t atlasIndex);
    /// The lightmaps as one array, made on first use; none without lightmaps.
    Engine::Ref<Engine::Texture> GetLightmapAtlas(ClusterContext& context);
    /// Copies every mip level of each texture into its slice, on the GPU; false when one does not fit.
    static bool UpdateAtlasTexture(const Engine::Ref<Engine::Texture2DArray>& array,
                                   const std::vector<Engine::Ref<Engine::Texture2D>>& textures);
    void Destroy();

    std::vector<Engine::Ref<Engine::Material>> materials;
    std::vector<Engine::Ref<Engine::GraphicsBuffer>> propertiesBuffers;
    Engine::OrderedMap<int32_t, Engine::Ref<Engine::Texture>> textureDic;
    Engine::Ref<Engine::Texture> lightmapTexture2DArray;

private:
    std::vector<int> forwardPasses;
    std::vector<int> depthOnlyPasses;
    bool lightmapMade = false;
};

}  // namespace SrpEngine::Cluster
