/*
 * Builds a small cluster asset in memory, writes its geometry as a binary file and checks what
 * loading accepts, rejects and fills in. MeshFile() lays out the bytes, Scene holds consistent
 * records and geometry, and Scene::Load() joins them and calls UnSerialize(), so a test alters the
 * Scene before loading. Rejected data shows as empty arrays, a false IsValid() and one log
 * message. Further tests cover default textures, the packing of a vertex into words and the size
 * settings of two passes.
 */
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/ClusterVertex.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using Engine::Ref;
using SrpEngine::Cluster::ClusterCore;
using SrpEngine::Cluster::ClusterData;
using SrpEngine::Cluster::ClusterVertex;

/// The bytes of a mesh file: the header, then the index and vertex-word counts as given (they may lie), then the
/// arrays.
std::string MeshFile(uint32_t verticesCount, float scale, float uvScale, const std::vector<int32_t>& indices,
                     const std::vector<uint32_t>& words, int32_t indexCount, int32_t wordCount) {
    // The five header fields take 20 bytes. The file is sized by the arrays and not by the counts,
    // so a false count changes only its own field. The undamaged Scene has 384 indices and 35
    // words, which gives 20 + 1536 + 140 = 1696 bytes.
    std::string file(20 + 4 * (indices.size() + words.size()), '\0');
    std::memcpy(file.data(), &verticesCount, 4);
    std::memcpy(file.data() + 4, &scale, 4);
    std::memcpy(file.data() + 8, &uvScale, 4);
    std::memcpy(file.data() + 12, &indexCount, 4);
    std::memcpy(file.data() + 16, &wordCount, 4);
    std::memcpy(file.data() + 20, indices.data(), indices.size() * 4);
    std::memcpy(file.data() + 20 + indices.size() * 4, words.data(), words.size() * 4);
    return file;
}

/// Two objects cut into one cluster each, each cluster in a batch of its own: the first object has vertices 0 to
/// 3 and the first 192 indices, the second vertices 4 to 6 (counted from 4) and the next 192.
struct Scene {
    Scene() {
        for (int index = 0; index < ClusterCore::ClusterIndicesCount; ++index) {
            indices.push_back(index % 4);
        }
        // Indices count from the object's first vertex: 0 to 2 plus the offset 4 reach vertices 4
        // to 6.
        for (int index = 0; index < ClusterCore::ClusterIndicesCount; ++index) {
            indices.push_back(index % 3);
        }
        // Word 3 becomes 0x03030303 and so on, so each of the 35 words differs and a shifted read
        // would show.
        for (uint32_t word = 0; word < 7 * ClusterCore::VertexWordCount; ++word) {
            words.push_back(word * 0x01010101u);
        }
        clusters = {{0, 0, 0, 0, {1, 2, 3}, {0.5f, 0.5f, 0.5f}, {0, 0, -1}, 0.25f}, {1, 1, 1, 0, {}, {}, {}, 0}};
        objects = {{Engine::Matrix4x4(1.0f), 0, 0, 0}, {Engine::Matrix4x4(2.0f), 4, 192, 1}};
        // The shaders' copy of the objects repeats the three offsets above, which have to agree,
        // and adds the lightmap index and its scale and offset.
        drawn = {{Engine::Matrix4x4(1.0f), 0, 0, 0, 0, {1, 1, 0, 0}},
                 {Engine::Matrix4x4(2.0f), 4, 192, 1, 0, {0.5f, 0.5f, 0.25f, 0}}};
        batches.resize(2);
        batches[0] = {.batchIndex = 0, .batchClusterCount = 1, .bufferOffset = 0};
        // bufferOffset is the sum of the cluster counts before this batch, here 0 + 1 = 1.
        batches[1] = {.batchIndex = 1, .batchClusterCount = 1, .bufferOffset = 1};
    }

    std::string File() const {
        return MeshFile(verticesCount, 0.01f, 0.5f, indices, words, indexCount.value_or(int32_t(indices.size())),
                        wordCount.value_or(int32_t(words.size())));
    }

