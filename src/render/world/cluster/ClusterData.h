#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/content/TextAsset.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/Asset.h"
#include "render/world/cluster/ClusterCore.h"

namespace SrpEngine::Cluster {

/// One cluster, as the culling kernels read it: 56 bytes.
struct ClusterPerClusterDataCS {
    static void Describe(Engine::TypeBuilder<ClusterPerClusterDataCS>& type);

    int32_t id = 0;
    int32_t objectIndex = 0;  ///< Into the per-object lists.
    int32_t batchIndex = 0;   ///< The batch it is drawn with.
    int32_t batchSlot = 0;    ///< Its place within the batch.
    Engine::Vector3 center{0.0f};
    Engine::Vector3 extents{0.0f};
    Engine::Vector3 coneNormal{0.0f};  ///< Axis of the cone that holds every triangle's normal.
    float sinConeAngle = 0.0f;         ///< Sine of the cone's half angle.
};

/// One source object, as the culling kernels read it: 76 bytes.
struct ClusterPerObjectDataCS {
    static void Describe(Engine::TypeBuilder<ClusterPerObjectDataCS>& type);

    Engine::Matrix4x4 matrics{1.0f};  ///< Object to world.
    int32_t vertexBufferOffset = 0;   ///< Its first vertex; its indices count from there.
    int32_t indicesBufferOffset = 0;  ///< Its first index.
    int32_t clusterBufferOffset = 0;  ///< Its first cluster.
};

/// One source object, as the vertex shaders read it: 96 bytes.
struct ClusterPerObjectDataVS {
    static void Describe(Engine::TypeBuilder<ClusterPerObjectDataVS>& type);

    Engine::Matrix4x4 matrics{1.0f};
    int32_t vertexBufferOffset = 0;
    int32_t indicesBufferOffset = 0;
    int32_t clusterBufferOffset = 0;
    int32_t lightmapIndex = 0;
    Engine::Vector4 lightmapST{1.0f, 1.0f, 0.0f, 0.0f};  ///< Lightmap scale (xy) and offset (zw).
};

static_assert(sizeof(ClusterPerClusterDataCS) == 56 && sizeof(ClusterPerObjectDataCS) == 76 &&
                  sizeof(ClusterPerObjectDataVS) == 96,
              "the records are uploaded byte for byte");

/// The clusters drawn with one material, and that material's contents.
struct ClusterBatchItemData {
    static void Describe(Engine::TypeBuilder<ClusterBatchItemData>& type);

    int32_t batchIndex = 0;  ///< Slot in the material arrays and in the indirect arguments.
    int32_t batchClusterCount = 0;
    int32_t bufferOffset = 0;  ///< First entry in the per-batch visible lists.
    bool isLightmapOn = false;
    int32_t renderQueue = 2000;       ///< 2450 marks alpha-tested batches.
    bool oddNegativeScaling = false;  ///< Mirrored: front and back culling swap.
    Engine::Ref<Engine::Shader> shader;
    std::vector<std::string> keywords;
    std::vector<std::string> textureNames;
    std::vector<Engine::Vector2> texturePositions;  ///< Per texture, x: its atlas.
    std::vector<std::string> materialStateNames;
    std::vector<float> materialStateList;
    std::vector<float> materialProperties;  ///< The batch's constant-buffer contents.
    std::vector<int16_t> objectIndexList;
};

/// Same-sized textures drawn from one texture array.
struct ClusterTextureAtlas {
    static void Describe(Engine::TypeBuilder<ClusterTextureAtlas>& type);

    Engine::TextureWrapMode wrapMode = Engine::TextureWrapMode::Repeat;
    Engine::FilterMode filterMode = Engine::FilterMode::Bilinear;
    int32_t mipmapCount = 1;
    std::vector<std::string> defaultTextureNames;  ///< What a missing sub-texture stands in for.
    std::vector<Engine::Ref<Engine::Texture2D>> subTextures;
};

/// Reads the packed mesh file of a cluster asset.
struct ClusterFileStreamReader {
    /// Fills the arrays from the file: a header of vertex count, vertex scale, UV scale, index count I and vertex
    /// word count W, then I indices and W words. Without a file: empty arrays, no vertices and scales of 1. False,
    /// with empty arrays, for negative counts or a file shorter than they say.
    static bool ReadStaticMeshAsset(const Engine::TextAsset* textAsset, std::vector<int32_t>& indices,
                                    std::vector<uint32_t>& vertices, uint32_t& verticesCount, float& verticesScale,
                                    float& verticesUVScale);
};

/// A scene's static geometry cut into clusters of 64 triangles, with what the GPU culls and draws them by. The
/// geometry is read from its file when the asset is loaded and checked against the records: an asset whose file
/// or records do not hold together logs one error, keeps no geometry and is not valid.
class ClusterData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<ClusterData>& type);

    ~ClusterData() override;

    /// Frees the geometry, reads the file and checks it, then fills the atlases' missing sub-textures from their
    /// default names.
    void UnSerialize();
    void ReleaseNativeArray();
    /// Geometry, at least one batch, vertices and a positive scale.
    bool IsValid() const;

    Engine::Ref<Engine::TextAsset> textAsset;
    std::vector<ClusterTextureAtlas> clusterTextureAtlas;
    std::vector<Engine::Ref<Engine::Texture2D>> lightmapAtlas;
    std::vector<ClusterPerClusterDataCS> clusterDataCSList;
    std::vector<ClusterBatchItemData> clusterBatchList;
    std::vector<ClusterPerObjectDataCS> clusterPerObjectDataCSList;
    std::vector<ClusterPerObjectDataVS> clusterPerObjectDataVSList;

    std::vector<uint32_t> vertices;
    uint32_t verticesCount = 0;
    float verticesScale = 1.0f;
    float verticesUVScale = 1.0f;
    std::vector<int32_t> indices;

protected:
    void OnEnable() override { UnSerialize(); }
    void OnDisable() override { ReleaseNativeArray(); }

private:
    /// What first fails to hold between the geometry and the records; empty when all of it does.
    std::string FindFault() const;
};

}  // namespace SrpEngine::Cluster
