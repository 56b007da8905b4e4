/*
 * Couples the uses counted by the asset pools to the lifetime of shared reference objects. A
 * reference retains its target through the pool of its kind and frees it directly when pointed
 * elsewhere, while its destructor only queues the asset in ReferenceDict. Update then empties
 * those queues on the frame step. The dictionaries hold weak pointers keyed by instance id, so a
 * reference lives only as long as somebody else holds its shared pointer.
 */
#include "assets/pools/ReferenceDict.h"

#include "assets/pools/PrefabPool.h"
#include "engine/base/Time.h"

namespace Corvane {

namespace {

// The queue is chosen at compile time: Prefab goes to ReleasePrefab and any other kind to
// ReleaseSprite, so a further kind needs a branch of its own.
template <class Kind>
void HandBack(Engine::Ref<typename Kind::Object> object) {
    if constexpr (std::is_same_v<Kind, PoolKinds::Prefab>) {
        ReferenceDict::ReleasePrefab(std::move(object));
    } else {
        ReferenceDict::ReleaseSprite(std::move(object));
    }
}

}  // namespace

template <class Kind>
void PooledReference<Kind>::Set(const Engine::Ref<Object>& newTarget) {
    // Setting the same target again keeps the one use already held, and does not retry a Retain
    // that returned false.
    if (newTarget.Get() == target.Get()) {
        return;
    }
    if (target) {
        TryRelease(false);
    }
    // Always from the new object: a reference whose old asset was destroyed held no use worth giving back.
    isRetained = false;
    target = newTarget;
    // When Retain returns false, the target is still remembered but isRetained stays false, so
    // nothing is given back later.
    TryRetain();
}

template <class Kind>
void PooledReference<Kind>::TryRetain() {
    if (target && !isRetained) {
        isRetained = AssetPool<Kind>::Instance().Retain(target);
    }
}

template <class Kind>
void PooledReference<Kind>::TryRelease(bool finilized) {
    // Clearing isRetained makes a second call do nothing, so one Retain is never answered by two
    // releases.
    if (!isRetained || !target) {
        return;
    }
    isRetained = false;
    // Only the destructor passes true. It may run on any thread, so it queues a copy of the Ref
    // instead of calling the pool.
    if (finilized) {
        HandBack<Kind>(target);
    } else {
        AssetPool<Kind>::Instance().Free(target, false);
    }
    target = nullptr;
}

// The member bodies are in this file, so the two kinds that the header's classes derive from must
// be instantiated here to link.
template class PooledReference<PoolKinds::Prefab>;
template class PooledReference<PoolKinds::Sprite>;

void PrefabReferenceHolder::Describe(Engine::TypeBuilder<PrefabReferenceHolder>& type) {
    type.Named("Corvane.PrefabReferenceHolder").Base<Engine::Component>();
}

void SpriteReferenceHolder::Describe(Engine::TypeBuilder<SpriteReferenceHolder>& type) {
    type.Named("Corvane.SpriteReferenceHolder").Base<Engine::Component>();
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
    // A missing entry and one whose reference has ended both give a null lock, and both get a new
    // reference. The caller must keep the returned pointer: if it is dropped, the reference ends
    // and its use is queued for release.
    std::weak_ptr<PrefabReference>& slot = Get().prefabDict[clone.InstanceId()];
    std::shared_ptr<PrefabReference> reference = slot.lock();
    if (!reference) {
        reference = std::make_shared<PrefabReference>();
        slot = reference;
    }
    reference->SetPrefab(prefab);
    return reference;
}

std::shared_ptr<SpriteReference> ReferenceDict::AddSpriteReference(const Engine::Component& image,
                                                                   const Engine::Ref<Engine::Sprite>& sprite) {
    std::weak_ptr<SpriteReference>& slot = Get().spriteDict[image.InstanceId()];
    std::shared_ptr<SpriteReference> reference = slot.lock();
    if (!reference) {
        reference = std::make_shared<SpriteReference>();
        slot = reference;
    }
    // An image going from sprite A to sprite B keeps its reference: A is freed at once, B is
    // retained, and the image still holds one use.
    reference->SetSprite(sprite);
    return reference;
}

void ReferenceDict::ReleaseSprite(Engine::Ref<Engine::Sprite> sprite) {
    ReferenceDict* self = Engine::ExistingService<ReferenceDict>();
    // Without an existing service there is no queue to fill, and the use is dropped.
    if (!self) {
        return;
    }
    const std::lock_guard lock(self->needReleaseSpriteLock);
    self->needReleaseSprites.push_back(std::move(sprite));
    self->anyReleaseQueued.store(true, std::memory_order_release);
}

void ReferenceDict::ReleasePrefab(Engine::Ref<Engine::GameObject> prefab) {
    ReferenceDict* self = Engine::ExistingService<ReferenceDict>();
    if (!self) {
        return;
    }
    const std::lock_guard lock(self->needReleaseLock);
    self->needReleasePrefabs.push_back(std::move(prefab));
    self->anyReleaseQueued.store(true, std::memory_order_release);
}

void ReferenceDict::Update() {
    ReferenceDict& self = Get();
    // A plain read first: the exchange is a locked instruction, and most frames have nothing handed over.
    if (self.anyReleaseQueued.load(std::memory_order_relaxed) &&
        self.anyReleaseQueued.exchange(false, std::memory_order_acquire)) {
        // The flag is cleared before the lists are taken. A release queued in between sets it
        // again and costs at most an empty pass next frame; clearing it afterwards could leave
        // that release waiting.
        self.ReleaseQueued();
    }
    const float now = Engine::Time::Now();
    // After a pass at 12.0 the next comes in the first frame at 17.0 or later. Counting from the
    // actual pass means a long frame causes no run of catch-up passes.
    if (now - self.lastGCTime >= self.gcInterval) {
        self.CollectExpired(now);
    }
}

void ReferenceDict::CollectExpired(float now) {
    lastGCTime = now;
    std::erase_if(spriteDict, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(prefabDict, [](const auto& entry) { return entry.second.expired(); });
}

void ReferenceDict::ReleaseQueued() {
    {
        const std::lock_guard lock(needReleaseSpriteLock);
        // The lock covers only the swap. Free runs without it, because a reference that ends
        // meanwhile takes a queue lock in its destructor and would block on one already held by
        // this thread.
        releasingSprites.swap(needReleaseSprites);
    }
    for (auto sprite = releasingSprites.rbegin(); sprite != releasingSprites.rend(); ++sprite) {
        SpritePool::Instance().Free(*sprite, false);
    }
    releasingSprites.clear();
    {
        const std::lock_guard lock(needReleaseLock);
        releasing.swap(needReleasePrefabs);
    }
    // Freeing may end further references, which hand their templates to the list for the next frame.
    for (auto prefab = releasing.rbegin(); prefab != releasing.rend(); ++prefab) {
        // New arrivals go to needReleasePrefabs, so this loop's iterators stay valid. Templates
        // queued as A, B, C are freed as C, B, A.
        PrefabPool::Instance().Free(*prefab, false);
    }
    releasing.clear();
}

void ReferenceDict::Reset() {
    ReferenceDict& self = Get();
    // Get() may have just built the service, whose constructor registers Update, so the old handle
    // is removed first to keep a single registration.
    Scheduler::RemoveFrameListener(self.updateHandle);
    self.updateHandle = Scheduler::AddFrameListener(&ReferenceDict::Update);
}

size_t ReferenceDict::PendingReleases() {
    ReferenceDict& self = Get();
    // Both locks are held together so that the sum belongs to one moment. A batch already swapped
    // out for freeing is not counted.
    const std::lock_guard sprites(self.needReleaseSpriteLock);
    const std::lock_guard prefabs(self.needReleaseLock);
    return self.needReleaseSprites.size() + self.needReleasePrefabs.size();
}

}  // namespace Corvane
