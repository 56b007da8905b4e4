/*
 * Checks that groups of instanced meshes look the same as their meshes drawn one at a time, and
 * that they take far fewer draw calls. The fixture builds one quad and one lit material, and a
 * grid of matrices feeds both paths: Plain issues one draw per matrix, while Instanced draws every
 * group registered with the shared GPUInstances object. Groups stay registered until they are
 * removed by key, so a test that wants a picture of one group must first remove the others.
 * Further tests cover key numbering, lightmap selection, mirrored groups and cameras other than
 * the main one.
 */
#include <vector>

#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/GPUInstances.h"

namespace Testing {
namespace {

using Engine::Matrix4x4;
using Engine::Ref;
using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::Modules::GPUInstances;

/// Stones (unit quads facing the camera, drawn lit) on a 96 x 96 target, seen by a camera at the origin looking
/// along +z, with a white light from behind it and a grey ambient.
class GPUInstancesTest : public GraphicsTest {
protected:
    GPUInstancesTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.0f;
        target = Engine::Create<Engine::RenderTexture>(96, 96, 24);
        camera->SetTargetTexture(target);
        context.SetCamera(camera.Get());
        context.context = &renderContext;
        // Groups are drawn for the main camera only, so without this flag Instanced would give a
        // black picture.
        context.isMainCamera = true;
        Engine::PropertySheet& globals = Engine::Shader::Globals();
        globals.SetVector(Engine::PropertyId("_MainLightDirection"), Vector4(0, 0, -1, 0));
        globals.SetVector(Engine::PropertyId("_MainLightColor"), {1, 1, 1, 1});
        quad = Engine::Create<Engine::Mesh>();
        quad->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        quad->SetUVs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad->SetUVs(1, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        stone = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        stone->SetColor("_Color", {0.8f, 0.6f, 0.3f, 1.0f});
    }

    void BeginFrame() {
        renderContext.SetupCameraProperties(*camera);
        Engine::Graphics::ClearRenderTarget(true, true, Engine::kBlack);
    }

    /// A grid of stones, `side` x `side`, filling the view at distance 10.
    static std::vector<Matrix4x4> Grid(int side) {
        // The grid spans -5 to 5, inside the view, which reaches 10 * tan(30°) = 5.77 at this
        // distance. With a side of 4 the step is 2.5, the centres lie at ±1.25 and ±3.75, and each
        // stone is 2 wide. The factor 0.8 leaves gaps, so a misplaced stone shows against the
        // black.
        std::vector<Matrix4x4> matrices;
        const float step = 10.0f / static_cast<float>(side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Vector3 at{-5.0f + step * (static_cast<float>(x) + 0.5f),
                                 -5.0f + step * (static_cast<float>(y) + 0.5f), 10.0f};
                matrices.push_back(glm::scale(glm::translate(Matrix4x4(1.0f), at), Vector3(step * 0.8f)));
            }
        }
        return matrices;
    }

    /// The same stones drawn one by one, with one lightmap scale-offset each.
    Ref<Engine::Texture2D> Plain(const std::vector<Matrix4x4>& matrices, const Engine::PropertySheet* block = nullptr) {
        BeginFrame();
        Engine::CommandBuffer cmd;
        // The pass is looked up once and shared by all the draws. `block` goes to every one of
        // them, so all stones get the same per-renderer values; null means the material's values
        // alone.
        const int pass = stone->FindPass("Forward");
        for (const Matrix4x4& matrix : matrices) {
            cmd.DrawMesh(quad, matrix, stone, 0, pass, block);
        }
        renderContext.ExecuteCommandBuffer(cmd);
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Ref<Engine::Texture2D> Instanced() {
        // Draws all groups registered at that moment, not just the latest, over a freshly cleared
        // target.
        BeginFrame();
        GPUInstances::Instance().Draw(context);
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    // Averages over red, green and blue and ignores alpha. The sizes must match, because only the
    // first picture's are used for the loop.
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

    static int Lit(const Engine::Texture2D& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                count += picture.GetPixel(x, y).r > 0.05f ? 1 : 0;
            }
        }
        return count;
    }

