/*
 * Checks the feature and executer registries, the profiling samples, the engine host and the
 * render context by calling them directly, without a full frame. Probes append short strings to a
 * shared list, and tests compare that list with the order they expect. The fixture starts the host
 * before each test and disposes it afterwards, because the registries are reached through static
 * instances. Expected error messages are counted with TakeLogs.
 */
#include <stdexcept>

#include "core/engine/SRPEngine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Shader.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/Profilings.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

/// Records each call as "<name>:<what>" into a shared list.
struct Probe final : IFeature {
    // Holds the list by reference, so the list must outlive the probe.
    Probe(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void Execute(PassEvent passEvent, PipelineContext&) override {
        calls.push_back(name + ":" + std::to_string(static_cast<int>(passEvent)));
        // Runs after the entry is written, so a callback that throws or changes the registry still
        // leaves its call on record.
        if (onDraw) {
            onDraw();
        }
    }
    // The word "step" keeps these apart from pass events: step 2 is written "first:step2", pass
    // event 2 is written "first:2".
    void Execute(ProcessStep processStep, PipelineContext&) override {
        calls.push_back(name + ":step" + std::to_string(static_cast<int>(processStep)));
    }
    AttributeFlag GetAttributeFlag(PipelineContext&) override { return flags; }

    std::vector<std::string>& calls;
    std::string name;
    // What the probe reports about itself; a test sets it before the features run.
    AttributeFlag flags = AttributeFlag::None;
    // Empty unless a test wants something to happen in the middle of a walk.
    std::function<void()> onDraw;
};

// An executer that is not a feature, so it can take steps but no pass events. Its entries leave
// out the word "step": step 1 becomes "other:1".
struct OtherProbe final : IExecute {
    explicit OtherProbe(std::vector<std::string>& calls) : calls(calls) {}
    void Execute(ProcessStep processStep, PipelineContext&) override {
        calls.push_back("other:" + std::to_string(static_cast<int>(processStep)));
    }
    std::vector<std::string>& calls;
};

// A trigger that agrees for a single camera index, the first camera unless wanted is changed.
struct Answer final : IFeatureTrigger {
    bool OnCheckTrigger(PipelineContext& context) override { return context.cameraRenderIndex == wanted; }
    int wanted = 0;
};

// Runs the host with a profile whose only row names Probe. Probe features therefore have a row,
// and a feature of another class has none.
class RegistryTest : public Testing::EngineTest {
protected:
    RegistryTest() {
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        SRPEngine::StartUpEngine();
        profile = Engine::Create<SrpFeaturesProfile>();
        auto row = Engine::Create<SrpFeaturesComponent>();
        // The row refers to the class by its full name, taken from typeid, so renaming Probe
        // cannot break the match.
        row->typeFeatureFullName = FullClassName(typeid(Probe));
        profile->components.push_back(row);
        context.srpFeaturesSettings = profile.Get();
        // A test that chooses no camera works as main camera 0.
        ForCamera(CameraTag::MainCamera, 0);
    }
    ~RegistryTest() override { SRPEngine::DisposeEngine(); }

    // Sets the tag and the three flags that follow from it together, so that they cannot disagree.
    // Untagged leaves all three false. The camera pointer in the context is not touched.
    void ForCamera(CameraTag tag, int index) {
        context.cameraTag = tag;
        context.isMainCamera = tag == CameraTag::MainCamera;
        context.isUIcamera = tag == CameraTag::UICamera;
        context.isEditModeCamera = tag == CameraTag::SceneCamera;
        context.cameraRenderIndex = index;
    }

