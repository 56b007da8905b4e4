/*
 * Turns frame deltas into a published frame rate and tweens a render scale after the main camera's
 * movement. Once initialised it has two entries: the scheduler's frame listener runs Measure, and
 * the executer list runs Execute, which acts at MonitorRenderBegin only. The measurements live in
 * a service of their own, so they can be read without making the instance. A pending scale step
 * goes first; the camera is looked at only in calls where no step is due.
 */
#include "render/core/quality/AdaptivePerformances.h"

#include <cmath>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine {
namespace {

constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 1.0f;

}  // namespace

void DynamicResoluctionSetting::Describe(Engine::TypeBuilder<DynamicResoluctionSetting>& type) {
    type.Named("SrpEngine.ModulesSetting.DynamicResoluctionSetting");
    type.Stored<&DynamicResoluctionSetting::useDynaimcResoluction>("useDynaimcResoluction");
    type.Stored<&DynamicResoluctionSetting::useAutoScaleInCameraMove>("useAutoScaleInCameraMove");
    type.Stored<&DynamicResoluctionSetting::autoScaleMin>("autoScaleMin");
    type.Stored<&DynamicResoluctionSetting::autoScaleSpeed>("autoScaleSpeed");
    type.Stored<&DynamicResoluctionSetting::autoResumeSpeed>("autoResumeSpeed");
}

// Target and current scale are set together, so that Execute finds no step due and does not pull
// the scale back to an earlier target.
void DynamicResoluction::SetScale(float scale) {
    curScale = scale;
    targetScale = scale;
    ResizeBuffers();
}

void DynamicResoluction::TweenScaleTo(float newTargetScale, float stepSpeed) {
    // By hand: a NaN from a script must not reach std::clamp.
    targetScale = newTargetScale > kMaxScale ? kMaxScale : (newTargetScale >= kMinScale ? newTargetScale : kMinScale);
    speed = stepSpeed;
}

void DynamicResoluction::Execute(const DynamicResoluctionSetting& setting, const Engine::Vector3& mainCameraPosition) {
    if (!setting.useDynaimcResoluction || !SystemInfos::IsSupportsDynamicScale()) {
        return;
    }
    // The sign of the speed is dropped, as the comparison picks the direction. Min or max lands
    // exactly on the target, which ends the tween: from 0.95 toward 1 by 0.1 gives min(1.05, 1) =
    // 1. The return leaves the camera unchecked until then; at the default 0.01 a frame, going
    // from 1 to 0.7 takes about 30 frames.
    if (curScale != targetScale && speed != 0.0f) {
        const float step = std::abs(speed);
        curScale =
            curScale < targetScale ? std::min(curScale + step, targetScale) : std::max(curScale - step, targetScale);
        ResizeBuffers();
        return;
    }
    CheckAutoScale(setting, mainCameraPosition);
}

void DynamicResoluction::CheckAutoScale(const DynamicResoluctionSetting& setting,
                                        const Engine::Vector3& mainCameraPosition) {
    if (!setting.useDynaimcResoluction || !setting.useAutoScaleInCameraMove) {
        return;
    }
    // An exact zero vector stands for no position yet: the first check then compares the position
    // with itself and finds no movement.
    if (oldMainCameraPosition == Engine::Vector3(0.0f)) {
        oldMainCameraPosition = mainCameraPosition;
    }
    const Engine::Vector3 moved = mainCameraPosition - oldMainCameraPosition;
    // This is a squared length, so movement counts from a distance of 1e-5. The old position
    // advances only when that is reached, so slow drift adds up: at 0.4e-5 a frame in one
    // direction, the third frame's 1.2e-5 counts.
    if (glm::dot(moved, moved) >= 1e-10f) {
        oldMainCameraPosition = mainCameraPosition;
        TweenScaleTo(setting.autoScaleMin, setting.autoScaleSpeed);
    } else {
        // Written in each still check, so with auto scaling on, a target set from outside gives
        // way to 1 once it is reached and the camera rests.
        targetScale = 1.0f;
        speed = setting.autoResumeSpeed;
    }
}

