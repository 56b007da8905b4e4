/*
 * Two asset loaders that leave the real loading to script delegates. Both store a request's
 * callback under a new session number, return that number, and deliver the result when
 * OnObjectLoaded is called with it. The bundle loader asks the scripts only for whole bundles and
 * keeps one ABAssetPool per bundle name, which it steps every frame and drops when the pool
 * reports itself finished. The other loader asks the scripts for each object and passes releases
 * back to them. An answer whose session is no longer listed has its object released instead of
 * delivered.
 */
#include "assets/loaders/AssetABDelegateLoader.h"

#include "assets/loaders/Loaders.h"
#include "engine/base/Error.h"
#include "engine/base/Time.h"

namespace SrpEngine::Modules {

// The strings are the registered names and stand apart from the C++ identifiers: renaming a member
// does not rename what is registered.
void LoadSetting::Describe(Engine::TypeBuilder<LoadSetting>& type) {
    type.Named("SrpEngine.Modules.LoadSetting");
    type.Constructor<>();
    type.Field<&LoadSetting::loadAssetPerFrame>("loadAssetPerFrame");
    type.Field<&LoadSetting::asyncLoadThreadCount>("asyncLoadThreadCount");
    type.Field<&LoadSetting::cacheTime>("cacheTime");
}

void AssetABDelegateLoader::Describe(Engine::TypeBuilder<AssetABDelegateLoader>& type) {
    type.Named("SrpEngine.Modules.AssetABDelegateLoader").Base<IAssetLoader>();
    type.Constructor<>();
    type.Method<&AssetABDelegateLoader::OnBundleLoaded>("OnBundleLoaded");
    type.Method<&AssetABDelegateLoader::ReleaseBundle>("ReleaseBundle");
    type.Method<&AssetABDelegateLoader::LoadObject>("LoadObject");
    type.Method<&AssetABDelegateLoader::LoadObjectAsync>("LoadObjectAsync");
    type.Method<&AssetABDelegateLoader::OnObjectLoaded>("OnObjectLoaded");
    type.Method<&AssetABDelegateLoader::ReleaseObject>("ReleaseObject");
    type.Method<&AssetABDelegateLoader::StopLoad>("StopLoad");
    type.Method<&AssetABDelegateLoader::Update>("Update");
    type.Method<&AssetABDelegateLoader::Dispose>("Dispose");
    type.Field<&AssetABDelegateLoader::loadAssetBundleDel>("loadAssetBundleDel");
    type.Field<&AssetABDelegateLoader::releaseAssetBundleDel>("releaseAssetBundleDel");
    type.Field<&AssetABDelegateLoader::loadSetting>("loadSetting");
}

AssetABDelegateLoader::AssetABDelegateLoader() {
    // The destructor removes the listener, so `this` never outlives it.
    updateHandle = SRPScheduler::Instance().AddFrameListener([this] { Update(); });
}

AssetABDelegateLoader::~AssetABDelegateLoader() {
    SRPScheduler::Instance().RemoveFrameListener(updateHandle);
}

int32_t AssetABDelegateLoader::LoadObject(const std::string& bundleName, const std::string& assetName,
                                          const std::string& subAssetName, const Engine::TypeInfo& type,
                                          CallBack callBack) {
    return Load(bundleName, assetName, subAssetName, type, std::move(callBack), false);
}

int32_t AssetABDelegateLoader::LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                                               const std::string& subAssetName, const Engine::TypeInfo& type,
                                               CallBack callBack) {
    return Load(bundleName, assetName, subAssetName, type, std::move(callBack), true);
}

