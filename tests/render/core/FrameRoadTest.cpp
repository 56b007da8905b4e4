/*
 * Follows whole frames through the pipeline: how camera needs are gathered, which passes and
 * features run, and what state is left when a frame throws or the engine is stopped and started
 * again. Small IFeature types defined here are registered for chosen camera tags and a pass event,
 * then record, throw or bind a texture when called. The fixture adds the profile row for
 * StepCounter; tests with other features add their own. Registered features are local objects held
 * by address, so a test removes them or disposes the engine before they go out of scope.
 */
#include "PipelineTest.h"
#include "render/core/passes/DrawPass.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/ForwardRender.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {
namespace {

using Engine::Color;
using Testing::NearColor;

/// Counts the process steps it sees and keeps the attribute flags of the cameras it is called for.
struct StepCounter final : IFeature {
    void Execute(PassEvent, PipelineContext& context) override { seen.push_back(context.camerasAttributeFlag); }
    void Execute(ProcessStep, PipelineContext&) override { ++steps; }
    AttributeFlag GetAttributeFlag(PipelineContext& context) override {
        // The wish is reported for the UI camera alone, and just while cameraRenderIndex is still
        // -1. A main camera that sees the flag in Execute must therefore have received it from the
        // UI camera's answer.
        return context.cameraRenderIndex == -1 && context.isUIcamera ? wanted : AttributeFlag::None;
    }
    AttributeFlag wanted = AttributeFlag::None;
    int steps = 0;
    std::vector<AttributeFlag> seen;
};

class FrameRoadTest : public Testing::PipelineTest {
protected:
    // The row names StepCounter before a test body runs, so those tests need no more than
    // AddFeature. Rows are matched by class name, which is why it comes from typeid.
    FrameRoadTest() {
        auto row = Engine::Create<SrpFeaturesComponent>();
        row->typeFeatureFullName = FullClassName(typeid(StepCounter));
        profile->components.push_back(row);
    }
};

TEST_F(FrameRoadTest, ALaterCamerasNeedsReachEveryEarlierCamera) {
    StepCounter counter;
    counter.wanted = AttributeFlag::DepthMap;
    Features::Instance().AddFeature(&counter,
                                    CameraTagFlag::MainCamera | CameraTagFlag::UICamera | CameraTagFlag::Untagged,
                                    PassEvent::BeforeEarlyDrawPass);
    AddCamera("MainCamera", 0);
    AddCamera("UICamera", 1);
    AddCamera("Untagged", 2);
    runtime.StepFrame();
    Features::Instance().RemoveFeature(&counter);

    // The UI camera's depth map brings the intermediates with it, for itself and the camera before it.
    const AttributeFlag wanted = AttributeFlag::DepthMap | AttributeFlag::Intermediate;
    // Needs travel backwards through the camera order: the UI camera at depth 1 asks, the main
    // camera at depth 0 gets the same flags, and the camera at depth 2 gets none. One event per
    // camera gives three entries.
    EXPECT_THAT(counter.seen, testing::ElementsAre(wanted, wanted, AttributeFlag::None));
    EXPECT_EQ(Renderer()->AttributeFlags().at(1), wanted);
}

TEST_F(FrameRoadTest, AStoppedEngineRunsNoStepAndStartsCleanAgain) {
    StepCounter counter;
    Features::Instance().AddFeature(&counter, CameraTagFlag::MainCamera, PassEvent::BeforeEarlyDrawPass);
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit({0, 1, 0, 1}));
    runtime.StepFrame();
    EXPECT_GT(counter.steps, 0);

    Engine::Ref<Engine::Material> shared = Renderer()->Context().TryGetSharedMaterial(resources->builtinShaders.blit);
    // A second request for the same shader returns the same material, so the reference held here
    // is the pipeline's own instance and can show what disposal does to it.
    EXPECT_EQ(shared, Renderer()->Context().TryGetSharedMaterial(resources->builtinShaders.blit));
    SRPEngine::DisposeEngine();
    // The test still holds its reference, yet it reads as empty, because disposing the engine
    // destroys the shared material itself.
    EXPECT_FALSE(shared);
    // With an asset set again, a missing asset can't be the reason why the next frame runs no
    // step; the stopped engine is.
    Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    // The new clear colour tells a fresh image from a stale one: the corner can turn blue only if
    // the frame after the restart really draws.
    camera->backgroundColor = {0, 0, 1, 1};
    const int steps = counter.steps;
    runtime.StepFrame();
    EXPECT_EQ(counter.steps, steps);
    EXPECT_EQ(Renderer(), nullptr);

