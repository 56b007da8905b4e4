/*
 * Loads assets once, shares them by count and gives their bundle references back some time after
 * the last use ended. A request finds or makes the entry in `caches`, keyed by asset, counts a use
 * and returns a wait that takes the entry's object or error. A loaded entry also registers itself
 * in `lookup`, keyed by the object's engine identity, which is how Free and Retain get from an
 * object to its entry. Free lowers the count and stamps the time; Update later sweeps entries that
 * stayed unused long enough.
 */
#pragma once

// The pools' code, compiled once for each kind by the file that names it.

#include "assets/bundles/AssetManager.h"
#include "assets/bundles/WaitRoutine.h"
#include "assets/pools/AssetPool.h"
#include "assets/pools/ReferenceDict.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace Corvane {

namespace PoolTime {

/// Game time for the queued kinds, real time for the others.
template <class Kind>
float Now() {
    return Kind::kQueued ? Engine::Time::Now() : Engine::Time::RealTime();
}

}  // namespace PoolTime

template <class Kind>
void AssetCache<Kind>::SetDefaultReleaseAfterFree(float seconds) {
    defaultReleaseAfterFree = seconds;
    // A template's own strategy outranks the default. With a strategy of 5 seconds, a call with 60
    // stores 60 but leaves the effective delay at 5; without one the delay becomes 60. No strategy
    // is known before the load ends, so Loaded works the delay out again.
    releaseAfterFree = poolStrategy ? poolStrategy->PrefabReleaseAfterFree() : seconds;
}

template <class Kind>
void AssetCache<Kind>::Release() {
    --referenceCount;
    lastFreeTime = PoolTime::Now<Kind>();
    if constexpr (Kind::kQueued) {
        if (referenceCount < 0) {
            const Engine::FormatArgument values[] = {assetID.ToString(), referenceCount};
            Engine::Log::Error("{}", Engine::FormatPattern(Kind::kOverFree, values));
        }
    }
}

template <class Kind>
void AssetCache<Kind>::LoadObject(const AssetID& id) {
    // Kinds that are not queued load asynchronously even when IsSync is set. The flag is read
    // here, so it must be set before the call.
    const std::shared_ptr<WaitLoadObject> wait = IsSync && Kind::kQueued
                                                     ? AssetManager::LoadObjectSync(id, Kind::AskedType())
                                                     : AssetManager::LoadObject(id, Kind::AskedType());
    // The shared pointer keeps the entry alive until the load ends, even if the pool forgets it
    // meanwhile.
    RunAfter(wait, [self = this->shared_from_this(), wait] {
        if (!wait->Error.empty()) {
            self->Error = wait->Error;
            return;
        }
        self->Loaded(wait->GetObject());
    });
}

template <class Kind>
void AssetCache<Kind>::Loaded(Engine::Ref<Engine::Object> object) {
    if (object && object->Type().IsA(Engine::TypeOf<Object>())) {
        cachedObject = static_cast<Object*>(object.Get());
    }
    if (!cachedObject) {
        const Engine::FormatArgument values[] = {assetID.ToString()};
        Error = Engine::FormatPattern(Kind::kWrongKind, values);
        holdsBundle = true;
        return;
    }
    if constexpr (std::is_same_v<Kind, PoolKinds::Prefab>) {
        poolStrategy = cachedObject->template GetComponent<PoolStrategy>();
        releaseAfterFree = poolStrategy ? poolStrategy->PrefabReleaseAfterFree() : defaultReleaseAfterFree;
    } else {
        releaseAfterFree = defaultReleaseAfterFree;
    }
    objectId = cachedObject->InstanceId();
    const auto [mapped, added] = lookup->try_emplace(objectId, this->shared_from_this());
    // When another entry already stands for the same object, the newer one takes its place, so
    // later Free and Retain calls with that object count on the newer entry.
    if (!added) {
        LogSystem::GetLogger(Kind::kCache).LogWarning(Kind::kAlreadyMapped, assetID.ToString());
        mapped->second = this->shared_from_this();
    }
}

