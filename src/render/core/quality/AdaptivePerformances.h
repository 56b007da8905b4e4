#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/engine/SRPScheduler.h"
#include "engine/base/Math.h"
#include "engine/graphics/FrameTimingManager.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/quality/DynamicResoluctionSetting.h"

namespace SrpEngine {

/// Told once a frame of the measured frame rate and times.
class IAdaptivePerformance {
public:
    virtual ~IAdaptivePerformance() = default;
    virtual void OnAdaptivePerformance(float totalTimePassed, float deltaTime, int32_t fps, float cpuFrameTime,
                                       float gpuFrameTime) = 0;
};

/// Lowers the resolution of scalable render buffers while the main camera moves, and brings it back when the camera
/// stops; only on devices that can rescale buffers on the fly, which none here can.
class DynamicResoluction {
public:
    float GetScale() const { return curScale; }
    /// At once, unclamped.
    void SetScale(float scale);
    /// Later frames move the scale there by `stepSpeed` a frame; the target is kept within [0.1, 1].
    void TweenScaleTo(float newTargetScale, float stepSpeed);

    /// Once a frame, at the start of rendering; `mainCameraPosition` is where the main camera stands now.
    void Execute(const DynamicResoluctionSetting& setting, const Engine::Vector3& mainCameraPosition);

    float TargetScale() const { return targetScale; }
    float Speed() const { return speed; }
    /// How often the scalable buffers were resized, for the device that supports it.
    int ResizeCount() const { return resizeCount; }

private:
    void CheckAutoScale(const DynamicResoluctionSetting& setting, const Engine::Vector3& mainCameraPosition);
    void ResizeBuffers();

    float curScale = 1.0f;
    float targetScale = 1.0f;
    float speed = 0.0f;
    Engine::Vector3 oldMainCameraPosition{0.0f};
    int resizeCount = 0;
};

/// Measures the frame rate, the running time and the latest frame's times once a frame, tells its observers, and
/// drives the dynamic resolution at the start of each frame's rendering. An engine module.
class AdaptivePerformances final : public IExecute {
public:
    /// Published measurements.
    struct Measurements {
        int32_t fameCount = 0;  ///< Frames in the current one-second window.
        float totalTimePassed = 0.0f;
        int32_t fps = 0;            ///< Of the last completed window.
        float cpuFrameTime = 0.0f;  ///< Milliseconds.
        float gpuFrameTime = 0.0f;  ///< Milliseconds; 0 where the device cannot time its work.
    };

    /// The runtime's instance, made and initialised on first use.
    static AdaptivePerformances& Instance();
    static const Measurements& Published();

    void Initialize();
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    void Execute(ProcessStep processStep, PipelineContext& context) override;

    void AddObserver(IAdaptivePerformance* observer);
    void RemoveObserver(IAdaptivePerformance* observer);

    DynamicResoluction* GetDynamicResoluction() { return dynamicResoluction.get(); }
    /// The dynamic-resolution switches that the frame reads; the modules setting's record when it has one.
    DynamicResoluctionSetting dynamicResoluctionSetting;

    /// One measurement; the frame listener calls it with the engine's frame delta.
    void Measure(float deltaTime);

private:
    bool made = false;
    bool isInitialized = false;
    float fpsTimePassed = 0.0f;
    std::array<Engine::FrameTiming, 3> frameTimings{};
    Modules::SRPScheduler::ListenerHandle updateHandle;
    std::vector<IAdaptivePerformance*> adaptiveList;
    std::unique_ptr<DynamicResoluction> dynamicResoluction;
};

}  // namespace SrpEngine
