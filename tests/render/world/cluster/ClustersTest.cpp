/*
 * Checks GPU-culled cluster drawing against ordinary mesh rendering by comparing pictures,
 * visible-cluster counters, draw calls and live GPU objects. A procedural wall serves both sides:
 * it becomes a mesh for the reference picture, and serialised cluster data for the tested path.
 * The fixture owns a camera with a small target and the settings that the pipeline context points
 * at, and the tests change those between frames. A test bakes a wall, hands it to the shared
 * Clusters instance, renders a frame and then reads the picture or the counters, which describe
 * the latest culling only.
 */
#include <cstring>
#include <string>
#include <vector>

#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/ClusterVertex.h"
#include "render/world/cluster/Clusters.h"
#include "render/world/cluster/SRPCluster.h"

namespace Testing {
namespace {

using Engine::Matrix4x4;
using Engine::Ref;
using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::Cluster::ClusterBatchItemData;
using SrpEngine::Cluster::ClusterCore;
using SrpEngine::Cluster::ClusterData;
using SrpEngine::Cluster::Clusters;
using SrpEngine::Cluster::ClusterVertex;

// Both steps are used twice in Wall::Bake, once to pack the vertices and once in the file header,
// so that whoever decodes the words scales them back by the values they were packed with.
constexpr float kScale = 1.0f / 512.0f;
constexpr float kUVScale = 1.0f / 2048.0f;

/// A wall of unit quads on the object's z = 0 plane, facing -z, `columns` wide and `rows` high from the origin; its
/// quads are cut into clusters of 32 in row order, and the last cluster is filled with empty triangles. It is one
/// mesh for the renderer and one object of cluster data.
struct Wall {
    // Each quad gets four vertices of its own and shares none with its neighbours. In a wall 16
    // wide, the quad at row 1, column 1 is number 17, so its vertices start at 68 and its indices
    // are 68, 69, 70, 68, 70, 71. The UVs run from 0 to 1 over the whole wall, not over each quad,
    // so a texture is spread once across it.
    Wall(int columns, int rows) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const auto first = static_cast<int>(positions.size());
                const auto x = static_cast<float>(column);
                const auto y = static_cast<float>(row);
                for (const Engine::Vector2& corner : {Engine::Vector2(0, 0), {0, 1}, {1, 1}, {1, 0}}) {
                    positions.emplace_back(x + corner.x, y + corner.y, 0.0f);
                    uvs.emplace_back((x + corner.x) / static_cast<float>(columns),
                                     (y + corner.y) / static_cast<float>(rows));
                }
                for (const int corner : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(first + corner);
                }
            }
        }
    }

    // Both UV channels get the same coordinates, matching Bake, which writes one value to uv and
    // lightmapUV. Textured and lightmapped pictures can therefore be compared without a second
    // layout.
    Ref<Engine::Mesh> Mesh() const {
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices(positions);
        mesh->SetNormals(std::vector<Vector3>(positions.size(), {0, 0, -1}));
        mesh->SetTangents(std::vector<Vector4>(positions.size(), {1, 0, 0, 1}));
        mesh->SetUVs(0, uvs);
        mesh->SetUVs(1, uvs);
        mesh->SetTriangles(indices, 0);
        return mesh;
    }

    // Rounds up, so a partly filled last cluster counts. A wall of 16 x 12 has 192 * 6 = 1152
    // indices and gives exactly 6 clusters; one of 5 x 1 has 30 indices and gives (30 + 191) / 192
    // = 1.
    int ClusterCount() const {
        return static_cast<int>((indices.size() + ClusterCore::ClusterIndicesCount - 1) /
                                ClusterCore::ClusterIndicesCount);
    }

    /// The wall at `matrix` as cluster data, its clusters split between `batches` (their shaders, queues and
    /// material floats given), cluster c in batch c % batches.size().
    Ref<ClusterData> Bake(const Matrix4x4& matrix, std::vector<ClusterBatchItemData> batches,
                          float sinCone = 0.0f) const {
        // `batches` must hold at least one entry, because clusters are dealt out modulo its size.
        auto data = Engine::Create<ClusterData>();
        data->SetName("wall");
        std::vector<int32_t> clusterIndices = indices;
        // Repeating the last index fills the tail with triangles of no area. It is the index of a
        // real vertex, so the padding cannot widen the last cluster's bounds, and the loop below
        // can read a full 192 indices for every cluster.
        clusterIndices.resize(static_cast<size_t>(ClusterCount() * ClusterCore::ClusterIndicesCount), indices.back());
        std::vector<uint32_t> words;
        for (size_t vertex = 0; vertex < positions.size(); ++vertex) {
            ClusterVertex packed;
            packed.position = positions[vertex];
            packed.normal = {0, 0, -1};
            packed.uv = uvs[vertex];
            packed.lightmapUV = uvs[vertex];
            const ClusterVertex::Words w = ClusterVertex::Pack(packed, kScale, kUVScale);
            words.insert(words.end(), w.begin(), w.end());
        }
        // The number of clusters dealt to each batch so far. It serves first as the next cluster's
        // position within its batch and, once all are dealt, as the batch's total.
        std::vector<int32_t> slots(batches.size(), 0);
        for (int cluster = 0; cluster < ClusterCount(); ++cluster) {
            // Starts as an inverted box, so that the first vertex sets both corners. The box stays
            // in the wall's own space; the matrix is stored separately with the object. Every
            // cluster is flat, so its half extent in z is 0.
            Vector3 low(1e9f);
            Vector3 high(-1e9f);
            for (int at = 0; at < ClusterCore::ClusterIndicesCount; ++at) {
                const Vector3& p =
                    positions[static_cast<size_t>(clusterIndices[static_cast<size_t>(cluster * 192 + at)])];
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            // Deals clusters out in turn. With two batches, clusters 0, 2 and 4 go to batch 0 at
            // positions 0, 1 and 2, and clusters 1, 3 and 5 to batch 1. Neighbouring strips of the
            // wall thus come from different draws, and a batch drawn wrongly shows in the picture.
            const auto batch = static_cast<int32_t>(static_cast<size_t>(cluster) % batches.size());
            data->clusterDataCSList.push_back({cluster,
                                               0,
                                               batch,
                                               slots[static_cast<size_t>(batch)]++,
                                               (low + high) * 0.5f,
                                               (high - low) * 0.5f,
                                               {0, 0, -1},
                                               sinCone});
        }
        // A running sum gives each batch its own range, with no gap or overlap. Six clusters in
        // three batches give counts of 2, 2, 2 and offsets of 0, 2, 4. It has to follow the loop
        // above, since the counts are final only then.
        int32_t offset = 0;
        for (size_t batch = 0; batch < batches.size(); ++batch) {
            batches[batch].batchIndex = static_cast<int32_t>(batch);
            batches[batch].batchClusterCount = slots[batch];
            batches[batch].bufferOffset = offset;
            offset += slots[batch];
        }
        data->clusterBatchList = std::move(batches);
        data->clusterPerObjectDataCSList = {{matrix, 0, 0, 0}};
        data->clusterPerObjectDataVSList = {{matrix, 0, 0, 0, 0, {1, 1, 0, 0}}};
        // The file is a header of five 4-byte values (vertex count, position scale, UV scale,
        // index count, word count), then the indices, then the packed vertex words. The index
        // block therefore starts at byte 20 and the words directly after it; an added header field
        // would move both offsets and the size here.
        std::string file(20 + 4 * (clusterIndices.size() + words.size()), '\0');
        const auto count = static_cast<uint32_t>(positions.size());
        const auto indexCount = static_cast<int32_t>(clusterIndices.size());
        const auto wordCount = static_cast<int32_t>(words.size());
        std::memcpy(file.data(), &count, 4);
        std::memcpy(file.data() + 4, &kScale, 4);
        std::memcpy(file.data() + 8, &kUVScale, 4);
        std::memcpy(file.data() + 12, &indexCount, 4);
        std::memcpy(file.data() + 16, &wordCount, 4);
        std::memcpy(file.data() + 20, clusterIndices.data(), clusterIndices.size() * 4);
        std::memcpy(file.data() + 20 + clusterIndices.size() * 4, words.data(), words.size() * 4);
        data->textAsset = Engine::Create<Engine::TextAsset>();
        data->textAsset->bytes.assign(file.begin(), file.end());
        // Parses the bytes just assigned, so it has to come after them. Without this call the data
        // would hold the lists above but nothing read from the file.
        data->UnSerialize();
        return data;
    }

    std::vector<Vector3> positions;
    std::vector<Engine::Vector2> uvs;
    std::vector<int> indices;
};