    // Initialised before the constructor body, thus before the host starts. Tests go on using this
    // reference after a dispose and a new start.
    Features& features = Features::Instance();
    Engine::Ref<SrpFeaturesProfile> profile;
    PipelineContext context{nullptr};
    std::vector<std::string> calls;
};

TEST_F(RegistryTest, StepsRunInOrderAndEditModeCamerasSkipTheCameraEdges) {
    Executers& executers = Executers::Instance();
    // The host has registered steps of its own, so the final count is compared with this one and
    // not with zero.
    const size_t modules = executers.Items().size();
    Probe first(calls, "first");
    OtherProbe second(calls);
    executers.AddExecuter(&first);
    executers.AddExecuter(&second, true);
    // Refused as a duplicate and logged, so first keeps its registration without the flag. That is
    // why a scene camera's step 1 reaches only second, which was added with true, while step 2
    // reaches both in the order they were added.
    executers.AddExecuter(&first, true);
    EXPECT_EQ(TakeLogs("[Executers] AddExecuter，不允许重复添加Executer"), 1);

    ForCamera(CameraTag::SceneCamera, 0);
    for (const ProcessStep step : {ProcessStep::CameraRenderBegin, ProcessStep::CamerRender}) {
        executers.Execute(step, context);
    }
    EXPECT_THAT(calls, testing::ElementsAre("other:1", "first:step2", "other:2"));
    EXPECT_EQ(executers.Items().size(), modules + 2);

    // Empties the list, the host's own steps included, and so drops the pointers to the two local
    // probes before they go out of scope.
    executers.Dispose();
    executers.Initialize();
    EXPECT_TRUE(executers.Items().empty());
}

// Walks one pass event for three cameras. Main camera 0 runs nothing, main camera 1 satisfies the
// trigger, and UI camera 2 matches the tag of the first probe, which gives "triggered:1" and then
// "ui:1".
TEST_F(RegistryTest, TheRunRuleTestsCameraKindQualityRowAndTrigger) {
    Probe byTag(calls, "ui");
    Probe triggered(calls, "triggered");
    OtherProbe unswitched(calls);
    // Its class has no row in the profile. It reports DepthMap so that the last check would notice
    // if its flags were still counted.
    struct Unlisted final : IFeature {
        void Execute(PassEvent, PipelineContext&) override { ran = true; }
        void Execute(ProcessStep, PipelineContext&) override {}
        AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::DepthMap; }
        bool ran = false;
    } unlisted;
    Answer second;
    second.wanted = 1;
    features.AddFeature(&byTag, CameraTagFlag::UICamera, PassEvent::AfterRenderingOpaques);
    features.AddFeature(&triggered, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques, false, &second);
    features.AddFeature(&unlisted, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    // The same feature in the same pass event is refused with a log message, so "ui:1" appears
    // once below and not twice.
    features.AddFeature(&byTag, CameraTagFlag::UICamera, PassEvent::AfterRenderingOpaques);
    EXPECT_EQ(TakeLogs("[Features] AddFeature，不允许重复添加Feature到同个pass中"), 1);
    // The cast selects the overload that takes a camera. A null camera is logged and registers
    // nothing.
    features.AddFeature(&byTag, static_cast<Engine::Camera*>(nullptr), PassEvent::AfterRenderingOpaques);
    EXPECT_EQ(TakeLogs("[Features] camera 不存在"), 1);

    for (const auto& [tag, index] : {std::pair{CameraTag::MainCamera, 0}, std::pair{CameraTag::MainCamera, 1},
                                     std::pair{CameraTag::UICamera, 2}}) {
        ForCamera(tag, index);
        features.Execute(PassEvent::AfterRenderingOpaques, context);
    }
    EXPECT_THAT(calls, testing::ElementsAre("triggered:1", "ui:1"));
    EXPECT_FALSE(unlisted.ran);
    // Main camera 0 matches the tag of the unlisted feature, yet its DepthMap must stay out of the
    // combined flags, as it would not run.
    ForCamera(CameraTag::MainCamera, 0);
    EXPECT_EQ(features.GetAttributeFlag(context), AttributeFlag::None);
    (void)unswitched;
}

// Camera 0 qualifies both probes, but each of the two calls runs only the first, so the limit
// begins anew with every Execute. For camera 1 the trigger refuses the first probe and the second
// runs: a feature that is turned down does not use up its class's turn.
TEST_F(RegistryTest, OnlyTheFirstOfASinglePerPassClassRunsAtEachCall) {
    Probe first(calls, "first");
    Probe second(calls, "second");
    first.flags = second.flags = AttributeFlag::SingleInPassEvent;
    Answer onlyFirstCamera;
    features.AddFeature(&first, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents, false,
                        &onlyFirstCamera);
    features.AddFeature(&second, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents);
    features.Execute(PassEvent::BeforeRenderingTransparents, context);
    features.Execute(PassEvent::BeforeRenderingTransparents, context);
    ForCamera(CameraTag::MainCamera, 1);
    features.Execute(PassEvent::BeforeRenderingTransparents, context);

    EXPECT_THAT(calls, testing::ElementsAre("first:2", "first:2", "second:2"));
}

TEST_F(RegistryTest, ChangesMadeWhileFeaturesDrawWaitForTheFramesEnd) {
    // Shared ownership lets the weak pointer show the moment when the registry gives the probe up.
    auto owned = std::make_shared<Probe>(calls, "owned");
    std::weak_ptr<Probe> watch = owned;
    Probe added(calls, "added");
    // Captures the raw pointer, because a shared one stored in the probe's own callback would keep
    // the probe alive for good.
    owned->onDraw = [&, self = owned.get()] {
        features.RemoveFeature(self);
        features.AddFeature(&added, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
    };
    // This overload shares ownership, so the registry alone keeps the probe alive after the reset
    // below.
    features.AddFeature(std::shared_ptr<IFeature>(owned), CameraTagFlag::MainCamera,
                        PassEvent::AfterRenderingTransparents);
    Probe* removedDuringWalk = owned.get();
    owned.reset();
    features.Execute(PassEvent::AfterRenderingTransparents, context);
    // Removed, yet registered and alive for the rest of the frame.
    EXPECT_FALSE(watch.expired());
    // The probe is still registered, so with the callback in place the next Execute would ask for
    // the same removal and addition again.
    removedDuringWalk->onDraw = nullptr;
    features.Execute(PassEvent::AfterRenderingTransparents, context);
    // The end of the frame applies the waiting changes: the removal lets go of the last owner, and
    // the added probe answers from the next Execute on.
    features.Execute(ProcessStep::MonitorRenderEnd, context);
    EXPECT_TRUE(watch.expired());
    calls.clear();
    features.Execute(PassEvent::AfterRenderingTransparents, context);
    EXPECT_THAT(calls, testing::ElementsAre("added:3"));
}

// The executing state must end even when a feature throws. If it stayed on, the removal would wait
// for the frame's end and the list would not be empty here.
TEST_F(RegistryTest, AFeatureThatThrowsLeavesTheRegistryReadyForChanges) {
    Probe thrower(calls, "thrower");
    thrower.onDraw = [] { throw std::runtime_error("draw failed"); };
    features.AddFeature(&thrower, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    EXPECT_THROW(features.Execute(PassEvent::AfterRenderingOpaques, context), std::runtime_error);
    EXPECT_FALSE(features.IsExecuting());
    features.RemoveFeature(&thrower);
    EXPECT_TRUE(features.Registrations().empty());
}

TEST_F(RegistryTest, SamplesNestAndAnUnknownEndIsLogged) {
    // With a maximum of 2 the Level3 sample is never opened, so the count stays at 1 after both
    // Begin calls.
    Profilings::SetMaxLevel(2);
    Profilings::Begin("Frame", ProfilingLevel::Level1);
    Profilings::Begin("Deep", ProfilingLevel::Level3);
    EXPECT_EQ(Profilings::OpenSampleCount(), 1);
    // A name that matches no open sample closes nothing; "Frame" stays open.
    Profilings::End("Nobody", ProfilingLevel::Level1);
    EXPECT_EQ(TakeLogs("[ProfilingSamplers] 提供的名字不匹配"), 1);
    EXPECT_EQ(Profilings::OpenSampleCount(), 1);
    Profilings::Begin("Step", ProfilingLevel::Level2);
    // Closes "Frame" and "Step" in one call, without their names.
    Profilings::CloseOpenSamples();
    EXPECT_EQ(Profilings::OpenSampleCount(), 0);
}

// First the scope opens its sample and the level drops to 0 inside; the sample must still be
// closed. Then the scope opens nothing at level 0 and the level rises inside; closing by the
// current level would wrongly end "Script" and leave 0 instead of 1.
TEST_F(RegistryTest, AScopeEndsOnlyTheSampleItOpenedWhenTheLevelChangesInside) {
    Profilings::SetMaxLevel(4);
    {
        ProfilingScope frame("Frame", ProfilingLevel::Level1);
        Profilings::SetMaxLevel(0);
    }
    EXPECT_EQ(Profilings::OpenSampleCount(), 0);

    Profilings::SetMaxLevel(4);
    Profilings::Begin("Script", ProfilingLevel::Level4);
    Profilings::SetMaxLevel(0);
    {
        ProfilingScope frame("Frame", ProfilingLevel::Level1);
        Profilings::SetMaxLevel(4);
    }
    EXPECT_EQ(Profilings::OpenSampleCount(), 1);
    // Sample state is static, so "Script" is closed here and does not stay open for the next test.
    Profilings::CloseOpenSamples();
}

TEST_F(RegistryTest, TheHostStartsModulesInTheEnginesOrderAndStopsThemInReverse) {
    // Shared: the table outlives this test's body, and the fixture disposes the engine once more.
    auto order = std::make_shared<std::vector<std::string>>();
    // Added in an order that differs from the host's, where Effects comes before LODs and LODs
    // before ExtraShaderTag.
    for (const char* name : {"ExtraShaderTag", "Effects", "LODs"}) {
        SRPEngine::AddModule({name, [order, name] { order->push_back(std::string("+") + name); },
                              [order, name] { order->push_back(std::string("-") + name); }});
    }
    // The host is already running, so the stop callbacks come first. Adding a module to a running
    // host does not start it, or the list would begin with a "+" entry.
    SRPEngine::DisposeEngine();
    SRPEngine::StartUpEngine();
    std::vector<std::string> names;
    for (const auto& module : SRPEngine::Modules()) {
        names.push_back(module.name);
    }
    EXPECT_THAT(names, testing::ElementsAre("Executers", "Features", "Effects", "StaticSortingOrders",
                                            "DynamicSortingOrders", "SRPScheduler", "LODs", "ExtraShaderTag"));
    EXPECT_THAT(*order,
                testing::ElementsAre("-ExtraShaderTag", "-LODs", "-Effects", "+Effects", "+LODs", "+ExtraShaderTag"));
}

TEST_F(RegistryTest, ModulesUsedWhileTheEngineIsStoppedStartAgainOnlyInTheirTurnAndWithEmptyRegistries) {
    // What the old scene still does in the frames of a restart: its renderers and features leave, and a late one
    // registers.
    SRPEngine::DisposeEngine();
    // Asking for the instance while the host is stopped must not give it an early place: after the
    // start it is listed once, behind StaticSortingOrders.
    Modules::DynamicSortingOrders::Instance();
    Probe late(calls, "late");
    // Registered between stop and start, so it must be gone once the host runs; the last check
    // finds no registrations.
    Features::Instance().AddFeature(&late, CameraTagFlag::MainCamera, PassEvent::BeforeEarlyDrawPass);
    SRPEngine::StartUpEngine();

    std::vector<std::string> steps;
    for (const auto& item : Executers::Instance().Items()) {
        steps.push_back(item.name);
    }
    EXPECT_THAT(steps, testing::ElementsAre("Effects", "StaticSortingOrders", "DynamicSortingOrders"));
    EXPECT_TRUE(features.Registrations().empty());
}

// An asset added with true goes when a scene change is prepared, one added with false only with
// UnloadAllAssets. A Ref tests false once its object is destroyed, which is how the test sees it.
TEST_F(RegistryTest, AssetSetsUnloadAtTheirOwnMoment) {
    auto sceneAsset = Engine::Create<SrpFeaturesProfile>();
    auto gameAsset = Engine::Create<SrpFeaturesProfile>();
    auto destroyed = Engine::Create<SrpFeaturesProfile>();
    SRPEngine::AddAsset(sceneAsset, true);
    // Adding the same asset twice must not upset the unloading, although the object can be
    // destroyed only once.
    SRPEngine::AddAsset(sceneAsset, true);
    SRPEngine::AddAsset(gameAsset, false);
    SRPEngine::AddAsset(destroyed, true);
    // Destroyed while still in the set, so unloading has to cope with an entry whose object is
    // already gone.
    Engine::DestroyImmediate(destroyed);
    SRPEngine::OnPrepareChangeScene();
    EXPECT_FALSE(sceneAsset);
    EXPECT_TRUE(gameAsset);
    SRPEngine::UnloadAllAssets();
    EXPECT_FALSE(gameAsset);
}

TEST_F(RegistryTest, ARegistrationForADestroyedCameraPassesToNoCameraMadeAfterIt) {
    Probe byCamera(calls, "mine");
    const auto old = Engine::GameObject::Create("old")->AddComponent<Engine::Camera>();
    features.AddFeature(&byCamera, old.Get(), PassEvent::AfterRenderingOpaques);
    // Untagged sets none of the kind flags, which leaves the camera itself as the only thing to
    // match.
    ForCamera(CameraTag::Untagged, 0);
    context.SetCamera(old.Get());
    features.Execute(PassEvent::AfterRenderingOpaques, context);
    // Shows that the registration works at all; without it the later check could pass for the
    // wrong reason.
    ASSERT_THAT(calls, testing::ElementsAre("mine:1"));

    // Freed at the frame's end, so the next camera is likely made where the old one lay.
    Engine::DestroyImmediate(old->GetGameObject());
    runtime.StepFrame();
    const auto next = Engine::GameObject::Create("next")->AddComponent<Engine::Camera>();
    context.SetCamera(next.Get());
    features.Execute(PassEvent::AfterRenderingOpaques, context);
    // Still the single entry from the old camera, so the new camera ran nothing.
    EXPECT_THAT(calls, testing::ElementsAre("mine:1"));
    EXPECT_EQ(features.GetAttributeFlag(context), AttributeFlag::None);
    // The probe is a local, so its registration is taken out before it goes out of scope.
    features.RemoveFeature(&byCamera);
}

TEST_F(RegistryTest, AnUnloadedShadersSharedMaterialGoesAndNoLaterShaderInheritsIt) {
    // Builds a shader from text with one pass. The lambda returns the same source for whatever
    // name is asked, so no file is read; the doubled braces become single ones in the formatted
    // text.
    const auto parse = [](const std::string& name) {
        return Engine::Shader::Parse(
            fmt::format(R"({{"name": "{}", "subShaders": [{{"passes": [{{"source": "Plain.glsl"}}]}}]}})", name),
            [](std::string_view) { return std::optional<std::string>("void main() {}"); });
    };
    auto first = parse("Test/First");
    const Engine::Ref<Engine::Material> firstMaterial = context.TryGetSharedMaterial(first);
    ASSERT_TRUE(firstMaterial);
    // A second request for the same shader returns the material already made.
    EXPECT_EQ(context.TryGetSharedMaterial(first), firstMaterial);

    Engine::DestroyImmediate(first);
    // The frame step lets the destroyed shader go before the next one is parsed. Even if that one
    // is made in the same place in memory, it must get a material of its own.
    runtime.StepFrame();
    const auto next = parse("Test/Next");
    const Engine::Ref<Engine::Material> nextMaterial = context.TryGetSharedMaterial(next);
    EXPECT_NE(nextMaterial, firstMaterial);
    EXPECT_EQ(nextMaterial->GetShader(), next);
    EXPECT_FALSE(firstMaterial);  // A material of a shader that is gone serves nobody.
}

// A living camera is kept from one frame to the next. After it is destroyed and a frame has
// passed, OnMonitorRenderBegin must clear the pointer, or the context would go on referring to a
// camera that is gone.
TEST_F(RegistryTest, TheContextForgetsALastCameraThatIsDestroyedBetweenFrames) {
    const auto camera = Engine::GameObject::Create("last")->AddComponent<Engine::Camera>();
    context.SetCamera(camera.Get());
    context.OnMonitorRenderBegin();
    EXPECT_EQ(context.camera, camera.Get());

    Engine::DestroyImmediate(camera->GetGameObject());
    runtime.StepFrame();
    context.OnMonitorRenderBegin();
    EXPECT_EQ(context.camera, nullptr);
}

}  // namespace
}  // namespace SrpEngine
