/*
 * Renders whole frames through a pipeline with Hi-Z switched on and reads back the depth pyramid
 * that the main camera's frame leaves in the context. The fixture registers the pass and world
 * types and fills in the culling setting before it sets the asset. The test then steps one frame,
 * samples the pyramid level by level, and steps a second frame with Hi-Z off.
 */
#include "../../core/PipelineTest.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/ForwardRender.h"
#include "render/world/WorldModule.h"

namespace Testing {
namespace {

/// The real frame road with the world's culling step.
class CullingsFrameTest : public PipelineTest {
protected:
    CullingsFrameTest() {
        SrpEngine::RegisterPassTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        setting = Engine::Create<SrpEngine::CullingSetting>();
        setting->hiz.useHiz = true;
        setting->hiz.hizResolution = SrpEngine::CullingSetting::HizSetting::HizResolution::SIZE_256_128;
        setting->hiz.genHizMipmapCS = Engine::ComputeShader::Find("GenHizMipmap");
        asset->cullingSetting = setting;
        // A pipeline made afresh takes the steps registered above.
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    }

    Engine::Ref<SrpEngine::CullingSetting> setting;
};

TEST_F(CullingsFrameTest, TheMainCamerasFrameLeavesAPyramidOfItsDepthForTheNext) {
    AddCamera("MainCamera", 0, 64);
    AddQuad({0, 0, 0}, Unlit(Engine::kWhite));
    runtime.StepFrame();
    ASSERT_NE(Renderer(), nullptr);
    const auto& steps = Renderer()->Steps();
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps[4].name, "Cullings");
    const Engine::Ref<Engine::RenderTexture> pyramid = Renderer()->Context().lastHizMipmap;
    ASSERT_TRUE(pyramid);
    // The value starts at -1, which is no valid depth, so a read that writes nothing fails the
    // checks below.
    const auto texel = [&](int level, int x, int y) {
        Engine::Vector4 value{-1.0f};
        device.BindFramebuffer(pyramid->Framebuffer(level, 0));
        device.ReadPixels({x, y}, {1, 1}, true, &value);
        return value.r;
    };
    // The quad covers the middle of the view; around it lies the far plane.
    EXPECT_LT(texel(0, 128, 64), 0.999f);
    EXPECT_GT(texel(0, 128, 64), 0.0f);
    EXPECT_NEAR(texel(0, 2, 2), 1.0f, 1e-4f);
    // One texel of level 2 stands for 4 x 4 texels of level 0, here the corner that the quad
    // leaves free.
    EXPECT_NEAR(texel(2, 0, 0), 1.0f, 1e-4f);

    // The local reference still holds the first pyramid, so the check below is about what the
    // context names.
    setting->hiz.useHiz = false;
    runtime.StepFrame();
    EXPECT_FALSE(Renderer()->Context().lastHizMipmap);
}

}  // namespace
}  // namespace Testing
