/*
 * Maps bundle names to counted items and carries each one from request to unload. An asynchronous
 * request puts its item in a queue, the frame step moves it to the loading list when there is
 * room, and the item takes its bundle or error once the load is over. Loading a bundle also loads
 * its dependencies and holds one reference on each, which Destroy gives back. Items without
 * references stay open for a delay and are then removed by a timed sweep, a few at a time. Queued
 * loads and new items need a manifest, except for the manifest bundle itself.
 */
#include "assets/bundles/AssetBundleManager.h"

#include <set>

#include "assets/bundles/AssetBundleLoader.h"
#include "assets/bundles/WaitLoadAssetBundle.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace Corvane {
namespace {

constexpr double kSweepInterval = 0.2;
// Twenty idle bundles therefore take at least ten sweeps to go. UnloadAllUnusedAssetBundle is not
// bound by this limit.
constexpr int32_t kMostUnloadsPerSweep = 2;

Logger& Log() {
    return LogSystem::GetLogger("AssetBundleManager");
}

}  // namespace

// A release at zero does nothing, so the count cannot go negative. Going from 2 to 1 changes only
// the count; going from 1 to 0 also starts the delay and bumps the shared counter that tells the
// manager a sweep has something to find.
void AssetBundleItem::Release() {
    if (refcount > 0 && --refcount == 0) {
        lastFreeTime = Engine::Time::Now();
        ++unreferencedChanges;
    }
}

bool AssetBundleItem::CheckLoading() {
    // A queued item has no wait until QueueLoad gives it one, and counts as not finished.
    if (!wait || wait->KeepWaiting()) {
        return false;
    }
    // The result was taken by an earlier call. HasLoadingBundles and the frame step both call
    // this, so it has to bear repeating.
    if (!Error.empty() || AssetBundle) {
        return true;
    }
    if (!wait->Error().empty()) {
        Error = wait->Error();
    } else if (wait->AssetBundle()) {
        AssetBundle = wait->AssetBundle();
        opened = true;
    } else {
        // A file that cannot be opened as a bundle ends with neither; the waits on the item must still end.
        Error = fmt::format("The asset bundle {} could not be opened.", bundleName);
    }
    return true;
}

bool AssetBundleItem::CheckUnloaded() {
    if (AssetBundle) {
        return true;
    }
    // A null bundle alone could also mean that the load is still running; the opened flag tells
    // the two apart.
    if (opened && Error.empty()) {
        Error = fmt::format("The asset bundle {} has been unloaded.", bundleName);
    }
    return false;
}

void AssetBundleItem::Destroy(bool unloadAllLoadedObjects) {
    if (AssetBundle) {
        AssetBundle->Unload(unloadAllLoadedObjects);
    }
    AssetBundle = nullptr;
    // Without this reset, CheckUnloaded would take the bundle closed here for one unloaded from
    // outside and set an error.
    opened = false;
    for (const std::shared_ptr<AssetBundleItem>& dependency : Dependencies) {
        if (dependency) {
            // This may be the dependency's last reference. It then starts its own delay, so a
            // chain of bundles closes step by step rather than all at once.
            dependency->Release();
        }
    }
    // Clearing the list keeps a second Destroy from giving the same references back twice.
    Dependencies.clear();
}

bool AssetBundleItem::Sweep() {
    // An item freed at 10.0 is kept at 10.9 and destroyed from 11.0 on, with the delay of 1.
    if (refcount > 0 || Engine::Time::Now() < lastFreeTime + ReleaseDelayTime) {
        return false;
    }
    Destroy(true);
    return true;
}

AssetBundleManager::AssetBundleManager(AssetBundleLoader& loader) : loader(loader) {}

AssetBundleManager::~AssetBundleManager() {
    // Dependencies may form a cycle in a damaged manifest; breaking them lets every item go.
    for (auto& [name, item] : assetBundles) {
        item->Dependencies.clear();
    }
}

