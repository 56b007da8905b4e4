#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/base/Service.h"

namespace Engine {

/// The runtime's clock, a service. All times are seconds.
class Time {
public:
    /// Game time at the start of this frame: scaled, and constant within the frame.
    static float Now() { return static_cast<float>(Service<Time>().now); }
    static double PreciseNow() { return Service<Time>().now; }
    static float UnscaledNow() { return static_cast<float>(Service<Time>().unscaledNow); }

    /// The game time since the last frame, at most a third of a second; in a fixed step, the step.
    static float DeltaTime() { return Service<Time>().deltaTime; }
    static float UnscaledDeltaTime() { return Service<Time>().unscaledDeltaTime; }
    static constexpr float FixedDeltaTime() { return 0.02f; }

    /// Unscaled time since start-up, read at this moment; always above 0.
    static float RealTime() { return static_cast<float>(PreciseRealTime()); }
    static double PreciseRealTime() {
        const Time& time = Service<Time>();
        return kRealTimeAtStart + (time.frameStep ? time.unscaledNow : time.WallTime());
    }

    /// 0 before the first frame.
    static int32_t FrameCount() { return Service<Time>().frameCount; }

    static float TimeScale() { return Service<Time>().timeScale; }
    static void SetTimeScale(float scale);

    /// With a step, every frame advances game time and real time by exactly that much.
    void SetFrameStep(std::optional<double> seconds) { frameStep = seconds; }
    bool HasFrameStep() const { return frameStep.has_value(); }

    void BeginFrame();

    /// Enters the next fixed step that is due, or leaves the last one and answers false.
    bool NextFixedStep();

private:
    static constexpr double kRealTimeAtStart = 1.0 / 1024.0;

    using Clock = std::chrono::steady_clock;

    double WallTime() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    Clock::time_point start = Clock::now();
    std::optional<double> frameStep;
    double now = 0.0;
    double unscaledNow = 0.0;
    int64_t fixedStepsDone = 0;
    float frameDeltaTime = 0.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int32_t frameCount = 0;
};

}  // namespace Engine
