/*
 * Moves the clock in two stages: BeginFrame advances it once a frame, then NextFixedStep is called
 * until it answers false, which also puts the frame's own delta back.
 */
#include "engine/base/Time.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace Engine {
namespace {

constexpr double kLongestFrame = 1.0 / 3.0;
constexpr double kFixedStep = 0.02;
constexpr float kLargestTimeScale = 100.0f;

}  // namespace

void Time::SetTimeScale(float scale) {
    // Negated so that NaN throws too.
    if (!(scale >= 0.0f && scale <= kLargestTimeScale)) {
        Throw("The time scale must be from 0 to {}, not {}", kLargestTimeScale, scale);
    }
    Service<Time>().timeScale = scale;
}

void Time::BeginFrame() {
    const double elapsed = frameStep ? *frameStep : std::max(WallTime() - unscaledNow, 0.0);
    // Only game time is capped: a stall of 2 s still adds 2 s to unscaled time.
    const double scaled = (frameStep ? elapsed : std::min(elapsed, kLongestFrame)) * timeScale;
    unscaledNow += elapsed;
    now += scaled;
    unscaledDeltaTime = static_cast<float>(elapsed);
    deltaTime = frameDeltaTime = static_cast<float>(scaled);
    ++frameCount;
}

bool Time::NextFixedStep() {
    // The slack keeps a frame step of exactly 0.02 from alternating between no step and two.
    constexpr double kSlack = 1e-6;
    // Multiplying a count avoids the rounding that repeated adding would build up.
    const bool due = static_cast<double>(fixedStepsDone + 1) * kFixedStep <= now + kSlack;
    fixedStepsDone += due;
    deltaTime = due ? FixedDeltaTime() : frameDeltaTime;
    return due;
}

}  // namespace Engine
