#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/scheduling/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

/// Bounds how many new clones are made between two of its frame steps: a request within the budget is made at
/// once, any other waits, and the waiting ones are made in later frames, highest priority first.
class InstantiateQueue {
public:
    using CloneCallback = std::function<void(Engine::Ref<Engine::GameObject>)>;

    struct Task {
        Engine::Ref<Engine::GameObject> Prefab;
        CloneCallback Callback;
        int32_t Priority = 0;
    };

    /// Registers its frame step.
    InstantiateQueue();
    InstantiateQueue(const InstantiateQueue&) = delete;

    /// Removes the frame step; waiting requests are dropped without their callbacks.
    ~InstantiateQueue();

    /// Clones through PrefabPool, so that each clone holds a use of its template.
    void Instantiate(const Engine::Ref<Engine::GameObject>& prefab, int32_t priority, CloneCallback callback);

    int32_t InstantiateCountPerFrame() const { return instantiateCountPerFrame; }
    void SetInstantiateCountPerFrame(int32_t count) { instantiateCountPerFrame = count; }

    size_t PendingCount() const { return pendingTasks.size(); }

    /// Expires when the queue is destroyed, so that those who wait on it can tell.
    std::weak_ptr<const void> Liveness() const { return alive; }

    /// A queue that anyone may share; nothing sets it by default.
    static InstantiateQueue* Global();
    static void SetGlobal(InstantiateQueue* queue);

private:
    void Update();

    FrameListenerHandle updateHandle;
    int32_t instantiatedCount = 0;
    int32_t instantiateCountPerFrame = 1;
    std::vector<Task> pendingTasks;  ///< A heap with the greatest priority on top.
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
};

}  // namespace Corvane