// Callers must look at Error on the returned item, since a failed one is returned too. The check
// covers the item's own dependency list and does not descend into the lists of those dependencies.
AssetBundleItem* AssetBundleManager::GetAssetBundle(std::string_view name) {
    const std::shared_ptr<AssetBundleItem>* found = assetBundles.Find(name);
    if (!found) {
        return nullptr;
    }
    AssetBundleItem& item = **found;
    if (!item.CheckUnloaded()) {
        return item.Error.empty() ? nullptr : &item;
    }
    for (const std::shared_ptr<AssetBundleItem>& dependency : item.Dependencies) {
        // A null entry is a dependency that could not be requested. It was passed over at load
        // time and does not hold the item back here either.
        if (!dependency) {
            continue;
        }
        const bool loaded = dependency->CheckUnloaded();
        if (!dependency->Error.empty()) {
            // The dependency's error is copied, so the item itself stays marked as failed.
            item.Error = dependency->Error;
            return &item;
        }
        if (!loaded) {
            return nullptr;
        }
    }
    return &item;
}

std::shared_ptr<AssetBundleItem> AssetBundleManager::LoadAssetBundleInternal(std::string_view name, bool sync) {
    // A known item is returned as it stands, whether queued, loading, loaded or failed. The sync
    // argument does not hurry it, and a failed load is not tried again.
    if (std::shared_ptr<AssetBundleItem>* known = assetBundles.Find(name)) {
        (*known)->Retain();
        return *known;
    }
    if (!manifest) {
        Log().LogError("The manifest is null, can not load {0}", name);
        return nullptr;
    }
    const Engine::Hash128 hash = manifest->GetAssetBundleHash(name);
    if (!hash.IsValid()) {
        Log().LogError("The bundle {0} is not record in the manifest.", name);
        return nullptr;
    }

    std::shared_ptr<AssetBundleItem> item;
    if (sync) {
        std::shared_ptr<WaitLoadAssetBundle> wait = loader.Load(name, hash, true);
        // A failed synchronous load leaves no item behind, so a later request starts afresh. The
        // asynchronous path records its item before the load has begun.
        if (!wait || !wait->Error().empty()) {
            Log().LogError("Load bundle {0} with hash {1} is failed.", name, hash.ToString());
            return nullptr;
        }
        item = std::make_shared<AssetBundleItem>(std::move(wait), std::string(name));
        // Even a load that is already over passes through this list, because CheckLoading is what
        // moves the bundle from the wait into the item.
        loadingAssetBundles.push_back(item);
    } else {
        item = std::make_shared<AssetBundleItem>(std::string(name));
        waitLoadQueue.push_back(item);
    }
    // The item must be in the map before its dependencies are loaded, or a cycle would recurse
    // without end. If A needs B and B needs A, the inner request finds A and raises its count to
    // 1; the caller's own reference then makes it 2.
    assetBundles.TryAdd(std::string(name), item);

    std::vector<std::shared_ptr<AssetBundleItem>> dependencies;
    for (const std::string& dependency : manifest->GetAllDependencies(name)) {
        // Each non-null entry owns one reference on its dependency. A null entry is kept and
        // logged, and the load goes on without it.
        std::shared_ptr<AssetBundleItem>& slot = dependencies.emplace_back(LoadAssetBundleInternal(dependency, sync));
        if (!slot) {
            Log().LogError("Missing dependency bundle {0}.", dependency);
        }
    }
    item->Dependencies = std::move(dependencies);
    item->Retain();
    return item;
}

Engine::Ref<Engine::AssetBundle> AssetBundleManager::LoadAssetBundleSync(std::string_view name) {
    const std::shared_ptr<AssetBundleItem> item = LoadAssetBundleSyncIntenal(name);
    // A known item that is still loading has no bundle yet, so the result is null in that case as
    // well.
    return item ? item->AssetBundle : nullptr;
}

// Unlike LoadAssetBundleInternal, this uses neither the queue nor the loading list: the item is
// made around a bundle that is already open, and its dependencies are opened the same way.
std::shared_ptr<AssetBundleItem> AssetBundleManager::LoadAssetBundleSyncIntenal(std::string_view name) {
    if (std::shared_ptr<AssetBundleItem>* known = assetBundles.Find(name)) {
        (*known)->Retain();
        return *known;
    }
    if (!Engine::Log::Assert(static_cast<bool>(manifest), "a manifest is loaded")) {
        return nullptr;
    }
    const Engine::Hash128 hash = manifest->GetAssetBundleHash(name);
    if (!hash.IsValid()) {
        Log().LogError("The bundle {0} is not record in the manifest.", name);
        return nullptr;
    }
    Engine::Ref<Engine::AssetBundle> bundle = loader.LoadLocalSync(name, hash);
    // No item is recorded for a bundle without a usable local file, so the same call can succeed
    // after a download.
    if (!bundle) {
        return nullptr;
    }
    const auto item = std::make_shared<AssetBundleItem>(std::move(bundle), std::string(name));
    assetBundles.TryAdd(std::string(name), item);
    std::vector<std::shared_ptr<AssetBundleItem>> dependencies;
    for (const std::string& dependency : manifest->GetAllDependencies(name)) {
        dependencies.push_back(LoadAssetBundleSyncIntenal(dependency));
    }
    item->Dependencies = std::move(dependencies);
    item->Retain();
    return item;
}

