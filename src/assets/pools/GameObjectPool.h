#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/pools/DenseMap.h"
#include "assets/pools/PoolStrategy.h"
#include "core/content/AssetID.h"
#include "core/scheduling/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

class GameObjectCache;
class InstantiateQueue;

/// Every clone that is out, with the cache it came from, by the clone's identity.
using CloneLookup = std::unordered_map<int32_t, std::shared_ptr<GameObjectCache>>;

/// The clones of one template: parks a bounded number of inactive ones for a while, counts those that are out, and
/// holds one use of a template that it loaded by identity.
class GameObjectCache : public std::enable_shared_from_this<GameObjectCache> {
public:
    struct CacheItem {
        Engine::Ref<Engine::GameObject> CacheObject;
        float LastFreeTime = 0.0f;  ///< Real time when it was put back.
    };

    /// `changed` is the pool's mark that some cache may have become removable.
    GameObjectCache(CloneLookup& lookup, bool& changed) : lookup(&lookup), changed(&changed) {}

    int32_t SpawnCount() const { return spawnCount; }
    int32_t CacheCount() const { return static_cast<int32_t>(instances.size()); }
    bool HasPrefab() const { return static_cast<bool>(prefab); }
    const Engine::Ref<Engine::GameObject>& Prefab() const { return prefab; }

    /// Spawns by identity are waiting on it.
    bool Loading() const { return waiting > 0; }

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree; }
    void SetDefaultReleaseAfterFree(float seconds);
    int32_t DefaultInstancePoolCount() const { return defaultInstancePoolCount; }
    void SetDefaultInstancePoolCount(int32_t count);
    float ReleaseAfterFree() const { return releaseAfterFree; }
    int32_t InstancePoolCount() const { return instancePoolCount; }

    void SetPrefab(const Engine::Ref<Engine::GameObject>& template_);
    void LoadPrefab(const AssetID& assetID);
    void LoadPrefabImpl(const AssetID& assetID);

    /// Gives the template use back when the cache holds one.
    void ClearPrefab();

    /// The most recently parked clone, or a new one; nothing while the template is absent.
    Engine::Ref<Engine::GameObject> Spawn(const Engine::Ref<Engine::Transform>& parent);

    /// As Spawn, but a new clone comes from the queue, now or in a later frame, and is not placed.
    void Spawn(InstantiateQueue& queue, int32_t priority,
               std::function<void(Engine::Ref<Engine::GameObject>)> callback);

    void PutBack(const Engine::Ref<Engine::GameObject>& clone, bool destroy);

    /// Destroys the parked clones whose time is up at `now`, in real time.
    void SweepCache(float now);

    /// Destroys every parked clone.
    void ClearCache();

    void AddWaiting() { ++waiting; }
    void RemoveWaiting() {
        --waiting;
        *changed = true;
    }

    /// When the first parked clone falls due, in real time.
    float NextExpiry() const { return nextExpiry; }

    /// A queued spawn that will get no clone: nothing of it is out.
    void DropSpawn() {
        --spawnCount;
        *changed = true;
    }

    void Fail(std::string error) {
        Error = std::move(error);
        *changed = true;
    }

    std::string Error;

private:
    Engine::Ref<Engine::GameObject> TakeParked();
    void Recompute();

    // What the per-frame sweep reads of every cache comes first.
    int32_t spawnCount = 0;
    int32_t waiting = 0;
    float nextExpiry = std::numeric_limits<float>::infinity();  ///< When the first parked clone is due.
    Engine::Ref<Engine::GameObject> prefab;
    CloneLookup* lookup;
    bool* changed;
    Engine::Ref<PoolStrategy> poolStrategy;
    std::vector<CacheItem> instances;
    float defaultReleaseAfterFree = 30.0f;
    int32_t defaultInstancePoolCount = 16;
    float releaseAfterFree = 30.0f;
    int32_t instancePoolCount = 16;
    bool isFromAsset = false;
};

/// A spawn by identity that a routine waits on; the clone is made when the template is there.
class WaitSpawnGameObject final : public Engine::Waitable, public std::enable_shared_from_this<WaitSpawnGameObject> {
public:
    WaitSpawnGameObject(std::shared_ptr<GameObjectCache> cache, InstantiateQueue* queue, int32_t priority);
    WaitSpawnGameObject(const WaitSpawnGameObject&) = delete;
    ~WaitSpawnGameObject() override { Finish(); }

    bool KeepWaiting() override;

    /// The clone, made on first read without a queue; nothing when the template failed.
    Engine::Ref<Engine::GameObject> Instance();

    const std::string& Error() const { return error; }

private:
    void Finish();

