#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/logging/Logger.h"
#include "core/signals/HandlerChain.h"
#include "engine/object/Marshal.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// A callable without arguments or result.
using Task = std::function<void()>;

/// Names one frame listener. It goes void when the listener is removed or the scheduler is cleared.
class FrameListenerHandle {
public:
    static void Describe(Engine::TypeBuilder<FrameListenerHandle>& type);

    FrameListenerHandle() = default;
    explicit FrameListenerHandle(uint64_t id) : id(id) {}

    explicit operator bool() const { return id != 0; }
    uint64_t Id() const { return id; }

private:
    uint64_t id = 0;
};

/// The framework's main-thread dispatcher. Once a frame, from its component's update, it runs the frame listeners,
/// then the tasks posted from any thread, then the next-frame tasks, then the delayed tasks that are due, in that
/// order; an exception from any of them is logged and the rest go on. Nothing runs until the component exists,
/// which the first use of Instance makes; adding listeners and tasks does not make it. All but PostTask are
/// main-thread work.
class Scheduler final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Scheduler>& type);

    /// The component that runs the step, on a persistent scene object named "Scheduler", made when missing.
    static Engine::Ref<Scheduler> Instance();
    static void CheckInstance();

    static FrameListenerHandle AddFrameListener(Task task);

    /// A void or empty handle does nothing.
    static void RemoveFrameListener(FrameListenerHandle handle);

    /// Any thread. The task runs in the first step that sees it.
    static void PostTask(Task task);

    /// In the next step; in this frame's when a frame listener calls it.
    static void Delay(Task task);

    /// Once this many seconds of real time have passed; due tasks run in the order added, whatever their times.
    static void Delay(Task task, float seconds);

    /// Runs the routine on the scheduler's component, which lives across scene loads: its first step runs at once.
    static Engine::RoutineHandle RunCoroutine(Engine::Routine routine);
    static void StopShcCoroutine(const Engine::RoutineHandle& routine);

    /// Drops every listener and every pending task; a task that calls it stops the rest of its frame's tasks.
    static void Clear();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace Corvane
