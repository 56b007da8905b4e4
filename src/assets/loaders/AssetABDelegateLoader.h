#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/loaders/ABAssetPool.h"
#include "assets/loaders/IAssetLoader.h"
#include "core/engine/SRPScheduler.h"
#include "engine/base/OrderedMap.h"

namespace SrpEngine::Modules {

/// The limits of the bundle loader's per-bundle pools.
struct LoadSetting {
    static void Describe(Engine::TypeBuilder<LoadSetting>& type);

    int32_t loadAssetPerFrame = 5;     ///< Queued loads that a pool starts in a frame step.
    int32_t asyncLoadThreadCount = 5;  ///< Asynchronous loads that a pool may have running.
    float cacheTime = 120.0f;          ///< Seconds that an unused object is kept before it is unloaded.
};

/// Loads objects from bundles that the scripts own, through one pool per bundle: it asks the scripts for a bundle
/// with `loadAssetBundleDel`, gets it with OnBundleLoaded, and gives it back with `releaseAssetBundleDel` once its
/// pool has emptied. Its frame step runs on the engine scheduler until Dispose.
class AssetABDelegateLoader final : public IAssetLoader {
public:
    static void Describe(Engine::TypeBuilder<AssetABDelegateLoader>& type);

    using LoadAssetBundleDelegate = std::function<void(const std::string& bundleName, bool async)>;
    using ReleaseAssetBundleDelegate = std::function<void(const std::string& bundleName)>;

    AssetABDelegateLoader();
    AssetABDelegateLoader(const AssetABDelegateLoader&) = delete;
    ~AssetABDelegateLoader() override;

    int32_t LoadObject(const std::string& bundleName, const std::string& assetName, const std::string& subAssetName,
                       const Engine::TypeInfo& type, CallBack callBack) override;
    int32_t LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                            const std::string& subAssetName, const Engine::TypeInfo& type, CallBack callBack) override;
    void ReleaseObject(const Engine::Ref<Engine::Object>& obj) override;
    void StopLoad(int32_t session) override;

    /// The scripts' answer to `loadAssetBundleDel`. No bundle answers the waiting loads with nothing and forgets the
    /// pool, so that the next load asks again.
    void OnBundleLoaded(const std::string& bundleName, const Engine::Ref<Engine::AssetBundle>& bundle);
    void ReleaseBundle(const std::string& bundleName);

    /// From the pools: hands the result to its waiting callback, or gives the object back when nobody waits.
    void OnObjectLoaded(int32_t session, const Engine::Ref<Engine::Object>& obj);

    void Update();
    void Dispose();

    const std::shared_ptr<ABAssetPool>* FindPool(const std::string& bundleName) const;

    LoadAssetBundleDelegate loadAssetBundleDel;
    ReleaseAssetBundleDelegate releaseAssetBundleDel;
    LoadSetting loadSetting;

private:
    int32_t Load(const std::string& bundleName, const std::string& assetName, const std::string& subAssetName,
                 const Engine::TypeInfo& type, CallBack callBack, bool async);

    std::unordered_map<int32_t, CallBack> waitingLoadMap;
    Engine::OrderedMap<std::string, std::shared_ptr<ABAssetPool>> abAssetPools;
    SRPScheduler::ListenerHandle updateHandle;
    std::vector<std::shared_ptr<ABAssetPool>> removedPools;
    std::vector<std::shared_ptr<ABAssetPool>> stepping;
};

/// Hands every load and release to the scripts, which answer with OnObjectLoaded.
class AssetDelegateLoader final : public IAssetLoader {
public:
    static void Describe(Engine::TypeBuilder<AssetDelegateLoader>& type);

    using LoadObjectDelegate =
        std::function<void(const std::string& bundleName, const std::string& assetName, const std::string& subAssetName,
                           const Engine::TypeInfo& type, int32_t session, bool async)>;
    using ReleaseObjectDelegate = std::function<void(Engine::Ref<Engine::Object> obj)>;

    int32_t LoadObject(const std::string& bundleName, const std::string& assetName, const std::string& subAssetName,
                       const Engine::TypeInfo& type, CallBack callBack) override;
    int32_t LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                            const std::string& subAssetName, const Engine::TypeInfo& type, CallBack callBack) override;
    void ReleaseObject(const Engine::Ref<Engine::Object>& obj) override;
    void StopLoad(int32_t session) override { waitingLoadMap.erase(session); }

    void OnObjectLoaded(int32_t session, const Engine::Ref<Engine::Object>& obj);
    void Dispose();

    LoadObjectDelegate loadObjectDel;
    ReleaseObjectDelegate releaseObjectDel;

private:
    std::unordered_map<int32_t, CallBack> waitingLoadMap;
};

}  // namespace SrpEngine::Modules