/// The forty floats of a lit batch's block: colour, emission, (cut-off, metallic, smoothness, normal scale),
/// occlusion, the main texture's scale-offset and the five textures' layers.
std::vector<float> LitBlock(const Engine::Color& color, std::array<float, 5> layers = {}) {
    // Twenty fixed floats, then four for each of the five layers, make forty. A layer sits in the
    // first float of its group of four, so the main texture's layer is element 20 and the next
    // texture's is element 24.
    std::vector<float> block = {color.r, color.g, color.b, color.a, 0, 0, 0, 1, 0.5f, 0,
                                0.5f,    1,       1,       0,       0, 0, 1, 1, 0,    0};
    for (const float layer : layers) {
        block.insert(block.end(), {layer, 0, 0, 0});
    }
    return block;
}

ClusterBatchItemData LitBatch(const Engine::Color& color, int renderQueue = 2000) {
    ClusterBatchItemData batch;
    batch.shader = Engine::Shader::Find("Corvane/Lit_Cluster");
    batch.renderQueue = renderQueue;
    // Names and values pair up by position. Tests that need another culling write
    // materialStateList[0], which holds _CullMode only as long as this order stays.
    batch.materialStateNames = {"_CullMode", "_SrcBlend", "_DstBlend", "_ZWrite", "_ZTest"};
    batch.materialStateList = {2, 1, 0, 1, 4};
    batch.materialProperties = LitBlock(color);
    return batch;
}

