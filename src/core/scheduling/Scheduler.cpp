#include "core/scheduling/Scheduler.h"

#include <algorithm>

#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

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
    void RunExecuting();

    Logger& logger;
    Engine::Ref<Scheduler> instance;
    HandlerChain<Task> frameTasks;
    std::vector<Task> executing;
    std::mutex postLock;
    std::vector<Task> postTasks;
    std::vector<Task> nextFrameTasks;
    std::vector<float> delayTimes;  ///< Beside delayTasks, so that looking for due ones reads a flat array.
    std::vector<Task> delayTasks;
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
        const auto firstDue =
            std::find_if(delayTimes.begin(), delayTimes.end(), [now](float due) { return due <= now; });
        if (firstDue != delayTimes.end()) {
            size_t kept = static_cast<size_t>(firstDue - delayTimes.begin());
            for (size_t index = kept; index < delayTimes.size(); ++index) {
                if (delayTimes[index] <= now) {
                    executing.push_back(std::move(delayTasks[index]));
                } else {
                    delayTimes[kept] = delayTimes[index];
                    delayTasks[kept++] = std::move(delayTasks[index]);
                }
            }
            delayTimes.resize(kept);
            delayTasks.resize(kept);
        }
    }
    RunExecuting();
}

void Queues::RunExecuting() {
    // Clear may empty the list under a running task, so each task is moved out before it runs.
    for (size_t index = 0; index < executing.size(); ++index) {
        const Task task = std::move(executing[index]);
        Guarded(task);
    }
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
    queues.delayTimes.push_back(Engine::Time::RealTime() + seconds);
    queues.delayTasks.push_back(std::move(task));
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
    queues.executing.clear();
    {
        const std::lock_guard lock(queues.postLock);
        queues.postTasks.clear();
    }
    queues.nextFrameTasks.clear();
    queues.delayTimes.clear();
    queues.delayTasks.clear();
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