// LoadedObject and Error stay empty until this is called after the load ended; read them once it
// has returned false.
template <class Kind>
bool WaitLoadPooled<Kind>::KeepWaiting() {
    if (!cache->Error.empty()) {
        Error = cache->Error;
        return false;
    }
    if (cache->HasLoaded()) {
        LoadedObject = cache->GetObject();
        return false;
    }
    return true;
}

template <class Kind>
AssetPool<Kind>::AssetPool() {
    if constexpr (Kind::kQueued) {
        maxLoadingCount = Kind::kMaxLoading;
    }
    updateHandle = Scheduler::AddFrameListener([this] { Update(); });
}

template <class Kind>
AssetPool<Kind>::~AssetPool() {
    // The scheduler's lists outlive this: the constructor asked for them first.
    Scheduler::RemoveFrameListener(updateHandle);
}

template <class Kind>
float AssetPool<Kind>::Now() {
    return PoolTime::Now<Kind>();
}

// The name is normalised first, so that spellings which Normalise maps together share one entry.
// Synchronous requests, and those whose bundle is not cached, start at once and take no loading
// slot; the others wait in `loadQueue` for Update.
template <class Kind>
void AssetPool<Kind>::Load(const AssetID& assetID, Complete complete, bool isSync) requires(Kind::kQueued) {
    AssetID id = assetID;
    id.assetName = Kind::Normalise(id.assetName.value_or(""));
    if (isSync) {
        LoadImpl(std::move(id), std::move(complete), true, false);
        return;
    }
    if (AssetManager::IsVersionCached(id.bundleName.value_or(""))) {
        loadQueue.push_back({std::move(id), std::move(complete)});
        return;
    }
    LoadImpl(std::move(id), std::move(complete), false, false);
}

template <class Kind>
void AssetPool<Kind>::Load(const AssetID& assetID, Complete complete) requires(!Kind::kQueued) {
    LoadImpl(assetID, std::move(complete), false, false);
}

template <class Kind>
std::shared_ptr<WaitLoadPooled<Kind>> AssetPool<Kind>::Load(const AssetID& assetID) requires(!Kind::kQueued) {
    return InternalLoad(assetID, false);
}

// A known entry is shared whether it is loading, loaded or failed; after a failure the caller gets
// the stored error until a sweep drops the entry. `isSync` matters for a new entry alone, since a
// known one keeps the load it began with.
template <class Kind>
std::shared_ptr<WaitLoadPooled<Kind>> AssetPool<Kind>::InternalLoad(const AssetID& assetID, bool isSync) {
    if (std::shared_ptr<Cache>* known = caches.Find(assetID)) {
        (*known)->Retain();
        return std::make_shared<Wait>(*known);
    }
    auto entry = std::make_shared<Cache>(assetID, lookup);
    if constexpr (Kind::kNewEntryTakesPoolDefault) {
        entry->SetDefaultReleaseAfterFree(defaultReleaseAfterFree);
    }
    entry->IsSync = isSync;
    entry->Retain();
    // Stored before the load starts, so that a request for the same asset made while it runs finds
    // this entry instead of starting a second load.
    caches.Add(assetID, entry);
    entry->LoadObject(assetID);
    return std::make_shared<Wait>(entry);
}

template <class Kind>
void AssetPool<Kind>::EndQueuedLoad() {
    if constexpr (Kind::kQueued) {
        if (--loadingCount < 0) {
            Engine::Log::Error("{}{}", Kind::kCounterError, loadingCount);
        }
    }
}

template <class Kind>
void AssetPool<Kind>::LoadImpl(AssetID assetID, Complete complete, bool isSync, bool queued) {
    const std::shared_ptr<Wait> wait = InternalLoad(assetID, isSync);
    RunAfter(wait, [this, wait, complete = std::move(complete), queued] {
        if (queued) {
            EndQueuedLoad();
        }
        Engine::Ref<Object> result;
        if (wait->Error.empty()) {
            result = wait->LoadedObject;
        } else {
            LogSystem::GetLogger(Kind::kPool).LogError(wait->Error);
        }
        complete(result);
    });
}