/// Walls seen by a 60 degree main camera of 96 x 96 pixels at the origin, looking along +z, lit from behind it.
class ClustersTest : public GraphicsTest {
protected:
    ClustersTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.0f;
        target = Engine::Create<Engine::RenderTexture>(96, 96, 24);
        camera->SetTargetTexture(target);
        setting = Engine::Create<SrpEngine::ClusterSetting>();
        setting->useCluster = true;
        setting->cullingShader = Engine::ComputeShader::Find("ClusterCulling");
        setting->triangleCullingShader = Engine::ComputeShader::Find("ClusterTriangleCulling");
        cullingSetting = Engine::Create<SrpEngine::CullingSetting>();
        // The context takes what Get() returns from the two settings, while the fixture's Ref
        // members keep them alive for the whole test. Tests can thus edit a setting in place and
        // the next frame reads it through the same context.
        context.clusterSetting = setting.Get();
        context.cullingSetting = cullingSetting.Get();
        context.context = &renderContext;
        context.SetCamera(camera.Get());
        // Has to follow SetCamera, as it works from the context's camera. A test that moves the
        // camera calls it again before the next frame.
        SrpEngine::Cameras::SetCurrentCamera(context);
        Engine::PropertySheet& globals = Engine::Shader::Globals();
        // The same vector as the walls' normals, so a wall that faces the camera is lit head on
        // and its colour does not vary with the angle of the light.
        globals.SetVector(Engine::PropertyId("_MainLightDirection"), Vector4(0, 0, -1, 0));
        globals.SetVector(Engine::PropertyId("_MainLightColor"), {1, 1, 1, 1});
        lit = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    }

    // Clears to black as well as clearing depth, so that whatever a frame does not draw counts as
    // unlit in Lit() and nothing of the previous picture is left to pass for a result.
    void BeginFrame() {
        renderContext.SetupCameraProperties(*camera);
        Engine::Graphics::ClearRenderTarget(true, true, Engine::kBlack);
    }

    /// The wall drawn by its renderer, in `color`.
    Ref<Engine::Texture2D> Plain(const Wall& wall, const Matrix4x4& matrix, const Engine::Color& color) {
        // Leaves the fixture's material as it finds it apart from the colour: textures and
        // keywords set by a test stay in force for later calls, until the test takes them off
        // again.
        BeginFrame();
        lit->SetColor("_Color", color);
        Engine::CommandBuffer cmd;
        cmd.DrawMesh(wall.Mesh(), matrix, lit, 0, lit->FindPass("Forward"));
        renderContext.ExecuteCommandBuffer(cmd);
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    /// One camera's frame of the clusters.
    Ref<Engine::Texture2D> Clustered() {
        BeginFrame();
        Clusters::Instance().DrawOpaque(context);
        Clusters::Instance().Execute(SrpEngine::ProcessStep::CamerRenderEnd, context);
        // ReadBack takes no target, so the camera's is bound just before it, whatever the cluster
        // passes left bound.
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    /// The clusters that the last culling kept.
    uint32_t VisibleClusters() const {
        // Element 0 counts clusters and element 1 triangles. Reading needs buffers to exist, so a
        // frame must have been rendered with valid cluster data first.
        return Clusters::Instance().Context()->buffers->countersBuffer->GetElements<uint32_t>()[0];
    }

    // The mean absolute difference per colour channel, with alpha left out. Both pictures must
    // have the same size, since the loop runs over the first one's. At 96 x 96 the usual limit of
    // 0.01 allows a sum of about 276, as much as 92 pixels that are white in one picture and black
    // in the other, so a few edge pixels may differ but a missing cluster may not.
    static float MeanDifference(const Engine::Texture2D& a, const Engine::Texture2D& b) {
        double sum = 0.0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const Engine::Color p = a.GetPixel(x, y);
                const Engine::Color q = b.GetPixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        }
        return static_cast<float>(sum / (3.0 * a.Width() * a.Height()));
    }

    // Counts pixels by their red channel alone, so the colours drawn in these tests need some red
    // to register.
    static int Lit(const Engine::Texture2D& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                count += picture.GetPixel(x, y).r > 0.05f ? 1 : 0;
            }
        }
        return count;
    }

    int DrawCalls() { return Engine::Service<Engine::DrawSubmitter>().Statistics().drawCalls; }

    /// A wall of 16 x 12 quads centred in front of the camera at distance `z`.
    static Matrix4x4 Ahead(float z) { return glm::translate(Matrix4x4(1.0f), Vector3(-8.0f, -6.0f, z)); }

    Ref<Engine::Camera> camera;
    Ref<Engine::RenderTexture> target;
    Ref<SrpEngine::ClusterSetting> setting;
    Ref<SrpEngine::CullingSetting> cullingSetting;
    Ref<Engine::Material> lit;
    Engine::ScriptableRenderContext renderContext;
    SrpEngine::PipelineContext context{nullptr};
};

