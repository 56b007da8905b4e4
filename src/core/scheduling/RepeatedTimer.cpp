/*
 * Both timers count down by frame time in a scheduler listener and run their task when nothing is
 * left. The listener's closure owns the timer, so a caller may drop its pointer, and removing the
 * listener ends that ownership. Starting needs a timer already held by a shared_ptr, as the
 * factory functions arrange.
 */
#include "core/scheduling/RepeatedTimer.h"

#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"

namespace Corvane {
namespace {

/// Runs the task; a failure is logged through the named module's logger.
void RunLogged(const Task& task, std::string_view module) {
    try {
        task();
    } catch (const std::exception& exception) {
        LogSystem::GetLogger(module).LogError(exception);
    }
}

}  // namespace

std::shared_ptr<RepeatedTimer> RepeatedTimer::Repeat(float interval, Task task) {
    return Repeat(interval, interval, std::move(task));
}

std::shared_ptr<RepeatedTimer> RepeatedTimer::Repeat(float delay, float interval, Task task) {
    auto timer = std::make_shared<RepeatedTimer>(delay, interval, std::move(task));
    timer->Start();
    return timer;
}

RepeatedTimer::RepeatedTimer(float delay, float interval, Task task)
    : leftTime(delay), repeatTime(interval), task(std::move(task)) {}

void RepeatedTimer::Start() {
    // Drops the earlier listener, or a restarted timer would tick twice a frame. The countdown is
    // not reset here: it resumes from leftTime.
    Dispose();
    updateHandle = Scheduler::AddFrameListener([self = shared_from_this()] { self->Tick(); });
}

void RepeatedTimer::Dispose() {
    // The handle is emptied before the removal, so a repeated call passes an empty one, which the
    // scheduler ignores.
    Scheduler::RemoveFrameListener(std::exchange(updateHandle, {}));
}

void RepeatedTimer::Tick() {
    leftTime -= Engine::Time::DeltaTime() * speed;
    if (leftTime > 0.0f) {
        return;
    }
    RunLogged(task, "RepeatedTimer");
    // Set afresh, not added: with 0.1 s left, a 0.25 s frame ends at -0.15, yet the next run is a
    // full repeatTime away.
    leftTime = repeatTime;
}

std::shared_ptr<DelayTimer> DelayTimer::Delay(float delay, Task task) {
    auto timer = std::make_shared<DelayTimer>(delay, std::move(task));
    timer->Start();
    return timer;
}

DelayTimer::DelayTimer(float delay, Task task) : delayTime(delay), task(std::move(task)) {}

void DelayTimer::Start() {
    Dispose();
    // Unlike the repeating timer, a restart here begins the whole delay again.
    leftTime = delayTime;
    updateHandle = Scheduler::AddFrameListener([self = shared_from_this()] { self->Tick(); });
}

void DelayTimer::Dispose() {
    Scheduler::RemoveFrameListener(std::exchange(updateHandle, {}));
}

void DelayTimer::Tick() {
    leftTime -= Engine::Time::DeltaTime();
    if (leftTime > 0.0f) {
        return;
    }
    // The listener holds this timer; disposing first keeps the task free to start it again.
    const auto keepAlive = shared_from_this();
    Dispose();
    RunLogged(task, "DelayTimer");
}

}  // namespace Corvane
