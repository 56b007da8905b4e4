#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include "engine/scene/Component.h"

namespace Corvane {

/// The main-thread dispatcher through which every SDK callback reaches the game: Java threads post, and the
/// component's step runs the posted work once a frame. Unlike the framework's scheduler it reports nothing: a frame
/// listener that throws is dropped, a task that throws is skipped. All state is process-wide; the component lives on
/// a persistent object made at start-up. All but PostTask are for the main thread.
class SdkScheduler final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SdkScheduler>& type);

    using Task = std::function<void()>;
    /// Names a frame listener; a stale one does nothing.
    using ListenerHandle = uint64_t;

    /// The component, made when missing.
    static Engine::Ref<SdkScheduler> Instance();
    static void CheckInstance();

    static ListenerHandle AddFrameListener(Task task);
    static void RemoveFrameListener(ListenerHandle handle);

    /// Any thread.
    static void PostTask(Task task);

    static void Delay(Task task);

    /// Once this many seconds of real time have passed.
    static void Delay(Task task, float seconds);

    static Engine::RoutineHandle RunCoroutine(Engine::Routine routine);

    /// The per-frame step.
    static void Step();

    SdkScheduler();
    ~SdkScheduler() override;

private:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace Corvane
