#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/AssetBundleManifest.h"

namespace Corvane {

class AssetBundleLoader;
class WaitLoadAssetBundle;

/// The manager's reference-counted record of one bundle.
class AssetBundleItem {
public:
    /// How long an item stays unreferenced before a sweep may unload it, in seconds of game time.
    static constexpr float ReleaseDelayTime = 1.0f;

    explicit AssetBundleItem(std::string name = {}) : bundleName(std::move(name)) { ++unreferencedChanges; }
    AssetBundleItem(Engine::Ref<Engine::AssetBundle> bundle, std::string name)
        : AssetBundle(std::move(bundle)), opened(static_cast<bool>(AssetBundle)), bundleName(std::move(name)) {
        ++unreferencedChanges;
    }
    AssetBundleItem(std::shared_ptr<WaitLoadAssetBundle> wait, std::string name)
        : wait(std::move(wait)), bundleName(std::move(name)) {
        ++unreferencedChanges;
    }

    /// Grows whenever an item is made, unreferenced as every new one is, or loses its last reference: while it
    /// stands still and the last sweep met no unreferenced item, a sweep has nothing to find. Main thread.
    static uint64_t UnreferencedChanges() { return unreferencedChanges; }

    void SetWaitLoadAssetBundle(std::shared_ptr<WaitLoadAssetBundle> load) { wait = std::move(load); }
    int32_t RefCount() const { return refcount; }
    const std::string& BundleName() const { return bundleName; }
    bool IsLoaded() const { return static_cast<bool>(AssetBundle); }

    /// Fails an item whose bundle was unloaded behind the manager's back, so that no wait on it lasts for ever.
    /// True while it is loaded, and false while it is loading or has failed.
    bool CheckUnloaded();

    void Retain() { ++refcount; }
    void Release();

    /// True once the load is over; then the item holds its bundle or its error.
    bool CheckLoading();

    /// Unloads the bundle and gives back the references that it holds on its dependencies.
    void Destroy(bool unloadAllLoadedObjects);

    /// Destroys the item when it has been unreferenced long enough.
    bool Sweep();

    std::string Error;
    Engine::Ref<Engine::AssetBundle> AssetBundle;
    std::vector<std::shared_ptr<AssetBundleItem>> Dependencies;  ///< Null where a dependency could not be loaded.

private:
    static inline uint64_t unreferencedChanges = 0;

    bool opened = false;
    int32_t refcount = 0;
    std::shared_ptr<WaitLoadAssetBundle> wait;
    float lastFreeTime = 0.0f;
    std::string bundleName;
};

/// Keeps one counted item for every bundle that the client's own components use: loads it with all the bundles it
/// depends on, bounds how many loads run at once, and unloads bundles that have been unreferenced for a while. The
/// loader decides where each bundle comes from. Bundle names compare exactly.
class AssetBundleManager {
public:
    explicit AssetBundleManager(AssetBundleLoader& loader);
    ~AssetBundleManager();

    void SetMaxLoadingCount(int32_t count) { maxLoadingCount = count; }
    const std::vector<std::string>& ActiveVariants() const { return activeVariants; }
    void SetActiveVariants(std::vector<std::string> variants) { activeVariants = std::move(variants); }
    const Engine::Ref<Engine::AssetBundleManifest>& Manifest() const { return manifest; }
    void SetManifest(Engine::Ref<Engine::AssetBundleManifest> newManifest) { manifest = std::move(newManifest); }

    /// The item once it and all its dependencies are loaded, or once one of them has failed; null before that and
    /// for an unknown name.
    AssetBundleItem* GetAssetBundle(std::string_view name);

    bool LoadAssetBundle(std::string_view name, bool sync) { return LoadAssetBundleInternal(name, sync) != nullptr; }
    std::shared_ptr<AssetBundleItem> LoadAssetBundleInternal(std::string_view name, bool sync);

    /// Opened at once from the cache or the package, never downloaded; counts a reference.
    Engine::Ref<Engine::AssetBundle> LoadAssetBundleSync(std::string_view name);
    std::shared_ptr<AssetBundleItem> LoadAssetBundleSyncIntenal(std::string_view name);

    /// The manifest bundle by its plain name: from the cache or the package, or downloaded.
    bool LoadLocalManifest(std::string_view name);
    bool LoadRemoteManifest(std::string_view name);

    /// Gives back one reference; false for an unknown name. A bundle still loading, or failed, is left as it is.
    bool UnloadAsseBundle(std::string_view name);

    void UnloadAllUnusedAssetBundle();
    void DestroyAsseBundle(std::string_view name, bool unloadAllLoadedObjects);

    /// Unloads every bundle, leaving the objects loaded from them, and forgets all items; a bundle that is still
    /// opening is closed once it has opened.
    void UnloadAll();

    bool HasLoadingBundles();

    /// The bundle and those it depends on that are neither cached nor packaged with their manifest hash.
    std::vector<std::string> GetBundlesWithoutCached(std::string_view name);

    /// The frame step: takes finished loads, sweeps idle items and starts queued loads.
    void Update();

    /// For reports and tests.
    size_t ItemCount() const { return assetBundles.size(); }
    const AssetBundleItem* FindItem(std::string_view name) const;

private:
    void AddManifestItem(std::string_view name, std::shared_ptr<WaitLoadAssetBundle> wait);
    [[gnu::noinline]] void UpdateWork(double now);
    void QueueLoad();
    bool SweepChecker(AssetBundleItem& item);

    AssetBundleLoader& loader;
    Engine::Ref<Engine::AssetBundleManifest> manifest;
    double lastCheckSweepTime = 0.0;
    int32_t unloadedCountInTime = 0;
    uint64_t sweptAtChange = UINT64_MAX;  ///< AssetBundleItem::UnreferencedChanges() at the last sweep.
    bool sweepLeftUnreferenced = false;   ///< The last sweep kept an unreferenced item for later.
    std::vector<std::string> activeVariants;
    std::vector<std::shared_ptr<AssetBundleItem>> loadingAssetBundles;
    Engine::OrderedMap<std::string, std::shared_ptr<AssetBundleItem>> assetBundles;
    std::deque<std::shared_ptr<AssetBundleItem>> waitLoadQueue;
    int32_t maxLoadingCount = 5;
};

}  // namespace Corvane
