/*
 * Gives the client one static entry point to the bundle system, whose cache, downloader, loader
 * and manager live in a single shared state. A load request takes a reference on its bundle, then
 * returns a wait that is kept in a list until it is over. Update moves everything forward once a
 * frame: the loader's tasks, then the manager's items, then those waits. LoadLocalManifest is what
 * registers that frame step, so it has to come first, and the wait returned by Dispose takes it
 * away again. The overloads with callbacks run small coroutines over the same waits.
 */
#include "assets/bundles/AssetManager.h"

#include "assets/bundles/WaitRoutine.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Log.h"

namespace Corvane {
namespace {

Logger& Log() {
    return LogSystem::GetLogger("AssetManager");
}

/// Ends once the bundle manager has no load under way, then stops the frame step and forgets every bundle.
class DisposeWait final : public Engine::Waitable {
public:
    explicit DisposeWait(std::function<bool()> finish) : finish(std::move(finish)) {}

    bool KeepWaiting() override {
        // Once finish has succeeded it must not run again, since it would unload whatever a new
        // start has loaded by then. The shutdown moves on only while somebody polls this wait.
        if (!done) {
            done = finish();
        }
        return !done;
    }

private:
    std::function<bool()> finish;
    bool done = false;
};

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle across the co_await.
Engine::Routine WaitObject(std::shared_ptr<WaitLoadObject> wait, AssetManager::ObjectCallback complete) {
    if (wait->KeepWaiting()) {
        co_await std::static_pointer_cast<Engine::Waitable>(wait);
    }
    if (!wait->Error.empty()) {
        Log().LogError(wait->Error);
    }
    // The callback learns of a failure just by a null object, as the error text goes to the log.
    // It is called without a test, so it must be set.
    complete(wait->Error.empty() ? wait->GetObject() : nullptr);
}

Engine::Routine WaitUpdate(std::shared_ptr<WaitUpdateAssetBundle> wait, AssetManager::UpdateDelegate update,
                           std::function<void(std::string error)> complete) {
    FrameListenerHandle listener;
    // A wait that has failed already gets no listener, so its caller sees no progress and goes
    // straight to the error.
    if (wait->Error().empty() && update) {
        // The listener holds its own copies of the wait and the callback, so neither depends on
        // the coroutine's variables.
        listener = Scheduler::AddFrameListener([wait, update] {
            update(wait->Progress(), wait->DownloadSpeed(), wait->BytesDownloaded(), wait->ContentLength());
        });
    }
    if (wait->KeepWaiting()) {
        co_await std::static_pointer_cast<Engine::Waitable>(wait);
    }
    // Removed before complete runs, so no progress report can follow the final result. The handle
    // is still a default one when no listener was added.
    Scheduler::RemoveFrameListener(listener);
    // The error is handed over as it is and is empty on success.
    complete(wait->Error());
}

Engine::Routine WaitLevel(std::shared_ptr<WaitLoadLevel> wait, std::function<void()> complete,
                          std::function<void(float)> progress) {
    FrameListenerHandle listener;
    if (progress) {
        listener = Scheduler::AddFrameListener([wait, progress] { progress(wait->Progress()); });
    }
    if (wait->KeepWaiting()) {
        co_await std::static_pointer_cast<Engine::Waitable>(wait);
    }
    Scheduler::RemoveFrameListener(listener);
    // The callback takes no argument, so a failed level load is told apart only in the log:
    // complete runs in both cases.
    if (!wait->Error.empty()) {
        Log().LogError(wait->Error);
    }
    if (complete) {
        complete();
    }
}

}  // namespace

// The loader keeps references to the cache and the downloader, and the manager keeps one to the
// loader, so the members must be built in that order and destroyed in reverse.
AssetManager::State::State() : bundleLoader(bundleCache, bundleDownloader), bundleManager(bundleLoader) {}

AssetManager::State& AssetManager::Get() {
    return Engine::Service<State>();
}

AssetBundleManager& AssetManager::BundleManager() {
    return Get().bundleManager;
}

AssetBundleLoader& AssetManager::BundleLoader() {
    return Get().bundleLoader;
}

AssetBundleCache& AssetManager::BundleCache() {
    return Get().bundleCache;
}

AssetBundleDownloader& AssetManager::BundleDownloader() {
    return Get().bundleDownloader;
}

DownloadEvent& AssetManager::DownloadStartEvent() {
    return Get().bundleDownloader.DownloadStartEvent;
}

DownloadEvent& AssetManager::DownloadFinishEvent() {
    return Get().bundleDownloader.DownloadFinishEvent;
}

std::string AssetManager::DownloadingURL() {
    return Get().bundleLoader.DownloadingURL;
}

// Addresses are put together when a download starts, so a change reaches later downloads and
// leaves running ones alone.
void AssetManager::SetDownloadingURL(std::string url) {
    Get().bundleLoader.DownloadingURL = std::move(url);
}

std::string AssetManager::AssetVersion() {
    return Get().bundleLoader.AssetVersion;
}

// The version goes only into the address of a bundle fetched by plain name, such as the remote
// manifest; bundles with a hash use that instead.
void AssetManager::SetAssetVersion(std::string version) {
    Get().bundleLoader.AssetVersion = std::move(version);
}

bool AssetManager::IgnoreHashCheck() {
    return Get().bundleLoader.IgnoreHashCheck;
}

// Affects how bundles are opened. UpdateBundle does not consult it and still fetches a bundle
// whose exact hash is not cached.
void AssetManager::SetIgnoreHashCheck(bool ignore) {
    Get().bundleLoader.IgnoreHashCheck = ignore;
}

std::vector<std::string> AssetManager::ActiveVariants() {
    return Get().bundleManager.ActiveVariants();
}

void AssetManager::SetActiveVariants(std::vector<std::string> variants) {
    Get().bundleManager.SetActiveVariants(std::move(variants));
}

Engine::Ref<Engine::AssetBundleManifest> AssetManager::Manifest() {
    return Get().bundleManager.Manifest();
}

bool AssetManager::HasManifest() {
    return static_cast<bool>(Manifest());
}

std::string AssetManager::CachePath() {
    return Get().bundleCache.CachePath();
}

// The load count is a base rather than a fixed ceiling, since the manager adds one for every ten
// queued bundles. The write count is per frame.
void AssetManager::SetAssetBundleLoadMaxCount(int32_t loadCount, int32_t writeCount) {
    Get().bundleManager.SetMaxLoadingCount(loadCount);
    Get().bundleLoader.SetMaxWriteCountLimit(writeCount);
}

void AssetManager::SetIsUseOBB(bool isUseObb) {
    Get().isUseObb = isUseObb;
}

bool AssetManager::GetIsUseOBB() {
    return Get().isUseObb;
}

std::shared_ptr<WaitLoadAsset> AssetManager::LoadLocalManifest(std::string_view manifestAssetBundleName) {
    State& self = Get();
    // Removing the old listener first keeps a repeated call from stepping the system twice a
    // frame. After a Dispose this call is also what starts the stepping again.
    Scheduler::RemoveFrameListener(self.updateHandle);
    self.updateHandle = Scheduler::AddFrameListener(&AssetManager::Update);
    // Throws when an item of this name still exists, so a restart has to let the Dispose wait
    // finish first.
    self.bundleManager.LoadLocalManifest(manifestAssetBundleName);
    auto wait = std::make_shared<WaitLoadManifest>(self.bundleManager, std::string(manifestAssetBundleName));
    self.progressWaitings.push_back(wait);
    return wait;
}

// Registers no frame step of its own, so it relies on an earlier LoadLocalManifest for its
// download to move.
std::shared_ptr<WaitLoadAsset> AssetManager::LoadRemoteManifest(std::string_view manifestAssetBundleName) {
    State& self = Get();
    self.bundleManager.LoadRemoteManifest(manifestAssetBundleName);
    auto wait = std::make_shared<WaitLoadManifest>(self.bundleManager, std::string(manifestAssetBundleName));
    self.progressWaitings.push_back(wait);
    return wait;
}

void AssetManager::LoadRemoteManifest(std::string_view manifestAssetBundleName,
                                      std::function<void(std::string error)> complete) {
    const std::shared_ptr<WaitLoadAsset> wait = LoadRemoteManifest(manifestAssetBundleName);
    // The lambda shares ownership of the wait, so the error can still be read when the callback
    // runs. An empty error means success.
    RunAfter(wait, [wait, complete = std::move(complete)] { complete(wait->Error); });
}

// Throws without a manifest. A bundle that the manifest does not know has no valid hash, and the
// returned wait then carries the loader's error.
std::shared_ptr<WaitUpdateAssetBundle> AssetManager::UpdateBundle(std::string_view bundleName) {
    RequireManifest();
    return UpdateBundle(bundleName, Manifest()->GetAssetBundleHash(bundleName));
}

std::shared_ptr<WaitUpdateAssetBundle> AssetManager::UpdateBundle(std::string_view bundleName,
                                                                  const Engine::Hash128& hash) {
    // This wait is not put in the list of waits, so Dispose does not cancel it; its download goes
    // on into the cache.
    return Get().bundleLoader.UpdateBundle(bundleName, hash);
}

void AssetManager::UpdateBundle(std::string_view bundleName, const Engine::Hash128& hash, UpdateDelegate update,
                                std::function<void(std::string error)> complete) {
    Scheduler::RunCoroutine(WaitUpdate(UpdateBundle(bundleName, hash), std::move(update), std::move(complete)));
}

std::shared_ptr<WaitLoadFileInfo> AssetManager::LoadFileInfo() {
    Engine::Log::Assert(!DownloadingURL().empty(), "the download address is set");
    return Get().fileInfo->Load(DownloadingURL() + "/file_info.txt");
}

void AssetManager::LoadFileInfo(std::function<void(std::string error, std::shared_ptr<AssetBundleFileInfo>)> complete) {
    const std::shared_ptr<WaitLoadFileInfo> wait = LoadFileInfo();
    // The callback receives the error together with the file info, so it has to check the error
    // first.
    RunAfter(wait, [wait, complete = std::move(complete)] { complete(wait->Error, wait->FileInfo()); });
}

// Shuts down in two stages. Transfers, manifest and pending waits are dealt with at once; the
// frame step and the bundles go later, when the returned wait is polled and finds no load under
// way.
std::shared_ptr<Engine::Waitable> AssetManager::Dispose() {
    State& self = Get();
    self.bundleLoader.Dispose();
    // Its bundle was closed with its objects left loaded, so the manifest is ours alone: each game start loads it
    // again, and a kept one would pile up, one a restart.
    if (const Engine::Ref<Engine::AssetBundleManifest> manifest = self.bundleManager.Manifest()) {
        Engine::Destroy(manifest);
    }
    // Without a manifest the manager starts no more queued loads, so the loading list can only
    // drain while the shutdown waits.
    self.bundleManager.SetManifest(nullptr);
    // Nobody steps the dropped handles again, so they end now rather than wait for ever.
    for (const std::shared_ptr<WaitLoadAsset>& wait : self.progressWaitings) {
        // Cancelling comes before the list is cleared, while the waits can still be reached from
        // here.
        wait->Cancel("The asset system was shut down.");
    }
    self.progressWaitings.clear();
    return std::make_shared<DisposeWait>([] {
        State& state = Get();
        // The frame step must stay registered until this is false, because it is what brings the
        // remaining loads to their end.
        if (state.bundleManager.HasLoadingBundles()) {
            return false;
        }
        Scheduler::RemoveFrameListener(state.updateHandle);
        // Resets the handle so that the next LoadLocalManifest does not try to remove a listener
        // that is gone.
        state.updateHandle = {};
        state.bundleManager.UnloadAll();
        return true;
    });
}

void AssetManager::ClearCache() {
    Get().bundleCache.ClearCache();
}

std::string AssetManager::LoadVersion() {
    return Get().bundleCache.LoadVersion();
}

void AssetManager::SaveVersion(std::string_view version) {
    Get().bundleCache.SaveVersion(version);
}

bool AssetManager::ExistedInStreaming(std::string_view filePath) {
    return Get().bundleCache.ExistedInStreaming(filePath);
}

void AssetManager::RequireManifest() {
    if (!HasManifest()) {
        Engine::Throw("The asset system has no manifest yet: load it first");
    }
}

bool AssetManager::IsVersionCached(std::string_view bundleName) {
    RequireManifest();
    return IsVersionCached(bundleName, Manifest()->GetAssetBundleHash(bundleName));
}

bool AssetManager::IsVersionCached(std::string_view bundleName, const Engine::Hash128& hash) {
    // An empty path means that no local file matches the name and hash.
    return !Get().bundleCache.GetLocalPath(bundleName, hash).empty();
}

std::vector<std::string> AssetManager::GetDependBundles(std::string_view assetBundleName) {
    RequireManifest();
    return Manifest()->GetAllDependencies(assetBundleName);
}

// Does not throw without a manifest, unlike GetDependBundles: the manager asserts and gives an
// empty list, which then does not mean that everything is cached.
std::vector<std::string> AssetManager::GetBundlesWithoutCached(std::string_view assetBundleName) {
    return Get().bundleManager.GetBundlesWithoutCached(assetBundleName);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObject(const AssetID& assetID, const Engine::TypeInfo& assetType) {
    // A part missing from the id is passed on as an empty name, here and in the other overloads
    // that take one.
    return LoadObject(assetID.bundleName.value_or(""), assetID.assetName.value_or(""), assetType);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObject(std::string_view bundle, std::string_view asset,
                                                         const Engine::TypeInfo& assetType) {
    State& self = Get();
    // Success means the bundle was accepted, perhaps just queued, and not that it is open. The
    // call also counts a reference, which UnloadAsseBundle gives back once the bundle is loaded.
    if (!self.bundleManager.LoadAssetBundle(bundle, false)) {
        // A refused request still returns a wait, so callers need no null check. It carries its
        // error from the start and is not added to the list.
        return std::make_shared<WaitLoadObjectFull>(fmt::format("Load asset bundle {}:{} failed.", bundle, asset));
    }
    auto wait =
        std::make_shared<WaitLoadObjectFull>(self.bundleManager, std::string(bundle), std::string(asset), assetType);
    self.progressWaitings.push_back(wait);
    return wait;
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObjectSync(const AssetID& assetID,
                                                             const Engine::TypeInfo& assetType) {
    return LoadObjectSync(assetID.bundleName.value_or(""), assetID.assetName.value_or(""), assetType);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObjectSync(std::string_view bundle, std::string_view asset,
                                                             const Engine::TypeInfo& assetType) {
    State& self = Get();
    // Synchronous applies to opening a local file. A bundle that is not cached is downloaded all
    // the same, and the wait then lasts over several frames.
    if (!self.bundleManager.LoadAssetBundle(bundle, true)) {
        return std::make_shared<WaitLoadObjectFull>(fmt::format("Load asset bundle {}:{} failed.", bundle, asset));
    }
    auto wait = std::make_shared<WaitLoadObjectFullSync>(self.bundleManager, std::string(bundle), std::string(asset),
                                                         assetType);
    self.progressWaitings.push_back(wait);
    return wait;
}

void AssetManager::LoadObject(const AssetID& assetID, const Engine::TypeInfo& assetType, ObjectCallback complete) {
    Scheduler::RunCoroutine(WaitObject(LoadObject(assetID, assetType), std::move(complete)));
}

void AssetManager::LoadObjectSync(const AssetID& assetID, const Engine::TypeInfo& assetType, ObjectCallback complete) {
    Scheduler::RunCoroutine(WaitObject(LoadObjectSync(assetID, assetType), std::move(complete)));
}

// Works as LoadObject does, with a scene in place of an asset: the bundle gains a reference and
// the wait is stepped by Update.
std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevel(std::string_view bundle, std::string_view scene,
                                                       Engine::LoadSceneMode loadMode) {
    State& self = Get();
    if (!self.bundleManager.LoadAssetBundle(bundle, false)) {
        return std::make_shared<WaitLoadLevelFull>(fmt::format("Load Level {}:{} failed.", bundle, scene));
    }
    auto wait = std::make_shared<WaitLoadLevelFull>(self.bundleManager, std::string(bundle), scene, loadMode);
    self.progressWaitings.push_back(wait);
    return wait;
}

std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevelSync(std::string_view bundle, std::string_view scene,
                                                           Engine::LoadSceneMode loadMode) {
    State& self = Get();
    if (!self.bundleManager.LoadAssetBundle(bundle, true)) {
        return std::make_shared<WaitLoadLevelFull>(fmt::format("Load Level {}:{} failed.", bundle, scene));
    }
    // Listed like the asynchronous kind, because even a bundle opened at once reaches its item
    // only when the manager next checks its loads.
    auto wait = std::make_shared<WaitLoadLevelFullSync>(self.bundleManager, std::string(bundle), scene, loadMode);
    self.progressWaitings.push_back(wait);
    return wait;
}

void AssetManager::LoadLevel(std::string_view bundle, std::string_view scene, Engine::LoadSceneMode loadMode,
                             std::function<void()> complete, std::function<void(float)> progress) {
    // The load is requested before the coroutine is made, so a refused bundle arrives in WaitLevel
    // as a wait with an error and complete still runs.
    Scheduler::RunCoroutine(WaitLevel(LoadLevel(bundle, scene, loadMode), std::move(complete), std::move(progress)));
}

void AssetManager::LoadLevel(const AssetID& assetID, Engine::LoadSceneMode loadMode, std::function<void()> complete) {
    LoadLevel(assetID.bundleName.value_or(""), assetID.assetName.value_or(""), loadMode, std::move(complete));
}

void AssetManager::LoadLevelSync(std::string_view bundle, std::string_view scene, Engine::LoadSceneMode loadMode,
                                 std::function<void()> complete) {
    // No progress callback is passed, so WaitLevel adds no frame listener.
    Scheduler::RunCoroutine(WaitLevel(LoadLevelSync(bundle, scene, loadMode), std::move(complete), {}));
}

void AssetManager::LoadObject(std::string_view bundle, std::string_view asset, const Engine::TypeInfo& assetType,
                              ObjectCallback complete) {
    Scheduler::RunCoroutine(WaitObject(LoadObject(bundle, asset, assetType), std::move(complete)));
}

void AssetManager::LoadObjectSync(std::string_view bundle, std::string_view asset, const Engine::TypeInfo& assetType,
                                  ObjectCallback complete) {
    Scheduler::RunCoroutine(WaitObject(LoadObjectSync(bundle, asset, assetType), std::move(complete)));
}

// Never downloads. Each successful call counts another reference on the bundle, including calls
// made through LoadObjectLocal and GetAssetsNamesInBundle.
Engine::Ref<Engine::AssetBundle> AssetManager::LoadBundleLocal(std::string_view assetBundleName) {
    const std::shared_ptr<AssetBundleItem> item = Get().bundleManager.LoadAssetBundleSyncIntenal(assetBundleName);
    return item ? item->AssetBundle : nullptr;
}

Engine::Ref<Engine::Object> AssetManager::LoadObjectLocal(const AssetID& assetID, const Engine::TypeInfo& assetType) {
    const Engine::Ref<Engine::AssetBundle> bundle = LoadBundleLocal(assetID.bundleName.value_or(""));
    // A null result can mean a missing bundle or a bundle that is still loading, as well as an
    // asset that was not found.
    return bundle ? bundle->LoadAsset(assetID.assetName.value_or(""), assetType) : nullptr;
}

std::vector<std::string> AssetManager::GetAssetsNamesInBundle(std::string_view assetBundleName, bool isFullName) {
    // Listing the names opens the bundle and leaves it open with one more reference.
    const Engine::Ref<Engine::AssetBundle> bundle = LoadBundleLocal(assetBundleName);
    if (!bundle) {
        return {};
    }
    std::vector<std::string> names = bundle->GetAllAssetNames();
    if (!isFullName) {
        for (std::string& name : names) {
            // In "assets/ui/icon.png" the last slash is at 9, so the text from 10 on, "icon.png",
            // remains. Without a slash, rfind gives npos, adding 1 wraps it to 0, and the whole
            // name stays.
            name = name.substr(name.rfind('/') + 1);
        }
    }
    return names;
}

bool AssetManager::UnloadAsseBundle(std::string_view assetBundle) {
    return Get().bundleManager.UnloadAsseBundle(assetBundle);
}

// Closes idle bundles at once, without the delay and the limit per sweep that the frame step keeps
// to.
void AssetManager::UnloadAllUnUsedAssetBundle() {
    Get().bundleManager.UnloadAllUnusedAssetBundle();
}

void AssetManager::Update() {
    State& self = Get();
    // The order lets a result travel the whole way in one frame: the loader ends a task, the
    // manager moves the bundle into its item, and the waits below then find it.
    self.bundleLoader.Update();
    self.bundleManager.Update();
    if (!self.progressWaitings.empty()) {
        // A wait leaves the list when its Update returns false, and callers that hold it can still
        // read the result. That Update must not start another load through this class, since it
        // would add to the vector being compacted.
        std::erase_if(self.progressWaitings,
                      [](const std::shared_ptr<WaitLoadAsset>& wait) { return !wait->Update(); });
    }
}

}  // namespace Corvane