    /// The asset with these records and this file, read as it is when loaded.
    Ref<ClusterData> Load(bool withFile = true) const {
        auto data = Engine::Create<ClusterData>();
        data->SetName("courtyard walls");
        data->clusterDataCSList = clusters;
        data->clusterPerObjectDataCSList = objects;
        data->clusterPerObjectDataVSList = drawn;
        data->clusterBatchList = batches;
        if (withFile) {
            data->textAsset = Engine::Create<Engine::TextAsset>();
            const std::string file = File();
            data->textAsset->bytes.assign(file.begin(), file.end());
        }
        // Called by hand because no bundle loads this asset; records and file must be in place by
        // now, as they are checked against each other.
        data->UnSerialize();
        return data;
    }

    uint32_t verticesCount = 7;
    std::vector<int32_t> indices;
    std::vector<uint32_t> words;
    std::optional<int32_t> indexCount;
    std::optional<int32_t> wordCount;
    std::vector<SrpEngine::Cluster::ClusterPerClusterDataCS> clusters;
    std::vector<SrpEngine::Cluster::ClusterPerObjectDataCS> objects;
    std::vector<SrpEngine::Cluster::ClusterPerObjectDataVS> drawn;
    std::vector<SrpEngine::Cluster::ClusterBatchItemData> batches;
};

class ClusterDataTest : public EngineTest {
protected:
    ClusterDataTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
    }
};

TEST_F(ClusterDataTest, ABundledAssetReadsItsRecordsAndItsFileWhenLoaded) {
    const Scene scene;
    const auto bundle = MakeBundle("walls", {{"walls.bytes", scene.File()}, {"walls.asset", R"({
        "type": "SrpEngine.Cluster.ClusterData", "textAsset": "walls.bytes",
        "clusterDataCSList": [
            {"id": 0, "objectIndex": 0, "batchIndex": 0, "batchSlot": 0, "center": [1, 2, 3],
             "extents": [0.5, 0.5, 0.5], "coneNormal": [0, 0, -1], "sinConeAngle": 0.25},
            {"id": 1, "objectIndex": 1, "batchIndex": 1, "batchSlot": 0}],
        "clusterPerObjectDataCSList": [{}, {"vertexBufferOffset": 4, "indicesBufferOffset": 192,
                                            "clusterBufferOffset": 1}],
        "clusterPerObjectDataVSList": [{}, {"vertexBufferOffset": 4, "indicesBufferOffset": 192,
                                            "clusterBufferOffset": 1, "lightmapIndex": 2,
                                            "lightmapST": [0.5, 0.5, 0.25, 0]}],
        "clusterBatchList": [{"batchIndex": 0, "batchClusterCount": 1},
                             {"batchIndex": 1, "batchClusterCount": 1, "bufferOffset": 1, "renderQueue": 2450}]
    })"}});
    const Ref<ClusterData> data = bundle->LoadAsset<ClusterData>("walls.asset");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->IsValid());
    EXPECT_EQ(data->indices, scene.indices);
    EXPECT_EQ(data->vertices, scene.words);
    EXPECT_EQ(data->verticesCount, 7u);
    EXPECT_FLOAT_EQ(data->verticesScale, 0.01f);
    EXPECT_FLOAT_EQ(data->verticesUVScale, 0.5f);
    // The GPU reads the records as they lie in memory.
    const auto* words = reinterpret_cast<const float*>(data->clusterDataCSList.data());
    // Four 4-byte integers come first, so floats 4 to 13 are the centre, extents, cone normal and
    // cone sine.
    EXPECT_EQ(std::vector<float>(words + 4, words + 14),
              (std::vector<float>{1, 2, 3, 0.5f, 0.5f, 0.5f, 0, 0, -1, 0.25f}));
    const auto* object = reinterpret_cast<const int32_t*>(&data->clusterPerObjectDataVSList[1]);
    // The matrix fills the first 16 words; the three offsets and the lightmap index follow in
    // words 16 to 19.
    EXPECT_EQ(std::vector<int32_t>(object + 16, object + 20), (std::vector<int32_t>{4, 192, 1, 2}));
    EXPECT_FLOAT_EQ(data->clusterPerObjectDataVSList[1].lightmapST.z, 0.25f);
    EXPECT_EQ(data->clusterBatchList[1].renderQueue, 2450);
}