template <class Kind>
bool AssetPool<Kind>::Retain(const Engine::Ref<Object>& object) requires(Kind::kHasRetain) {
    if (!object) {
        // Only the kinds with Retain have its text; the others reach here only in an explicit instantiation.
        if constexpr (Kind::kHasRetain) {
            LogSystem::GetLogger(Kind::kPool).LogError(Kind::kRetainNull);
        }
        return false;
    }
    const auto found = lookup.find(object->InstanceId());
    if (found == lookup.end()) {
        return false;
    }
    found->second->Retain();
    return true;
}

template <class Kind>
void AssetPool<Kind>::Free(const Engine::Ref<Object>& object, bool destroy) {
    Logger& logger = LogSystem::GetLogger(Kind::kPool);
    if (!object) {
        logger.LogError(fmt::format("Try to free a null {}.", Kind::kNullName));
        return;
    }
    const auto found = lookup.find(object->InstanceId());
    if (found == lookup.end()) {
        logger.LogWarning("Try to free an instance {0} not allocated by this pool.", object->Name());
        return;
    }
    // This copy keeps the entry alive: Release drops the pointer in `lookup` and Remove the one in
    // `caches`, while Remove is still using the entry's own ID.
    const std::shared_ptr<Cache> entry = found->second;
    entry->Release();
    if (destroy && entry->ReferenceCount() == 0) {
        Release(*entry);
        caches.Remove(entry->GetAssetID());
    }
}

template <class Kind>
Engine::Ref<Engine::GameObject> AssetPool<Kind>::Instantiate(const Engine::Ref<Engine::GameObject>& prefab) requires(
    std::is_same_v<Kind, PoolKinds::Prefab>) {
    if (!prefab) {
        LogSystem::GetLogger(Kind::kPool).LogError("Try to Instantiate a null Prefab.");
        return nullptr;
    }
    const Engine::Ref<Engine::GameObject> clone = Engine::Instantiate(prefab);
    std::shared_ptr<PrefabReference> reference = ReferenceDict::AddPrefabReference(*clone, prefab);
    clone->GetOrAddComponent<PrefabReferenceHolder>()->SetPrefabReference(std::move(reference));
    return clone;
}

template <class Kind>
void AssetPool<Kind>::SetImageSprite(
    const Engine::Ref<Engine::ImageGraphic>& image,
    const Engine::Ref<Engine::Sprite>& sprite) requires(std::is_same_v<Kind, PoolKinds::Sprite>) {
    if (!image || !sprite) {
        return;
    }
    std::shared_ptr<SpriteReference> reference = ReferenceDict::AddSpriteReference(*image, sprite);
    image->SetSprite(sprite);
    image->GetGameObject().template GetOrAddComponent<SpriteReferenceHolder>()->SetSpriteReference(
        std::move(reference));
}

// Gives back what the entry holds but leaves it in `caches`; the callers remove it there. An
// identity of 0 means that the entry never reached `lookup`. An entry whose load itself reported
// an error holds neither object nor bundle, so nothing is unloaded for it.
template <class Kind>
void AssetPool<Kind>::Release(Cache& entry) {
    if (entry.ObjectId() != 0) {
        lookup.erase(entry.ObjectId());
    }
    if (entry.HasLoaded() || entry.HoldsBundle()) {
        if constexpr (std::is_same_v<Kind, PoolKinds::Texture>) {
            if (entry.HasLoaded()) {
                Engine::DestroyImmediate(entry.GetObject());
            }
        }
        AssetManager::UnloadAsseBundle(entry.GetAssetID().bundleName.value_or(""));
    }
}