// The result is true even when there is no local file; failure shows up in the item's error.
bool AssetBundleManager::LoadLocalManifest(std::string_view name) {
    AddManifestItem(name, loader.LoadLocal(name, true));
    return true;
}

bool AssetBundleManager::LoadRemoteManifest(std::string_view name) {
    AddManifestItem(name, loader.LoadRemote(name));
    return true;
}

void AssetBundleManager::AddManifestItem(std::string_view name, std::shared_ptr<WaitLoadAssetBundle> wait) {
    // One name can have just one manifest item, so loading it again needs the old item gone first,
    // as after UnloadAll.
    if (assetBundles.Contains(name)) {
        Engine::Throw("The manifest bundle {} is being loaded already", name);
    }
    if (!wait) {
        // Without a file there is nothing to wait for: the item fails at once.
        wait = std::make_shared<WaitLoadAssetBundle>(Engine::Ref<Engine::AssetBundle>());
    }
    const auto item = std::make_shared<AssetBundleItem>(std::move(wait), std::string());
    // This reference keeps the sweep away from the manifest bundle until somebody gives it back.
    item->Retain();
    assetBundles.TryAdd(std::string(name), item);
    loadingAssetBundles.push_back(item);
}

// Giving back the last reference closes nothing by itself; the bundle stays open until a sweep or
// UnloadAllUnusedAssetBundle takes it.
bool AssetBundleManager::UnloadAsseBundle(std::string_view name) {
    std::shared_ptr<AssetBundleItem>* found = assetBundles.Find(name);
    if (!found) {
        return false;
    }
    if ((*found)->IsLoaded()) {
        (*found)->Release();
    }
    return true;
}

// Ignores the release delay. Destroying an item can free its dependencies during the pass, and
// those the map has already gone by stay for a later one.
void AssetBundleManager::UnloadAllUnusedAssetBundle() {
    assetBundles.RemoveIf([](const std::string&, const std::shared_ptr<AssetBundleItem>& item) {
        if (item->RefCount() > 0) {
            return false;
        }
        item->Destroy(true);
        return true;
    });
}

void AssetBundleManager::DestroyAsseBundle(std::string_view name, bool unloadAllLoadedObjects) {
    if (std::shared_ptr<AssetBundleItem>* found = assetBundles.Find(name)) {
        // This copy keeps the item alive after the map drops it, and the loading list is searched
        // for the same pointer.
        const std::shared_ptr<AssetBundleItem> item = *found;
        item->Destroy(unloadAllLoadedObjects);
        assetBundles.Remove(name);
        std::erase(loadingAssetBundles, item);
    }
}

void AssetBundleManager::UnloadAll() {
    for (auto& [name, item] : assetBundles) {
        if (item->AssetBundle) {
            item->AssetBundle->Unload(false);
        }
        // Breaks cycles between items. The references need not be given back one by one, since
        // every count goes with its item.
        item->Dependencies.clear();
    }
    // A bundle still opening belongs to nobody once its item is gone.
    loader.Abandon();
    loadingAssetBundles.clear();
    waitLoadQueue.clear();
    assetBundles.clear();
}

// Queued items do not count, so a shutdown is not held up by loads that have not begun. Finished
// items take their result here but stay in the list until the next frame step.
bool AssetBundleManager::HasLoadingBundles() {
    return std::any_of(loadingAssetBundles.begin(), loadingAssetBundles.end(),
                       [](const std::shared_ptr<AssetBundleItem>& item) { return !item->CheckLoading(); });
}

