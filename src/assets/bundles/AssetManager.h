#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/bundles/AssetBundleCache.h"
#include "assets/bundles/AssetBundleDownloader.h"
#include "assets/bundles/AssetBundleFileInfo.h"
#include "assets/bundles/AssetBundleLoader.h"
#include "assets/bundles/AssetBundleManager.h"
#include "assets/bundles/WaitLoadAsset.h"
#include "assets/bundles/WaitLoadAssetBundle.h"
#include "core/content/AssetID.h"
#include "core/scheduling/Scheduler.h"

namespace Corvane {

/// The face of the client's asset-bundle system: owns the cache, the loader and the bundle manager, keeps the
/// pending load handles, and runs the whole system's frame step on the Scheduler. It does not start by itself: set
/// the server address and version, then call LoadLocalManifest once per game start and wait for its handle.
class AssetManager {
public:
    static std::string DownloadingURL();
    static void SetDownloadingURL(std::string url);
    static std::string AssetVersion();
    static void SetAssetVersion(std::string version);
    static bool IgnoreHashCheck();
    static void SetIgnoreHashCheck(bool ignore);
    static std::vector<std::string> ActiveVariants();
    static void SetActiveVariants(std::vector<std::string> variants);
    static Engine::Ref<Engine::AssetBundleManifest> Manifest();
    static bool HasManifest();
    static std::string CachePath();

    /// The bundle manager's load-slot base, and the cache writes allowed per frame.
    static void SetAssetBundleLoadMaxCount(int32_t loadCount, int32_t writeCount);
    static void SetIsUseOBB(bool isUseObb);
    static bool GetIsUseOBB();

    /// Registers the frame step and loads the manifest bundle from the cache or the package. The bundle manager
    /// holds the manifest once the handle has finished without an error.
    static std::shared_ptr<WaitLoadAsset> LoadLocalManifest(std::string_view manifestAssetBundleName);

    /// The same with a download of the manifest bundle by plain name ("<url>/<name>?v=<version>"); it does not
    /// register the frame step.
    static std::shared_ptr<WaitLoadAsset> LoadRemoteManifest(std::string_view manifestAssetBundleName);

    /// Waits for the download on the Scheduler and calls back with its error text, empty on success.
    static void LoadRemoteManifest(std::string_view manifestAssetBundleName,
                                   std::function<void(std::string error)> complete);

    /// Brings a bundle into the cache ahead of use, with its manifest hash or a given one.
    static std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle(std::string_view bundleName);
    static std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle(std::string_view bundleName,
                                                               const Engine::Hash128& hash);

    using UpdateDelegate =
        std::function<void(float progress, int32_t downloadSpeed, int32_t bytesDownloaded, int32_t contentLength)>;

    /// Reports the transfer's figures once a frame while it runs, then calls back with its error text.
    static void UpdateBundle(std::string_view bundleName, const Engine::Hash128& hash, UpdateDelegate update,
                             std::function<void(std::string error)> complete);

    /// The server's "file_info.txt".
    static std::shared_ptr<WaitLoadFileInfo> LoadFileInfo();
    static void LoadFileInfo(std::function<void(std::string error, std::shared_ptr<AssetBundleFileInfo>)> complete);

    /// Raised on the main thread with the address when a transfer starts or hands its worker back.
    static DownloadEvent& DownloadStartEvent();
    static DownloadEvent& DownloadFinishEvent();

    /// Turns the transfers under way into cache-only downloads, fails the pending handles and drops the manifest.
    /// The returned wait ends once no bundle is loading; then the frame step stops and every bundle is forgotten.
    static std::shared_ptr<Engine::Waitable> Dispose();

    static void ClearCache();
    static std::string LoadVersion();
    static void SaveVersion(std::string_view version);
    static bool ExistedInStreaming(std::string_view filePath);

    /// Whether the bundle's file with its manifest hash, or with this hash, is in the cache or the package. Without
    /// a manifest the first form throws.
    static bool IsVersionCached(std::string_view bundleName);
    static bool IsVersionCached(std::string_view bundleName, const Engine::Hash128& hash);

