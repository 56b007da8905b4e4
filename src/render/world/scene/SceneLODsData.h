#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/object/Asset.h"

namespace SrpEngine::LOD {

/// Where one level's mesh is, and below which screen size it is used.
struct SceneLODInfo {
    static void Describe(Engine::TypeBuilder<SceneLODInfo>& type);

    int32_t key = 0;  ///< Identifies this level's mesh while it loads.
    int32_t level = 0;
    float screenSize = 0.0f;
    std::string bundleName;
    std::string assetName;
    std::string subAssetName;
};

/// The levels of one mesh, shared by the objects that show it.
struct SceneMeshInfo {
    static void Describe(Engine::TypeBuilder<SceneMeshInfo>& type);

    /// The first level whose next entry's screen size is at most `screenSize`, else `lodCount`; 0 without levels
    /// above 0 or for a NaN size.
    int32_t CalculateLodLevel(float screenSize) const;

    int32_t key = 0;  ///< The pool key of the mesh.
    std::string orginalGuid;
    int64_t orginalFileID = 0;
    int32_t lodCount = 0;  ///< Levels above 0.
    float cullScreenSize = 0.0f;
    std::vector<SceneLODInfo> lods;  ///< By level, 0 to `lodCount`.
};

struct LightMapInfo {
    static void Describe(Engine::TypeBuilder<LightMapInfo>& type);

    int32_t level = 0;
    /// For level 0 an index into the scene's lightmaps, for higher levels into that level's own.
    int32_t lightMapIndex = -1;
    Engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

/// An object's lightmap placement per level.
struct SceneLightMapInfo {
    static void Describe(Engine::TypeBuilder<SceneLightMapInfo>& type);

    std::vector<LightMapInfo> lightMapInfos;
};

/// The lightmaps baked for one level above 0.
struct LightMapTexture {
    static void Describe(Engine::TypeBuilder<LightMapTexture>& type);

    std::vector<Engine::Ref<Engine::Texture>> lightmapColors;
};

/// The coarser materials of a scene material: the mid one, then the low one.
struct MaterialInfo {
    static void Describe(Engine::TypeBuilder<MaterialInfo>& type);

    Engine::Ref<Engine::Material> originalMaterial;
    std::vector<Engine::Ref<Engine::Material>> lowMaterials;
};

/// What a built scene carries for the levels of detail of its static objects: their keys (whose position is the
/// object's LOD index), their meshes' levels, their lightmaps per level, and coarser materials.
class SceneLODsData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<SceneLODsData>& type);

    /// The mesh info of the LOD index, or null (logged, naming the asset and the entry) when the index, its map
    /// entry or the info's levels are out of range.
    const SceneMeshInfo* GetMeshInfo(int32_t lodIndex) const;

    std::vector<int32_t> keyList;
    std::vector<SceneMeshInfo> meshInfos;
    std::vector<int32_t> indexMap;
    std::vector<SceneLightMapInfo> lightMapInfos;
    std::vector<LightMapTexture> lightMapTextures;  ///< From level 1 up.
    std::vector<MaterialInfo> materialInfos;
};

}  // namespace SrpEngine::LOD
