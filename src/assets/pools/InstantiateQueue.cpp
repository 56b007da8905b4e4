/*
 * Spends a small per-frame allowance on cloning: a request clones at once while the allowance
 * lasts, and otherwise joins a heap that the frame step drains. Both paths add to one counter,
 * which the step clears last, so clones made between steps reduce what the next step may take.
 */
#include "assets/pools/InstantiateQueue.h"

#include <algorithm>

#include "assets/pools/PrefabPool.h"
#include "engine/base/ScopeGuard.h"

namespace Corvane {
namespace {

struct TaskComparer {
    bool operator()(const InstantiateQueue::Task& x, const InstantiateQueue::Task& y) const {
        // Tasks of equal priority come out in no set order.
        return x.Priority < y.Priority;
    }
};

struct GlobalQueue {
    InstantiateQueue* queue = nullptr;
};

}  // namespace

InstantiateQueue::InstantiateQueue() {
    pendingTasks.reserve(16);
    updateHandle = Scheduler::AddFrameListener([this] { Update(); });
}

InstantiateQueue::~InstantiateQueue() {
    // The scheduler's lists outlive this: the constructor asked for them first.
    Scheduler::RemoveFrameListener(updateHandle);
    if (auto* shared = Engine::ExistingService<GlobalQueue>(); shared && shared->queue == this) {
        shared->queue = nullptr;
    }
}

void InstantiateQueue::Instantiate(const Engine::Ref<Engine::GameObject>& prefab, int32_t priority,
                                   CloneCallback callback) {
    // With a budget of 1, requests A, B and C clone A and queue the rest. The next step finds the
    // count at 1, takes none and clears it; the step after takes one.
    if (instantiatedCount < instantiateCountPerFrame) {
        const Engine::Ref<Engine::GameObject> clone = PrefabPool::Instance().Instantiate(prefab);
        ++instantiatedCount;
        callback(clone);
        return;
    }
    pendingTasks.push_back({prefab, std::move(callback), priority});
    std::push_heap(pendingTasks.begin(), pendingTasks.end(), TaskComparer());
}

void InstantiateQueue::Update() {
    // The budget starts again even when a callback throws; the tasks not yet taken stay queued.
    const Engine::ScopeGuard reset([this] { instantiatedCount = 0; });
    while (!pendingTasks.empty() && instantiatedCount < instantiateCountPerFrame) {
        std::pop_heap(pendingTasks.begin(), pendingTasks.end(), TaskComparer());
        // Taken out of the heap before its callback runs, since the callback may call Instantiate
        // and grow the vector.
        Task task = std::move(pendingTasks.back());
        pendingTasks.pop_back();
        const Engine::Ref<Engine::GameObject> clone = PrefabPool::Instance().Instantiate(task.Prefab);
        ++instantiatedCount;
        task.Callback(clone);
    }
}

InstantiateQueue* InstantiateQueue::Global() {
    return Engine::Service<GlobalQueue>().queue;
}

void InstantiateQueue::SetGlobal(InstantiateQueue* queue) {
    Engine::Service<GlobalQueue>().queue = queue;
}

}  // namespace Corvane