    /// Throws without a manifest.
    static std::vector<std::string> GetDependBundles(std::string_view assetBundleName);
    static std::vector<std::string> GetBundlesWithoutCached(std::string_view assetBundleName);

    /// Counts a reference of the bundle and loads the asset. A refused load gives a finished handle with the error
    /// "Load asset bundle {bundle}:{asset} failed.".
    static std::shared_ptr<WaitLoadObject> LoadObject(const AssetID& assetID, const Engine::TypeInfo& assetType);
    static std::shared_ptr<WaitLoadObject> LoadObject(std::string_view bundle, std::string_view asset,
                                                      const Engine::TypeInfo& assetType);

    /// A local bundle is opened at once; the asset is loaded at once in the next frame step.
    static std::shared_ptr<WaitLoadObject> LoadObjectSync(const AssetID& assetID, const Engine::TypeInfo& assetType);
    static std::shared_ptr<WaitLoadObject> LoadObjectSync(std::string_view bundle, std::string_view asset,
                                                          const Engine::TypeInfo& assetType);

    using ObjectCallback = std::function<void(Engine::Ref<Engine::Object>)>;

    /// Call back with the object, or with nothing after logging the error.
    static void LoadObject(const AssetID& assetID, const Engine::TypeInfo& assetType, ObjectCallback complete);
    static void LoadObjectSync(const AssetID& assetID, const Engine::TypeInfo& assetType, ObjectCallback complete);
    static void LoadObject(std::string_view bundle, std::string_view asset, const Engine::TypeInfo& assetType,
                           ObjectCallback complete);
    static void LoadObjectSync(std::string_view bundle, std::string_view asset, const Engine::TypeInfo& assetType,
                               ObjectCallback complete);

    static std::shared_ptr<WaitLoadLevel> LoadLevel(std::string_view bundle, std::string_view scene,
                                                    Engine::LoadSceneMode loadMode);
    static std::shared_ptr<WaitLoadLevel> LoadLevelSync(std::string_view bundle, std::string_view scene,
                                                        Engine::LoadSceneMode loadMode);
    static void LoadLevel(std::string_view bundle, std::string_view scene, Engine::LoadSceneMode loadMode,
                          std::function<void()> complete, std::function<void(float)> progress = {});
    static void LoadLevel(const AssetID& assetID, Engine::LoadSceneMode loadMode, std::function<void()> complete);
    static void LoadLevelSync(std::string_view bundle, std::string_view scene, Engine::LoadSceneMode loadMode,
                              std::function<void()> complete);

    /// Opened at once from the cache or the package, never downloaded; counts a reference like any load.
    static Engine::Ref<Engine::AssetBundle> LoadBundleLocal(std::string_view assetBundleName);
    static Engine::Ref<Engine::Object> LoadObjectLocal(const AssetID& assetID, const Engine::TypeInfo& assetType);
    static std::vector<std::string> GetAssetsNamesInBundle(std::string_view assetBundleName, bool isFullName);

    /// One reference of the bundle back; false for an unknown name.
    static bool UnloadAsseBundle(std::string_view assetBundle);
    static void UnloadAllUnUsedAssetBundle();

    /// The frame step.
    static void Update();

    static AssetBundleManager& BundleManager();
    static AssetBundleLoader& BundleLoader();
    static AssetBundleCache& BundleCache();
    static AssetBundleDownloader& BundleDownloader();

private:
    struct State {
        State();

        AssetBundleCache bundleCache;
        AssetBundleDownloader bundleDownloader;
        AssetBundleLoader bundleLoader;
        AssetBundleManager bundleManager;
        std::shared_ptr<AssetBundleFileInfo> fileInfo = std::make_shared<AssetBundleFileInfo>();
        std::vector<std::shared_ptr<WaitLoadAsset>> progressWaitings;
        FrameListenerHandle updateHandle;
        bool isUseObb = false;
    };

    static State& Get();
    static void RequireManifest();
};

}  // namespace Corvane