    Ref<Engine::Camera> camera;
    Ref<Engine::RenderTexture> target;
    Ref<Engine::Mesh> quad;
    Ref<Engine::Material> stone;
    Engine::ScriptableRenderContext renderContext;
    SrpEngine::PipelineContext context{nullptr};
};

TEST_F(GPUInstancesTest, OnADeviceWithTheLeastUniformRoomAGroupDrawsInSmallerPiecesThatStillMatch) {
    // GL ES 3.0's least: 256 vectors for vertex shaders, 224 for fragment shaders.
    device.MutableCaps().maxVertexUniformVectors = 256;
    device.MutableCaps().maxFragmentUniformVectors = 224;
    const int capacity = Engine::Shader::InstanceCapacity();
    EXPECT_EQ(capacity, 9);
    const std::vector<Matrix4x4> matrices = Grid(32);
    const auto plain = Plain(matrices);
    GPUInstances::Instance().AddInstancing(quad, stone, matrices, false, -1,
                                           std::vector<Vector4>(matrices.size(), {1, 1, 0, 0}));
    Engine::RenderStatistics& statistics = Engine::Service<Engine::DrawSubmitter>().Statistics();
    const int before = statistics.drawCalls;
    const auto instanced = Instanced();
    // Division rounded up: 1024 stones at 9 per draw need 114 draws, 113 full ones for 1017 stones
    // and a last one for the remaining 7. The short last piece is where a wrong offset or count
    // would show.
    EXPECT_EQ(statistics.drawCalls - before, (1024 + capacity - 1) / capacity);
    EXPECT_LT(MeanDifference(*plain, *instanced), 0.01f);
}

TEST_F(GPUInstancesTest, KeysCountOnAndRemovedGroupsAreNotDrawn) {
    GPUInstances& instances = GPUInstances::Instance();
    // Keys start at 1 and a removed key is not given out again: after key 1 goes, the next group
    // gets 3, so an old key cannot come to mean a newer group. Removing a key that was never given
    // out, such as 7, changes nothing, which the count of 2 confirms.
    EXPECT_EQ(instances.AddInstancing(quad, stone, Grid(2), false, -1, std::vector<Vector4>(4)), 1);
    EXPECT_EQ(instances.AddInstancing(quad, stone, Grid(2), false, -1, std::vector<Vector4>(4)), 2);
    instances.RemoveInstancing(1);
    instances.RemoveInstancing(7);
    EXPECT_EQ(instances.AddInstancing(quad, stone, Grid(2), false, -1, std::vector<Vector4>(4)), 3);
    EXPECT_EQ(instances.Count(), 2u);
    instances.RemoveInstancing(2);
    instances.RemoveInstancing(3);
    EXPECT_EQ(Lit(*Instanced()), 0);
}

TEST_F(GPUInstancesTest, AThousandStonesDrawAsAHandfulOfInstancedDrawsLikeTheirRenderers) {
    const std::vector<Matrix4x4> matrices = Grid(32);  // 1,024
    const auto plain = Plain(matrices);
    GPUInstances::Instance().AddInstancing(quad, stone, matrices, false, -1,
                                           std::vector<Vector4>(matrices.size(), {1, 1, 0, 0}));
    Engine::RenderStatistics& statistics = Engine::Service<Engine::DrawSubmitter>().Statistics();
    const int before = statistics.drawCalls;
    const auto instanced = Instanced();
    // At most 8 draws for 1024 stones means at least 128 stones per draw on average, where drawing
    // them singly takes 1024.
    EXPECT_LE(statistics.drawCalls - before, 8);
    // Guards the comparison below against two black pictures, which would match as well.
    EXPECT_GT(Lit(*plain), 96 * 96 / 3);
    EXPECT_LT(MeanDifference(*plain, *instanced), 0.01f);
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("LIGHTMAP_ON"));
}

