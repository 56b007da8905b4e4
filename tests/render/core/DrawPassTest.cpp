/*
 * Renders small scenes of coloured quads and reads pixels back to prove how cameras order, blend,
 * filter and scale what they draw. The fixture supplies the asset, profile, resources and runtime;
 * a test sets these up, adds cameras and quads, then calls StepFrame, because a pixel shows the
 * last frame stepped. Features take part through profile rows that carry their class name. The
 * closing test renders nothing: it loads the pipeline assets of four quality levels and compares
 * their switches with a table.
 */
#include "PipelineTest.h"
#include "engine/content/Resources.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/ForwardRender.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/pipeline/SrpFeatureRows.h"
#include "render/core/targets/RenderTarget.h"
#include "render/environment/post/PostModule.h"

namespace SrpEngine {
namespace {

using Engine::Color;
using Testing::NearColor;

class DrawPassTest : public Testing::PipelineTest {};

const Color kGreen{0, 1, 0, 1};
const Color kBlack{0, 0, 0, 1};

TEST_F(DrawPassTest, TransparentsBlendOverOpaquesInTheCamerasTarget) {
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit(kGreen));
    AddQuad({0, 0, -1}, Unlit({1, 0, 0, 0.5f}, 3000));
    runtime.StepFrame();

    // Source alpha 0.5 weighs both layers: red 1 * 0.5 and green 1 * 0.5. Alpha goes through the
    // same blend, 0.5 * 0.5 + 1 * 0.5 = 0.75.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{0.5f, 0.5f, 0, 0.75f}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 0, 0), NearColor(kBlack));
    const RenderTarget* targets = RenderTarget::Instance();
    ASSERT_NE(targets, nullptr);
    // Once the frame is over, every pushed target must have been popped and no intermediate may
    // stay selected.
    EXPECT_EQ(targets->StackDepth(), 0u);
    EXPECT_EQ(targets->IntermediateIndex(), -1);
}

TEST_F(DrawPassTest, LowResolutionTransparentsAreDrawnApartAndBlendedBackAsIfInPlace) {
    asset->quality.mainCameraTransparentResolution = RtDimensionSize::Percent50;
    const auto camera = AddCamera("MainCamera");
    AddQuad({-1.5f, 0, 0}, Unlit(kGreen));
    AddQuad({0, 0, -1}, Unlit({1, 0, 0, 0.5f}, 3000));
    runtime.StepFrame();

    // The quads overlap in part, so one row of pixels shows three cases: x 2 lies on the green
    // quad alone, x 5 on both, x 10 on the red one alone.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 2, 8), NearColor(kGreen));
    // Same colour as a direct blend, but alpha is 1 where the full-resolution test gets 0.75.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 5, 8), NearColor(Color{0.5f, 0.5f, 0, 1}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 10, 8), NearColor(Color{0.5f, 0, 0, 1}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 15), NearColor(kBlack));
}

TEST_F(DrawPassTest, LowResolutionTransparentsStayBehindNearerOpaques) {
    asset->quality.mainCameraTransparentResolution = RtDimensionSize::Percent50;
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, -1}, Unlit(kGreen));
    // Behind the green quad and three times as large: the centre pixel tests occlusion, while
    // pixel (1, 8) sees just the transparent quad.
    AddQuad({0, 0, 0}, Unlit({1, 0, 0, 0.5f}, 3000))->GetGameObject().GetTransform().SetLocalScale({3, 3, 1});
    // The low-resolution layer tests against a copy of the full image's depth and is blended back; without either
    // shader the transparents are drawn in place.
    for (Engine::Ref<Engine::Shader>* missing :
         {static_cast<Engine::Ref<Engine::Shader>*>(nullptr), &resources->builtinShaders.blendBlit,
          &resources->builtinShaders.copyDepth}) {
        SCOPED_TRACE(missing ? (*missing)->Name() : "none missing");
        Engine::Ref<Engine::Shader> kept;
        if (missing) {
            // The exchange empties the shader slot for this round while kept holds the reference
            // for putting it back.
            kept = std::exchange(*missing, nullptr);
        }
        runtime.StepFrame();
        EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kGreen));
        // Blended back, the layer keeps the opaque alpha; drawn in place, the transparents blend it too.
        EXPECT_THAT(Pixel(camera->TargetTexture(), 1, 8), NearColor(Color{0.5f, 0, 0, missing ? 0.75f : 1.0f}));
        // A failed EXPECT does not leave the loop, so the slot is refilled even after a mismatch
        // and the next round lacks one shader, not two.
        if (missing) {
            *missing = kept;
        }
    }
}

