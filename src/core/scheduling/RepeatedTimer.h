#pragma once

#include <memory>

#include "core/scheduling/Scheduler.h"

namespace Corvane {

/// Runs a task again and again on the game clock, from a scheduler frame listener: at most once a frame, and the time
/// by which a frame overshoots is dropped. A failing task is logged and keeps its schedule. The listener keeps the
/// timer alive; keep the pointer to stop or inspect it. Main thread only.
class RepeatedTimer : public std::enable_shared_from_this<RepeatedTimer> {
public:
    /// The first run after one interval.
    static std::shared_ptr<RepeatedTimer> Repeat(float interval, Task task);
    static std::shared_ptr<RepeatedTimer> Repeat(float delay, float interval, Task task);

    RepeatedTimer(float delay, float interval, Task task);

    void Start();

    /// Stops the timer; a second call does nothing.
    void Dispose();

    /// Multiplies the frames' game time; 0 stops the countdown.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    float LeftTime() const { return leftTime; }
    float RepeatTime() const { return repeatTime; }

private:
    void Tick();

    FrameListenerHandle updateHandle;
    float leftTime;
    float repeatTime;
    float speed = 1.0f;
    Task task;
};

/// Runs a task once after a delay on the game clock, then disposes itself. Main thread only.
class DelayTimer : public std::enable_shared_from_this<DelayTimer> {
public:
    static std::shared_ptr<DelayTimer> Delay(float delay, Task task);

    DelayTimer(float delay, Task task);

    /// Arms the timer anew with the full delay.
    void Start();

    /// A second call does nothing.
    void Dispose();

private:
    void Tick();

    FrameListenerHandle updateHandle;
    float delayTime;
    float leftTime = 0.0f;
    Task task;
};

}  // namespace Corvane