int32_t AssetABDelegateLoader::Load(const std::string& bundleName, const std::string& assetName,
                                    const std::string& subAssetName, const Engine::TypeInfo& type, CallBack callBack,
                                    bool async) {
    // Checked before a session is taken or a callback stored, so a throw leaves nothing behind.
    if (!loadAssetBundleDel) {
        Engine::Throw("The bundle loader has no loadAssetBundleDel to ask for {}", bundleName);
    }
    const int32_t session = Loaders::Instance().IncSession();
    waitingLoadMap[session] = std::move(callBack);
    std::shared_ptr<ABAssetPool>* pool = abAssetPools.Find(bundleName);
    // Only the load that creates the pool asks the scripts for the bundle; later ones join its
    // queue. Three loads from one bundle before it arrives make one delegate call and three queued
    // requests.
    if (!pool) {
        pool = &abAssetPools[bundleName];
        *pool = std::make_shared<ABAssetPool>(bundleName, *this);
        // Held: the scripts may answer inside the call, and may drop the pool while doing so.
        const std::shared_ptr<ABAssetPool> asked = *pool;
        // Queued before the scripts are asked, so that a null bundle reported inside the call
        // finds this request and fails it.
        asked->LoadAsset(assetName, subAssetName, type, session, async);
        loadAssetBundleDel(bundleName, async);
        return session;
    }
    (*pool)->LoadAsset(assetName, subAssetName, type, session, async);
    return session;
}

void AssetABDelegateLoader::OnBundleLoaded(const std::string& bundleName,
                                           const Engine::Ref<Engine::AssetBundle>& bundle) {
    std::shared_ptr<ABAssetPool>* found = abAssetPools.Find(bundleName);
    // No pool wants this bundle any more, so it goes straight back to the scripts.
    if (!found) {
        ReleaseBundle(bundleName);
        return;
    }
    const std::shared_ptr<ABAssetPool> pool = *found;
    if (!bundle) {
        // Nothing will come: the waiting loads end now, and the next load asks the scripts again.
        abAssetPools.Remove(bundleName);
        // The pool is already off the list, so a callback that loads from the same bundle gets a
        // new pool and a new request to the scripts. The local pointer keeps the old pool alive
        // through these callbacks.
        pool->FailWaiting();
        return;
    }
    pool->SetAssetBundle(bundle);
}

void AssetABDelegateLoader::ReleaseBundle(const std::string& bundleName) {
    if (releaseAssetBundleDel) {
        releaseAssetBundleDel(bundleName);
    }
}

void AssetABDelegateLoader::OnObjectLoaded(int32_t session, const Engine::Ref<Engine::Object>& obj) {
    const auto waiting = waitingLoadMap.find(session);
    if (waiting == waitingLoadMap.end()) {
        // The session was stopped or already answered. The pool counted a use for this answer, so
        // it is released here, as no requester will do it.
        if (obj) {
            ReleaseObject(obj);
        }
        return;
    }
    // Taken out of the map before it is called: the callback may start or stop loads, which
    // changes the map, and a second answer for this session must not find it again.
    const CallBack callBack = std::move(waiting->second);
    waitingLoadMap.erase(waiting);
    if (callBack) {
        callBack(obj);
    }
}

void AssetABDelegateLoader::ReleaseObject(const Engine::Ref<Engine::Object>& obj) {
    if (const std::shared_ptr<ABAssetPool> pool = ABAssetPool::GetAssetPool(obj)) {
        pool->Release(obj);
    }
}

void AssetABDelegateLoader::StopLoad(int32_t session) {
    // Only the callback is forgotten. The load itself runs on, and OnObjectLoaded gives its object
    // back when it arrives.
    waitingLoadMap.erase(session);
}

void AssetABDelegateLoader::Update() {
    removedPools.clear();
    const float curTime = Engine::Time::RealTime();
    // A pool's step calls back into the scripts, which may load from new bundles or drop one: step a copy.
    stepping.clear();
    for (const auto& [name, pool] : abAssetPools) {
        stepping.push_back(pool);
    }
    for (const std::shared_ptr<ABAssetPool>& pool : stepping) {
        // Finished pools are only noted here and dropped after all of them have been stepped.
        if (pool->Update(curTime)) {
            removedPools.push_back(pool);
        }
    }
    stepping.clear();
    for (const std::shared_ptr<ABAssetPool>& pool : removedPools) {
        const std::shared_ptr<ABAssetPool>* listed = abAssetPools.Find(pool->BundleName());
        // A script callback may have put a new pool under this name during the step, so the entry
        // is removed only if it is still the same pool.
        if (listed && *listed == pool) {
            abAssetPools.Remove(pool->BundleName());
        }
        // Disposed after it leaves the list: a load made from inside the release delegate then
        // creates a fresh pool instead of joining one that is ending.
        pool->Dispose();
    }
    removedPools.clear();
}