TEST_F(DrawPassTest, AReducedResolutionCameraReachesItsTargetThroughTheFinalBlit) {
    asset->quality.mainCameraResolution = RtDimensionSize::Percent50;
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit(kGreen));
    runtime.StepFrame();

    // Drawn at 8x8 into the intermediate, then stretched over the 16x16 target.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kGreen));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 0, 0), NearColor(kBlack));
    ASSERT_NE(Renderer(), nullptr);
    // The colours alone would also fit a camera drawn at full size; the flag proves that the
    // intermediate was in use.
    EXPECT_TRUE(HasAny(Renderer()->AttributeFlags().at(0), AttributeFlag::Intermediate));
}

TEST_F(DrawPassTest, AUICameraDrawsOverTheMainCamerasIntermediateImage) {
    asset->quality.mainCameraResolution = RtDimensionSize::Percent50;
    const auto main = AddCamera("MainCamera");
    // The two masks are complements: the main camera sees every layer but 5 and the UI camera
    // layer 5 alone, so the blue quad must come from the UI camera.
    main->cullingMask = ~(1 << 5);
    const auto ui = AddCamera("UICamera", 1.0f);
    ui->SetTargetTexture(main->TargetTexture());
    // A colour clear would wipe out the green image that the main camera left in the shared
    // target.
    ui->clearFlags = Engine::CameraClearFlags::Depth;
    ui->cullingMask = 1 << 5;
    AddQuad({0, 0, 0}, Unlit(kGreen));
    // Queue 3000 matters: a UI camera leaves out opaque renderers unless the asset forces them.
    AddQuad({1.5f, 0, -1}, Unlit({0, 0, 1, 1}, 3000), 5);
    runtime.StepFrame();

    EXPECT_THAT(Pixel(main->TargetTexture(), 8, 8), NearColor(kGreen));
    EXPECT_THAT(Pixel(main->TargetTexture(), 12, 8), NearColor(Color{0, 0, 1, 1}));
}

TEST_F(DrawPassTest, TheUICameraDrawsOpaqueRenderersOnlyWhenForced) {
    const auto camera = AddCamera("UICamera");
    AddQuad({0, 0, 0}, Unlit(kGreen));
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kBlack));

    asset->optimizeSetting->forceRenderUIOpaque = true;
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kGreen));
}

TEST_F(DrawPassTest, QualityLevelsFilterRenderersByTheirLimitBits) {
    struct Case {
        SRPQualityLevel level;
        uint32_t rendererBits;
        bool drawn;
    };
    const auto camera = AddCamera("MainCamera");
    const auto renderer = AddQuad({0, 0, 0}, Unlit(kGreen));
    // Bit 128 is hidden at Low yet drawn at Normal, and Good accepts 64 but not 32, so the result
    // hangs on the pair and not on either value alone.
    for (const Case& test : {Case{SRPQualityLevel::Good, 64, true}, Case{SRPQualityLevel::Good, 32, false},
                             Case{SRPQualityLevel::Low, 128, false}, Case{SRPQualityLevel::Normal, 128, true},
                             Case{SRPQualityLevel::Low, 1, true}}) {
        SCOPED_TRACE(fmt::format("level {} bits {}", static_cast<int>(test.level), test.rendererBits));
        asset->quality.qualityLevel = test.level;
        renderer->SetRenderingLayerMask(test.rendererBits);
        runtime.StepFrame();
        EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(test.drawn ? kGreen : kBlack));
    }
}

TEST_F(DrawPassTest, PassEventsFallInDrawingOrderAndTheUICameraSkipsTheOpaqueOne) {
    // Writes camera tag and event as numbers, such as 3:1, so one list checks the order of cameras
    // and of events together.
    struct Recorder final : IFeature {
        void Execute(PassEvent passEvent, PipelineContext& context) override {
            events.push_back(fmt::format("{}:{}", static_cast<int>(context.cameraTag), static_cast<int>(passEvent)));
        }
        void Execute(ProcessStep, PipelineContext&) override {}
        AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::None; }
        std::vector<std::string> events;
    } recorder;
    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = FullClassName(typeid(recorder));
    profile->components.push_back(row);
    for (const PassEvent event : {PassEvent::BeforeEarlyDrawPass, PassEvent::AfterRenderingOpaques,
                                  PassEvent::BeforeRenderingTransparents, PassEvent::AfterRenderingTransparents}) {
        Features::Instance().AddFeature(&recorder, CameraTagFlag::MainCamera | CameraTagFlag::UICamera, event);
    }
    AddCamera("MainCamera");
    AddCamera("UICamera", 1.0f);
    runtime.StepFrame();
    // The registry was given the address of a local object, so it has to let go before recorder
    // leaves scope.
    Features::Instance().RemoveFeature(&recorder);

    // Tag 3 is the main camera, drawn first with events 0 to 3. Tag 4 is the UI camera, and the
    // absent 4:1 is the opaque event it skips.
    EXPECT_THAT(recorder.events, testing::ElementsAre("3:0", "3:1", "3:2", "3:3", "4:0", "4:2", "4:3"));
}

