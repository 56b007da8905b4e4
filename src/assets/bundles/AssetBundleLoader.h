#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/bundles/AssetBundleLoadTask.h"
#include "engine/base/Hash128.h"
#include "engine/content/AssetBundle.h"

namespace Corvane {

class AssetBundleCache;
class AssetBundleDownloader;
class WaitLoadAssetBundle;
class WaitUpdateAssetBundle;

/// Decides where a bundle comes from: a file with the wanted hash in the cache or the package is opened from there,
/// any other bundle is downloaded into the cache and then opened. Each piece of work is a task, polled once a frame.
class AssetBundleLoader {
public:
    AssetBundleLoader(AssetBundleCache& cache, AssetBundleDownloader& downloader);
    ~AssetBundleLoader();

    std::string DownloadingURL;    ///< The asset server's base address.
    std::string AssetVersion;      ///< The query value for bundles fetched by plain name.
    bool IgnoreHashCheck = false;  ///< A local file of the bundle with any hash serves.

    std::shared_ptr<WaitLoadAssetBundle> Load(std::string_view name, const Engine::Hash128& hash, bool sync);

    /// Null when no local file exists and the open is asynchronous.
    std::shared_ptr<WaitLoadAssetBundle> LoadLocal(std::string_view name, bool sync);
    std::shared_ptr<WaitLoadAssetBundle> LoadLocal(std::string_view name, const Engine::Hash128& hash, bool sync);

    Engine::Ref<Engine::AssetBundle> LoadLocalSync(std::string_view name);
    Engine::Ref<Engine::AssetBundle> LoadLocalSync(std::string_view name, const Engine::Hash128& hash);

    /// The manifest bundle, by its plain name and the asset version.
    std::shared_ptr<WaitLoadAssetBundle> LoadRemote(std::string_view name);

    /// Brings the bundle into the cache without opening it.
    std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle(std::string_view name, const Engine::Hash128& hash);

    bool IsLocalCached(std::string_view name, const Engine::Hash128& hash) const;

    /// Cache files written per frame; the rest wait for the next frame.
    void SetMaxWriteCountLimit(int32_t count) { writes.maxWriteCountInTime = count; }

    /// Lets every transfer under way end in the cache, without opening its bundle.
    void Dispose();

    /// Forgets what every task was for: transfers end in the cache, and bundles that are opening close again.
    void Abandon();

    /// The frame step: advances every task and drops those that are done.
    void Update() {
        if (!tasks.empty()) {
            UpdateTasks();
        }
        writes.writeCountInTime = 0;
    }

    /// "<DownloadingURL>/<name>?v=<variant>", or empty without an address.
    std::string GetRemotePath(std::string_view name, std::string_view variant) const;

    size_t TaskCount() const { return tasks.size(); }

private:
    void UpdateTasks();
    std::shared_ptr<AssetBundleLoadTask> StartDownloadTask(std::string_view name, const Engine::Hash128& hash,
                                                           std::string url, bool updateOnly);
    std::shared_ptr<AssetBundleLoadTask> FindTask(std::string_view name, const Engine::Hash128* hash) const;

    AssetBundleCache& cache;
    AssetBundleDownloader& downloader;
    std::vector<std::shared_ptr<AssetBundleLoadTask>> tasks;
    WriteLimit writes;
};

}  // namespace Corvane
