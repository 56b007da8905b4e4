/*
 * Builds depth pyramids from a small hand-made depth map and checks that no level loses a far
 * texel. The fixture publishes the map as the global depth texture, and the generator leaves its
 * result both in itself and in the context. The tests compare the compute and the draw path,
 * follow a pyramid through resizing, switching off and disposal, and check the level count on its
 * own.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/WorldModule.h"
#include "render/world/culling/Cullings.h"

namespace Testing {
namespace {

using SrpEngine::AttributeFlag;
using SrpEngine::CullingSetting;
using SrpEngine::Culling::Cullings;
using SrpEngine::Culling::HizGenerator;

/// A 300 x 150 depth map at 0.3 with two farther texels: one in its last row and column, one at (150, 75).
class HizGeneratorTest : public GraphicsTest {
protected:
    HizGeneratorTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        auto object = Engine::GameObject::Create("camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Engine::Camera>();
        setting = Engine::Create<CullingSetting>();
        setting->hiz.useHiz = true;
        setting->hiz.hizResolution = CullingSetting::HizSetting::HizResolution::SIZE_256_128;
        setting->hiz.genHizMipmapCS = Engine::ComputeShader::Find("GenHizMipmap");
        setting->hiz.genHizMipmap = Engine::Shader::Find("Hidden/Corvane/GenHizMipmap");
        context.cullingSetting = setting.Get();
        context.SetCamera(camera.Get());

        depth = Engine::Create<Engine::Texture2D>(300, 150, Engine::TextureFormat::RFloat, false);
        std::vector<Engine::Color> texels(300 * 150, Engine::Color{0.3f, 0, 0, 1});
        // Texels are stored row by row, so (x, y) lies at y * 300 + x. This is the last element,
        // 44999.
        texels[149 * 300 + 299] = {0.9f, 0, 0, 1};
        texels[75 * 300 + 150] = {0.7f, 0, 0, 1};
        depth->SetPixels(texels);
        depth->Apply();
        // The generator is handed no depth map, just the context, so the map has to be in place
        // under this global name before a pyramid is built.
        Engine::Shader::SetGlobalTexture("_CameraDepthTexture", depth);
    }

    /// One texel of a level, read from the level's own framebuffer.
    float Texel(int level, int x, int y) {
        // Needs a pyramid, so a test must have built one first. The start value of -1 can't be
        // mistaken for a depth.
        Engine::Vector4 value{-1.0f};
        device.BindFramebuffer(hiz.HizMipmap()->Framebuffer(level, 0));
        device.ReadPixels({x, y}, {1, 1}, true, &value);
        return value.r;
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<CullingSetting> setting;
    Engine::Ref<Engine::Texture2D> depth;
    SrpEngine::PipelineContext context{nullptr};
    HizGenerator hiz;
};

TEST_F(HizGeneratorTest, EachTexelKeepsTheFarthestDepthOfItsWholeFootprintOnBothPaths) {
    // Both paths run on the same generator, so the second round also covers the switch from
    // compute to draws.
    for (const bool compute : {true, false}) {
        SCOPED_TRACE(compute ? "compute" : "draws");
        setting->hiz.isGPUDriven = compute;
        hiz.TryGenHizMipmap(context);
        ASSERT_TRUE(hiz.HizMipmap());
        EXPECT_EQ(context.lastHizMipmap, hiz.HizMipmap());
        // The second texture exists on the draw path alone.
        EXPECT_EQ(static_cast<bool>(hiz.HizMipmapPingPong()), !compute);
        // 256 x 128, 128 x 64 and 64 x 32: the smallest level is twice the thread group.
        EXPECT_EQ(hiz.HizMipmap()->MipmapCount(), 3);
        // A texel of level 0 spans 300 / 256 = 1.17 source texels. Texel 128 starts at 150.0 and
        // so takes in the 0.7 at source column 150, while texel 127 ends there and stays at 0.3;
        // rows 64 and 63 behave the same around source row 75. Halving the coordinates gives (64,
        // 32) and (32, 16) on the next levels. The 0.9 in the last source row and column must
        // reach the last texel of each level.
        const struct {
            int level;
            int x;
            int y;
            float depth;
        } texels[] = {
            {0, 255, 127, 0.9f}, {0, 128, 64, 0.7f}, {0, 127, 63, 0.3f}, {0, 0, 0, 0.3f},   {1, 127, 63, 0.9f},
            {1, 64, 32, 0.7f},   {1, 63, 31, 0.3f},  {2, 63, 31, 0.9f},  {2, 32, 16, 0.7f}, {2, 31, 15, 0.3f},
        };
        for (const auto& texel : texels) {
            EXPECT_NEAR(Texel(texel.level, texel.x, texel.y), texel.depth, 2e-3f)
                << "level " << texel.level << " (" << texel.x << ", " << texel.y << ")";
        }
    }
}

TEST_F(HizGeneratorTest, OnlyTheMainCameraBuildsAndReleasingForgetsThePyramid) {
    // The flag is how the generator asks for a depth map, so it must drop to none whenever no
    // pyramid will be built.
    EXPECT_EQ(hiz.GetAttributeFlag(context), AttributeFlag::DepthMap);
    context.isMainCamera = false;
    EXPECT_EQ(hiz.GetAttributeFlag(context), AttributeFlag::None);
    hiz.TryGenHizMipmap(context);
    EXPECT_FALSE(hiz.HizMipmap());
    context.isMainCamera = true;

    hiz.TryGenHizMipmap(context);
    ASSERT_TRUE(context.lastHizMipmap);
    // A new size takes a new pyramid.
    setting->hiz.hizResolution = CullingSetting::HizSetting::HizResolution::SIZE_512_256;
    hiz.TryGenHizMipmap(context);
    EXPECT_EQ(hiz.HizMipmap()->Width(), 512);
    // The heights are 256, 128, 64 and 32, one level more than at 256 x 128.
    EXPECT_EQ(hiz.HizMipmap()->MipmapCount(), 4);

    // Switched off, the pyramid goes back to the pool and the context no longer names it.
    setting->hiz.useHiz = false;
    EXPECT_EQ(hiz.GetAttributeFlag(context), AttributeFlag::None);
    hiz.TryGenHizMipmap(context);
    EXPECT_FALSE(hiz.HizMipmap());
    EXPECT_FALSE(context.lastHizMipmap);

    setting->hiz.useHiz = true;
    // The shared instance owns a generator of its own, apart from the fixture's. It outlives the
    // test, so its pyramid is released through the dispose step below.
    Cullings& cullings = Cullings::Instance();
    cullings.TryGenHizMipmap(context);
    EXPECT_EQ(cullings.GetAttributeFlag(context), AttributeFlag::DepthMap);
    ASSERT_TRUE(context.lastHizMipmap);
    cullings.Execute(SrpEngine::ProcessStep::PipelineDispose, context);
    EXPECT_FALSE(cullings.hizGenerator.HizMipmap());
    EXPECT_FALSE(context.lastHizMipmap);
}

// These functions are static and work on plain numbers, so the test needs no fixture.
TEST(HizGeneratorLevels, TheLevelCountFollowsTheHeightAndTheCap) {
    EXPECT_EQ(HizGenerator::GetResoultion(CullingSetting::HizSetting::HizResolution::SIZE_1024_512),
              Engine::Vector2Int(1024, 512));
    // A number cast to the enum, here 7, is expected to give 1024 x 512 as well.
    EXPECT_EQ(HizGenerator::GetResoultion(static_cast<CullingSetting::HizSetting::HizResolution>(7)),
              Engine::Vector2Int(1024, 512));
    // The heights 512, 256, 128, 64 and 32 make five levels, so the cap of 9 isn't reached.
    EXPECT_EQ(HizGenerator::MipmapCount(512, 9), 5);
    EXPECT_EQ(HizGenerator::MipmapCount(256, 9), 4);
    EXPECT_EQ(HizGenerator::MipmapCount(128, 9), 3);
    EXPECT_EQ(HizGenerator::MipmapCount(512, 1), 1);
    // A cap of zero still leaves one level, since a texture can't have none.
    EXPECT_EQ(HizGenerator::MipmapCount(512, 0), 1);
}

}  // namespace
}  // namespace Testing