TEST_F(ClustersTest, AClusteredWallMatchesItsRendererWithOneDrawPerBatchInEveryMode) {
    const Wall wall(16, 12);  // 192 quads: 6 clusters
    const Engine::Color orange{0.8f, 0.5f, 0.2f, 1.0f};
    const auto plain = Plain(wall, Ahead(12), orange);
    // Makes sure that the reference shows a wall at all; otherwise two black pictures would match
    // and the comparisons below would prove nothing.
    ASSERT_GT(Lit(*plain), 96 * 96 / 3);
    Clusters::Instance().SetClusterData(wall.Bake(Ahead(12), {LitBatch(orange), LitBatch(orange)}));

    const struct {
        const char* mode;
        bool earlyZ;
        bool triangles;
        // One draw for each of the two batches, doubled when the depth pre-pass draws them too.
        // Triangle culling changes what a draw contains, not how many there are.
        int draws;
    } kModes[] = {{"plain", false, false, 2},
                  {"early z", true, false, 4},
                  {"triangles", false, true, 2},
                  {"triangles and early z", true, true, 4}};
    for (const auto& mode : kModes) {
        setting->earlyZ.useEarlyZ = mode.earlyZ;
        setting->useTriangleCulling = mode.triangles;
        // Tells the renderer that the settings changed since the last mode. The same cluster data
        // stays set through all four modes, so each switch has to work on data already in use.
        setting->MarkDirty();
        const int before = DrawCalls();
        const auto clustered = Clustered();
        EXPECT_EQ(DrawCalls() - before, mode.draws) << mode.mode;
        EXPECT_LT(MeanDifference(*plain, *clustered), 0.01f) << mode.mode;
        EXPECT_EQ(VisibleClusters(), 6u) << mode.mode;
    }
    // Keywords are global state: one left on by the cluster pass would change the shader variant
    // of whatever is drawn next.
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("LIGHTMAP_ON"));
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("_CLUSTER_TRIANGLE_CULLING_ON"));
}