template <class Kind>
void AssetPool<Kind>::SetDefaultReleaseAfterFree(float seconds) {
    defaultReleaseAfterFree = seconds;
    for (auto& [id, entry] : caches) {
        entry->SetDefaultReleaseAfterFree(seconds);
    }
}

template <class Kind>
void AssetPool<Kind>::Clear() {
    caches.Clear();
    lookup.clear();
}

template <class Kind>
void AssetPool<Kind>::ClearAllUnused() {
    // Ignores the delay and the cap. A failed entry goes even with uses counted on it, because it
    // has no object to pass to Free; one still loading keeps its requester's use and stays.
    caches.RemoveAll([this](const AssetID&, const std::shared_ptr<Cache>& entry) {
        if (!entry->Error.empty()) {
            Release(*entry);
            return true;
        }
        if (entry->ReferenceCount() != 0) {
            return false;
        }
        Release(*entry);
        return true;
    });
}

template <class Kind>
void AssetPool<Kind>::Reset() {
    Clear();
    loadQueue.clear();
    loadingCount = 0;
    unloadedCountInTime = 0;
    lastCheckSweepTime = 0.0f;
    // A restart may have emptied the Scheduler, so the step is registered anew; removing the old
    // handle first avoids two Update calls a frame when it was still there.
    Scheduler::RemoveFrameListener(updateHandle);
    updateHandle = Scheduler::AddFrameListener([this] { Update(); });
}

template <class Kind>
void AssetPool<Kind>::Update() {
    if constexpr (Kind::kQueued) {
        if (!loadQueue.empty()) {
            QueueLoad();
        }
        const float now = Now();
        // Queued kinds start loads on each frame but sweep at most once per second of game time,
        // with a fresh release count. After a sweep at 10.0, a frame at 10.5 returns here and one
        // at 11.0 sweeps.
        if (now - lastCheckSweepTime < 1.0f) {
            return;
        }
        lastCheckSweepTime = now;
        unloadedCountInTime = 0;
    }
    // Most frames of most pools have nothing cached: no entry to look at, and no clock to read for it.
    if (caches.Size() != 0) {
        Sweep();
    }
}

template <class Kind>
void AssetPool<Kind>::Sweep() {
    caches.RemoveAll(
        [this](const AssetID&, const std::shared_ptr<Cache>& entry) { return SweepChecker(*entry, Kind::kQueued); });
}

template <class Kind>
void AssetPool<Kind>::QueueLoad() {
    if (loadQueue.empty()) {
        return;
    }
    // A long queue widens the budget by one for every five items. With a limit of 4 and 12 items
    // it is 4 + 2 = 6, so with 3 loads running three more can start. A request whose entry already
    // has its answer gives its slot back inside LoadImpl and uses up no budget.
    const int64_t budget = maxLoadingCount + static_cast<int64_t>(loadQueue.size() / 5);
    while (budget - loadingCount > 0 && !loadQueue.empty()) {
        ++loadingCount;
        // Taken off the queue before LoadImpl, whose callback may run at once and queue further
        // loads.
        LoadItem item = std::move(loadQueue.front());
        loadQueue.pop_front();
        LoadImpl(std::move(item.assetId), std::move(item.complete), false, true);
    }
}

template <class Kind>
bool AssetPool<Kind>::SweepChecker(Cache& entry, bool capped) {
    if (!entry.Error.empty()) {
        // A failed entry gives back the bundle reference that its load counted, if any.
        Release(entry);
        return true;
    }
    if (entry.ReferenceCount() != 0) {
        return false;
    }
    if constexpr (Kind::kQueued) {
        if (capped && unloadedCountInTime >= Kind::kMostReleasesPerSweep) {
            return false;
        }
    }
    // An entry freed at 20 with a delay of 30 stays at exactly 50 and goes once the clock is past
    // it.
    if (!(Now() > entry.LastFreeTime() + entry.ReleaseAfterFree())) {
        return false;
    }
    ++unloadedCountInTime;
    Release(entry);
    return true;
}

}  // namespace Corvane