    SRPEngine::StartUpEngine();
    runtime.StepFrame();
    // The registries came back empty: the feature must register again.
    EXPECT_EQ(counter.steps, steps);
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{0, 1, 0, 1}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 0, 0), NearColor(Color{0, 0, 1, 1}));
}

TEST_F(FrameRoadTest, ADepthPrePassKeepsEveryOpaqueQueueVisible) {
    struct Case {
        bool usePreZ;
        bool onlyAlphaTest;
    };
    const auto camera = AddCamera("MainCamera");
    AddQuad({-1.5f, 0, 0}, Emissive({0, 1, 0, 1}));
    auto alphaTested = Emissive({1, 0, 0, 1});
    // Queue 2450 is the alpha-test queue, so this quad still counts as opaque but takes the
    // alpha-tested route through the pre-pass, unlike the green one.
    alphaTested->SetRenderQueue(2450);
    AddQuad({1.5f, 0, 0}, alphaTested);
    // The cases run without a pre-pass, with one for alpha-tested renderers alone, and with one
    // for all opaques. A queue missing from the pre-pass must still appear, and one included must
    // not be rejected by its own depth.
    for (const Case& test : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(fmt::format("preZ {} alpha test only {}", test.usePreZ, test.onlyAlphaTest));
        asset->optimizeSetting->preZSetting = {test.usePreZ, test.onlyAlphaTest};
        runtime.StepFrame();
        EXPECT_THAT(Pixel(camera->TargetTexture(), 3, 8), NearColor(Color{0, 1, 0, 1}));
        EXPECT_THAT(Pixel(camera->TargetTexture(), 13, 8), NearColor(Color{1, 0, 0, 1}));
        // The keyword is global, so a frame that left it on would change how later draws treat
        // alpha testing.
        EXPECT_FALSE(Engine::Shader::IsKeywordEnabled(ShaderKeywordStrings::OffAlphaTest));
    }
}

TEST_F(FrameRoadTest, MidDetailRenderersDrawThroughTheirOwnPasses) {
    const auto camera = AddCamera("MainCamera");
    const auto mid = AddQuad({0, 0, 0}, Emissive({0, 1, 0, 1}));
    mid->SetRenderingLayerMask(static_cast<uint32_t>(RenderingLayerMask::DefaultMidLod));
    struct Case {
        bool useForwardMidLod;
        bool forceUseShaderMid;
    };
    // The order matters: the last case leaves both switches on, and the Unlit check after the loop
    // relies on that.
    for (const Case& test : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        asset->optimizeSetting->useForwardMidLod = test.useForwardMidLod;
        asset->optimizeSetting->forceUseShaderMid = test.forceUseShaderMid;
        runtime.StepFrame();
        EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{0, 1, 0, 1}));
    }
    // Forced to the mid passes, a shader without one draws nothing.
    mid->SetSharedMaterial(Unlit({0, 1, 0, 1}));
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{0, 0, 0, 1}));
}

TEST_F(FrameRoadTest, AReplacementSkyDrawsForSkyCamerasAndForTheMainCameraAlone) {
    // Takes the place of the sky drawing and notes whom it was called for, so no pixels are needed
    // to check it.
    struct Sky final : ISkybox {
        void Draw(PipelineContext& context) override { drawnFor.push_back(context.cameraTag); }
        std::vector<CameraTag> drawnFor;
    } sky;
    Features::Instance().SetOverrideSkybox(&sky);
    AddCamera("MainCamera", 0);
    AddCamera("Untagged", 1)->clearFlags = Engine::CameraClearFlags::Skybox;
    AddCamera("Untagged", 2);
    runtime.StepFrame();
    // The override is a pointer to a local object and must be withdrawn before sky goes out of
    // scope.
    Features::Instance().SetOverrideSkybox(nullptr);

    // Two calls for three cameras: the main camera, and the untagged one whose clear flags ask for
    // a sky. The last untagged camera keeps the flags it was made with and gets none.
    EXPECT_THAT(sky.drawnFor, testing::ElementsAre(CameraTag::MainCamera, CameraTag::Untagged));
}