TEST_F(ClustersTest, TheKernelsKeepOnlyClustersThatTheCameraCouldSee) {
    const Wall wall(16, 12);
    // Turned about its centre, so that its back faces the camera.
    const Matrix4x4 turned = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 12)) *
                             glm::rotate(Matrix4x4(1.0f), glm::radians(180.0f), Vector3(0, 1, 0)) *
                             glm::translate(Matrix4x4(1.0f), Vector3(-8, -6, 0));
    // The first and last cases differ only by a shift of 40 to the side, to x from 32 to 48, while
    // the view at distance 12 ends near x = 6.93. The two turned cases differ only in the cone: at
    // 0 the clusters are rejected as back-facing, at 1 the cone rejects none, so all 6 pass
    // although their back is to the camera.
    const struct {
        const char* what;
        Matrix4x4 matrix;
        float sinCone;
        uint32_t clusters;
    } kCases[] = {{"ahead", Ahead(12), 0.0f, 6},
                  {"behind the camera", Ahead(-12), 0.0f, 0},
                  {"facing away", turned, 0.0f, 0},
                  {"facing away, seen from both sides", turned, 1.0f, 6},
                  {"beside the view", glm::translate(Ahead(12), Vector3(40, 0, 0)), 0.0f, 0}};
    for (const auto& item : kCases) {
        Clusters::Instance().SetClusterData(wall.Bake(item.matrix, {LitBatch(Engine::kWhite)}, item.sinCone));
        Clustered();
        EXPECT_EQ(VisibleClusters(), item.clusters) << item.what;
    }

    // Single triangles: those of a wall facing away are dropped, and of one ahead those inside the view (the
    // outer columns, x beyond ±6.93, are not), but never the padding. A wide cone lets the clusters through.
    setting->useTriangleCulling = true;
    setting->MarkDirty();
    // The wall has 192 * 2 = 384 triangles. At distance 12 the view reaches 12 * tan(30°) = 6.93
    // to each side, so the columns from 7 to 8 and from -8 to -7 lie outside: 2 columns * 12 rows
    // * 2 triangles = 48. The columns from 6 to 7 straddle the edge and are kept.
    for (const auto& [matrix, triangles] : {std::pair{Ahead(12), 384u - 48u}, std::pair{turned, 0u}}) {
        Clusters::Instance().SetClusterData(wall.Bake(matrix, {LitBatch(Engine::kWhite)}, 0.99f));
        Clustered();
        EXPECT_EQ(Clusters::Instance().Context()->buffers->countersBuffer->GetElements<uint32_t>()[1], triangles);
    }
}

TEST_F(ClustersTest, TrianglesTurnedOnWithoutMarkingTheSettingsGetTheirBuffers) {
    const Wall wall(16, 12);
    Clusters::Instance().SetClusterData(wall.Bake(Ahead(12), {LitBatch(Engine::kWhite)}, 0.99f));
    Clustered();
    // The triangle buffers are made on demand. This shows that they are absent before the switch,
    // so that finding them afterwards means the second frame made them.
    ASSERT_FALSE(Clusters::Instance().Context()->buffers->triangleGPUCulingAppendBuffer);
    setting->useTriangleCulling = true;  // As a settings record swapped in for another quality level.
    Clustered();
    // Fetched after the second frame and not held across it, because that frame is the one that
    // changes the buffers.
    const SrpEngine::Cluster::ClusterBuffers& buffers = *Clusters::Instance().Context()->buffers;
    ASSERT_TRUE(buffers.triangleGPUCulingAppendBuffer && buffers.triangleResultVisibleBuffer);
    EXPECT_EQ(buffers.countersBuffer->GetElements<uint32_t>()[1], 384u - 48u);
}

