#include "engine/graphics/TemporaryTextures.h"
#include "engine/graphics/Texture2D.h"
#include "render/environment/post/ColorLutPost.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::Testing {
namespace {

TEST(ColorLutPostTest, WhiteBalanceLeavesD65AloneAndAWarmerTemperatureTakesBlueAway) {
    const Engine::Vector3 neutral = ColorLutPost::ColorBalanceToLMSCoeffs(0.0f, 0.0f);
    EXPECT_NEAR(neutral.x, 1.0f, 2e-3f);
    EXPECT_NEAR(neutral.y, 1.0f, 2e-3f);
    EXPECT_NEAR(neutral.z, 1.0f, 2e-3f);
    const Engine::Vector3 warm = ColorLutPost::ColorBalanceToLMSCoeffs(50.0f, 0.0f);
    EXPECT_LT(warm.z, 0.95f);  // Short waves, the blue cones, lose.
    EXPECT_GT(warm.x, warm.z);
    const Engine::Vector3 cool = ColorLutPost::ColorBalanceToLMSCoeffs(-50.0f, 0.0f);
    EXPECT_GT(cool.z, 1.05f);
}

/// The post scene with a red ground and colour grading allowed on the main camera.
class ColorGradingTest : public PostSceneTest {
protected:
    ColorGradingTest() {
        ground->SharedMaterial()->SetColor("_Color", {1.0f, 0.1f, 0.1f, 1.0f});
        asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::ColorLut;
        adjustments = Add<ColorAdjustments>();
    }

    /// The colour of the ground in the lower middle of the picture.
    Engine::Color Ground() { return Picture()->GetPixel(32, 8); }

    static float Spread(const Engine::Color& color) {
        return std::max({color.r, color.g, color.b}) - std::min({color.r, color.g, color.b});
    }

    /// A strip of 32 tiles of 32 x 32 that maps every colour to one.
    static Engine::Ref<Engine::Texture2D> Strip(const Engine::Color& to) {
        auto strip = Engine::Create<Engine::Texture2D>(1024, 32, Engine::TextureFormat::RGBA32, false);
        strip->SetPixels(std::vector<Engine::Color>(1024 * 32, to));
        strip->Apply();
        return strip;
    }

    /// The uber material's grading parameters as the last frame left them.
    Engine::Vector4 UberLutParams() {
        Engine::Vector4 params;
        Probe read([&](PipelineContext& context) {
            params = context.TryGetSharedMaterial(resources->postShaders.uber)->GetVector("_Lut_Params");
        });
        Features::Instance().AddFeature(&read, CameraTagFlag::MainCamera, PassEvent::AfterRenderingPostProcessing);
        Frame();
        Features::Instance().RemoveFeature(&read);
        return params;
    }

    Engine::Ref<ColorAdjustments> adjustments;
};

TEST_F(ColorGradingTest, TheGeneratedTableGradesThePictureAndIsBuiltAgainOnlyWhenAProfileIsAssigned) {
    const Engine::Color plain = Ground();
    ASSERT_GT(Spread(plain), 0.3f);

    adjustments->saturation.SetValue(-100.0f);
    const Engine::Color grey = Ground();
    EXPECT_LT(Spread(grey), 0.03f);

    // The table is the one that the shader wrote from the texel positions alone: the corner of pure red is grey.
    const auto table = CopyGlobal("_ColorLutTexture");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Width(), 1024);
    Engine::Graphics::SetRenderTarget(table);
    const Engine::Color red = ReadBack()->GetPixel(31, 0);
    EXPECT_GT(red.r, 0.1f);
    EXPECT_NEAR(red.g, red.r, red.r * 0.02f);
    EXPECT_NEAR(red.b, red.r, red.r * 0.02f);

    // A new value alone reaches the material but not the kept table; assigning a profile builds it again.
    adjustments->saturation.SetValue(-50.0f);
    EXPECT_LT(Spread(Ground()), 0.03f);
    volume->SetSharedProfile(profile);
    const Engine::Color half = Ground();
    EXPECT_GT(Spread(half), 0.1f);
    EXPECT_LT(Spread(half), Spread(plain) - 0.1f);
}