TEST_F(FrameRoadTest, CamerasAreSortedByKindAndSizedByTheQuality) {
    AddCamera("MainCamera", 0, 20);
    AddCamera("MainCamera", 1, 20);
    const auto ui = AddCamera("UICamera", 2, 20);
    asset->quality.mainCameraResolution = RtDimensionSize::Percent50;
    asset->quality.uiCameraResolution = RtDimensionSize::Percent80;
    runtime.StepFrame();

    // The second main camera is reported once through the log, yet it still counts among the three
    // active cameras.
    EXPECT_EQ(TakeLogs("[Camers] SetCameras, 管线不支持多个MainCamera"), 1);
    EXPECT_EQ(Cameras::activeCameraCount(), 3);
    // Half of the 20 pixel target: 20 * 0.5 = 10.
    EXPECT_EQ(Cameras::mainCameraWidth(), 10);
    // 80 percent in single precision is a little under 0.8, and the product is truncated.
    EXPECT_EQ(Cameras::cameraWidth(), 15);
    EXPECT_EQ(Cameras::uiCamera(), ui.Get());
    const Engine::Vector4 screen = Engine::Shader::Globals().GetVector(Engine::PropertyId("_ScreenParams"));
    // The z component is 1 + 1 / width and uses the full target width: 1 + 1/20 = 1.05. The scaled
    // width of 15 would give about 1.067.
    EXPECT_FLOAT_EQ(screen.z, 1.0f + 1.0f / 20.0f);
}

TEST_F(FrameRoadTest, FrustumValuesAreComputedOncePerCameraInTheCamerasOwnSpace) {
    const auto camera = AddCamera("MainCamera");
    PipelineContext context{nullptr};
    context.SetCamera(camera.Get());
    Engine::Vector3 low;
    Engine::Vector3 high;
    Cameras::GetFrustumBounds(context, low, high);
    const auto planes = Cameras::GetFrustumPlanes(context);
    camera->GetTransform().SetPosition({100, 0, 0});
    // The camera has moved 100 units, but the planes stay as first computed, because nothing has
    // told the context that a new camera render begins.
    EXPECT_EQ(Cameras::GetFrustumPlanes(context)[0].w, planes[0].w);
    // This call drops the stored values; SetCamera then names the camera again, and the next query
    // computes the planes from its new position.
    context.OnCameraRenderBegin();
    context.SetCamera(camera.Get());
    EXPECT_NE(Cameras::GetFrustumPlanes(context)[0].w, planes[0].w);

    Engine::Vector3 movedLow;
    Engine::Vector3 movedHigh;
    Cameras::GetFrustumBounds(context, movedLow, movedHigh);
    // The bounds are measured in the camera's own space, so moving the camera leaves them equal
    // even after a new computation. The planes depend on its position and do change.
    EXPECT_EQ(movedLow, low);
    EXPECT_EQ(movedHigh, high);
    EXPECT_FLOAT_EQ(high.z, camera->farClipPlane);
    // Five entries instead of six: the function reports the wrong length in the log and does not
    // throw.
    std::array<Engine::Vector4, 5> wrong{};
    CameraUtility::GetFrustumPlanes(*camera, wrong);
    EXPECT_EQ(TakeLogs("长度必须为6"), 1);
}

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

TEST_F(FrameRoadTest, AFrameThatThrowsLeavesTheNextOneClean) {
    struct Thrower final : IFeature {
        void Execute(PassEvent, PipelineContext&) override {
            if (armed) {
                // Disarmed before the throw, so the second frame calls the same, still registered
                // feature and passes through.
                armed = false;
                throw std::runtime_error("feature failed");
            }
        }
        void Execute(ProcessStep, PipelineContext&) override {}
        AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::None; }
        bool armed = true;
    } thrower;
    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = FullClassName(typeid(thrower));
    profile->components.push_back(row);
    asset->analyzeSetting.profillingLevel = 4;
    // At half resolution the camera draws into an intermediate target, so the exception strikes
    // while there are targets to give back.
    asset->quality.mainCameraResolution = RtDimensionSize::Percent50;
    Features::Instance().AddFeature(&thrower, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit({0, 1, 0, 1}));
    runtime.StepFrame();
    // StepFrame returns normally: the exception ends up in the log, once, and does not reach the
    // test.
    EXPECT_EQ(TakeLogs("feature failed"), 1);

    runtime.StepFrame();
    Features::Instance().RemoveFeature(&thrower);
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{0, 1, 0, 1}));
    // The second frame must end balanced: leftovers of the failed one would show here as a pushed
    // target, a Features registry still marked as executing, or an open profiling sample.
    EXPECT_EQ(RenderTarget::Instance()->StackDepth(), 0u);
    EXPECT_FALSE(Features::Instance().IsExecuting());
    EXPECT_EQ(Profilings::OpenSampleCount(), 0);
}