std::vector<std::string> AssetBundleManager::GetBundlesWithoutCached(std::string_view name) {
    if (!Engine::Log::Assert(static_cast<bool>(manifest), "a manifest is loaded")) {
        return {};
    }
    // The set drops duplicates and makes the result sorted by name.
    std::set<std::string, std::less<>> missing;
    const auto check = [&](std::string_view bundle) {
        if (!missing.contains(bundle) && !loader.IsLocalCached(bundle, manifest->GetAssetBundleHash(bundle))) {
            missing.emplace(bundle);
        }
    };
    check(name);
    for (const std::string& dependency : manifest->GetAllDependencies(name)) {
        check(dependency);
    }
    return {missing.begin(), missing.end()};
}

void AssetBundleManager::Update() {
    // An idle frame: nothing loading, nothing queued, and no sweep due.
    const double now = Engine::Time::PreciseNow();
    if (!loadingAssetBundles.empty() || !waitLoadQueue.empty() || now - lastCheckSweepTime >= kSweepInterval) {
        UpdateWork(now);
    }
}

void AssetBundleManager::UpdateWork(double now) {
    if (!loadingAssetBundles.empty()) {
        // Finished loads leave first, so that QueueLoad can fill their places in the same frame.
        std::erase_if(loadingAssetBundles,
                      [](const std::shared_ptr<AssetBundleItem>& item) { return item->CheckLoading(); });
    }
    if (now - lastCheckSweepTime >= kSweepInterval) {
        lastCheckSweepTime = now;
        unloadedCountInTime = 0;
        // Only an unreferenced item can go: with every item referenced since the last look, there is none.
        if (sweepLeftUnreferenced || sweptAtChange != AssetBundleItem::UnreferencedChanges()) {
            // Recorded before the pass on purpose: a dependency that loses its last reference
            // during it moves the counter past this value, and the next sweep looks again.
            sweptAtChange = AssetBundleItem::UnreferencedChanges();
            sweepLeftUnreferenced = false;
            assetBundles.RemoveIf([this](const std::string&, const std::shared_ptr<AssetBundleItem>& item) {
                if (SweepChecker(*item)) {
                    return true;
                }
                // The item is idle but too recent, or the sweep has used up its unloads. No
                // counter will change for it later, so this flag has to bring the next sweep back.
                sweepLeftUnreferenced = sweepLeftUnreferenced || item->RefCount() == 0;
                return false;
            });
        }
    }
    if (!waitLoadQueue.empty()) {
        QueueLoad();
    }
}

bool AssetBundleManager::SweepChecker(AssetBundleItem& item) {
    // The limit is tested first because Sweep destroys the item when it succeeds.
    if (unloadedCountInTime >= kMostUnloadsPerSweep || !item.Sweep()) {
        return false;
    }
    ++unloadedCountInTime;
    return true;
}

void AssetBundleManager::QueueLoad() {
    if (waitLoadQueue.empty() || !manifest) {
        return;
    }
    // A long queue raises the limit by one for every ten items: with a maximum of 5, 30 queued and
    // 4 loading, 5 + 3 - 4 = 4 loads start. The sum is signed, so 7 loading and a short queue give
    // -2 and start none.
    const int64_t budget = maxLoadingCount + static_cast<int64_t>(waitLoadQueue.size() / 10) -
                           static_cast<int64_t>(loadingAssetBundles.size());
    for (int64_t started = 0; started < budget && !waitLoadQueue.empty(); ++started) {
        const std::shared_ptr<AssetBundleItem> item = std::move(waitLoadQueue.front());
        waitLoadQueue.pop_front();
        // The hash comes from the manifest in force now, which may have been replaced since the
        // item was queued.
        const Engine::Hash128 hash = manifest->GetAssetBundleHash(item->BundleName());
        std::shared_ptr<WaitLoadAssetBundle> wait = loader.Load(item->BundleName(), hash, false);
        if (wait && wait->Error().empty()) {
            item->SetWaitLoadAssetBundle(std::move(wait));
            loadingAssetBundles.push_back(item);
            continue;
        }
        Log().LogError("Load bundle {0} with hash {1} is failed.", item->BundleName(), hash.ToString());
        // Without a load the item would keep its waits for ever; it fails, and stays failed.
        item->Error = fmt::format("Load bundle {} with hash {} is failed.", item->BundleName(), hash.ToString());
    }
}

const AssetBundleItem* AssetBundleManager::FindItem(std::string_view name) const {
    const std::shared_ptr<AssetBundleItem>* found = assetBundles.Find(name);
    return found ? found->get() : nullptr;
}

}  // namespace Corvane