const std::shared_ptr<ABAssetPool>* AssetABDelegateLoader::FindPool(const std::string& bundleName) const {
    return abAssetPools.Find(bundleName);
}

void AssetABDelegateLoader::Dispose() {
    SRPScheduler::Instance().RemoveFrameListener(updateHandle);
    // The destructor removes the listener again, and by then must not pass on the old handle.
    updateHandle = {};
    // Loads still waiting end without their callbacks being called.
    waitingLoadMap.clear();
    // The pools are moved out because disposing one calls the release delegate, and scripts that
    // re-enter the loader must not change the map being walked.
    const auto pools = std::move(abAssetPools);
    abAssetPools.clear();
    for (const auto& [name, pool] : pools) {
        pool->Dispose();
    }
    ABAssetPool::ClearMaps();
    // The delegates are cleared last, since each pool gives its bundle back through
    // releaseAssetBundleDel.
    loadAssetBundleDel = nullptr;
    releaseAssetBundleDel = nullptr;
}

void AssetDelegateLoader::Describe(Engine::TypeBuilder<AssetDelegateLoader>& type) {
    type.Named("SrpEngine.Modules.AssetDelegateLoader").Base<IAssetLoader>();
    type.Constructor<>();
    type.Method<&AssetDelegateLoader::LoadObject>("LoadObject");
    type.Method<&AssetDelegateLoader::LoadObjectAsync>("LoadObjectAsync");
    type.Method<&AssetDelegateLoader::OnObjectLoaded>("OnObjectLoaded");
    type.Method<&AssetDelegateLoader::ReleaseObject>("ReleaseObject");
    type.Method<&AssetDelegateLoader::StopLoad>("StopLoad");
    type.Method<&AssetDelegateLoader::Dispose>("Dispose");
    type.Field<&AssetDelegateLoader::loadObjectDel>("loadObjectDel");
    type.Field<&AssetDelegateLoader::releaseObjectDel>("releaseObjectDel");
}

int32_t AssetDelegateLoader::LoadObject(const std::string& bundleName, const std::string& assetName,
                                        const std::string& subAssetName, const Engine::TypeInfo& type,
                                        CallBack callBack) {
    if (!loadObjectDel) {
        Engine::Throw("The delegate loader has no loadObjectDel to load {}", assetName);
    }
    const int32_t session = Loaders::Instance().IncSession();
    // Stored before the delegate is called, because the scripts may answer inside that call. The
    // callback has then already run when the caller receives the session.
    waitingLoadMap[session] = std::move(callBack);
    loadObjectDel(bundleName, assetName, subAssetName, type, session, false);
    return session;
}

int32_t AssetDelegateLoader::LoadObjectAsync(const std::string& bundleName, const std::string& assetName,
                                             const std::string& subAssetName, const Engine::TypeInfo& type,
                                             CallBack callBack) {
    const int32_t session = Loaders::Instance().IncSession();
    waitingLoadMap[session] = std::move(callBack);
    if (loadObjectDel) {
        loadObjectDel(bundleName, assetName, subAssetName, type, session, true);
    }
    return session;
}

void AssetDelegateLoader::ReleaseObject(const Engine::Ref<Engine::Object>& obj) {
    if (releaseObjectDel) {
        releaseObjectDel(obj);
    }
}

void AssetDelegateLoader::OnObjectLoaded(int32_t session, const Engine::Ref<Engine::Object>& obj) {
    const auto waiting = waitingLoadMap.find(session);
    if (waiting == waitingLoadMap.end()) {
        // A late answer goes to the release delegate as it came, null included; the bundle loader
        // skips null here.
        ReleaseObject(obj);
        return;
    }
    const CallBack callBack = std::move(waiting->second);
    // Erased before the call for the same reason as in the bundle loader: the callback may load
    // again and change the map.
    waitingLoadMap.erase(waiting);
    if (callBack) {
        callBack(obj);
    }
}

void AssetDelegateLoader::Dispose() {
    // Waiting callbacks are dropped uncalled. An answer that arrives later finds neither its
    // session nor a release delegate, so it has no effect.
    waitingLoadMap.clear();
    loadObjectDel = nullptr;
    releaseObjectDel = nullptr;
}

}  // namespace SrpEngine::Modules