TEST_F(DrawPassTest, AnAssetFeatureRunsOnlyWithAnActiveProfileRow) {
    auto feature = Engine::Create<ScriptableRenderObjects>();
    // A mask, not an index: 1 << 3 selects the quad that is put on layer 3 below.
    feature->layer = 1 << 3;
    feature->overrideOpaqueMaterial = Emissive({1, 0, 0, 1});
    asset->renderFeatures.push_back(feature);
    asset->MarkDirty();
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Emissive(kGreen), 3);
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kGreen));

    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = "SrpEngine.ScriptableRenderObjects";
    profile->components.push_back(row);
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{1, 0, 0, 1}));
    EXPECT_EQ(feature->ShaderTagIdList().size(), 1u);

    // Switching the row off must bring the quad's own material back at the next frame, with the
    // feature still listed in the asset.
    row->active = false;
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(kGreen));
}

TEST_F(DrawPassTest, AProcessingFeatureHandsItsImageToTheFinalBlit) {
    auto feature = Engine::Create<ScriptableRenderFeature>();
    feature->renderType = ScriptableRenderFeature::RenderType::ProcessIRT;
    feature->material = Unlit({1, 0, 0, 1});
    feature->passName = "Unlit";
    asset->renderFeatures.push_back(feature);
    asset->MarkDirty();
    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = "SrpEngine.ScriptableRenderFeature";
    profile->components.push_back(row);
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit({1, 1, 0, 1}));
    runtime.StepFrame();

    // Yellow through a red tint is red: the processed image, not the drawn one, reached the target.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{1, 0, 0, 1}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 0, 0), NearColor(kBlack));
}

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

TEST_F(DrawPassTest, TheShippedPipelineAssetsLoadForEveryLevel) {
    // The shipped pipeline resources name the post shaders, which that module provides.
    RegisterPostTypes(types);
    // Volume light is expected at the two upper levels, while reflections go off at Low alone.
    const struct {
        const char* level;
        bool volumeLight;
        bool reflections;
    } levels[] = {{"Perfect", true, true}, {"Good", true, true}, {"Normal", false, true}, {"Low", false, false}};
    for (const auto& [level, volumeLight, reflections] : levels) {
        SCOPED_TRACE(level);
        const auto shipped =
            Engine::Resources::Load<WexRenderPipelineAsset>(std::string("pipeline/QVPipelineAsset_") + level);
        // ASSERT ends the test here because the checks below dereference the asset; the EXPECT
        // lines let the remaining switches be compared after a mismatch.
        ASSERT_TRUE(shipped);
        ASSERT_TRUE(shipped->builtinResources);
        EXPECT_TRUE(shipped->builtinResources->builtinShaders.finalBlit);
        EXPECT_TRUE(shipped->builtinResources->builtinShaders.copyDepth);
        EXPECT_TRUE(shipped->builtinResources->builtinShaders.copyDepthCS);
        EXPECT_TRUE(shipped->builtinResources->featureMaterials.blur);
        ASSERT_TRUE(shipped->srpFeaturesSetting);
        EXPECT_TRUE(shipped->srpFeaturesSetting->IsQualityEnable("SrpEngine.ScriptableRenderFeature"));
        ASSERT_TRUE(shipped->featuresSetting);
        EXPECT_TRUE(shipped->featuresSetting->IsQualityEnable("SceneDistort"));
        const FeaturesSettings& switches = *shipped->featuresSetting;
        EXPECT_TRUE(switches.IsQualityEnable("HightFog"));
        EXPECT_TRUE(switches.IsQualityEnable("SceneShadowProjector"));
        EXPECT_EQ(switches.IsQualityEnable("VolumeLight"), volumeLight);
        EXPECT_EQ(switches.IsQualityEnable("WaterReflection"), reflections);
        EXPECT_EQ(switches.IsQualityEnable("UIReflection"), reflections);
        // This settings object answers separately from the switches above: at Normal the
        // VolumeLight switch is off while this entry is still enabled.
        EXPECT_TRUE(shipped->srpFeaturesSetting->IsQualityEnable("SrpEngine.SrpFeatures.VolumLight"));
        EXPECT_TRUE(shipped->srpFeaturesSetting->GetCom<SrpFeatures::VolumeLightSetting>());
        EXPECT_TRUE(shipped->lodSetting && shipped->clusterSetting);
    }
}

}  // namespace
}  // namespace SrpEngine