TEST_F(ClusterDataTest, EmptyGeometryLoadsWithoutComplaintButIsNotDrawn) {
    Scene scene;
    const Ref<ClusterData> noFile = scene.Load(false);
    EXPECT_TRUE(noFile->indices.empty() && noFile->vertices.empty());
    EXPECT_EQ(noFile->verticesCount, 0u);
    EXPECT_EQ(noFile->verticesScale, 1.0f);
    EXPECT_EQ(noFile->verticesUVScale, 1.0f);
    EXPECT_FALSE(noFile->IsValid());

    scene.indices.clear();
    const Ref<ClusterData> noIndices = scene.Load();
    // The file is sound but has an index count of zero: the vertices are kept, yet there is
    // nothing to draw.
    EXPECT_EQ(noIndices->vertices.size(), scene.words.size());
    EXPECT_FALSE(noIndices->IsValid());

    Scene unbatched;
    // All four lists are emptied together, since a cluster or batch left behind would refer to a
    // missing record and count as damage.
    unbatched.batches.clear();
    unbatched.clusters.clear();
    unbatched.objects.clear();
    unbatched.drawn.clear();
    EXPECT_FALSE(unbatched.Load()->IsValid());
    EXPECT_EQ(TakeLogs("[ClusterData]"), 0);
}