void DynamicResoluction::ResizeBuffers() {
    // No render texture here asks for dynamic scaling (the device cannot), so there is nothing to resize but the
    // count that shows the request was made.
    ++resizeCount;
}

AdaptivePerformances& AdaptivePerformances::Instance() {
    // The flag goes up before Initialize, so a nested call returns at once. It stays up after
    // Dispose; a restart takes a direct call of Initialize.
    AdaptivePerformances& instance = Engine::Service<AdaptivePerformances>();
    if (!instance.made) {
        instance.made = true;
        instance.Initialize();
    }
    return instance;
}

const AdaptivePerformances::Measurements& AdaptivePerformances::Published() {
    return Engine::Service<Measurements>();
}

void AdaptivePerformances::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    dynamicResoluction = std::make_unique<DynamicResoluction>();
    updateHandle = Modules::SRPScheduler::Instance().AddFrameListener([this] { Measure(Engine::Time::DeltaTime()); });
    Executers::Instance().AddExecuter(this, false);
}

void AdaptivePerformances::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    Modules::SRPScheduler::Instance().RemoveFrameListener(updateHandle);
    Executers::Instance().RemoveExectuter(this);
}

void AdaptivePerformances::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep == ProcessStep::MonitorRenderBegin && dynamicResoluction) {
        const DynamicResoluctionSetting& setting =
            context.modulesSetting ? context.modulesSetting->dynamicResoluction : dynamicResoluctionSetting;
        dynamicResoluction->Execute(setting, Cameras::mainCameraPosition());
    }
}

// The list holds bare pointers, each once: an observer must be removed before it is destroyed, or
// Measure would call through a dangling pointer.
void AdaptivePerformances::AddObserver(IAdaptivePerformance* observer) {
    if (observer && std::find(adaptiveList.begin(), adaptiveList.end(), observer) == adaptiveList.end()) {
        adaptiveList.push_back(observer);
    }
}

void AdaptivePerformances::RemoveObserver(IAdaptivePerformance* observer) {
    std::erase(adaptiveList, observer);
}

void AdaptivePerformances::Measure(float deltaTime) {
    Measurements& published = Engine::Service<Measurements>();
    published.fameCount += 1;
    fpsTimePassed += deltaTime;
    published.totalTimePassed += deltaTime;
    if (fpsTimePassed >= 1.0f) {
        // Divided by the time really passed, not by one second: 60 frames in 1.002 s give 59.88,
        // published as 59, and a single 2.5 s frame gives 0.
        published.fps = static_cast<int32_t>(std::floor(static_cast<float>(published.fameCount) / fpsTimePassed));
        fpsTimePassed = 0.0f;
        published.fameCount = 0;
    }
    // The latest finished frame's times; the GPU's arrive a few frames late, and stay 0 where it cannot be timed.
    Engine::FrameTimingManager::CaptureFrameTimings();
    // With no timings to hand, the previous values stay published.
    if (Engine::FrameTimingManager::GetLatestTimings(2, frameTimings) > 0) {
        published.cpuFrameTime = static_cast<float>(frameTimings[0].cpuFrameTime);
        published.gpuFrameTime = static_cast<float>(frameTimings[0].gpuFrameTime);
    }
    // By index over the live list, so that a steady frame copies nothing. An observer may remove itself: then the
    // next one has moved into its place and is told without stepping on.
    for (size_t i = 0; i < adaptiveList.size();) {
        IAdaptivePerformance* observer = adaptiveList[i];
        observer->OnAdaptivePerformance(published.totalTimePassed, deltaTime, published.fps, published.cpuFrameTime,
                                        published.gpuFrameTime);
        if (i < adaptiveList.size() && adaptiveList[i] == observer) {
            ++i;
        }
    }
}

}  // namespace SrpEngine
