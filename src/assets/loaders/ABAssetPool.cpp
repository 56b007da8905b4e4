/*
 * Serves load requests from one bundle. LoadAsset only queues; each Update starts queued requests
 * once the bundle is set, then unloads objects whose unused time has run out. A started request is
 * met from the cache or by a bundle load, and its answer goes to the loader under its session.
 * Each successful answer adds one use, which Release takes back; at 0 the object waits with a
 * timestamp, and a new request can still claim it. A map shared by all pools leads from an
 * object's identity to its pool, so a release needs only the object.
 */
#include "assets/loaders/ABAssetPool.h"

#include <algorithm>

#include "assets/loaders/AssetABDelegateLoader.h"
#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/ObjectStore.h"

namespace SrpEngine::Modules {
namespace {

/// Every bundle pool's objects by their identity, shared by all bundle loaders.
struct ObjectPools {
    // Weak pointers, so an entry here does not keep a dropped pool alive; GetAssetPool treats an
    // expired entry like a missing one.
    std::unordered_map<int32_t, std::weak_ptr<ABAssetPool>> object2PoolMap;
};

ObjectPools& Shared() {
    return Engine::Service<ObjectPools>();
}

// Picks the requested sub-asset out of everything a load returned: the first live object with
// exactly this name, or null, which Loaded turns into a failed answer.
Engine::Ref<Engine::Object> Named(const std::vector<Engine::Ref<Engine::Object>>& objects, std::string_view name) {
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const Engine::Ref<Engine::Object>& object) {
        return object && object->Name() == name;
    });
    return found == objects.end() ? nullptr : *found;
}

}  // namespace

ABAssetPool::ABAssetPool(std::string bundleName, AssetABDelegateLoader& loader)
    : bundleName(std::move(bundleName)), loader(&loader) {}

int32_t ABAssetPool::UseCount(const Engine::Ref<Engine::Object>& obj) const {
    const auto found = refCounts.find(obj.Id());
    return found == refCounts.end() ? 0 : found->second;
}

std::shared_ptr<ABAssetPool> ABAssetPool::GetAssetPool(const Engine::Ref<Engine::Object>& obj) {
    if (!obj) {
        Engine::Log::Error("[ABAssetPool] GetAssetPool Error! obj is null");
        return nullptr;
    }
    const auto& pools = Shared().object2PoolMap;
    const auto found = pools.find(obj.Id());
    std::shared_ptr<ABAssetPool> pool = found == pools.end() ? nullptr : found->second.lock();
    if (!pool) {
        Engine::Log::Error("[AssetPool] GetAssetPool Fail! {}", obj->Name());
    }
    return pool;
}

void ABAssetPool::ClearMaps() {
    Shared().object2PoolMap.clear();
}

void ABAssetPool::SetAssetBundle(const Engine::Ref<Engine::AssetBundle>& value) {
    if (bundle) {
        Engine::Log::Error("[AssetPool] 不允许重复调用SetAssetBundle");
        return;
    }
    bundle = value;
}

void ABAssetPool::LoadAsset(std::string assetName, std::string subAssetName, const Engine::TypeInfo& type,
                            int32_t session, bool async) {
    waitLoadList.push_back({std::move(assetName), std::move(subAssetName), &type, session, async});
}

void ABAssetPool::FailWaiting() {
    // The queue is moved out first, since an answer runs script callbacks: a request added by one
    // of them goes to the emptied member and not into the list being walked.
    const std::vector<AssetItem> waiting = std::move(waitLoadList);
    waitLoadList.clear();
    for (const AssetItem& item : waiting) {
        OnObjectLoadFaild(item.session, item.assetName, item.subAssetName);
    }
}

bool ABAssetPool::Update(float curTime) {
    const LoadSetting& setting = loader->loadSetting;
    UpdateLoadList(setting.loadAssetPerFrame, setting.asyncLoadThreadCount);
    // The count before unloading tells a pool that has just lost its last object from one that has
    // not loaded any yet. Going from 1 to 0 can end the pool; a new pool still waiting for its
    // bundle has 0 on both sides and stays.
    const int32_t before = totalAssetCount;
    UpdateUnloadList(curTime, setting.cacheTime);
    // Requests still on their way keep the pool: dropping it would leave them unanswered.
    return totalAssetCount <= 0 && before > 0 && waitLoadList.empty() && asyncLoadingCount == 0;
}