TEST_F(FrameRoadTest, AFinalCopyThatThrowsFailsOnlyItsFrame) {
    struct FailingCopy final : IFeature, IBlit {
        // Installs this object as the final copy during the camera's last pass event, so the
        // failure comes after drawing, when the image is moved to the target.
        void Execute(PassEvent, PipelineContext&) override { RenderTarget::Instance()->SetFinalBlit(this); }
        void Execute(ProcessStep, PipelineContext&) override {}
        // Asking for an intermediate makes sure that there is an image to copy at the end, even at
        // full resolution.
        AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::Intermediate; }
        void BlitToBackBuffer(PipelineContext&, const Engine::RenderTargetIdentifier&) override {
            throw std::runtime_error("copy failed");
        }
    } copy;
    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = FullClassName(typeid(copy));
    profile->components.push_back(row);
    Features::Instance().AddFeature(&copy, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
    AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit({0, 1, 0, 1}));
    runtime.StepFrame();
    EXPECT_EQ(TakeLogs("copy failed"), 1);

    // Left registered, the feature would install itself again and the second frame would fail in
    // the same way.
    Features::Instance().RemoveFeature(&copy);
    runtime.StepFrame();
    EXPECT_EQ(RenderTarget::Instance()->StackDepth(), 0u);
}

TEST_F(FrameRoadTest, ExtraPassNamesJoinEveryListAtTheNextCamera) {
    ExtraPassNames extra;
    Engine::Service<PipelineStepProviders>().extraShaderTags = &extra;
    AddCamera("MainCamera");
    runtime.StepFrame();
    // Length of the pass list without extras; one added name has to make it 3.
    const size_t base = 2;
    ASSERT_NE(Renderer(), nullptr);

    extra.extra.push_back(ShaderTagIds::Get().BaseOnly);
    extra.extraUI.push_back(ShaderTagIds::Get().Forward);
    // The counter goes up after both lists are filled, marking them as changed for the next
    // camera.
    ++extra.session;
    runtime.StepFrame();
    Engine::Service<PipelineStepProviders>().extraShaderTags = nullptr;
    const auto& steps = Renderer()->Steps();
    const auto drawPass =
        std::find_if(steps.begin(), steps.end(), [](const auto& item) { return item.name == "DrawPass"; });
    ASSERT_NE(drawPass, steps.end());
    const auto& tags = static_cast<DrawPass*>(drawPass->execute)->ShaderTags();
    EXPECT_EQ(tags.TagIdList().size(), base + 1);
    // Extra names go behind the list's own ones, so the added tag is the last entry.
    EXPECT_EQ(tags.TagIdList().back(), ShaderTagIds::Get().BaseOnly);
    // The UI list already holds "Forward", so the extra UI name adds nothing there.
    EXPECT_EQ(tags.UITagIdList().size(), base + 1);
}

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

/// Hands the generated target to a material as its texture, before the transparent renderers draw.
struct TextureBinder final : IFeature {
    // The global texture is looked up at the moment of the event, so the feature that fills it
    // must run earlier in the same frame.
    void Execute(PassEvent, PipelineContext&) override {
        material->SetTexture("_MainTex",
                             Engine::Shader::Globals().GetTexture(Engine::PropertyId("ScriptableRenderFeatureRT")));
    }
    void Execute(ProcessStep, PipelineContext&) override {}
    AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::None; }
    Engine::Ref<Engine::Material> material;
};

TEST_F(FrameRoadTest, TheHostPutsBackTheAssetThatWasActiveWhenItWasMade) {
    SRPEngine::CheckRuntimeInstance();
    auto other = Engine::Create<WexRenderPipelineAsset>();
    // The host was made while asset was active, so disposing it must restore asset and not the one
    // set in between.
    Engine::Service<Engine::RenderPipelines>().SetAsset(other);
    SRPEngine::DisposeEngine();
    EXPECT_EQ(SRPEngine::GetPipelineAsset(), Engine::Ref<Engine::RenderPipelineAsset>(asset));
    // A second round shows that a new host remembers the active asset afresh. The closing
    // StartUpEngine leaves the engine running again.
    SRPEngine::StartUpEngine();
    Engine::Service<Engine::RenderPipelines>().SetAsset(other);
    SRPEngine::DisposeEngine();
    EXPECT_EQ(SRPEngine::GetPipelineAsset(), Engine::Ref<Engine::RenderPipelineAsset>(asset));
    SRPEngine::StartUpEngine();
}

