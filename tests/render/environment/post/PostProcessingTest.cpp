/*
 * Checks the post-processing components on their own and then the post step inside drawn frames.
 * The first tests draw nothing: they read IsActive, load a profile document and call BloomPost's
 * sizing functions. The frame tests share a fixture with Bloom on the main camera's profile; they
 * change overrides or pipeline masks, draw through Column and compare brightness with a frame at
 * zero intensity. Probes on both sides of the post step read pipeline state during a frame. The
 * last tests ask a separate PostProcessing object for its flags.
 */
#include "engine/graphics/TemporaryTextures.h"
#include "render/core/RenderCoreModule.h"
#include "render/environment/post/BloomPost.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::Testing {
namespace {

using PostComponentsTest = ::Testing::GraphicsTest;

// SetValue changes a value without marking it as overridden. ColorLookup, Distortion and
// ColorAdjustments can become active on values alone, while TemporalAntiAliasing also needs the
// override state.
TEST_F(PostComponentsTest, EachComponentIsActiveOnlyUnderItsOwnRule) {
    const auto lookupOf = [](int height, float contribution) {
        auto lookup = Engine::Create<ColorLookup>();
        // A height of 32 gives a 1024 by 32 strip and 16 gives 256 by 16, so both have matching
        // proportions and the second is refused for its height.
        lookup->texture.SetValue(Engine::Create<Engine::Texture2D>(height * height, height));
        lookup->contribution.SetValue(contribution);
        return lookup->IsActive();
    };
    EXPECT_TRUE(lookupOf(32, 1.0f));
    EXPECT_FALSE(lookupOf(16, 1.0f));  // Only strips 32 high are read.
    EXPECT_FALSE(lookupOf(32, 0.0f));

    auto distortion = Engine::Create<Distortion>();
    EXPECT_FALSE(distortion->IsActive());
    distortion->mode.SetValue(DistortionMode::Wave);
    EXPECT_TRUE(distortion->IsActive());
    distortion->waveStrength.SetValue(0.0f);
    EXPECT_FALSE(distortion->IsActive());

    auto taa = Engine::Create<TemporalAntiAliasing>();
    taa->feedback.SetValue(0.5f);
    EXPECT_FALSE(taa->IsActive());  // Not overridden.
    taa->feedback.Override(0.5f);
    EXPECT_TRUE(taa->IsActive());

    auto adjustments = Engine::Create<ColorAdjustments>();
    // The red filter does not open the step while saturation is at its default.
    adjustments->colorFilter.SetValue({1, 0, 0, 1});
    EXPECT_FALSE(adjustments->IsActive());
    adjustments->saturation.SetValue(-500.0f);
    EXPECT_FLOAT_EQ(adjustments->saturation.Value(), -100.0f);
    EXPECT_TRUE(adjustments->IsActive());
}

// The document goes past the limits on both sides, and each case pairs the value read back with
// the bound it lands on: hueShift 400 gives 180 and temperature -500 gives -100. An int parameter
// is covered too, by the 40 that becomes 12.
TEST_F(PostComponentsTest, ProfileDocumentsCannotTakeParametersOutOfTheirRanges) {
    // The document names its components by type string, so the types are registered before the
    // load.
    RegisterRenderCoreTypes(types);
    RegisterPostTypes(types);
    const auto bundle = MakeBundle("post", {{"wild.asset", R"({
        "type": "Engine.VolumeProfile",
        "components": [
            {"type": "SrpEngine.Bloom", "threshold": {"value": -2}, "scatter": {"value": 3}, "clamp": {"value": -1}},
            {"type": "SrpEngine.DepthOfField", "focusDistance": {"value": 0}, "aperture": {"value": 100},
             "gaussianMaxRadius": {"value": 0}, "focalLength": {"value": 0.5}, "blurFactor": {"value": 9}},
            {"type": "SrpEngine.ColorAdjustments", "postExposure": {"value": 9}, "hueShift": {"value": 400}},
            {"type": "SrpEngine.ColorLookup", "contribution": {"value": 2}},
            {"type": "SrpEngine.Tonemapping", "factorA": {"value": -1}, "whiteLevel": {"value": 30}},
            {"type": "SrpEngine.WhiteBalance", "temperature": {"value": -500}},
            {"type": "SrpEngine.AmbientOcclusion", "quaility": {"value": 40}, "intensity": {"value": 2}},
            {"type": "SrpEngine.RadiaBlur", "blurFactor": {"value": 1}, "shakeStrength": {"value": -1}},
            {"type": "SrpEngine.MotionBlur", "waveStrength": {"value": 50}},
            {"type": "SrpEngine.Distortion", "waveStrength": {"value": 50}}
        ]
    })"}});
    const auto profile = bundle->LoadAsset<Engine::VolumeProfile>("wild.asset");
    ASSERT_TRUE(profile);
    const auto bloom = profile->Get<Bloom>();
    const auto depth = profile->Get<DepthOfField>();
    const auto blur = profile->Get<RadiaBlur>();
    // The ranges of the settings; the parameters without one keep what they were given.
    const std::pair<float, float> kCases[] = {
        {bloom->threshold.Value(), 0.0f},
        {bloom->scatter.Value(), 1.0f},
        {bloom->clamp.Value(), 0.0f},
        {depth->focusDistance.Value(), 0.1f},
        {depth->aperture.Value(), 32.0f},
        {depth->gaussianMaxRadius.Value(), 0.5f},
        {depth->focalLength.Value(), 1.0f},
        {depth->blurFactor.Value(), 3.0f},
        {profile->Get<ColorAdjustments>()->postExposure.Value(), 9.0f},
        {profile->Get<ColorAdjustments>()->hueShift.Value(), 180.0f},
        {profile->Get<ColorLookup>()->contribution.Value(), 1.0f},
        {profile->Get<Tonemapping>()->factorA.Value(), 0.0f},
        {profile->Get<Tonemapping>()->whiteLevel.Value(), 20.0f},
        {profile->Get<WhiteBalance>()->temperature.Value(), -100.0f},
        {static_cast<float>(profile->Get<AmbientOcclusion>()->quaility.Value()), 12.0f},
        {profile->Get<AmbientOcclusion>()->intensity.Value(), 1.0f},
        {blur->blurFactor.Value(), 0.1f},
        {blur->shakeStrength.Value(), 0.0f},
        {profile->Get<MotionBlur>()->waveStrength.Value(), 10.0f},
        {profile->Get<Distortion>()->waveStrength.Value(), 50.0f},
    };
    for (size_t index = 0; index < std::size(kCases); ++index) {
        EXPECT_FLOAT_EQ(kCases[index].first, kCases[index].second) << "case " << index;
    }
}

// The count is the smaller of the setting and what the size allows, with 1 as the least. At 1334
// by 768 the size allows 8, so a setting of 3 gives 3 and 20 gives 8. Halving 768 eight times
// leaves 3, 10 twice leaves 2 and 7 once leaves 3, in step with the counts 8, 2 and 1.
TEST(BloomPostTest, ThePyramidHalvesDownToAFewPixelsWithinItsSetting) {
    const struct {
        int width, height, setting, levels;
    } kCases[] = {
        {1334, 768, 8, 8}, {1334, 768, 3, 3}, {1334, 768, 20, 8}, {10, 10, 8, 2},
        {7, 7, 8, 1},      {100, 100, 1, 1},  {100, 100, 0, 1},   {100, 100, -4, 1},
    };
    for (const auto& [width, height, setting, levels] : kCases) {
        EXPECT_EQ(BloomPost::LevelCount(width, height, setting), levels) << width << "x" << height << " " << setting;
    }
    // The dirt picture is cropped around its centre to fit the view. A ratio of 2 in a 16:9 view
    // uses 1.778 / 2 = 0.889 of the width, and the offset is half of the rest, (1 - 0.889) / 2 =
    // 0.056.
    const Engine::Vector4 wide = BloomPost::DirtScaleOffset(2.0f, 16.0f / 9.0f);
    EXPECT_NEAR(wide.x, 0.889f, 1e-3f);
    EXPECT_NEAR(wide.z, 0.056f, 1e-3f);
    EXPECT_EQ(wide.y, 1.0f);
    // With the wider view the crop moves to the height: 1 / 2 = 0.5 of it is used, starting at (1
    // - 0.5) / 2 = 0.25.
    const Engine::Vector4 tall = BloomPost::DirtScaleOffset(1.0f, 2.0f);
    EXPECT_EQ(tall, Engine::Vector4(1.0f, 0.5f, 0.0f, 0.25f));
}

/// The post scene with a strong bloom on the main camera, and no stand-in final copy: what reaches the camera's
/// target is what the post step puts there.
class PostProcessingTest : public PostSceneTest {
protected:
    // The base constructor has already made the profile and the asset changed here. The mask holds
    // Bloom alone, which keeps other masked effects out of the comparisons.
    PostProcessingTest() {
        Features::Instance().RemoveFeature(&finalBlit);
        bloom = Add<Bloom>();
        bloom->threshold.Override(0.3f);
        bloom->intensity.Override(2.0f);
        asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
    }

    // Finds the highest lit row. Column lists brightness from the bottom up, so the search starts
    // at the top and goes down to the first value of at least 0.5; with nothing lit it ends at 0.
    // The column needs kSize entries. Callers measure at zero bloom intensity, because a glow
    // could lift sky rows over the limit.
    static int Horizon(const std::vector<float>& column) {
        int horizon = kSize - 1;
        while (horizon > 0 && column[static_cast<size_t>(horizon)] < 0.5f) {
            --horizon;
        }
        return horizon;
    }

    Engine::Ref<Bloom> bloom;
};

TEST_F(PostProcessingTest, BloomSpillsLightIntoTheDarkSkyAboveTheLitGround) {
    bloom->intensity.Override(0.0f);
    const std::vector<float> plain = Column();
    const int horizon = Horizon(plain);
    // These bounds keep horizon - 4 and horizon + 3 inside the column: the lowest horizon accepted
    // is 6, which still reads row 2.
    ASSERT_GT(horizon, 5);
    ASSERT_LT(horizon, kSize - 8);
    // The sky must be dark here without bloom, or light found at this row later would prove
    // nothing.
    EXPECT_LT(plain[static_cast<size_t>(horizon + 3)], 0.01f);

    bloom->intensity.Override(2.0f);
    const std::vector<float> glowing = Column();
    EXPECT_GT(glowing[static_cast<size_t>(horizon + 3)], 0.05f);
    EXPECT_GE(glowing[static_cast<size_t>(horizon - 4)], plain[static_cast<size_t>(horizon - 4)]);

    // Lens dirt brightens the glow where it lies; with none set, the black stand-in adds nothing.
    bloom->dirtIntensity.Override(4.0f);
    EXPECT_NEAR(Column()[static_cast<size_t>(horizon + 3)], glowing[static_cast<size_t>(horizon + 3)], 0.02f);
    bloom->dirtTexture.Override(Engine::Ref<Engine::Texture>(&Engine::Texture::Builtin("white")));
    EXPECT_GT(Column()[static_cast<size_t>(horizon + 3)], glowing[static_cast<size_t>(horizon + 3)] + 0.05f);

    // The same volume on a camera kind whose mask is empty draws as without bloom.
    asset->postProcessing.scenePostProcessing = 0;
    EXPECT_LT(Column()[static_cast<size_t>(horizon + 3)], 0.01f);
}

TEST_F(PostProcessingTest, ASinglePyramidLevelHandsOnThePrefilterAndEveryBloomTargetGoesAfterTheComposite) {
    ground->SharedMaterial()->SetColor("_Color", {0.2f, 0.2f, 0.2f, 1.0f});
    bloom->threshold.Override(0.05f);
    bloom->intensity.Override(0.0f);
    const float plain = Column()[10];
    ASSERT_LT(plain, 2.0f);
    // One level leaves no smaller one to blur down to, so the prefiltered picture itself has to
    // reach the composite. Size 0 draws like size 1, in line with LevelCount giving 1 for it.
    for (const int size : {1, 0}) {
        asset->postProcessing.bloomPyramidSize = size;
        bloom->intensity.Override(1.0f);
        EXPECT_GT(Column()[10], plain + 0.1f) << size;  // The ground gains its own bright part back.
    }
    // A prefilter size of none, as a document may hold, is the smallest there is.
    asset->postProcessing.bloomPrefilterSize = static_cast<RtDimensionSize>(0);
    EXPECT_GT(Column()[10], plain + 0.1f);
    asset->postProcessing.bloomPrefilterSize = RtDimensionSize::Full;

    asset->postProcessing.bloomPyramidSize = 8;
    size_t before = 0;
    size_t after = 0;
    // The probes count the temporary textures in use on both sides of the post step in one frame.
    // A texture that the step took and did not release would make the second count higher.
    Probe enter([&](PipelineContext&) { before = Engine::Service<Engine::TemporaryTextures>().InUseCount(); });
    Probe leave([&](PipelineContext&) { after = Engine::Service<Engine::TemporaryTextures>().InUseCount(); });
    Features::Instance().AddFeature(&enter, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingPostProcessing);
    Features::Instance().AddFeature(&leave, CameraTagFlag::MainCamera, PassEvent::AfterRenderingPostProcessing);
    Frame();
    // The probes are locals registered by pointer, so they are taken out before they go out of
    // scope.
    Features::Instance().RemoveFeature(&enter);
    Features::Instance().RemoveFeature(&leave);
    EXPECT_EQ(after, before);
}

// Both cameras share one target. Since the later one needs an intermediate, the main camera's
// composite goes to the other intermediate instead of the target, and the last camera copies it
// out. The probes see this as a changed index.
TEST_F(PostProcessingTest, BeforeALaterCameraOfTheIntermediateChainTheCompositeGoesIntoTheNextIntermediate) {
    bloom->intensity.Override(0.0f);
    const int horizon = Horizon(Column());
    bloom->intensity.Override(2.0f);

    const auto uiObject = Engine::GameObject::Create("ui camera");
    uiObject->SetTag("UICamera");
    const auto ui = uiObject->AddComponent<Engine::Camera>();
    ui->SetTargetTexture(target);
    // Clearing depth alone keeps the colour already drawn, the empty culling mask puts no objects
    // over it, and the camera depth of 1 is there to order this camera last.
    ui->clearFlags = Engine::CameraClearFlags::Depth;
    ui->cullingMask = 0;
    ui->depth = 1.0f;
    // The probe does no work; its flag is what makes the UI camera ask for an intermediate.
    Probe uiNeedsIntermediate([](PipelineContext&) {});
    uiNeedsIntermediate.flags = AttributeFlag::Intermediate;
    Features::Instance().AddFeature(&uiNeedsIntermediate, CameraTagFlag::UICamera, PassEvent::AfterRenderingOpaques);
    int before = -1;
    int after = -1;
    Probe enter([&](PipelineContext&) { before = RenderTarget::Instance()->IntermediateIndex(); });
    Probe leave([&](PipelineContext&) { after = RenderTarget::Instance()->IntermediateIndex(); });
    Features::Instance().AddFeature(&enter, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingPostProcessing);
    Features::Instance().AddFeature(&leave, CameraTagFlag::MainCamera, PassEvent::AfterRenderingPostProcessing);
    const std::vector<float> column = Column();
    Features::Instance().RemoveFeature(&uiNeedsIntermediate);
    Features::Instance().RemoveFeature(&enter);
    Features::Instance().RemoveFeature(&leave);

    EXPECT_NE(before, -1);
    EXPECT_NE(after, before);                                    // The composite went to the other intermediate,
    EXPECT_GT(column[static_cast<size_t>(horizon + 3)], 0.05f);  // and the last camera's copy still shows it.
}

// The profile holds Bloom alone, so a mask without that bit asks for nothing. MainCamera goes by
// the scene mask, UISceneCamera and UICamera by the UI mask, and an untagged camera by neither. In
// the second row the UI mask allows Bloom, but the main camera does not read it and gets false.
TEST_F(PostProcessingTest, EachCameraKindAsksForTheTargetsOfTheStepsThatItsOwnMaskAllows) {
    PostProcessing step;
    PipelineContext context(asset.Get());
    context.AssemblySetting();
    const struct {
        const char* tag;
        int32_t sceneMask, uiMask;
        bool intermediate;
    } kCases[] = {
        {"MainCamera", PipelinePostProcessingSetting::Bloom, 0, true},
        {"MainCamera", PipelinePostProcessingSetting::DepthOfField, PipelinePostProcessingSetting::Bloom, false},
        {"UISceneCamera", PipelinePostProcessingSetting::Bloom, 0, false},
        {"UISceneCamera", 0, PipelinePostProcessingSetting::Bloom, true},
        {"UICamera", 0, PipelinePostProcessingSetting::Bloom, true},
        {"Untagged", PipelinePostProcessingSetting::Bloom, PipelinePostProcessingSetting::Bloom, false},
    };
    for (const auto& [tag, sceneMask, uiMask, intermediate] : kCases) {
        camera->GetGameObject().SetTag(tag);
        asset->postProcessing.scenePostProcessing = sceneMask;
        asset->postProcessing.uiPostProcessing = uiMask;
        context.SetCamera(camera.Get());
        EXPECT_EQ(HasAny(step.GetAttributeFlag(context), AttributeFlag::Intermediate), intermediate)
            << tag << " " << sceneMask << " " << uiMask;
    }
    // This restores the first row of the table, which did ask for an intermediate, so the disabled
    // volume is the one cause left for None.
    camera->GetGameObject().SetTag("MainCamera");
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
    volume->SetEnabled(false);
    context.SetCamera(camera.Get());
    EXPECT_EQ(step.GetAttributeFlag(context), AttributeFlag::None);  // No active volume, no post.
}

}  // namespace
}  // namespace SrpEngine::Testing