    std::shared_ptr<GameObjectCache> cache;
    Engine::Ref<Engine::GameObject> instance;
    InstantiateQueue* instantiateQueue;
    std::weak_ptr<const void> queueAlive;
    int32_t instantiatePriority;
    bool instantiating = false;
    bool finished = false;
    std::string error;
};

/// The pool of scene objects cloned from templates, a service. Components take a clone by identity or from a
/// template they hold, and give it back with Free instead of destroying it.
class GameObjectPool {
public:
    static GameObjectPool& Instance() { return Engine::Service<GameObjectPool>(); }

    GameObjectPool();
    GameObjectPool(const GameObjectPool&) = delete;
    ~GameObjectPool();

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree; }
    void SetDefaultReleaseAfterFree(float seconds);
    int32_t DefaultInstancePoolCount() const { return defaultInstancePoolCount; }
    void SetDefaultInstancePoolCount(int32_t count);

    std::shared_ptr<WaitSpawnGameObject> SpawnAsset(const std::string& bundle, const std::string& asset);
    std::shared_ptr<WaitSpawnGameObject> SpawnAsset(const AssetID& assetID);
    std::shared_ptr<WaitSpawnGameObject> SpawnAssetWithQueue(const std::string& bundle, const std::string& asset,
                                                             InstantiateQueue* queue, int32_t priority);
    std::shared_ptr<WaitSpawnGameObject> SpawnAssetWithQueue(const AssetID& assetID, InstantiateQueue* queue,
                                                             int32_t priority);

    using Complete = std::function<void(Engine::Ref<Engine::GameObject>)>;

    /// Callback forms: `complete` gets the clone, or nothing when the template failed.
    void SpawnAsset(const std::string& bundle, const std::string& asset, Complete complete);
    void SpawnAsset(const AssetID& assetID, Complete complete);
    void SpawnAssetWithQueue(const std::string& bundle, const std::string& asset, InstantiateQueue* queue,
                             int32_t priority, Complete complete);
    void SpawnAssetWithQueue(const AssetID& assetID, InstantiateQueue* queue, int32_t priority, Complete complete);

    /// Nothing for an absent template.
    Engine::Ref<Engine::GameObject> Spawn(const Engine::Ref<Engine::GameObject>& prefab,
                                          const Engine::Ref<Engine::Transform>& parent = nullptr);

    /// The clone's T, or nothing, with an error, when it has none.
    template <class T>
    Engine::Ref<T> Spawn(const Engine::Ref<T>& prefab, const Engine::Ref<Engine::Transform>& parent = nullptr) {
        const Engine::Ref<Engine::GameObject> clone = Spawn(prefab ? &prefab->GetGameObject() : nullptr, parent);
        if (!clone) {
            return nullptr;
        }
        const Engine::Ref<T> component = clone->GetComponent<T>();
        if (!component) {
            MissingComponent(Engine::TypeOf<T>());
        }
        return component;
    }

    void SetDefaultReleaseAfterFree(const AssetID& assetID, int32_t value);

    /// Parks the clone for reuse, or destroys it with `destroy`, when its cache is full, or when the pool did not
    /// hand it out.
    void Free(const Engine::Ref<Engine::GameObject>& clone, bool destroy = false);

    /// Destroys every parked clone and forgets every cache and every clone that is out.
    void Clear();

    /// Destroys every parked clone, and drops every cache with nothing out and no load under way.
    void ClearAllUnused();

    /// For a restart: Clear, and register the frame step again.
    void Reset();

    /// The frame step.
    void SweepCache();

    GameObjectCache* FindCache(const AssetID& assetID) {
        auto* found = assetCaches.Find(assetID);
        return found ? found->get() : nullptr;
    }
    size_t CacheCount() const { return assetCaches.Size() + objectCaches.Size(); }
    const Engine::Ref<Engine::Transform>& Root() const { return root; }

private:
    static void MissingComponent(const Engine::TypeInfo& type);
    static Engine::Routine SpawnAssetImpl(GameObjectPool* pool, AssetID assetID, InstantiateQueue* queue,
                                          int32_t priority, Complete complete);
    std::shared_ptr<GameObjectCache> MakeCache();
    [[gnu::noinline]] void Sweep(float now);
    bool SweepChecker(GameObjectCache& cache, bool clearAll, float now);

    DenseMap<AssetID, std::shared_ptr<GameObjectCache>> assetCaches;
    // A sweep walks the caches only when one may have become removable or a parked clone falls due.
    bool changed = false;
    float nextDue = std::numeric_limits<float>::infinity();
    DenseMap<int32_t, std::shared_ptr<GameObjectCache>> objectCaches;
    CloneLookup lookup;
    Engine::Ref<Engine::Transform> root;
    float defaultReleaseAfterFree = 30.0f;
    int32_t defaultInstancePoolCount = 16;
    FrameListenerHandle updateHandle;
};

}  // namespace Corvane
