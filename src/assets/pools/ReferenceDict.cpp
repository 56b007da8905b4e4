#include "assets/pools/ReferenceDict.h"

#include "assets/pools/PrefabPool.h"
#include "engine/base/Time.h"

namespace Corvane {

void PrefabReference::SetPrefab(const Engine::Ref<Engine::GameObject>& newPrefab) {
    if (newPrefab.Get() == prefab.Get()) {
        return;
    }
    if (prefab) {
        TryRelease(false);
    }
    // Always from the new object: a reference whose old template was destroyed held no use worth giving back.
    isRetained = false;
    prefab = newPrefab;
    TryRetain();
}

void PrefabReference::TryRetain() {
    if (prefab && !isRetained) {
        isRetained = PrefabPool::Instance().Retain(prefab);
    }
}

void PrefabReference::TryRelease(bool finilized) {
    if (!isRetained || !prefab) {
        return;
    }
    isRetained = false;
    if (finilized) {
        ReferenceDict::ReleasePrefab(prefab);
    } else {
        PrefabPool::Instance().Free(prefab, false);
    }
    prefab = nullptr;
}

void PrefabReferenceHolder::Describe(Engine::TypeBuilder<PrefabReferenceHolder>& type) {
    type.Named("Corvane.PrefabReferenceHolder").Base<Engine::Component>();
}

ReferenceDict::ReferenceDict() {
    updateHandle = Scheduler::AddFrameListener(&ReferenceDict::Update);
}

ReferenceDict::~ReferenceDict() {
    // The scheduler's lists outlive this: the constructor asked for them first.
    Scheduler::RemoveFrameListener(updateHandle);
}

std::shared_ptr<PrefabReference> ReferenceDict::AddPrefabReference(const Engine::GameObject& clone,
                                                                   const Engine::Ref<Engine::GameObject>& prefab) {
    std::weak_ptr<PrefabReference>& slot = Get().prefabDict[clone.InstanceId()];
    std::shared_ptr<PrefabReference> reference = slot.lock();
    if (!reference) {
        reference = std::make_shared<PrefabReference>();
        slot = reference;
    }
    reference->SetPrefab(prefab);
    return reference;
}

void ReferenceDict::ReleasePrefab(Engine::Ref<Engine::GameObject> prefab) {
    ReferenceDict* self = Engine::ExistingService<ReferenceDict>();
    if (!self) {
        return;
    }
    const std::lock_guard lock(self->needReleaseLock);
    self->needReleasePrefabs.push_back(std::move(prefab));
}

void ReferenceDict::Update() {
    ReferenceDict& self = Get();
    {
        const std::lock_guard lock(self.needReleaseLock);
        self.releasing.swap(self.needReleasePrefabs);
    }
    // Freeing may end further references, which hand their templates to the list for the next frame.
    for (auto prefab = self.releasing.rbegin(); prefab != self.releasing.rend(); ++prefab) {
        PrefabPool::Instance().Free(*prefab, false);
    }
    self.releasing.clear();

    const float now = Engine::Time::Now();
    if (now - self.lastGCTime >= self.gcInterval) {
        self.lastGCTime = now;
        std::erase_if(self.prefabDict, [](const auto& entry) { return entry.second.expired(); });
    }
}

void ReferenceDict::Reset() {
    ReferenceDict& self = Get();
    Scheduler::RemoveFrameListener(self.updateHandle);
    self.updateHandle = Scheduler::AddFrameListener(&ReferenceDict::Update);
}

size_t ReferenceDict::PendingReleases() {
    ReferenceDict& self = Get();
    const std::lock_guard lock(self.needReleaseLock);
    return self.needReleasePrefabs.size();
}

}  // namespace Corvane