void ABAssetPool::UpdateLoadList(int32_t maxLoadCount, int32_t maxThreadCount) {
    if (!bundle) {
        return;
    }
    // A request may call back into the loader, which may add to this list: read its length at every item.
    // An answer may also dispose the pool, which lets its bundle go: the requests left then stay unstarted.
    for (size_t i = 0; bundle && i < waitLoadList.size() && std::ssize(loadedList) < maxLoadCount; ++i) {
        // A copy, because a callback may append to the queue and reallocate it while this item is
        // still in use.
        const AssetItem item = waitLoadList[i];
        if (item.async) {
            // At the limit an asynchronous request stays queued, but the walk goes on, so
            // synchronous ones behind it still start. With a thread limit of 1, a load limit of 3
            // and uncached A (async), B (async), C (sync), A and C start and loadedList holds 0
            // and 2.
            if (asyncLoadingCount >= maxThreadCount) {
                continue;
            }
            loadedList.push_back(i);
            LoadAssetAsync(item);
        } else {
            loadedList.push_back(i);
            LoadAssetSync(item);
        }
    }
    // Erased from the back so the smaller indices stay right: removing 2 and then 0 from A, B, C
    // leaves B.
    for (auto index = loadedList.rbegin(); index != loadedList.rend(); ++index) {
        waitLoadList.erase(waitLoadList.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    loadedList.clear();
}

bool ABAssetPool::TryGetCache(const std::string& assetName, const std::string& subAssetName,
                              Engine::Ref<Engine::Object>& obj) {
    auto& inner = assetsCache[assetName];
    const auto found = inner.find(subAssetName);
    if (found == inner.end() || !found->second) {
        return false;
    }
    obj = found->second;
    // A hit also cancels a pending unload; otherwise the cache timer would destroy the object
    // while its new requester uses it.
    std::erase_if(waitUnloadList, [&](const auto& waiting) { return waiting.first == obj; });
    return true;
}

void ABAssetPool::LoadAssetSync(const AssetItem& item) {
    Engine::Ref<Engine::Object> obj;
    if (TryGetCache(item.assetName, item.subAssetName, obj)) {
        OnObjectLoaded(obj, item.session);
        return;
    }
    Loaded(bundle->LoadAssetWithSubAssets(item.assetName, *item.type), item);
}

void ABAssetPool::LoadAssetAsync(const AssetItem& item) {
    Engine::Ref<Engine::Object> obj;
    if (TryGetCache(item.assetName, item.subAssetName, obj)) {
        OnObjectLoaded(obj, item.session);
        return;
    }
    // Counted before the routine starts and taken back on either ending: in the routine when the
    // load is done, or below when the routine did not start.
    ++asyncLoadingCount;
    SRPEngine::CheckRuntimeInstance();
    const Engine::RoutineHandle routine = SRPScheduler::Instance().RunCoroutine(
        WaitAsyncLoadAssets(weak_from_this(), bundle->LoadAssetWithSubAssetsAsync(item.assetName, *item.type), item));
    if (!routine.IsRunning()) {
        --asyncLoadingCount;
        OnObjectLoadFaild(item.session, item.assetName, item.subAssetName);
    }
}

Engine::Routine ABAssetPool::WaitAsyncLoadAssets(std::weak_ptr<ABAssetPool> pool,
                                                 std::shared_ptr<Engine::AssetBundleRequest> request, AssetItem item) {
    // Waiting a frame first keeps the answer out of the starting call, so LoadAssetAsync can fail
    // a routine that is not running without answering the session twice.
    co_await Engine::NextFrame{};
    while (request->KeepWaiting()) {
        co_await Engine::NextFrame{};
    }
    // The routine holds only a weak reference: a pending load does not keep the pool alive, and
    // the result is dropped when the pool is gone.
    if (const std::shared_ptr<ABAssetPool> self = pool.lock()) {
        --self->asyncLoadingCount;
        self->Loaded(request->allAssets, item);
    }
}

void ABAssetPool::Loaded(const std::vector<Engine::Ref<Engine::Object>>& objects, const AssetItem& item) {
    const Engine::Ref<Engine::Object> obj = Named(objects, item.subAssetName);
    if (!obj) {
        OnObjectLoadFaild(item.session, item.assetName, item.subAssetName);
        return;
    }
    // Another load of the same object may have cached it meanwhile: cache it once, and count this use on it.
    Engine::Ref<Engine::Object> cached;
    if (TryGetCache(item.assetName, item.subAssetName, cached)) {
        OnObjectLoaded(cached, item.session);
        return;
    }
    AddCache(obj, item.assetName, item.subAssetName);
    OnObjectLoaded(obj, item.session);
}

// Records the object in three places that UnloadAsset must clear together: the shared map for
// finding the pool, the cache by names, and the names by identity.
void ABAssetPool::AddCache(const Engine::Ref<Engine::Object>& obj, const std::string& assetName,
                           const std::string& subAssetName) {
    Shared().object2PoolMap[obj.Id()] = weak_from_this();
    assetsCache[assetName][subAssetName] = obj;
    assetsInfo[obj.Id()] = {assetName, subAssetName};
    ++totalAssetCount;
}

void ABAssetPool::OnObjectLoaded(const Engine::Ref<Engine::Object>& obj, int32_t session) {
    // The use is counted before the loader hears of it, because the loader releases the object at
    // once when its session was stopped. The count then goes from 0 to 1 and back to 0, and the
    // object waits for unloading like any other.
    ++refCounts[obj.Id()];
    loader->OnObjectLoaded(session, obj);
}

void ABAssetPool::OnObjectLoadFaild(int32_t session, const std::string& assetName, const std::string& subAssetName) {
    Engine::Log::Error("[ABAssetPool] 加载LOD模型失败！！！: bundleName={}, assetName={}, subAssetName={}", bundleName,
                       assetName, subAssetName);
    loader->OnObjectLoaded(session, nullptr);
}

void ABAssetPool::Release(const Engine::Ref<Engine::Object>& obj) {
    const auto found = refCounts.find(obj.Id());
    if (found == refCounts.end()) {
        Engine::Log::Error("[AssetPool] 此资源不是通过Pool创建{}", obj ? obj->Name() : std::string());
        return;
    }
    // A release too many finds the object waiting already; the count stays at 0.
    if (found->second > 0) {
        --found->second;
    }
    // With two uses, the first release leaves 1 and nothing else happens; the second reaches 0 and
    // starts the cache time. The entry stays in the map until the object is unloaded.
    if (found->second <= 0) {
        AddWaitUnloadList(obj);
    }
}

void ABAssetPool::AddWaitUnloadList(const Engine::Ref<Engine::Object>& obj) {
    const bool waiting = std::any_of(waitUnloadList.begin(), waitUnloadList.end(),
                                     [&](const auto& entry) { return entry.first == obj; });
    if (waiting) {
        Engine::Log::Error("[AssetPool]Bug! 释放一个正在释放的资源 {}", obj->Name());
        return;
    }
    waitUnloadList.emplace_back(obj, Engine::Time::RealTime());
}

void ABAssetPool::UpdateUnloadList(float curTime, float cacheTime) {
    // Expired objects are collected first, because erasing from the list inside this loop would
    // invalidate its iterators. With a release at 10 and a cache time of 5, the object stays at 15
    // and goes on the first step after that.
    for (const auto& [obj, releaseTime] : waitUnloadList) {
        if (releaseTime + cacheTime < curTime) {
            removeList.push_back(obj);
        }
    }
    for (const Engine::Ref<Engine::Object>& obj : removeList) {
        std::erase_if(waitUnloadList, [&](const auto& entry) { return entry.first == obj; });
        UnloadAsset(obj);
    }
    removeList.clear();
}

void ABAssetPool::UnloadAsset(const Engine::Ref<Engine::Object>& obj) {
    const int32_t id = obj.Id();
    refCounts.erase(id);
    // The cache is keyed by names, so the names recorded for this identity are needed to find its
    // entry.
    if (const auto names = assetsInfo.find(id); names != assetsInfo.end()) {
        assetsCache[names->second.assetName].erase(names->second.subAssetName);
        assetsInfo.erase(names);
    }
    Shared().object2PoolMap.erase(id);
    if (obj) {
        Engine::DestroyImmediate(obj);
    }
    --totalAssetCount;
}

void ABAssetPool::Dispose() {
    if (!bundle) {
        return;
    }
    // Cleared before the delegate runs, so a repeated or re-entrant Dispose returns early and the
    // bundle is given back once.
    bundle = nullptr;
    if (loader->releaseAssetBundleDel) {
        loader->releaseAssetBundleDel(bundleName);
    }
}

}  // namespace SrpEngine::Modules
