#include "engine/base/Service.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/gl/GlDevice.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/AdaptivePerformances.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

class AdaptivePerformancesTest : public Testing::EngineTest {
protected:
    void SetDynamicScale(bool supported) {
        Engine::Service<Engine::Gl::Device>().MutableCaps().supportsDynamicScale = supported;
    }

    /// Frames until the scale stops changing, at most `limit`.
    int FramesToSettle(DynamicResoluction& resolution, const Engine::Vector3& position, int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            const float before = resolution.GetScale();
            resolution.Execute(setting, position);
            if (resolution.GetScale() == resolution.TargetScale() && before != resolution.GetScale()) {
                return frame;
            }
        }
        return -1;
    }

    DynamicResoluctionSetting setting{.useDynaimcResoluction = true, .useAutoScaleInCameraMove = true};
};

struct Observer final : IAdaptivePerformance {
    void OnAdaptivePerformance(float totalTime, float delta, int32_t fps, float, float) override {
        last = {totalTime, delta, static_cast<float>(fps)};
        ++calls;
    }
    Engine::Vector3 last{0.0f};
    int calls = 0;
};

TEST_F(AdaptivePerformancesTest, CountsFramesPerSecondOverWholeWindowsAndTellsObservers) {
    AdaptivePerformances& module = AdaptivePerformances::Instance();
    Observer observer;
    module.AddObserver(&observer);
    for (int frame = 0; frame < 9; ++frame) {
        module.Measure(0.0f);
    }
    module.Measure(1.5f);
    EXPECT_EQ(AdaptivePerformances::Published().fps, 6);
    EXPECT_EQ(AdaptivePerformances::Published().fameCount, 0);
    EXPECT_EQ(observer.calls, 10);
    EXPECT_EQ(observer.last, Engine::Vector3(1.5f, 1.5f, 6.0f));
    module.RemoveObserver(&observer);
    module.Measure(0.1f);
    EXPECT_EQ(observer.calls, 10);
}

TEST_F(AdaptivePerformancesTest, AnObserverThatRemovesItselfDoesNotCostTheNextOneItsCall) {
    AdaptivePerformances& module = AdaptivePerformances::Instance();
    struct Leaving final : IAdaptivePerformance {
        void OnAdaptivePerformance(float, float, int32_t, float, float) override {
            ++calls;
            AdaptivePerformances::Instance().RemoveObserver(this);
        }
        int calls = 0;
    } leaving;
    Observer staying;
    module.AddObserver(&leaving);
    module.AddObserver(&staying);
    module.Measure(0.1f);
    module.Measure(0.1f);
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(staying.calls, 2);
    module.RemoveObserver(&staying);
}

TEST_F(AdaptivePerformancesTest, PublishesTheLatestFinishedFramesTimes) {
    AdaptivePerformances& module = AdaptivePerformances::Instance();
    Engine::Service<Engine::RenderPipelines>();  // The engine's frame hook, which marks each frame's rendering.
    runtime.StepFrames(3);
    module.Measure(0.02f);
    // The fixed step is the main thread's frame time; without cameras there is no GPU work to time.
    EXPECT_FLOAT_EQ(AdaptivePerformances::Published().cpuFrameTime, 20.0f);
    EXPECT_EQ(AdaptivePerformances::Published().gpuFrameTime, 0.0f);
}

TEST_F(AdaptivePerformancesTest, RunsAsAStepAndAFrameListenerUntilDisposed) {
    AdaptivePerformances& module = AdaptivePerformances::Instance();
    const auto& items = Executers::Instance().Items();
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const auto& item) { return item.executer == &module; }), 1);
    const int before = AdaptivePerformances::Published().fameCount;
    Modules::SRPScheduler::Instance().Update();
    EXPECT_EQ(AdaptivePerformances::Published().fameCount, before + 1);
    module.Dispose();
    Modules::SRPScheduler::Instance().Update();
    EXPECT_EQ(AdaptivePerformances::Published().fameCount, before + 1);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [&](const auto& item) { return item.executer == &module; }));
}

TEST_F(AdaptivePerformancesTest, TheFrameReadsTheSwitchesOfThePipelinesModulesSetting) {
    SetDynamicScale(true);
    AdaptivePerformances& module = AdaptivePerformances::Instance();
    module.dynamicResoluctionSetting.useDynaimcResoluction = true;
    const auto modules = Engine::Create<Modules::ModulesSetting>();
    PipelineContext context(nullptr);
    context.modulesSetting = modules.Get();
    DynamicResoluction& resolution = *module.GetDynamicResoluction();
    resolution.TweenScaleTo(0.5f, 0.1f);

    module.Execute(ProcessStep::MonitorRenderBegin, context);  // The pipeline's switch is off.
    EXPECT_EQ(resolution.GetScale(), 1.0f);
    modules->dynamicResoluction.useDynaimcResoluction = true;
    module.Execute(ProcessStep::MonitorRenderBegin, context);
    EXPECT_FLOAT_EQ(resolution.GetScale(), 0.9f);
    module.Dispose();
}

TEST_F(AdaptivePerformancesTest, WithoutDynamicScalingNothingIsEverResized) {
    DynamicResoluction resolution;
    resolution.TweenScaleTo(0.5f, 0.1f);
    for (int frame = 0; frame < 10; ++frame) {
        resolution.Execute(setting, Engine::Vector3(static_cast<float>(frame), 0, 0));
    }
    EXPECT_EQ(resolution.GetScale(), 1.0f);
    EXPECT_EQ(resolution.ResizeCount(), 0);
}

TEST_F(AdaptivePerformancesTest, AMovingCameraScalesDownInThirtyOneFramesAndAStillOneBackInThree) {
    SetDynamicScale(true);
    DynamicResoluction resolution;
    resolution.Execute(setting, {1, 0, 0});  // Remembers the first position: not a move yet.
    resolution.Execute(setting, {2, 0, 0});
    EXPECT_FLOAT_EQ(resolution.TargetScale(), 0.7f);
    EXPECT_EQ(FramesToSettle(resolution, {2, 0, 0}), 31);
    EXPECT_EQ(resolution.GetScale(), 0.7f);
    resolution.Execute(setting, {2, 0, 0});  // Still: back to 1.
    EXPECT_EQ(FramesToSettle(resolution, {2, 0, 0}), 3);
    EXPECT_EQ(resolution.GetScale(), 1.0f);
}

TEST_F(AdaptivePerformancesTest, TweensClampTheTargetAndStepWithoutPassingIt) {
    SetDynamicScale(true);
    DynamicResoluction resolution;
    resolution.TweenScaleTo(0.05f, 0.1f);
    EXPECT_EQ(resolution.TargetScale(), 0.1f);
    resolution.TweenScaleTo(2.0f, 0.1f);
    EXPECT_EQ(resolution.TargetScale(), 1.0f);

    resolution.SetScale(0.75f);
    resolution.TweenScaleTo(0.7f, 0.1f);
    resolution.Execute(setting, {0, 0, 0});
    EXPECT_EQ(resolution.GetScale(), 0.7f);

    // With no speed the scale does not move; the automatic rule runs instead.
    resolution.SetScale(0.5f);
    resolution.TweenScaleTo(0.9f, 0.0f);
    resolution.Execute(setting, {0, 0, 0});
    EXPECT_EQ(resolution.GetScale(), 0.5f);
    EXPECT_EQ(resolution.TargetScale(), 1.0f);
}

}  // namespace
}  // namespace SrpEngine
