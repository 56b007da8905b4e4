/*
 * Spawns clones of templates and parks freed ones for reuse. Each template has a cache, found by
 * asset in `assetCaches`, where PrefabPool loads it, or by the template's identity in
 * `objectCaches`. A spawn takes a parked clone or makes a new one and records it in the pool's
 * `lookup`, through which Free finds the cache to return it to. The frame step destroys clones
 * parked too long and drops caches with nothing loading, parked or handed out. Caches raise the
 * pool's shared `changed` flag to get a sweep before the next due time.
 */
#include "assets/pools/GameObjectPool.h"

#include "assets/pools/InstantiateQueue.h"
#include "assets/pools/PrefabPool.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Transform.h"

namespace Corvane {
namespace {

Logger& Log() {
    return LogSystem::GetLogger("GameObjectPool");
}

void ReportDestroyedClone(const Engine::Ref<Engine::GameObject>& prefab) {
    Engine::Log::Error("The instance of prefab '{}'in the pool has been destroy.", prefab ? prefab->Name() : "");
}

/// Gives the clone its template's local placement.
void PlaceLikeTemplate(Engine::GameObject& clone, const Engine::GameObject& prefab) {
    const Engine::Transform& original = prefab.GetTransform();
    clone.GetTransform().SetLocalPose(original.LocalPosition(), original.LocalRotation(), original.LocalScale());
}

}  // namespace

void GameObjectCache::SetDefaultReleaseAfterFree(float seconds) {
    defaultReleaseAfterFree = seconds;
    Recompute();
}

void GameObjectCache::SetDefaultInstancePoolCount(int32_t count) {
    defaultInstancePoolCount = count;
    Recompute();
}

// The template's strategy outranks both defaults. Minus infinity makes the next SweepCache pass
// its early test, and `changed` makes the pool reach it although its own due time came from the
// old delay. A lowered count destroys nothing here; PutBack applies it to the clones that come
// back later.
void GameObjectCache::Recompute() {
    releaseAfterFree = poolStrategy ? poolStrategy->InstanceReleaseAfterFree() : defaultReleaseAfterFree;
    instancePoolCount = poolStrategy ? poolStrategy->InstancePoolCount() : defaultInstancePoolCount;
    // A changed delay may bring the first expiry forward; the next sweep looks at every parked clone again.
    nextExpiry = instances.empty() ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    *changed = true;
}

void GameObjectCache::SetPrefab(const Engine::Ref<Engine::GameObject>& template_) {
    prefab = template_;
    poolStrategy = prefab ? prefab->GetComponent<PoolStrategy>() : nullptr;
    Recompute();
}

void GameObjectCache::LoadPrefab(const AssetID& assetID) {
    AddWaiting();
    LoadPrefabImpl(assetID);
}

void GameObjectCache::LoadPrefabImpl(const AssetID& assetID) {
    // Held weakly, so that a load under way does not keep a forgotten cache alive.
    const std::weak_ptr<GameObjectCache> weak = weak_from_this();
    PrefabPool::Instance().Load(
        assetID,
        [weak, text = assetID.ToString()](Engine::Ref<Engine::GameObject> result) {
            const std::shared_ptr<GameObjectCache> self = weak.lock();
            if (!self) {
                // The pool forgot the cache meanwhile: the use it asked for goes back.
                if (result) {
                    PrefabPool::Instance().Free(result, false);
                }
                return;
            }
            if (!result) {
                self->Fail(fmt::format("This asset: {} is not a GameObject", text));
                return;
            }
            // The use counted by this load now belongs to the cache. `isFromAsset` records that,
            // so ClearPrefab frees this template but not one that a caller passed to Spawn
            // directly.
            self->SetPrefab(result);
            self->isFromAsset = true;
        },
        false);
}

void GameObjectCache::ClearPrefab() {
    if (prefab && isFromAsset) {
        PrefabPool::Instance().Free(prefab, false);
    }
    prefab = nullptr;
    isFromAsset = false;
}

// Takes the clone parked last, which leaves the older ones to expire. Clones destroyed while
// parked are reported and skipped; null means that a new clone is needed.
Engine::Ref<Engine::GameObject> GameObjectCache::TakeParked() {
    while (!instances.empty()) {
        Engine::Ref<Engine::GameObject> clone = std::move(instances.back().CacheObject);
        instances.pop_back();
        if (clone) {
            return clone;
        }
        ReportDestroyedClone(prefab);
    }
    return nullptr;
}

Engine::Ref<Engine::GameObject> GameObjectCache::Spawn(const Engine::Ref<Engine::Transform>& parent) {
    if (!prefab) {
        return nullptr;
    }
    ++spawnCount;
    if (const Engine::Ref<Engine::GameObject> clone = TakeParked()) {
        clone->SetActive(true);
        clone->GetTransform().SetParent(parent, true);
        // Applied after the parent is set, since moving under another parent can change the local
        // values.
        PlaceLikeTemplate(*clone, *prefab);
        // The entry shares ownership of the cache, so the cache outlives its place in the pool's
        // tables while the clone is registered.
        lookup->insert_or_assign(clone->InstanceId(), shared_from_this());
        return clone;
    }
    const Engine::Ref<Engine::GameObject> clone = PrefabPool::Instance().Instantiate(prefab);
    clone->GetTransform().SetParent(parent, false);
    lookup->insert_or_assign(clone->InstanceId(), shared_from_this());
    return clone;
}

// The callback may run before this returns: with null when there is no template, or with a parked
// clone. Otherwise it runs when the queue delivers. The spawn is counted at the request, which
// keeps a sweep from dropping the cache meanwhile, and DropSpawn takes the count back when no
// clone comes. If the cache has gone by then, the clone is handed over unregistered, and a later
// Free destroys it instead of parking it.
void GameObjectCache::Spawn(InstantiateQueue& queue, int32_t priority,
                            std::function<void(Engine::Ref<Engine::GameObject>)> callback) {
    if (!prefab) {
        callback(nullptr);
        return;
    }
    ++spawnCount;
    if (const Engine::Ref<Engine::GameObject> clone = TakeParked()) {
        clone->SetActive(true);
        PlaceLikeTemplate(*clone, *prefab);
        lookup->insert_or_assign(clone->InstanceId(), shared_from_this());
        callback(clone);
        return;
    }
    const std::weak_ptr<GameObjectCache> weak = weak_from_this();
    queue.Instantiate(prefab, priority, [weak, callback = std::move(callback)](Engine::Ref<Engine::GameObject> clone) {
        const std::shared_ptr<GameObjectCache> self = weak.lock();
        if (self && clone) {
            self->lookup->insert_or_assign(clone->InstanceId(), self);
        } else if (self) {
            self->DropSpawn();
        }
        callback(clone);
    });
}

// Sets `changed` because the last clone coming back can make the cache removable. With a limit of
// 2 and two clones parked, a third is destroyed; a limit of 0 parks nothing.
void GameObjectCache::PutBack(const Engine::Ref<Engine::GameObject>& clone, bool destroy) {
    --spawnCount;
    *changed = true;
    if (destroy || static_cast<int32_t>(instances.size()) >= instancePoolCount) {
        Engine::Destroy(clone);
        return;
    }
    const float now = Engine::Time::RealTime();
    instances.push_back({clone, now});
    nextExpiry = std::min(nextExpiry, now + releaseAfterFree);
}

void GameObjectCache::SweepCache(float now) {
    // Parked clones are met once they are due: most frames look at one number of the cache only.
    if (!(now > nextExpiry)) {
        return;
    }
    // Rebuilt from the clones that stay. With a delay of 10 and clones parked at 5 and 12, the
    // first expiry is 15; a sweep at 15.1 destroys the first clone and sets the next expiry to 22.
    nextExpiry = std::numeric_limits<float>::infinity();
    std::erase_if(instances, [&](const CacheItem& item) {
        if (!item.CacheObject) {
            ReportDestroyedClone(prefab);
            return true;
        }
        if (now > item.LastFreeTime + releaseAfterFree) {
            Engine::Destroy(item.CacheObject);
            return true;
        }
        nextExpiry = std::min(nextExpiry, item.LastFreeTime + releaseAfterFree);
        return false;
    });
}

void GameObjectCache::ClearCache() {
    for (const CacheItem& item : instances) {
        if (item.CacheObject) {
            Engine::Destroy(item.CacheObject);
        }
    }
    instances.clear();
    nextExpiry = std::numeric_limits<float>::infinity();
}

WaitSpawnGameObject::WaitSpawnGameObject(std::shared_ptr<GameObjectCache> cache, InstantiateQueue* queue,
                                         int32_t priority)
    : cache(std::move(cache)),
      instantiateQueue(queue),
      queueAlive(queue ? queue->Liveness() : std::weak_ptr<const void>()),
      instantiatePriority(priority) {
    // The parameter of the same name has been moved from, so the member is named explicitly.
    this->cache->AddWaiting();
}

// KeepWaiting and Instance can both get here; the flag makes sure that this request lowers the
// cache's count of waiters once.
void WaitSpawnGameObject::Finish() {
    if (!finished) {
        finished = true;
        cache->RemoveWaiting();
    }
}

// Waits for the template first. Without a queue it is then done, and Instance makes the clone;
// with one it orders the clone on the first call after the template arrived and waits for it.
// Failures end the wait through Finish, but success leaves it counted until Instance is called, so
// that the cache is not swept away in between.
bool WaitSpawnGameObject::KeepWaiting() {
    if (!cache->Error.empty()) {
        error = cache->Error;
        Finish();
        return false;
    }
    if (!error.empty()) {
        return false;
    }
    if (!cache->HasPrefab()) {
        return true;
    }
    if (!instantiateQueue) {
        return false;
    }
    if (!instance && queueAlive.expired()) {
        // The queue went with the request: no clone will come, and the queue must not be touched.
        if (instantiating) {
            cache->DropSpawn();
        }
        error = "The instantiation queue was destroyed.";
        Finish();
        return false;
    }
    if (!instantiating) {
        // Set before Spawn, whose callback may run inside the call. A parked clone therefore fills
        // `instance` at once, and the same KeepWaiting call can return false.
        instantiating = true;
        const std::weak_ptr<WaitSpawnGameObject> weak = weak_from_this();
        cache->Spawn(*instantiateQueue, instantiatePriority, [weak](Engine::Ref<Engine::GameObject> clone) {
            const std::shared_ptr<WaitSpawnGameObject> self = weak.lock();
            if (!self) {
                // Nobody waits for it any more.
                if (clone) {
                    GameObjectPool::Instance().Free(clone);
                }
                return;
            }
            self->instance = clone;
            if (!clone) {
                self->error = "The template gave no clone.";
                self->Finish();
            }
        });
    }
    return !instance && error.empty();
}

Engine::Ref<Engine::GameObject> WaitSpawnGameObject::Instance() {
    if (!cache->HasPrefab() && !instance) {
        return nullptr;
    }
    // The clone is made on the first call and kept, so further calls return the same one.
    if (!instantiateQueue && !instance) {
        instance = cache->Spawn(nullptr);
    }
    Finish();
    return instance;
}

GameObjectPool::GameObjectPool() {
    const Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create("GameObjectPool");
    // The parent of parked clones is inactive, so they stay inactive in the scene whatever their
    // own state.
    object->SetActive(false);
    object->MakePersistent();
    root = &object->GetTransform();
    updateHandle = Scheduler::AddFrameListener([this] { SweepCache(); });
}

GameObjectPool::~GameObjectPool() {
    // The scheduler's lists outlive this: the constructor asked for them first.
    Scheduler::RemoveFrameListener(updateHandle);
}

void GameObjectPool::SetDefaultReleaseAfterFree(float seconds) {
    defaultReleaseAfterFree = seconds;
    for (auto& [id, cache] : assetCaches) {
        cache->SetDefaultReleaseAfterFree(seconds);
    }
    for (auto& [id, cache] : objectCaches) {
        cache->SetDefaultReleaseAfterFree(seconds);
    }
}

void GameObjectPool::SetDefaultInstancePoolCount(int32_t count) {
    defaultInstancePoolCount = count;
    for (auto& [id, cache] : assetCaches) {
        cache->SetDefaultInstancePoolCount(count);
    }
    for (auto& [id, cache] : objectCaches) {
        cache->SetDefaultInstancePoolCount(count);
    }
}

// The cache works on the pool's own `lookup` and `changed`, so the pool must outlive the use of
// its caches.
std::shared_ptr<GameObjectCache> GameObjectPool::MakeCache() {
    auto cache = std::make_shared<GameObjectCache>(lookup, changed);
    cache->SetDefaultReleaseAfterFree(defaultReleaseAfterFree);
    cache->SetDefaultInstancePoolCount(defaultInstancePoolCount);
    return cache;
}

std::shared_ptr<WaitSpawnGameObject> GameObjectPool::SpawnAsset(const std::string& bundle, const std::string& asset) {
    return SpawnAssetWithQueue(AssetID(bundle, asset), nullptr, 0);
}

std::shared_ptr<WaitSpawnGameObject> GameObjectPool::SpawnAsset(const AssetID& assetID) {
    return SpawnAssetWithQueue(assetID, nullptr, 0);
}

std::shared_ptr<WaitSpawnGameObject> GameObjectPool::SpawnAssetWithQueue(const std::string& bundle,
                                                                         const std::string& asset,
                                                                         InstantiateQueue* queue, int32_t priority) {
    return SpawnAssetWithQueue(AssetID(bundle, asset), queue, priority);
}

std::shared_ptr<WaitSpawnGameObject> GameObjectPool::SpawnAssetWithQueue(const AssetID& assetID,
                                                                         InstantiateQueue* queue, int32_t priority) {
    Engine::Log::Assert(!assetID.IsEmpty(), "the identity to spawn is not empty");
    std::shared_ptr<GameObjectCache>* known = assetCaches.Find(assetID);
    // Requests for the same asset join one cache. A failed one stays until a sweep drops it and
    // passes its error on to requests made before that; the next request after it loads again.
    if (!known) {
        known = &assetCaches.Add(assetID, MakeCache());
        // The handle below keeps the cache loading until it has its answer.
        (*known)->LoadPrefabImpl(assetID);
    }
    return std::make_shared<WaitSpawnGameObject>(*known, queue, priority);
}

void GameObjectPool::SpawnAsset(const std::string& bundle, const std::string& asset, Complete complete) {
    SpawnAssetWithQueue(AssetID(bundle, asset), nullptr, 0, std::move(complete));
}

void GameObjectPool::SpawnAssetWithQueue(const std::string& bundle, const std::string& asset, InstantiateQueue* queue,
                                         int32_t priority, Complete complete) {
    SpawnAssetWithQueue(AssetID(bundle, asset), queue, priority, std::move(complete));
}

void GameObjectPool::SpawnAsset(const AssetID& assetID, Complete complete) {
    SpawnAssetWithQueue(assetID, nullptr, 0, std::move(complete));
}

void GameObjectPool::SpawnAssetWithQueue(const AssetID& assetID, InstantiateQueue* queue, int32_t priority,
                                         Complete complete) {
    Scheduler::RunCoroutine(SpawnAssetImpl(this, assetID, queue, priority, std::move(complete)));
}

// The arguments are taken by value because the routine can be suspended: its frame then owns the
// ID and the callback after the caller has returned.
Engine::Routine GameObjectPool::SpawnAssetImpl(GameObjectPool* pool, AssetID assetID, InstantiateQueue* queue,
                                               int32_t priority, Complete complete) {
    const std::shared_ptr<WaitSpawnGameObject> wait = pool->SpawnAssetWithQueue(assetID, queue, priority);
    // Asking first lets a request that is already answered complete without suspending.
    if (wait->KeepWaiting()) {
        co_await std::static_pointer_cast<Engine::Waitable>(wait);
    }
    complete(wait->Error().empty() ? wait->Instance() : nullptr);
}

Engine::Ref<Engine::GameObject> GameObjectPool::Spawn(const Engine::Ref<Engine::GameObject>& prefab,
                                                      const Engine::Ref<Engine::Transform>& parent) {
    if (!Engine::Log::Assert(static_cast<bool>(prefab), "the template to spawn is present")) {
        return nullptr;
    }
    std::shared_ptr<GameObjectCache>* known = objectCaches.Find(prefab->InstanceId());
    if (!known) {
        known = &objectCaches.Add(prefab->InstanceId(), MakeCache());
        (*known)->SetPrefab(prefab);
    }
    return (*known)->Spawn(parent);
}

void GameObjectPool::MissingComponent(const Engine::TypeInfo& type) {
    std::string name(type.Name());
    // Cuts the name after its last dot: "Game.Panel" gives "Panel". Without a dot, rfind gives
    // npos, and npos + 1 wraps to 0, which keeps the whole name.
    Log().LogError("Can not load prefab with componet: {0}", name.substr(name.rfind('.') + 1));
}

// Changes one known cache and ignores an unknown asset. A later call for the whole pool overwrites
// the value.
void GameObjectPool::SetDefaultReleaseAfterFree(const AssetID& assetID, int32_t value) {
    if (std::shared_ptr<GameObjectCache>* known = assetCaches.Find(assetID)) {
        (*known)->SetDefaultReleaseAfterFree(static_cast<float>(value));
    }
}

void GameObjectPool::Free(const Engine::Ref<Engine::GameObject>& clone, bool destroy) {
    if (!clone) {
        Log().LogError("Try to free a null GameObject.");
        return;
    }
    // Without the root there is nowhere to park, so the clone is destroyed directly. An instance
    // missing from `lookup` is destroyed too, after a warning.
    if (root) {
        const auto found = lookup.find(clone->InstanceId());
        if (found != lookup.end()) {
            // Copied before the erase, which drops the entry's own share in the cache.
            const std::shared_ptr<GameObjectCache> cache = found->second;
            lookup.erase(found);
            clone->SetActive(false);
            clone->GetTransform().SetParent(root, true);
            cache->PutBack(clone, destroy);
            return;
        }
        Log().LogWarning("Try to free an instance {0} not allocated by this pool.", clone->Name());
    }
    Engine::Destroy(clone);
}

// Answers whether the cache can leave its table. A failed one goes at once; handles still waiting
// share it and can read its error. Otherwise expired clones go first, so that a cache emptied by
// this very sweep can be dropped in the same pass, giving its template back.
bool GameObjectPool::SweepChecker(GameObjectCache& cache, bool clearAll, float now) {
    if (!cache.Error.empty()) {
        return true;
    }
    clearAll ? cache.ClearCache() : cache.SweepCache(now);
    if (cache.Loading() || cache.CacheCount() != 0 || cache.SpawnCount() != 0) {
        return false;
    }
    cache.ClearPrefab();
    return true;
}

void GameObjectPool::SweepCache() {
    // With nothing changed and nothing parked, no cache can fall due: the clock is not read.
    if (!changed && nextDue == std::numeric_limits<float>::infinity()) {
        return;
    }
    const float now = Engine::Time::RealTime();
    if (changed || now > nextDue) {
        Sweep(now);
    }
}

void GameObjectPool::Sweep(float now) {
    // Cleared before the caches are checked, so that a change signalled during the checks leads to
    // another sweep. The due time becomes the earliest expiry among the caches that stay: 22 for
    // caches due at 22 and 40.
    changed = false;
    nextDue = std::numeric_limits<float>::infinity();
    const auto check = [this, now](const auto&, const std::shared_ptr<GameObjectCache>& cache) {
        const bool removed = SweepChecker(*cache, false, now);
        if (!removed) {
            nextDue = std::min(nextDue, cache->NextExpiry());
        }
        return removed;
    };
    assetCaches.RemoveAll(check);
    objectCaches.RemoveAll(check);
}

void GameObjectPool::ClearAllUnused() {
    const auto check = [this](const auto&, const std::shared_ptr<GameObjectCache>& cache) {
        // The time is unused here, because ClearCache destroys parked clones whatever their age.
        return SweepChecker(*cache, true, 0.0f);
    };
    assetCaches.RemoveAll(check);
    objectCaches.RemoveAll(check);
}

// Clones handed out are left alone but lose their `lookup` entry, so a later Free warns and
// destroys them.
void GameObjectPool::Clear() {
    changed = false;
    nextDue = std::numeric_limits<float>::infinity();
    for (auto& [id, cache] : assetCaches) {
        cache->ClearCache();
    }
    assetCaches.Clear();
    for (auto& [id, cache] : objectCaches) {
        cache->ClearCache();
    }
    objectCaches.Clear();
    lookup.clear();
}

void GameObjectPool::Reset() {
    Clear();
    // Removed before it is added again, so that the step runs once a frame whether or not the
    // Scheduler was emptied.
    Scheduler::RemoveFrameListener(updateHandle);
    updateHandle = Scheduler::AddFrameListener([this] { SweepCache(); });
}

}  // namespace Corvane
