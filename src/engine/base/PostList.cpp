/*
 * Queues tasks from any thread and runs them on the draining one. Drain swaps the queue out under
 * the lock and runs the tasks unlocked, so a task may itself post.
 */
#include "engine/base/PostList.h"

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"

namespace Engine {

void PostList::Post(Task task) {
    if (task) {
        const std::lock_guard lock(mutex);
        posted.push_back(std::move(task));
    }
}

void PostList::Drain() {
    Drain([](Task& task) { Guarded(task); });
}

void PostList::Drain(FunctionRef<void(Task&)> run) {
    // A task that drains again returns here, leaving the running list intact.
    if (draining) {
        return;
    }
    const ScopedValue guard(draining, true);
    const ScopeGuard finish([this] { running.clear(); });
    {
        const std::lock_guard lock(mutex);
        running.swap(posted);
    }
    // A Clear made between drains leaves the flag set, which would skip every task.
    cleared = false;
    for (size_t i = 0; i < running.size() && !cleared; ++i) {
        run(running[i]);
    }
}

void PostList::Clear() {
    cleared = true;
    std::vector<Task> dropped;  // Destroyed after the lock is released: a task's captures may post.
    const std::lock_guard lock(mutex);
    dropped.swap(posted);
}

}  // namespace Engine
