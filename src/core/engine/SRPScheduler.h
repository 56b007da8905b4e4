#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Routine.h"

namespace SrpEngine::Modules {

/// The render engine's main-thread dispatcher, a service: per-frame listeners, work for the next tick or a later real
/// time, and the lock-guarded post list through which other threads reach the engine. The engine host ticks it once a
/// frame while the engine runs.
class SRPScheduler {
public:
    using Action = std::function<void()>;

    class ListenerNode;

    /// Names a frame listener. It goes void when the listener is removed or the scheduler disposed.
    class ListenerHandle {
    public:
        ListenerHandle() = default;
        explicit operator bool() const;

    private:
        friend class SRPScheduler;
        explicit ListenerHandle(std::weak_ptr<ListenerNode> node) : node(std::move(node)) {}

        std::weak_ptr<ListenerNode> node;
    };

    SRPScheduler() = default;
    SRPScheduler(const SRPScheduler&) = delete;
    SRPScheduler& operator=(const SRPScheduler&) = delete;
    ~SRPScheduler();

    /// The runtime's instance, made and marked initialised on first use.
    static SRPScheduler& Instance();

    void Initialize() { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }

    /// Stops every routine on the engine host, and empties every list; handles taken before go void. Acts only when
    /// initialised.
    void Dispose();

    /// Main thread. Listeners run first in every tick, in the order added.
    ListenerHandle AddFrameListener(Action action);

    /// A handle that is no longer registered is ignored.
    void RemoveFrameListener(const ListenerHandle& handle);

    /// Runs in the next tick's queued phase (in this tick's, when called from a frame listener).
    void Delay(Action task);

    /// Runs in the first tick at least `seconds` of real time from now.
    void Delay(Action task, float seconds);

    /// The one operation for any thread.
    void PostTask(Action task);

    /// Starts a routine on the engine host's component; an empty handle when there is no host.
    Engine::RoutineHandle RunCoroutine(Engine::Routine routine);
    void StopShcCoroutine(const Engine::RoutineHandle& handle);

    /// One tick: frame listeners, posted tasks, next-tick tasks, due delayed tasks.
    void Update();

    /// Raised at the start of Dispose, for owners that must let go of what they hang on the scheduler.
    Engine::Event<> Disposing;

private:
    struct DelayTime {
        double time;
        Action task;
    };

    void RunListeners();
    void Executing();
    void ClearListeners();

    bool isInitialized = true;
    std::shared_ptr<ListenerNode> first;
    ListenerNode* last = nullptr;
    std::vector<Action> executing;
    std::vector<Action> nextFrameTasks;
    std::vector<DelayTime> delayTasks;
    std::mutex postLock;
    std::vector<Action> postTasks;
};

}  // namespace SrpEngine::Modules