namespace SrpEngine::Testing {
namespace {

using PostAttributesTest = PostSceneTest;

// No Bloom is added here, and whole flag values are compared, so a depth step must ask for the
// depth map and nothing more.
TEST_F(PostAttributesTest, DepthStepsAskForTheTransparentDepthMapAndTheWaveIgnoresTheMasks) {
    PostProcessing step;
    PipelineContext context(asset.Get());
    context.AssemblySetting();
    const auto flagsFor = [&](const char* tag, int32_t sceneMask) {
        camera->GetGameObject().SetTag(tag);
        asset->postProcessing.scenePostProcessing = sceneMask;
        context.SetCamera(camera.Get());
        return step.GetAttributeFlag(context);
    };
    const auto focus = Add<DepthOfField>();
    focus->mode.SetValue(DepthOfFieldMode::Gaussian);
    EXPECT_EQ(flagsFor("MainCamera", PipelinePostProcessingSetting::DepthOfField),
              AttributeFlag::IncludeTransparentDepthMap);
    focus->mode.SetValue(DepthOfFieldMode::Off);
    const auto occlusion = Add<AmbientOcclusion>();
    occlusion->openSSAO.SetValue(true);
    EXPECT_EQ(flagsFor("MainCamera", PipelinePostProcessingSetting::AmbientOcclusion),
              AttributeFlag::IncludeTransparentDepthMap);
    EXPECT_EQ(flagsFor("MainCamera", PipelinePostProcessingSetting::Bloom), AttributeFlag::None);

    // The wave opens without its bit, even for a camera that gets no post-processing at all.
    const auto wave = Add<Distortion>();
    wave->mode.SetValue(DistortionMode::Wave);
    // Occlusion is still open but adds nothing, since its bit is in none of these masks. The last
    // check marks the limit of the wave's exception: an empty mask closes it on the main camera,
    // though not on an untagged one.
    EXPECT_EQ(flagsFor("MainCamera", PipelinePostProcessingSetting::Bloom), AttributeFlag::Intermediate);
    EXPECT_EQ(flagsFor("Untagged", 0), AttributeFlag::Intermediate);
    EXPECT_EQ(flagsFor("MainCamera", 0), AttributeFlag::None);
}

}  // namespace
}  // namespace SrpEngine::Testing
