#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/pools/DenseMap.h"
#include "assets/pools/PoolKinds.h"
#include "assets/pools/PoolStrategy.h"
#include "core/content/AssetID.h"
#include "core/scheduling/Scheduler.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {

template <class Kind>
class AssetCache;

/// The pools' entries by the engine identity of their loaded object.
template <class Kind>
using PoolLookup = std::unordered_map<int32_t, std::shared_ptr<AssetCache<Kind>>>;

/// A pool's record of one asset: loads it once through AssetManager, holds it, counts the uses handed out and
/// remembers when the last one came back. Templates, sprites and textures count in game time, the others in real time.
template <class Kind>
class AssetCache : public std::enable_shared_from_this<AssetCache<Kind>> {
public:
    using Object = typename Kind::Object;

    AssetCache(AssetID assetID, PoolLookup<Kind>& lookup) : assetID(std::move(assetID)), lookup(&lookup) {}

    const AssetID& GetAssetID() const { return assetID; }
    int32_t ReferenceCount() const { return referenceCount; }
    float LastFreeTime() const { return lastFreeTime; }
    float ReleaseAfterFree() const { return releaseAfterFree; }

    /// Writing takes the template's strategy when it has one.
    /// Shows the sprite on the image through the image's sprite reference, which holds one use of it and gives
    /// back the use of the sprite shown before. Nothing for a missing image or sprite.
    void SetImageSprite(const Engine::Ref<Engine::ImageGraphic>& image,
                        const Engine::Ref<Engine::Sprite>& sprite) requires(std::is_same_v<Kind, PoolKinds::Sprite>);
    /// Any image may load any sprite.
    static bool CheckCanLoadSprite(const Engine::Ref<Engine::GameObject>&,
                                   const AssetID&) requires(std::is_same_v<Kind, PoolKinds::Sprite>) {
        return true;
    }

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree; }
    void SetDefaultReleaseAfterFree(float seconds);

    void Retain() { ++referenceCount; }
    void Release();

    /// Starts the load routine; its first step asks AssetManager before this returns.
    void LoadObject(const AssetID& id);

    /// The object is present.
    bool HasLoaded() const { return static_cast<bool>(cachedObject); }
    const Engine::Ref<Object>& GetObject() const { return cachedObject; }

    /// The engine identity of the object once loaded, 0 before.
    int32_t ObjectId() const { return objectId; }

    /// A failed entry whose bundle was loaded, for an asset it lacks or of another kind, still holds the reference
    /// that the load counted; the pool gives it back with the entry.
    bool HoldsBundle() const { return holdsBundle; }

    const Engine::Ref<PoolStrategy>& Strategy() const { return poolStrategy; }

    bool IsSync = false;
    std::string Error;

private:
    void Loaded(Engine::Ref<Engine::Object> object);

    Engine::Ref<Object> cachedObject;
    int32_t objectId = 0;
    int32_t referenceCount = 0;
    AssetID assetID;
    PoolLookup<Kind>* lookup;
    Engine::Ref<PoolStrategy> poolStrategy;
    float lastFreeTime = -1.0f;
    float defaultReleaseAfterFree = Kind::kEntryDefault;
    float releaseAfterFree = 0.0f;
    bool holdsBundle = false;
};

/// A view on one entry that a routine can wait on; it takes the entry's object or error once the load ends.
template <class Kind>
class WaitLoadPooled final : public Engine::Waitable {
public:
    explicit WaitLoadPooled(std::shared_ptr<AssetCache<Kind>> cache) : cache(std::move(cache)) {}

    bool KeepWaiting() override;

    std::string Error;
    Engine::Ref<typename Kind::Object> LoadedObject;

private:
    std::shared_ptr<AssetCache<Kind>> cache;
};

