#include "render/environment/post/DepthOfFieldPost.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::Testing {
namespace {

using DepthOfFieldPostTest = ::Testing::GraphicsTest;

TEST_F(DepthOfFieldPostTest, TheBlurReachIsBoundedByTheTargetSizeAndTheKernel) {
    EXPECT_NEAR(DepthOfFieldPost::GaussianMaxRadius(1920, 1.5f), 960.0f / 1080.0f * 1.5f, 1e-5f);
    EXPECT_EQ(DepthOfFieldPost::GaussianMaxRadius(4096, 1.5f), 2.0f);

    auto settings = Engine::Create<DepthOfField>();
    settings->kernelSize.SetValue(KernelSize::VeryLarge);
    settings->focalLength.SetValue(50.0f);
    settings->aperture.SetValue(2.0f);
    settings->focusDistance.SetValue(10.0f);
    const Engine::Vector4 params = DepthOfFieldPost::KernelCoCParams(*settings, 1280, 720);
    EXPECT_EQ(params.x, 10.0f);
    EXPECT_NEAR(params.y, 0.05f * 0.05f / (2.0f * 2.0f * 9.95f * 0.024f * 720.0f / 1080.0f), 1e-7f);
    EXPECT_EQ(params.z, 0.025f);  // 18 / 720, below the cap of 0.05.
    EXPECT_NEAR(params.w, 720.0f / 1280.0f, 1e-6f);

    // A focus on the lens itself: everything is out of focus, and the coefficient stays finite.
    settings->focalLength.SetValue(300.0f);
    settings->focusDistance.SetValue(0.2f);
    const Engine::Vector4 onLens = DepthOfFieldPost::KernelCoCParams(*settings, 1280, 720);
    EXPECT_EQ(onLens.x, 0.3f);
    EXPECT_TRUE(std::isfinite(onLens.y));
}

/// The post scene with a dark roof over the white ground: the roof's edges are the lines that depth blurs.
class DepthPostTest : public PostSceneTest {
protected:
    DepthPostTest() { roof->SharedMaterial()->SetColor("_Color", {0.05f, 0.05f, 0.05f, 1.0f}); }

    int RoofRow() { return static_cast<int>(camera->WorldToScreenPoint({0.0f, 3.0f, 0.0f}).y); }
    float RoofSharpness() { return Sharpness(Row(*Picture(), RoofRow())); }
};

TEST_F(DepthPostTest, TheGaussianRangeBlursWhatLiesBeyondItsStart) {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::DepthOfField;
    const float sharp = RoofSharpness();
    ASSERT_GT(sharp, 1.5f);

    const auto focus = Add<DepthOfField>();
    focus->mode.SetValue(DepthOfFieldMode::Gaussian);
    focus->gaussianStart.SetValue(1.0f);
    focus->gaussianEnd.SetValue(0.5f);  // Raised to the start: a hard step at 1 m.
    focus->gaussianMaxRadius.SetValue(1.5f);
    EXPECT_LT(RoofSharpness(), sharp * 0.8f);

    // The roof lies about 7 m away: a range that starts beyond it leaves it sharp.
    focus->gaussianStart.SetValue(30.0f);
    focus->gaussianEnd.SetValue(40.0f);
    EXPECT_NEAR(RoofSharpness(), sharp, 0.05f);

    // A camera kind whose mask lacks the bit gets none.
    focus->gaussianStart.SetValue(1.0f);
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
    EXPECT_NEAR(RoofSharpness(), sharp, 0.05f);
}

TEST_F(DepthPostTest, TheLensKeepsItsFocusSharpAndBlursTheRest) {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::DepthOfField;
    const float sharp = RoofSharpness();
    const auto lens = Add<DepthOfField>();
    lens->mode.SetValue(DepthOfFieldMode::Kernels);
    lens->focalLength.SetValue(50.0f);
    lens->aperture.SetValue(5.6f);
    lens->kernelSize.SetValue(KernelSize::VeryLarge);
    // The roof's distance along the view: 8 m behind and 5 m above it, looking down at 45 degrees.
    lens->focusDistance.SetValue((5.0f + 8.0f) * std::sqrt(0.5f));
    const float focused = RoofSharpness();
    EXPECT_GT(focused, sharp * 0.7f);

    lens->focusDistance.SetValue(0.5f);
    const float near = RoofSharpness();
    EXPECT_LT(near, focused * 0.7f);
    lens->blurFactor.SetValue(3.0f);  // The directional passes smooth the bokeh further.
    EXPECT_LT(RoofSharpness(), near);
}

TEST_F(DepthPostTest, OcclusionDarkensTheGroundUnderTheRoofAndLeavesOpenGround) {
    roof->SharedMaterial()->SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    roof->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::AmbientOcclusion;
    const Engine::Vector3 besideRoof(0.0f, 0.0f, -1.3f);
    const Engine::Vector3 openGround(6.0f, 0.0f, -4.0f);
    Frame();
    const Engine::Color plainBeside = PixelAt(besideRoof);
    const Engine::Color plainOpen = PixelAt(openGround);

    const auto occlusion = Add<AmbientOcclusion>();
    occlusion->openSSAO.SetValue(true);
    occlusion->radius.SetValue(1.5f);
    occlusion->intensity.SetValue(1.0f);
    occlusion->quaility.SetValue(12);
    Frame();
    EXPECT_LT(Brightness(PixelAt(besideRoof)), Brightness(plainBeside) - 0.3f);
    EXPECT_NEAR(Brightness(PixelAt(openGround)), Brightness(plainOpen), 0.1f);

    // The colour tints what is occluded.
    occlusion->color.SetValue({0.0f, 0.0f, 1.0f, 1.0f});
    Frame();
    const Engine::Color tinted = PixelAt(besideRoof);
    EXPECT_GT(tinted.b, tinted.r + 0.1f);

    occlusion->openSSAO.SetValue(false);
    Frame();
    EXPECT_NEAR(Brightness(PixelAt(besideRoof)), Brightness(plainBeside), 0.02f);
}

TEST_F(DepthPostTest, OcclusionRunsAtItsShareOfTheCameraSize) {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::AmbientOcclusion;
    const auto occlusion = Add<AmbientOcclusion>();
    occlusion->openSSAO.SetValue(true);
    occlusion->mode.SetValue(RtDimensionSize::Percent50);
    int width = 0;
    Engine::Vector4 params;
    Probe read([&](PipelineContext& context) {
        width = Engine::Shader::GetGlobalTexture("_ScreenSpaceOcclusionTexture")->Width();
        params = context.TryGetSharedMaterial(resources->postShaders.ambientOcclusion)
                     ->GetVector("_ScreenSpaceOcclusionParams");
    });
    Features::Instance().AddFeature(&read, CameraTagFlag::MainCamera, PassEvent::AfterRenderingPostProcessing);
    Frame();
    Features::Instance().RemoveFeature(&read);
    EXPECT_EQ(width, kSize / 2);
    EXPECT_EQ(params, Engine::Vector4(0.25f, 0.25f, 0.5f, 4.0f));

    // A document may hold any number: none and many times the screen come to the nearest size there is.
    occlusion->mode.SetValue(static_cast<RtDimensionSize>(0));
    Features::Instance().AddFeature(&read, CameraTagFlag::MainCamera, PassEvent::AfterRenderingPostProcessing);
    Frame();
    EXPECT_EQ(width, kSize / 10);
    occlusion->mode.SetValue(static_cast<RtDimensionSize>(5000));
    Frame();
    Features::Instance().RemoveFeature(&read);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(params.z, 1.0f);
}

}  // namespace
}  // namespace SrpEngine::Testing