TEST_F(ClustersTest, LastFramesHizDropsWhatANearerWallHidAndEachCameraCullsAgain) {
    const Wall wall(16, 12);
    Clusters::Instance().SetClusterData(wall.Bake(Ahead(30), {LitBatch(Engine::kWhite)}));
    // Last frame a wall stood at z = 10 over the whole view.
    const Matrix4x4 vp = SrpEngine::Cameras::GetGpuVpMatrix(context);
    // Projects a point 10 in front of the camera and maps its depth from the range -1 to 1 to the
    // range 0 to 1. The wall at 30 lies farther away than this, so the pyramid should hide it.
    const Vector4 clip = vp * Vector4(0, 0, 10, 1);
    const float depth = clip.z / clip.w * 0.5f + 0.5f;
    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = 64;
    descriptor.height = 64;
    descriptor.colorFormat = Engine::RenderTextureFormat::RFloat;
    descriptor.useMipMap = true;
    descriptor.autoGenerateMips = false;
    auto hiz = Engine::Create<Engine::RenderTexture>(descriptor);
    // Every level is filled by hand, as automatic mips are off. The culling may sample whichever
    // level suits a cluster's size on screen, and must find the same depth in each.
    for (int level = 0; level < hiz->MipmapCount(); ++level) {
        Engine::Graphics::SetRenderTarget(hiz, level);
        Engine::Graphics::ClearRenderTarget(false, true, {depth, 0, 0, 0});
    }
    context.lastHizMipmap = hiz;
    // The camera has not moved since the imagined last frame, so the current matrix doubles as the
    // last one, and the clusters are looked up where the pyramid was drawn.
    context.lastVpMatrix = vp;
    cullingSetting->hiz.useHiz = true;
    Clustered();
    EXPECT_EQ(VisibleClusters(), 0u);

    // The camera turns round after its frame: the next camera culls anew and finds nothing either way; off, the
    // wall is seen again.
    cullingSetting->hiz.useHiz = false;
    Clustered();
    EXPECT_EQ(VisibleClusters(), 6u);
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0)));
    // Turning the transform alone is not enough: the current camera is set again so that the
    // culling sees the new direction. The wall, now behind the camera, has to go from 6 visible
    // clusters to 0 with the occlusion test off.
    SrpEngine::Cameras::SetCurrentCamera(context);
    Clustered();
    EXPECT_EQ(VisibleClusters(), 0u);
}

TEST_F(ClustersTest, NoDataInvalidDataOrClustersOffMakeNoGpuObjectAndDrawNothing) {
    const Wall wall(16, 12);
    Clustered();  // what any first frame makes
    // Counted after one empty frame, so that objects any frame creates are not blamed on the cases
    // below, and before the walls are baked, so that baking itself may not create a GPU object
    // either.
    const uint64_t objects = device.LiveObjects();
    const int draws = DrawCalls();
    const auto valid = wall.Bake(Ahead(12), {LitBatch(Engine::kWhite)});
    auto invalid = wall.Bake(Ahead(12), {LitBatch(Engine::kWhite)});
    invalid->textAsset = nullptr;
    // Parsing again without the asset is what turns the data invalid; its cluster and batch lists
    // are still filled. The renderer therefore has to go by IsValid and not by whether the lists
    // are empty.
    invalid->UnSerialize();
    ASSERT_FALSE(invalid->IsValid());
    for (const auto& [data, on] :
         {std::pair{Ref<ClusterData>(), true}, std::pair{invalid, true}, std::pair{valid, false}}) {
        setting->useCluster = on;
        Clusters::Instance().SetClusterData(data);
        EXPECT_EQ(Lit(*Clustered()), 0);
    }
    EXPECT_EQ(device.LiveObjects(), objects);
    EXPECT_EQ(DrawCalls(), draws);
}

TEST_F(ClustersTest, ADeviceWithoutStorageBuffersInVertexShadersDrawsNoClusterAndSaysSoOnce) {
    // Four buffer inputs in the vertex stage are too few for the cluster path. Two frames are
    // rendered because the message may appear only once, not once per frame.
    Engine::SystemInfo::Overrides().maxComputeBufferInputsVertex = 4;
    Clusters::Instance().SetClusterData(Wall(16, 12).Bake(Ahead(12), {LitBatch(Engine::kWhite)}));
    EXPECT_EQ(Lit(*Clustered()), 0);
    EXPECT_EQ(Lit(*Clustered()), 0);
    EXPECT_EQ(TakeLogs("[Clusters]"), 1);
}

