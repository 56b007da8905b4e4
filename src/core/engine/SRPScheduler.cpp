/*
 * Runs queued callbacks on the thread that calls Update. A tick walks the listener list first,
 * then gathers posted, next-tick and due delayed tasks into one list and runs that in order.
 * Listeners sit in a doubly linked list whose forward links own the nodes, while handles only
 * watch them. The lock covers the post list alone, so the other calls belong on the ticking
 * thread.
 */
#include "core/engine/SRPScheduler.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"

namespace SrpEngine::Modules {

/// A removed node keeps its successor, so that a walk standing on it goes on through the list.
class SRPScheduler::ListenerNode {
public:
    explicit ListenerNode(Action action) : action(std::move(action)) {}

    Action action;
    std::shared_ptr<ListenerNode> next;
    ListenerNode* previous = nullptr;
    SRPScheduler* owner = nullptr;  ///< Null once removed.
};

SRPScheduler::ListenerHandle::operator bool() const {
    const auto locked = node.lock();
    // A removed node can still be alive, for instance while its own action runs, so the owner is
    // checked as well.
    return locked && locked->owner;
}

SRPScheduler::~SRPScheduler() {
    ClearListeners();
}

SRPScheduler& SRPScheduler::Instance() {
    return Engine::Service<SRPScheduler>();
}

void SRPScheduler::Dispose() {
    if (!isInitialized) {
        return;
    }
    // Cleared before the event is raised, so a handler that calls Dispose again returns at once.
    // Handlers still find the lists filled, and what they queue here is dropped by the clearing
    // below.
    isInitialized = false;
    Disposing.RaiseGuarded();
    SRPEngine::ExecuteStopAllCoroutines();
    ClearListeners();
    executing.clear();
    nextFrameTasks.clear();
    delayTasks.clear();
    const std::lock_guard lock(postLock);
    postTasks.clear();
}

SRPScheduler::ListenerHandle SRPScheduler::AddFrameListener(Action action) {
    auto node = std::make_shared<ListenerNode>(std::move(action));
    node->owner = this;
    node->previous = last;
    if (last) {
        last->next = node;
    } else {
        first = node;
    }
    last = node.get();
    return ListenerHandle(node);
}

void SRPScheduler::RemoveFrameListener(const ListenerHandle& handle) {
    const auto node = handle.node.lock();
    if (!node || node->owner != this) {
        return;
    }
    // The null owner makes RunListeners skip the node and a second removal return early.
    node->owner = nullptr;
    ListenerNode* const previous = node->previous;
    if (node->next) {
        node->next->previous = previous;
    } else {
        last = previous;
    }
    (previous ? previous->next : first) = node->next;
    node->previous = nullptr;
}

void SRPScheduler::ClearListeners() {
    // Unlinks node by node: a long chain of owning pointers must not be destroyed recursively.
    std::shared_ptr<ListenerNode> node = std::move(first);
    last = nullptr;
    while (node) {
        node->owner = nullptr;
        node->previous = nullptr;
        node = std::move(node->next);
    }
}

void SRPScheduler::Delay(Action task) {
    nextFrameTasks.push_back(std::move(task));
}

void SRPScheduler::Delay(Action task, float seconds) {
    // The deadline is fixed at the call: 0.5 seconds asked for at 10.0 gives 10.5, so a tick at
    // 10.4 keeps the task and one at 10.5 runs it.
    delayTasks.push_back({Engine::Time::PreciseRealTime() + seconds, std::move(task)});
}

void SRPScheduler::PostTask(Action task) {
    const std::lock_guard lock(postLock);
    postTasks.push_back(std::move(task));
}

Engine::RoutineHandle SRPScheduler::RunCoroutine(Engine::Routine routine) {
    return SRPEngine::ExecuteStartCoroutine(std::move(routine));
}

void SRPScheduler::StopShcCoroutine(const Engine::RoutineHandle& handle) {
    SRPEngine::ExecuteStopCoroutine(handle);
}

void SRPScheduler::Update() {
    RunListeners();
    {
        // Held only while the tasks are moved out. A task that calls PostTask while it runs would
        // otherwise lock a mutex its own thread already holds.
        const std::lock_guard lock(postLock);
        for (Action& task : postTasks) {
            executing.push_back(std::move(task));
        }
        postTasks.clear();
    }
    for (Action& task : nextFrameTasks) {
        executing.push_back(std::move(task));
    }
    // Emptied before anything runs, so a task that calls Delay again lands in the next tick and
    // cannot keep this one going.
    nextFrameTasks.clear();
    if (!delayTasks.empty()) {
        const double now = Engine::Time::PreciseRealTime();
        std::erase_if(delayTasks, [&](DelayTime& delayed) {
            if (delayed.time > now) {
                return false;
            }
            executing.push_back(std::move(delayed.task));
            return true;
        });
    }
    Executing();
}

void SRPScheduler::RunListeners() {
    std::shared_ptr<ListenerNode> node = first;
    while (node) {
        // Taken before the action runs, so a listener added by the last one in the list first runs
        // in the next tick.
        std::shared_ptr<ListenerNode> next = node->next;
        if (node->owner == this && node->action) {
            // The node stays alive while it runs, even when the listener removes itself.
            Engine::Guarded(node->action);
        }
        node = std::move(next);
    }
}

void SRPScheduler::Executing() {
    // By index: an action may queue more, which grows the list under the walk.
    for (size_t i = 0; i < executing.size(); ++i) {
        // Moved into a local because a task may call Dispose, which clears the list and would
        // destroy the callable while it runs.
        Action task = std::move(executing[i]);
        if (task) {
            Engine::Guarded(task);
        }
    }
    executing.clear();
}

}  // namespace SrpEngine::Modules
