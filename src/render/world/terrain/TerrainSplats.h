#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"

namespace SrpEngine::Terrain {

/// One ground material. All albedo textures of a terrain share size, format and mip count, as do its normal maps
/// and its mask maps.
struct TerrainSplatItem {
    static void Describe(Engine::TypeBuilder<TerrainSplatItem>& type);
    Engine::Ref<Engine::Texture2D> splatTexture;  ///< Albedo; required.
    Engine::Ref<Engine::Texture2D> normalMap;
    Engine::Ref<Engine::Texture2D> maskMap;
    float normalScale = 1.0f;
    float height = 0.0f;  ///< Blend height.
    float metallic = 0.0f;
    float roughness = 1.0f;
    Engine::Vector4 splatUV{1.0f, 1.0f, 0.0f, 0.0f};  ///< Tiling (x, y) and offset (z, w).
};

/// The ground materials of a terrain, packed for the shader into three texture arrays and 48 parameter vectors, so
/// that a layer draws with one material whatever the number of splats. The arrays are rebuilt only after SetDirty.
class TerrainSplats {
public:
    /// How one splat is described to the shader.
    struct SplatStructBufferItem {
        int32_t normalMapIndex = 0;  ///< Element in the normal-map array; 0 without one.
        int32_t maskMapIndex = 0;    ///< Element in the mask-map array; 0 without one.
        bool hasNormalMap = false;
        bool hasMaskMap = false;
        float normalScale = 0.0f;  ///< 0 without a normal map.
        float height = 0.0f;
        float metallic = 0.0f;
        float roughness = 0.0f;
        Engine::Vector4 splatUV{0.0f};
    };

    static void Describe(Engine::TypeBuilder<TerrainSplats>& type);

    TerrainSplats() = default;
    TerrainSplats(const TerrainSplats& other) : splatItemList(other.splatItemList) {}
    TerrainSplats& operator=(const TerrainSplats& other);
    ~TerrainSplats();

    void SetDirty() { isDirty = true; }
    /// Rebuilds what is dirty, then binds the arrays and vectors on the material. A splat without an albedo is
    /// logged and binds nothing.
    void ApplyForRendering(Engine::Material& material);
    /// 3 x MaxSplatCount vectors: (normal index, mask index, has normal, has mask), (normal scale, height,
    /// metallic, roughness), splatUV.
    const std::vector<Engine::Vector4>& GetSplatInfos();
    std::vector<SplatStructBufferItem> GetSplatStructBufferItemList() const;
    /// False, with a logged error, when a splat has no albedo or the albedo textures differ in size or format.
    bool CreateSplatTexture2DArray();
    void CreateNormalMap2DArray();
    void CreateMaskMap2DArray();
    void OnDestory();

    const Engine::Ref<Engine::Texture2DArray>& SplatTextureArray() const { return splatTexture2DArray; }
    const Engine::Ref<Engine::Texture2DArray>& NormalMapArray() const { return normalMap2DArray; }
    const Engine::Ref<Engine::Texture2DArray>& MaskMapArray() const { return maskMap2DArray; }

    std::vector<TerrainSplatItem> splatItemList;

private:
    std::vector<Engine::Vector4> splatInfoArray;
    Engine::Ref<Engine::Texture2DArray> splatTexture2DArray;
    Engine::Ref<Engine::Texture2DArray> normalMap2DArray;
    Engine::Ref<Engine::Texture2DArray> maskMap2DArray;
    bool isDirty = true;
};

}  // namespace SrpEngine::Terrain