TEST_F(ClustersTest, DisablingTheSceneComponentReleasesEveryGpuObjectAndEnablingRebuildsThem) {
    const Wall wall(16, 12);
    auto holder = Engine::GameObject::Create("walls");
    auto component = holder->AddComponent<SrpEngine::Cluster::SRPCluster>();
    component->clusterData = wall.Bake(Ahead(12), {LitBatch(Engine::kWhite)});
    runtime.StepFrame();
    EXPECT_GT(Lit(*Clustered()), 96 * 96 / 3);
    holder->SetActive(false);
    runtime.StepFrame();  // what is destroyed goes at the frame's end
    // The baseline is taken after clusters have been drawn once, so it includes whatever outlives
    // the data. A second round of enabling and disabling must return to exactly this number; an
    // object lost in each round would raise it.
    const uint64_t released = device.LiveObjects();
    EXPECT_FALSE(Clusters::Instance().Context()->clusterData);
    EXPECT_EQ(Lit(*Clustered()), 0);

    holder->SetActive(true);
    runtime.StepFrame();
    EXPECT_GT(Lit(*Clustered()), 96 * 96 / 3);
    EXPECT_GT(device.LiveObjects(), released);
    holder->SetActive(false);
    runtime.StepFrame();
    EXPECT_EQ(device.LiveObjects(), released);
}

TEST_F(ClustersTest, MirroredBatchesSwapTheirCullingAndTheDepthPassLeavesAlphaTestedBatchesOut) {
    const Wall wall(16, 12);
    auto mirrored = LitBatch(Engine::kWhite);
    // Three batches, three rules: a mirrored batch has its culling side swapped (2 becomes 1), a
    // mirrored batch with culling off stays at 0, and the third, which is not mirrored, keeps the
    // 1 it was given. The third also sits in queue 2450, which makes it the alpha-tested one.
    mirrored.oddNegativeScaling = true;
    auto twoSided = LitBatch(Engine::kWhite);
    twoSided.oddNegativeScaling = true;
    twoSided.materialStateList[0] = 0;
    auto cutout = LitBatch(Engine::kWhite, 2450);
    cutout.materialStateList[0] = 1;
    Clusters::Instance().SetClusterData(wall.Bake(Ahead(12), {mirrored, twoSided, cutout}));
    setting->earlyZ.useEarlyZ = true;
    setting->MarkDirty();
    const int before = DrawCalls();
    Clustered();
    EXPECT_EQ(DrawCalls() - before, 2 + 3);  // the pre-pass without the cut-out batch, then all three
    const auto& binder = *Clusters::Instance().Context()->materialBinder;
    EXPECT_EQ(binder.GetMaterial(0)->GetFloat("_CullMode"), 1.0f);
    EXPECT_EQ(binder.GetMaterial(1)->GetFloat("_CullMode"), 0.0f);
    EXPECT_EQ(binder.GetMaterial(2)->GetFloat("_CullMode"), 1.0f);

    setting->earlyZ.includeAlphaTest = true;
    setting->MarkDirty();
    const int again = DrawCalls();
    Clustered();
    // With alpha-tested batches included, the pre-pass draws all three as well, so the frame goes
    // from five draws to six.
    EXPECT_EQ(DrawCalls() - again, 3 + 3);
}