TEST_F(GPUInstancesTest, LightmappedAndMirroredGroupsDrawAsTheirRenderersWould) {
    auto lightmap = Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
    lightmap->Fill({0.1f, 0.9f, 0.2f, 1.0f});
    lightmap->Apply(false, false);
    Engine::Service<Engine::LightmapSettings>().lightmaps = {{lightmap, nullptr}};
    const std::vector<Matrix4x4> matrices = Grid(4);

    // A renderer of the lightmap, drawn with the keyword and the values that a renderer's baked light gives.
    Engine::PropertySheet baked;
    baked.SetTexture(Engine::PropertyId("_Lightmap"), lightmap);
    baked.SetVector(Engine::PropertyId("_LightmapST"), {1, 1, 0, 0});
    // The keyword is global and is on only while the reference is drawn. It must be off again
    // before Instanced, so that the group has to switch it on by itself from its lightmap index of
    // 0.
    Engine::Shader::SetGlobalKeyword(Engine::PropertyId("LIGHTMAP_ON"), true);
    const auto plain = Plain(matrices, &baked);
    Engine::Shader::SetGlobalKeyword(Engine::PropertyId("LIGHTMAP_ON"), false);
    GPUInstances& instances = GPUInstances::Instance();
    const int32_t key =
        instances.AddInstancing(quad, stone, matrices, false, 0, std::vector<Vector4>(matrices.size(), {1, 1, 0, 0}));
    const auto instanced = Instanced();
    // The stone centred at x = y = 1.25 covers this pixel: (58.5 / 96 * 2 - 1) * 5.77 is about
    // 1.26. The lightmap's green of 0.9 is far above its red and blue, which tells it from plain
    // light.
    EXPECT_GT(instanced->GetPixel(58, 58).g, 0.3f);  // a stone's middle: green from the lightmap
    EXPECT_LT(MeanDifference(*plain, *instanced), 0.01f);
    EXPECT_TRUE(instances.Find(key)->PropertyBlock().GetTexture("_Lightmap"));
    instances.RemoveInstancing(key);

    // Mirrored stones face away unless the group says so; then they draw.
    std::vector<Matrix4x4> mirrored = matrices;
    for (Matrix4x4& matrix : mirrored) {
        // A negative scale on one axis reverses the winding of the triangles, so culling takes the
        // front of each stone for its back. The flag passed to AddInstancing has to make up for
        // that.
        matrix = glm::scale(matrix, Vector3(-1, 1, 1));
    }
    const int32_t wrong =
        instances.AddInstancing(quad, stone, mirrored, false, -1, std::vector<Vector4>(mirrored.size(), {1, 1, 0, 0}));
    EXPECT_EQ(Lit(*Instanced()), 0);
    // Removed before the correct group is added, since both would otherwise be drawn into the next
    // picture.
    instances.RemoveInstancing(wrong);
    instances.AddInstancing(quad, stone, mirrored, true, -1, std::vector<Vector4>(mirrored.size(), {1, 1, 0, 0}));
    EXPECT_GT(Lit(*Instanced()), 96 * 96 / 4);
}

TEST_F(GPUInstancesTest, ALaterScenesLightmapsReplaceTheFirstOnes) {
    auto first = Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
    auto second = Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
    Engine::Service<Engine::LightmapSettings>().lightmaps = {{first, nullptr}};
    GPUInstances& instances = GPUInstances::Instance();
    const int32_t key = instances.AddInstancing(quad, stone, Grid(2), false, 0, std::vector<Vector4>(4));
    Instanced();
    EXPECT_EQ(instances.Find(key)->PropertyBlock().GetTexture("_Lightmap"), first);
    // The lightmap list changes while no group is registered, as between two scenes. The next
    // group uses index 0 again, so a texture remembered from the first list would be caught by the
    // check for the second.
    instances.RemoveInstancing(key);

    Engine::Service<Engine::LightmapSettings>().lightmaps = {{second, nullptr}};
    const int32_t next = instances.AddInstancing(quad, stone, Grid(2), false, 0, std::vector<Vector4>(4));
    Instanced();
    EXPECT_EQ(instances.Find(next)->PropertyBlock().GetTexture("_Lightmap"), second);

    // Scale-offsets that are not one per matrix: the group draws nothing.
    instances.RemoveInstancing(next);
    // Three scale-offsets for the four matrices of a 2 x 2 grid. The group is registered all the
    // same but must be left out whole, not drawn in part.
    instances.AddInstancing(quad, stone, Grid(2), false, -1, std::vector<Vector4>(3));
    EXPECT_EQ(Lit(*Instanced()), 0);

    // Other cameras draw no group.
    instances.AddInstancing(quad, stone, Grid(2), false, -1, std::vector<Vector4>(4, {1, 1, 0, 0}));
    context.isMainCamera = false;
    EXPECT_EQ(Lit(*Instanced()), 0);
}

}  // namespace
}  // namespace Testing