TEST_F(ColorGradingTest, AUserStripReplacesTheGeneratedGradingAndDoesNotOutstayIt) {
    adjustments->saturation.SetValue(-100.0f);
    ASSERT_LT(Spread(Ground()), 0.03f);

    const auto lookup = Add<ColorLookup>();
    lookup->texture.SetValue(Strip({0.0f, 1.0f, 0.0f, 1.0f}));
    const Engine::Color green = Ground();
    EXPECT_GT(green.g, 0.9f);  // Only the strip applies, the generated grading is left out.
    EXPECT_LT(green.r, 0.05f);
    lookup->contribution.SetValue(0.5f);
    EXPECT_EQ(UberLutParams(), Engine::Vector4(1.0f / 1024.0f, 1.0f / 32.0f, 31.0f, 0.5f));

    // Without the strip the generated table is bound again, though nothing made it dirty.
    lookup->contribution.SetValue(0.0f);
    EXPECT_LT(Spread(Ground()), 0.03f);

    // A strip of another height is not one.
    lookup->texture.SetValue(Engine::Create<Engine::Texture2D>(256, 16));
    lookup->contribution.SetValue(1.0f);
    EXPECT_LT(Spread(Ground()), 0.03f);
}

TEST_F(ColorGradingTest, PostExposureScalesTheColourBeforeTheGeneratedTable) {
    ground->SharedMaterial()->SetColor("_Color", {0.1f, 0.1f, 0.1f, 1.0f});
    const float plain = Brightness(Ground());
    adjustments->postExposure.SetValue(1.0f);
    EXPECT_EQ(UberLutParams().w, 2.0f);
    EXPECT_NEAR(Brightness(Ground()), plain * 2.0f, plain * 0.15f);

    // Another camera kind's mask without grading leaves its picture alone.
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
    EXPECT_NEAR(Brightness(Ground()), plain, plain * 0.05f);
}

TEST_F(ColorGradingTest, NeutralToneMappingBringsBrightLightBelowWhite) {
    ground->SharedMaterial()->SetColor("_Color", {3.0f, 3.0f, 3.0f, 1.0f});
    ASSERT_GT(Ground().r, 0.99f);  // Beyond white, which the camera's target clips.
    const auto tonemapping = Add<Tonemapping>();
    tonemapping->mode.SetValue(TonemappingMode::Neutral);
    const Engine::Color mapped = Ground();
    EXPECT_LT(mapped.r, 0.95f);
    EXPECT_GT(mapped.r, 0.3f);

    // Warming the white balance keeps more red than blue.
    const auto balance = Add<WhiteBalance>();
    balance->temperature.SetValue(60.0f);
    volume->SetSharedProfile(profile);
    const Engine::Color warm = Ground();
    EXPECT_GT(warm.r, warm.b + 0.05f);
}

}  // namespace
}  // namespace SrpEngine::Testing

namespace SrpEngine::Testing {
namespace {

TEST_F(ColorGradingTest, TheTableOutlivesFramesButNotThePipeline) {
    auto& pool = Engine::Service<Engine::TemporaryTextures>();
    const size_t before = pool.InUseCount();
    adjustments->saturation.SetValue(-100.0f);
    Frame();
    Frame();
    EXPECT_EQ(pool.InUseCount(), before + 1);  // Built once, kept between frames.
    Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
    EXPECT_EQ(pool.InUseCount(), before);
}

}  // namespace
}  // namespace SrpEngine::Testing

namespace SrpEngine::Testing {
namespace {

TEST_F(ColorGradingTest, AWhiteLevelOfNothingTakesEverythingToWhiteAndNotToNoNumber) {
    const auto tonemapping = Add<Tonemapping>();
    tonemapping->mode.SetValue(TonemappingMode::Neutral);
    tonemapping->whiteLevel.SetValue(0.0f);
    EXPECT_GT(Brightness(Ground()), 2.9f);
}

}  // namespace
}  // namespace SrpEngine::Testing
