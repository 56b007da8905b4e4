#include "core/scheduling/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

/// Guards the posted tasks. It is held only to append or to trade buffers, for far less time than a thread switch
/// takes, so waiting spins; and posting costs one atomic exchange.
class PostLock {
public:
    void lock() {
        while (held.exchange(true, std::memory_order_acquire)) {
            while (held.load(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }

    void unlock() { held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held = false;
};

/// The scheduler's queues, a service. Each list is kept and reused from frame to frame.
struct Queues {
    Queues() : logger(LogSystem::GetLogger("Scheduler")) { Engine::Service<Engine::ObjectStore>(); }

    template <class Callable>
    void Guarded(const Callable& callable) {
        try {
            callable();
        } catch (const std::exception& exception) {
            logger.LogError(exception);
        } catch (...) {
            logger.LogError("An unknown exception");
        }
    }

    void Step();
    void MoveDueTasks(float now);
    void RunExecuting();

    Logger& logger;
    Engine::Ref<Scheduler> instance;
    HandlerChain<Task> frameTasks;
    std::vector<Task> executing;
    bool runningExecuting = false;
    bool executingCleared = false;  ///< Clear was called by a task of the running list.
    PostLock postLock;
    std::vector<Task> postTasks;
    std::vector<Task> nextFrameTasks;
    std::vector<float> delayTimes;  ///< Beside delayTasks, so that looking for due ones reads a flat array.
    std::vector<Task> delayTasks;
    float earliestDue = std::numeric_limits<float>::infinity();  ///< No delayed task is due before it.
};

Queues& TheQueues() {
    return Engine::Service<Queues>();
}

void Append(std::vector<Task>& to, std::vector<Task>& from) {
    if (to.empty()) {
        // Trading the buffers keeps both lists' room for the next frame.
        to.swap(from);
        return;
    }
    std::move(from.begin(), from.end(), std::back_inserter(to));
    from.clear();
}

void Queues::Step() {
    frameTasks.Walk([this](Task& task) { Guarded(task); });
    {
        const std::lock_guard lock(postLock);
        Append(executing, postTasks);
    }
    Append(executing, nextFrameTasks);
    if (!delayTimes.empty()) {
        const float now = Engine::Time::RealTime();
        if (now >= earliestDue) {
            MoveDueTasks(now);
        }
    }
    RunExecuting();
}

void Queues::MoveDueTasks(float now) {
    size_t kept = 0;
    earliestDue = std::numeric_limits<float>::infinity();
    for (size_t index = 0; index < delayTimes.size(); ++index) {
        if (delayTimes[index] <= now) {
            executing.push_back(std::move(delayTasks[index]));
            continue;
        }
        earliestDue = std::min(earliestDue, delayTimes[index]);
        if (kept != index) {
            delayTimes[kept] = delayTimes[index];
            delayTasks[kept] = std::move(delayTasks[index]);
        }
        ++kept;
    }
    delayTimes.resize(kept);
    delayTasks.resize(kept);
}

void Queues::RunExecuting() {
    // Each task runs where it lies; a Clear from inside one only marks the list, which goes once that task returns.
    runningExecuting = true;
    for (size_t index = 0; index < executing.size() && !executingCleared; ++index) {
        Guarded(executing[index]);
    }
    runningExecuting = false;
    executingCleared = false;
    executing.clear();
}

}  // namespace

void FrameListenerHandle::Describe(Engine::TypeBuilder<FrameListenerHandle>& type) {
    type.Named("Corvane.FrameListenerHandle");
}

void Scheduler::Describe(Engine::TypeBuilder<Scheduler>& type) {
    type.Named("Corvane.Scheduler").Base<Engine::Component>();
    type.StaticProperty<&Scheduler::Instance>("Instance");
    type.Static<&Scheduler::Clear>("Clear");
    type.Static<&Scheduler::AddFrameListener>("AddFrameListener");
    type.Static("RemoveFrameListener", [](const FrameListenerHandle* handle) {
        if (handle) {
            RemoveFrameListener(*handle);
        }
    });
    type.Static<&Scheduler::PostTask>("PostTask");
    type.Static<static_cast<void (*)(Task, float)>(&Scheduler::Delay)>("Delay");
    type.Static<static_cast<void (*)(Task)>(&Scheduler::Delay)>("Delay");
    // A script's routine is a function that the scheduler calls now and then once a frame for as long as it
    // answers true: a wrapped coroutine that yields true to wait a frame is one.
    type.Static("RunCoroutine", [](Engine::ScriptFunction step) {
        return RunCoroutine([](Engine::ScriptFunction step) -> Engine::Routine {
            while (step.Call<bool>()) {
                co_await Engine::NextFrame{};
            }
        }(std::move(step)));
    });
    type.Static("StopShcCoroutine", [](const Engine::RoutineHandle* routine) {
        if (routine) {
            StopShcCoroutine(*routine);
        }
    });
}

Engine::Ref<Scheduler> Scheduler::Instance() {
    CheckInstance();
    return TheQueues().instance;
}

void Scheduler::CheckInstance() {
    if (TheQueues().instance) {
        return;
    }
    // The new component registers itself as it is created.
    Engine::GameObject::Create("Scheduler")->AddComponent<Scheduler>();
}

FrameListenerHandle Scheduler::AddFrameListener(Task task) {
    return FrameListenerHandle(TheQueues().frameTasks.Append(std::move(task)));
}

void Scheduler::RemoveFrameListener(FrameListenerHandle handle) {
    if (handle) {
        TheQueues().frameTasks.Remove(handle.Id());
    }
}

void Scheduler::PostTask(Task task) {
    Queues& queues = TheQueues();
    const std::lock_guard lock(queues.postLock);
    queues.postTasks.push_back(std::move(task));
}

void Scheduler::Delay(Task task) {
    TheQueues().nextFrameTasks.push_back(std::move(task));
}

void Scheduler::Delay(Task task, float seconds) {
    Queues& queues = TheQueues();
    const float due = Engine::Time::RealTime() + seconds;
    queues.delayTimes.push_back(due);
    queues.delayTasks.push_back(std::move(task));
    queues.earliestDue = std::min(queues.earliestDue, due);
}

Engine::RoutineHandle Scheduler::RunCoroutine(Engine::Routine routine) {
    return Instance()->StartRoutine(std::move(routine));
}

void Scheduler::StopShcCoroutine(const Engine::RoutineHandle& routine) {
    CheckInstance();
    routine.Stop();
}

void Scheduler::Clear() {
    Queues& queues = TheQueues();
    queues.frameTasks.Clear();
    if (queues.runningExecuting) {
        queues.executingCleared = true;
    } else {
        queues.executing.clear();
    }
    {
        const std::lock_guard lock(queues.postLock);
        queues.postTasks.clear();
    }
    queues.nextFrameTasks.clear();
    queues.delayTimes.clear();
    queues.delayTasks.clear();
    queues.earliestDue = std::numeric_limits<float>::infinity();
}

void Scheduler::OnCreate() {
    // A scene may carry a scheduler of its own; the first one alive does the work, and any other stays idle.
    Queues& queues = TheQueues();
    if (!queues.instance) {
        queues.instance = this;
        GetGameObject().MakePersistent();
    }
}

void Scheduler::OnUpdate() {
    Queues& queues = TheQueues();
    if (queues.instance.Get() == this) {
        queues.Step();
    }
}

void Scheduler::OnDestroy() {
    Queues& queues = TheQueues();
    if (queues.instance == Engine::Ref<Scheduler>(this)) {
        queues.instance = nullptr;
        Clear();
    }
}

}  // namespace Corvane