TEST_F(ClustersTest, TexturedAndLightmappedBatchesDrawFromTheirArraysAsTheirRenderersDo) {
    const Wall wall(16, 12);
    // A dim light, so that the baked light shows unsaturated.
    Engine::Shader::Globals().SetVector(Engine::PropertyId("_MainLightColor"), {0.2f, 0.2f, 0.2f, 1});
    // 8 x 8 texels of distinct colours, unreadable as loaded ones are; the first slice of each array is a decoy.
    const auto Picture = [](float seed) {
        auto texture = Engine::Create<Engine::Texture2D>(8, 8, Engine::TextureFormat::RGBA32, false);
        texture->SetFilter(Engine::FilterMode::Point);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                texture->SetPixel(x, y, {static_cast<float>(x) / 7.0f, static_cast<float>(y) / 7.0f, seed, 1.0f});
            }
        }
        texture->Apply(false, true);
        return texture;
    };
    const auto decoy = Picture(1.0f);
    const auto albedo = Picture(0.3f);
    const auto lightmap = Picture(0.6f);
    lightmap->SetFilter(Engine::FilterMode::Bilinear);  // as the lightmap array samples
    // Scale 0.5 and offset 0.25 map the wall's UVs to the middle of the lightmap, from 0.25 to
    // 0.75. Ignoring the scale or the offset would show a different part of the picture.
    const Vector4 lightmapST{0.5f, 0.5f, 0.25f, 0.25f};

    // The renderers: one textured, one lightmapped.
    lit->SetTexture("_MainTex", albedo);
    const auto textured = Plain(wall, Ahead(12), Engine::kWhite);
    // Takes the albedo off again, so that the lightmapped reference shows the baked light on plain
    // white, as the batch without textures will.
    lit->SetTexture("_MainTex", nullptr);
    lit->EnableKeyword("LIGHTMAP_ON");
    lit->SetTexture("_Lightmap", lightmap);
    lit->SetVector("_LightmapST", lightmapST);
    const auto lightmapped = Plain(wall, Ahead(12), Engine::kWhite);

    auto texturedBatch = LitBatch(Engine::kWhite);
    texturedBatch.textureNames = {"_MainTex"};
    texturedBatch.texturePositions = {{0, 0}};
    // Layer 1 for the main texture selects the albedo, the second entry of the atlas. A draw that
    // ignored the layer would show the decoy, which has the same red and green but a blue of 1.0
    // instead of 0.3.
    texturedBatch.materialProperties = LitBlock(Engine::kWhite, {1, 0, 0, 0, 0});
    auto data = wall.Bake(Ahead(12), {texturedBatch});
    data->clusterTextureAtlas.resize(1);
    data->clusterTextureAtlas[0].filterMode = Engine::FilterMode::Point;
    data->clusterTextureAtlas[0].subTextures = {decoy, albedo};
    Clusters::Instance().SetClusterData(data);
    EXPECT_LT(MeanDifference(*textured, *Clustered()), 0.01f);

    auto lightmappedBatch = LitBatch(Engine::kWhite);
    lightmappedBatch.isLightmapOn = true;
    data = wall.Bake(Ahead(12), {lightmappedBatch});
    data->lightmapAtlas = {decoy, lightmap};
    // Here the slice is chosen per object, not in the material block as for the main texture:
    // index 1 is the lightmap after the decoy.
    data->clusterPerObjectDataVSList[0].lightmapIndex = 1;
    data->clusterPerObjectDataVSList[0].lightmapST = lightmapST;
    Clusters::Instance().SetClusterData(data);
    EXPECT_LT(MeanDifference(*lightmapped, *Clustered()), 0.01f);

    // An atlas that is not there, or whose textures do not match, draws white with one error.
    lit->DisableKeyword("LIGHTMAP_ON");
    const auto white = Plain(wall, Ahead(12), Engine::kWhite);
    // Shows that white is far from both earlier pictures. Without this, a match with white below
    // could not be told from a texture that was drawn after all.
    EXPECT_GT(MeanDifference(*white, *textured), 0.05f);
    EXPECT_GT(MeanDifference(*white, *lightmapped), 0.05f);
    for (const auto& subTextures : {std::vector<Ref<Engine::Texture2D>>{}, {albedo, Picture(0.1f)}}) {
        data = wall.Bake(Ahead(12), {texturedBatch});
        data->clusterTextureAtlas.resize(1);
        data->clusterTextureAtlas[0].subTextures = subTextures;
        // The second case starts as two 8 x 8 textures, and the second is replaced by one of 4 x
        // 4, so the slices no longer share a size. The first case keeps its empty list.
        if (subTextures.size() == 2) {
            data->clusterTextureAtlas[0].subTextures[1] = Engine::Create<Engine::Texture2D>(4, 4);
        }
        Clusters::Instance().SetClusterData(data);
        EXPECT_LT(MeanDifference(*white, *Clustered()), 0.01f);
        // A further frame with the same data must add no second message: the error belongs to the
        // data, not to the frame.
        Clustered();
        EXPECT_EQ(TakeLogs("[ClusterMaterialBinder]"), 1);
    }
}

}  // namespace
}  // namespace Testing