TEST_F(FrameRoadTest, AGeneratedTargetHoldsTheImageForLaterShadersOfTheCamera) {
    auto feature = Engine::Create<ScriptableRenderFeature>();
    feature->material = Unlit({1, 0, 1, 1});
    feature->passName = "Unlit";
    feature->passEvent = PassEvent::AfterRenderingOpaques;
    asset->renderFeatures.push_back(feature);
    asset->MarkDirty();
    auto row = Engine::Create<SrpFeaturesComponent>();
    row->typeFeatureFullName = "SrpEngine.ScriptableRenderFeature";
    profile->components.push_back(row);
    const auto camera = AddCamera("MainCamera");
    AddQuad({0, 0, 0}, Unlit({1, 1, 1, 1}));
    // A transparent quad that shows the generated target, drawn after the feature.
    auto shows = Unlit({1, 1, 1, 1}, 3000);
    // Source factor one and destination factor zero replace what lies below, so the pixel shows
    // the bound texture itself and not a mix with the white quad.
    shows->SetFloat("_SrcBlend", 1.0f);
    shows->SetFloat("_DstBlend", 0.0f);
    AddQuad({0, 0, -1}, shows);
    TextureBinder bind;
    bind.material = shows;
    auto bindRow = Engine::Create<SrpFeaturesComponent>();
    bindRow->typeFeatureFullName = FullClassName(typeid(bind));
    profile->components.push_back(bindRow);
    Features::Instance().AddFeature(&bind, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents);
    runtime.StepFrame();
    Features::Instance().RemoveFeature(&bind);

    // White through the magenta tint, copied into the generated target, shown by the later quad.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{1, 0, 1, 1}));
    // The material and the shader globals both refer to the generated target, so both references
    // are dropped at the end.
    shows->SetTexture("_MainTex", nullptr);
    Engine::Shader::Globals().SetTexture(Engine::PropertyId("ScriptableRenderFeatureRT"), nullptr);
}

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

TEST_F(FrameRoadTest, ObjectsDrawnIntoANamedTargetLeaveTheCamerasImageAlone) {
    auto feature = Engine::Create<ScriptableRenderObjects>();
    feature->layer = 1 << 3;
    feature->isRenderToRT = true;
    feature->overrideOpaqueMaterial = Emissive({1, 0, 0, 1});
    asset->renderFeatures.push_back(feature);
    asset->MarkDirty();
    // Two rows, because two features take part: the one that draws the objects and the
    // TextureBinder that shows their result.
    for (const std::string& name :
         {std::string("SrpEngine.ScriptableRenderObjects"), FullClassName(typeid(TextureBinder))}) {
        auto row = Engine::Create<SrpFeaturesComponent>();
        row->typeFeatureFullName = name;
        profile->components.push_back(row);
    }
    const auto camera = AddCamera("MainCamera");
    // Large enough to surround the half-size quad below, so pixel (2, 8) shows the camera's own
    // image and (8, 8) the named target.
    AddQuad({0, 0, 0}, Emissive({0, 1, 0, 1}), 3)->GetGameObject().GetTransform().SetLocalScale({3, 3, 1});
    auto shows = Unlit({1, 1, 1, 1}, 3000);
    shows->SetFloat("_SrcBlend", 1.0f);
    shows->SetFloat("_DstBlend", 0.0f);
    AddQuad({0, 0, -1}, shows)->GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    TextureBinder bind;
    bind.material = shows;
    Features::Instance().AddFeature(&bind, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents);
    runtime.StepFrame();
    Features::Instance().RemoveFeature(&bind);

    // The camera still shows the green quad around a small one that shows the red copy drawn into the named target.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 2, 8), NearColor(Color{0, 1, 0, 1}));
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Color{1, 0, 0, 1}));
    shows->SetTexture("_MainTex", nullptr);
}

TEST_F(FrameRoadTest, APipelineDropsTheMipLevelsThatItsQualityLimitsTexturesTo) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    auto material = Unlit({1, 1, 1, 1});
    // Level 0 is red and level 1 green, so the colour on screen tells which level is sampled:
    // HalfRes drops level 0 and leaves green on top.
    material->SetTexture("_MainTex", MipColoured(16, {red, green}));
    AddQuad({0, 0, 0}, material);
    const auto camera = AddCamera("MainCamera");
    asset->quality.masterTextureLimit = PipelineQualitySetting::MasterTextureLimit::HalfRes;
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(green));

    // The limit is the pipeline's when it starts: a pipeline of a full-size quality shows level 0 again.
    SRPEngine::DisposeEngine();
    asset->quality.masterTextureLimit = PipelineQualitySetting::MasterTextureLimit::FullRes;
    // Disposing the engine may have changed the active asset, so it is set again before the start
    // that reads the new limit.
    Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    SRPEngine::StartUpEngine();
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(red));
}

}  // namespace
}  // namespace SrpEngine
