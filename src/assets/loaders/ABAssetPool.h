#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/object/Ref.h"
#include "engine/scene/Routine.h"

namespace SrpEngine::Modules {

class AssetABDelegateLoader;

/// The bundle loader's store for one bundle that the scripts own: queues the requests until the bundle is handed
/// over, starts a few a frame with a bound on asynchronous loads, shares each object among its requesters by a use
/// count, and unloads an object once it has been unused for the cache time. Main thread only.
class ABAssetPool : public std::enable_shared_from_this<ABAssetPool> {
public:
    struct AssetItem {
        std::string assetName;
        std::string subAssetName;
        const Engine::TypeInfo* type = nullptr;
        int32_t session = 0;
        bool async = false;
    };

    ABAssetPool(std::string bundleName, AssetABDelegateLoader& loader);

    const std::string& BundleName() const { return bundleName; }
    bool HasBundle() const { return static_cast<bool>(bundle); }
    int32_t TotalAssetCount() const { return totalAssetCount; }
    int32_t WaitingCount() const { return static_cast<int32_t>(waitLoadList.size()); }
    int32_t UseCount(const Engine::Ref<Engine::Object>& obj) const;

    /// The pool that cached the object, logged and empty when none did.
    static std::shared_ptr<ABAssetPool> GetAssetPool(const Engine::Ref<Engine::Object>& obj);
    static void ClearMaps();

    /// Once; a second bundle is refused.
    void SetAssetBundle(const Engine::Ref<Engine::AssetBundle>& value);

    void LoadAsset(std::string assetName, std::string subAssetName, const Engine::TypeInfo& type, int32_t session,
                   bool async);

    /// Answers every request still queued with nothing: the bundle will not come.
    void FailWaiting();

    /// The frame step at real time `curTime`; true when it unloaded the pool's last object and nothing is pending.
    bool Update(float curTime);

    void Release(const Engine::Ref<Engine::Object>& obj);

    /// Gives the bundle back to the scripts when it came.
    void Dispose();

private:
    friend class AssetABDelegateLoader;

    static Engine::Routine WaitAsyncLoadAssets(std::weak_ptr<ABAssetPool> pool,
                                               std::shared_ptr<Engine::AssetBundleRequest> request, AssetItem item);

    void UpdateLoadList(int32_t maxLoadCount, int32_t maxThreadCount);
    void UpdateUnloadList(float curTime, float cacheTime);
    void LoadAssetSync(const AssetItem& item);
    void LoadAssetAsync(const AssetItem& item);
    void Loaded(const std::vector<Engine::Ref<Engine::Object>>& objects, const AssetItem& item);
    bool TryGetCache(const std::string& assetName, const std::string& subAssetName, Engine::Ref<Engine::Object>& obj);
    void AddCache(const Engine::Ref<Engine::Object>& obj, const std::string& assetName,
                  const std::string& subAssetName);
    void OnObjectLoaded(const Engine::Ref<Engine::Object>& obj, int32_t session);
    void OnObjectLoadFaild(int32_t session, const std::string& assetName, const std::string& subAssetName);
    void AddWaitUnloadList(const Engine::Ref<Engine::Object>& obj);
    void UnloadAsset(const Engine::Ref<Engine::Object>& obj);

    struct Names {
        std::string assetName;
        std::string subAssetName;
    };

    std::string bundleName;
    AssetABDelegateLoader* loader;
    Engine::Ref<Engine::AssetBundle> bundle;
    std::vector<AssetItem> waitLoadList;
    std::unordered_map<std::string, std::unordered_map<std::string, Engine::Ref<Engine::Object>>> assetsCache;
    std::unordered_map<int32_t, int32_t> refCounts;
    std::unordered_map<int32_t, Names> assetsInfo;
    int32_t totalAssetCount = 0;
    /// Objects whose count reached 0, with the real time when it did, in that order.
    std::vector<std::pair<Engine::Ref<Engine::Object>, float>> waitUnloadList;
    int32_t asyncLoadingCount = 0;
    std::vector<size_t> loadedList;
    std::vector<Engine::Ref<Engine::Object>> removeList;
};

}  // namespace SrpEngine::Modules