TEST_F(ClusterDataTest, ADamagedFileOrRecordKeepsNoGeometry) {
    // Several cases sit just past a limit: offset 193 + 192 indices = 385, past the 384 stored;
    // index 4 in the first object passes its vertices 0 to 3; index 3 in the second is vertex 4 +
    // 3 = 7, past the last one, 6. Where an offset is damaged in both object lists they still
    // agree, so the range itself is what must be refused.
    const std::vector<std::pair<std::string, std::function<void(Scene&)>>> cases = {
        {"a file shorter than its counts", [](Scene& scene) { scene.indexCount = int32_t(scene.indices.size()) + 1; }},
        {"counts whose sum passes 32 bits",
         [](Scene& scene) { scene.indexCount = scene.wordCount = std::numeric_limits<int32_t>::max(); }},
        {"a negative index count", [](Scene& scene) { scene.indexCount = -1; }},
        {"a negative word count", [](Scene& scene) { scene.wordCount = -4; }},
        {"fewer words than the vertices need", [](Scene& scene) { scene.words.pop_back(); }},
        {"a cluster id outside the clusters", [](Scene& scene) { scene.clusters[1].id = 2; }},
        {"a cluster of a missing object", [](Scene& scene) { scene.clusters[0].objectIndex = 2; }},
        {"a cluster of a missing batch", [](Scene& scene) { scene.clusters[0].batchIndex = 5; }},
        {"a slot beyond its batch", [](Scene& scene) { scene.clusters[1].batchSlot = 1; }},
        {"a batch slot outside the material arrays", [](Scene& scene) { scene.batches[1].batchIndex = 2; }},
        {"a batch running past the clusters", [](Scene& scene) { scene.batches[1].batchClusterCount = 2; }},
        {"batches out of their slots",
         [](Scene& scene) {
             scene.batches[0].batchIndex = 1;
             scene.batches[1].batchIndex = 0;
         }},
        {"a batch range apart from the counts before it", [](Scene& scene) { scene.batches[1].bufferOffset = 0; }},
        {"two clusters in one batch slot", [](Scene& scene) { scene.clusters[1].batchIndex = 0; }},
        {"an object whose clusters run past the indices",
         [](Scene& scene) { scene.objects[1].indicesBufferOffset = scene.drawn[1].indicesBufferOffset = 193; }},
        {"an object starting past the vertices",
         [](Scene& scene) { scene.objects[1].vertexBufferOffset = scene.drawn[1].vertexBufferOffset = 7; }},
        {"an object placed apart for the shaders", [](Scene& scene) { scene.drawn[1].vertexBufferOffset = 5; }},
        {"objects missing for the shaders", [](Scene& scene) { scene.drawn.pop_back(); }},
        {"an index into the next object's vertices", [](Scene& scene) { scene.indices[5] = 4; }},
        {"an index beyond the last object's vertices", [](Scene& scene) { scene.indices[300] = 3; }},
        {"a negative index", [](Scene& scene) { scene.indices[0] = -1; }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        Scene scene;
        damage(scene);
        const Ref<ClusterData> data = scene.Load();
        EXPECT_TRUE(data->indices.empty() && data->vertices.empty());
        EXPECT_FALSE(data->IsValid());
        EXPECT_EQ(TakeLogs("[ClusterData] courtyard walls: "), 1);
    }
}

TEST_F(ClusterDataTest, MissingAtlasTexturesStandInForTheirDefaultNames) {
    Scene scene;
    const Ref<Engine::Texture2D> own = Engine::Create<Engine::Texture2D>(4, 4);
    auto data = scene.Load();
    data->clusterTextureAtlas.resize(1);
    // Names and textures pair up by position. The third slot has a texture of its own, so its
    // default "black" must not replace it.
    data->clusterTextureAtlas[0].defaultTextureNames = {"bump", "", "black", "gray"};
    data->clusterTextureAtlas[0].subTextures = {nullptr, nullptr, own, nullptr};
    // Load() has already read the asset once; the atlas was added since, so it is read again, and
    // the geometry must still be valid afterwards.
    data->UnSerialize();
    const auto& textures = data->clusterTextureAtlas[0].subTextures;
    EXPECT_EQ(textures[0].Get(), &Engine::Texture::Builtin("bump"));
    EXPECT_FALSE(textures[1]);
    EXPECT_EQ(textures[2], own);
    EXPECT_EQ(ClusterCore::GetDefualtTextureName(textures[3].Get()), "gray");
    EXPECT_TRUE(data->IsValid());
}

TEST_F(ClusterDataTest, DefaultTexturesMapBothWays) {
    for (const std::string name : {"black", "gray", "bump", "red", "white"}) {
        EXPECT_EQ(ClusterCore::GetDefualtTextureName(&ClusterCore::GetDefaultTexture(name)), name);
    }
    // linearGrey gives the white texture, which maps back to "white", so this name does not
    // survive the round trip as the five above do.
    EXPECT_EQ(&ClusterCore::GetDefaultTexture("linearGrey"), &Engine::Texture::Builtin("white"));
    EXPECT_EQ(ClusterCore::GetDefualtTextureName(Engine::Create<Engine::Texture2D>(4, 4).Get()), "");
    EXPECT_EQ(ClusterCore::GetDefualtTextureName(nullptr), "");
}

TEST_F(ClusterDataTest, AVertexPacksIntoFiveWordsOfFixedFields) {
    const ClusterVertex vertex{{1, -2, 0.5f}, {0, 0, 1}, {1, 0, 0, -1}, {0.25f, 1}, {0, 1}};
    // The low half of a word holds the earlier field. Position over 0.5 gives 2, -4 and 1, that is
    // 0x0002, 0xFFFC and 0x0001; a tangent along x gives 0x7F, with a 1 in the high half for w =
    // -1; uv times 1024 gives 0x0100 and 0x0400; the lightmap's 0 and 1 become 0 and 0xFFFF.
    EXPECT_EQ(ClusterVertex::Pack(vertex, 0.5f, 1.0f / 1024),
              (ClusterVertex::Words{0xFFFC0002u, 0x00000001u, 0x0001007Fu, 0x04000100u, 0xFFFF0000u}));
    // Beyond its range a field holds its limit rather than wrapping; nothing finite is no step at all.
    const ClusterVertex far{{1e9f, -1e9f, NAN}, {0, 0, 0}, {0, 0, 1, 1}, {INFINITY, 0}, {2, -1}};
    // With both scales 1 a step is one unit, so the limits can be read directly: the lower one is
    // -32767, not -32768. NaN becomes 0, infinity the upper limit, and lightmap coordinates are
    // held within 0 to 1.
    const ClusterVertex clamped = ClusterVertex::Unpack(ClusterVertex::Pack(far, 1, 1), 1, 1);
    EXPECT_EQ(clamped.position, Engine::Vector3(32767, -32767, 0));
    EXPECT_EQ(clamped.uv, Engine::Vector2(32767, 0));
    EXPECT_EQ(clamped.lightmapUV, Engine::Vector2(1, 0));
}

TEST_F(ClusterDataTest, APackedVertexUnpacksWithinItsSteps) {
    // Directions with negative z and both tangent signs are covered, and positions and uvs stay in
    // range: -100 / 0.01 is -10000 steps and 5 * 4096 is 20480, both inside 32767.
    const std::vector<ClusterVertex> vertices = {
        {{3.1f, -7.3f, 12.05f}, {0.6f, 0.8f, 0}, {0, 0, 1, 1}, {0.3f, -2.7f}, {0.123f, 0.987f}},
        {{-100, 0.01f, 55.5f}, {0.2f, -0.3f, -0.93f}, {-0.7f, 0.7f, -0.1f, -1}, {5, 0.5f}, {0.5f, 0}},
        {{0, 0, 0}, {0, -1, 0}, {0.1f, -0.2f, -0.97f, 1}, {0, 0}, {1, 1}},
    };
    const float scale = 0.01f;
    const float uvScale = 1.0f / 4096;
    for (const ClusterVertex& vertex : vertices) {
        const ClusterVertex::Words words = ClusterVertex::Pack(vertex, scale, uvScale);
        const ClusterVertex back = ClusterVertex::Unpack(words, scale, uvScale);
        for (int axis = 0; axis < 3; ++axis) {
            // Rounding to the nearest step is off by at most half a step, 0.005 here; the rest
            // allows for float error.
            EXPECT_NEAR(back.position[axis], vertex.position[axis], scale / 2 + 1e-5f);
        }
        // An 8-bit octahedral direction is within about a degree.
        EXPECT_GT(glm::dot(back.normal, glm::normalize(vertex.normal)), 0.9995f);
        // The bound 0.9995 allows an angle of about 1.8 degrees. The input is normalized first
        // because some of the vectors are not of unit length.
        EXPECT_GT(glm::dot(Engine::Vector3(back.tangent), glm::normalize(Engine::Vector3(vertex.tangent))), 0.9995f);
        EXPECT_EQ(back.tangent.w, vertex.tangent.w);
        EXPECT_NEAR(back.uv.x, vertex.uv.x, uvScale / 2 + 1e-6f);
        EXPECT_NEAR(back.uv.y, vertex.uv.y, uvScale / 2 + 1e-6f);
        EXPECT_NEAR(back.lightmapUV.x, vertex.lightmapUV.x, 0.5f / 65535 + 1e-7f);
        EXPECT_NEAR(back.lightmapUV.y, vertex.lightmapUV.y, 0.5f / 65535 + 1e-7f);
    }
}

TEST_F(ClusterDataTest, MarkingSettingsDirtyKeepsThePrePassNoFinerThanTheColourPass) {
    const auto setting = Engine::Create<SrpEngine::ClusterSetting>();
    setting->cullingSize.sizeSetting = {100, 30, 800, 40};
    setting->earlyZ.sizeSetting = {300, 20, 900, 60};
    setting->cullingSize.useSizeCulling = true;
    setting->MarkDirty();
    EXPECT_TRUE(setting->isDirty);
    // The pre-pass does not cull by size yet, so its own values are left alone.
    EXPECT_EQ(setting->earlyZ.sizeSetting.nearDistance, 300);
    EXPECT_EQ(setting->earlyZ.sizeSetting.nearSize, 20);

    setting->earlyZ.useSizeCulling = true;
    setting->MarkDirty();
    const auto& depth = setting->earlyZ.sizeSetting;
    // Distances become the colour pass's 100 and 800; each size becomes the larger of the two, 30
    // over 20 and 60 over 40.
    EXPECT_EQ(std::vector<float>({depth.nearDistance, depth.nearSize, depth.farDistance, depth.farSize}),
              std::vector<float>({100, 30, 800, 60}));
}

}  // namespace
}  // namespace Testing