/// Hands the client's own components shared, counted assets of one kind, and gives each bundle reference back a
/// while after the last user freed the asset. One per kind, a service; its frame step runs on the Scheduler.
template <class Kind>
class AssetPool {
public:
    using Object = typename Kind::Object;
    using Cache = AssetCache<Kind>;
    using Wait = WaitLoadPooled<Kind>;
    using Complete = std::function<void(Engine::Ref<Object>)>;

    static AssetPool& Instance() { return Engine::Service<AssetPool>(); }

    AssetPool();
    AssetPool(const AssetPool&) = delete;
    ~AssetPool();

    /// Requests one use; `complete` gets the asset, or nothing on failure. Give the use back with Free.
    void Load(const AssetID& assetID, Complete complete, bool isSync) requires(Kind::kQueued);
    void Load(const AssetID& assetID, Complete complete) requires(!Kind::kQueued);

    /// Requests one use, which the caller owns whether the load succeeds or not.
    std::shared_ptr<Wait> Load(const AssetID& assetID) requires(!Kind::kQueued);

    /// One more use of an asset that the pool holds; false, counting nothing, for any other.
    bool Retain(const Engine::Ref<Object>& object) requires(Kind::kHasRetain);

    /// Gives one use back; with `destroy` the entry goes at once when no use is left.
    void Free(const Engine::Ref<Object>& object, bool destroy);

    /// Clones the template and gives the clone a reference that holds one use of it.
    Engine::Ref<Engine::GameObject> Instantiate(const Engine::Ref<Engine::GameObject>& prefab) requires(
        std::is_same_v<Kind, PoolKinds::Prefab>);

    /// Shows the sprite on the image through the image's sprite reference, which holds one use of it and gives
    /// back the use of the sprite shown before. Nothing for a missing image or sprite.
    void SetImageSprite(const Engine::Ref<Engine::ImageGraphic>& image,
                        const Engine::Ref<Engine::Sprite>& sprite) requires(std::is_same_v<Kind, PoolKinds::Sprite>);
    /// Any image may load any sprite.
    static bool CheckCanLoadSprite(const Engine::Ref<Engine::GameObject>&,
                                   const AssetID&) requires(std::is_same_v<Kind, PoolKinds::Sprite>) {
        return true;
    }

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree; }
    void SetDefaultReleaseAfterFree(float seconds);
    void SetMaxLoadingCount(int32_t count) { maxLoadingCount = count; }

    /// Forgets every entry without giving anything back.
    void Clear();

    /// Releases every unused entry at once.
    void ClearAllUnused();

    /// For a restart: forgets every entry and queued load, and registers the frame step again.
    void Reset();

    /// The frame step: starts queued loads and sweeps idle entries.
    void Update();

    /// For reports and tests.
    size_t EntryCount() const { return caches.Size(); }
    Cache* FindEntry(const AssetID& normalisedID) {
        auto* found = caches.Find(normalisedID);
        return found ? found->get() : nullptr;
    }
    size_t QueuedCount() const { return loadQueue.size(); }

private:
    struct LoadItem {
        AssetID assetId;
        Complete complete;
    };

    /// Calls back once the entry has its answer: at once when it has it already.
    void LoadImpl(AssetID assetID, Complete complete, bool isSync, bool queued);
    void EndQueuedLoad();
    std::shared_ptr<Wait> InternalLoad(const AssetID& assetID, bool isSync);
    void QueueLoad();
    [[gnu::noinline]] void Sweep();
    bool SweepChecker(Cache& entry, bool capped);
    void Release(Cache& entry);
    static float Now();

    DenseMap<AssetID, std::shared_ptr<Cache>> caches;
    PoolLookup<Kind> lookup;
    float defaultReleaseAfterFree = Kind::kPoolDefault;
    int32_t unloadedCountInTime = 0;
    float lastCheckSweepTime = 0.0f;
    std::deque<LoadItem> loadQueue;
    int32_t maxLoadingCount = 0;
    int32_t loadingCount = 0;
    FrameListenerHandle updateHandle;
};

}  // namespace Corvane
