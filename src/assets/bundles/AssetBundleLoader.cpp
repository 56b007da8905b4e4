/*
 * Answers bundle requests from the local cache when it can and from the asset server otherwise.
 * Load chooses between the two, and a request that needs a download first looks for a running task
 * for the same bundle to join. Asynchronous work sits in one task list that the frame step polls,
 * while synchronous local opens finish inside the call and never enter it. A task's update-only
 * flag decides whether its download ends in the cache or goes on to open the bundle, so joining
 * callers and Dispose steer running transfers by changing it.
 */
#include "assets/bundles/AssetBundleLoader.h"

#include "assets/bundles/AssetBundleCache.h"
#include "assets/bundles/AssetBundleDownloader.h"
#include "assets/bundles/AssetBundleLoadTask.h"
#include "assets/bundles/WaitLoadAssetBundle.h"

namespace Corvane {

AssetBundleLoader::AssetBundleLoader(AssetBundleCache& cache, AssetBundleDownloader& downloader)
    : cache(cache), downloader(downloader) {}

AssetBundleLoader::~AssetBundleLoader() = default;

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::Load(std::string_view name, const Engine::Hash128& hash,
                                                             bool sync) {
    // With IgnoreHashCheck set, the local path is taken without a look at the cache, so Load
    // downloads nothing; an asynchronous load then gives null when the cache has no file to open.
    if (IgnoreHashCheck || cache.IsVersionCached(name, hash)) {
        return LoadLocal(name, hash, sync);
    }
    if (const std::shared_ptr<AssetBundleLoadTask> joined = FindTask(name, &hash)) {
        // UpdateBundle may have started this task just to fill the cache. Clearing the flag makes
        // it open the bundle as well, which this caller needs.
        joined->SetUpdateOnly(false);
        return std::make_shared<WaitLoadAssetBundle>(joined);
    }
    // The sync argument has no effect from here on: a bundle that must be downloaded gives a wait
    // that ends in a later frame.
    return std::make_shared<WaitLoadAssetBundle>(
        StartDownloadTask(name, hash, GetRemotePath(name, hash.ToString()), false));
}

// A null hash matches a task of that name with any hash. The list also holds local opens, and the
// earliest match wins.
std::shared_ptr<AssetBundleLoadTask> AssetBundleLoader::FindTask(std::string_view name,
                                                                 const Engine::Hash128* hash) const {
    for (const std::shared_ptr<AssetBundleLoadTask>& task : tasks) {
        if (task->AssetBundleName() == name && (!hash || task->Hash() == *hash)) {
            return task;
        }
    }
    return nullptr;
}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoader::StartDownloadTask(std::string_view name,
                                                                          const Engine::Hash128& hash, std::string url,
                                                                          bool updateOnly) {
    // A name from a downloaded manifest must not lead the write out of the cache.
    if (!Engine::Files::StaysInside(name)) {
        // The failed task is returned without entering the list or reaching the downloader.
        return AssetBundleLoadTask::Failed(cache, std::string(name), hash,
                                           fmt::format("The bundle name \"{}\" leaves the cache folder", name));
    }
    auto task = std::make_shared<AssetBundleLoadTask>(updateOnly, downloader, writes, std::move(url), cache,
                                                      std::string(name), hash);
    tasks.push_back(task);
    downloader.Start(task);
    return task;
}

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::LoadLocal(std::string_view name, bool sync) {
    if (sync) {
        return std::make_shared<WaitLoadAssetBundle>(cache.LoadFromCacheSync(name));
    }
    std::shared_ptr<Engine::AssetBundleCreateRequest> request = cache.LoadFromCache(name);
    if (!request) {
        return nullptr;
    }
    // This reference points into the vector and holds only until the next insertion, so it is used
    // at once.
    const auto& task =
        tasks.emplace_back(std::make_shared<AssetBundleLoadTask>(cache, std::move(request), std::string(name)));
    return std::make_shared<WaitLoadAssetBundle>(task);
}

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::LoadLocal(std::string_view name, const Engine::Hash128& hash,
                                                                  bool sync) {
    if (sync) {
        return std::make_shared<WaitLoadAssetBundle>(cache.LoadFromCacheSync(name, hash, IgnoreHashCheck));
    }
    std::shared_ptr<Engine::AssetBundleCreateRequest> request = cache.LoadFromCache(name, hash, IgnoreHashCheck);
    if (!request) {
        return nullptr;
    }
    const auto& task =
        tasks.emplace_back(std::make_shared<AssetBundleLoadTask>(cache, std::move(request), std::string(name), hash));
    return std::make_shared<WaitLoadAssetBundle>(task);
}

Engine::Ref<Engine::AssetBundle> AssetBundleLoader::LoadLocalSync(std::string_view name) {
    return cache.LoadFromCacheSync(name);
}

Engine::Ref<Engine::AssetBundle> AssetBundleLoader::LoadLocalSync(std::string_view name, const Engine::Hash128& hash) {
    return cache.LoadFromCacheSync(name, hash, IgnoreHashCheck);
}

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::LoadRemote(std::string_view name) {
    if (const std::shared_ptr<AssetBundleLoadTask> joined = FindTask(name, nullptr)) {
        joined->SetUpdateOnly(false);
        return std::make_shared<WaitLoadAssetBundle>(joined);
    }
    return std::make_shared<WaitLoadAssetBundle>(
        StartDownloadTask(name, Engine::Hash128(), GetRemotePath(name, AssetVersion), false));
}

std::shared_ptr<WaitUpdateAssetBundle> AssetBundleLoader::UpdateBundle(std::string_view name,
                                                                       const Engine::Hash128& hash) {
    if (!hash.IsValid()) {
        return std::make_shared<WaitUpdateAssetBundle>(std::string("Bundle hash is invalid."));
    }
    if (cache.IsVersionCached(name, hash)) {
        return std::make_shared<WaitUpdateAssetBundle>();
    }
    // The joined task keeps its update-only flag: a load already under way must still open its
    // bundle for whoever asked for it.
    if (const std::shared_ptr<AssetBundleLoadTask> joined = FindTask(name, &hash)) {
        return std::make_shared<WaitUpdateAssetBundle>(joined);
    }
    return std::make_shared<WaitUpdateAssetBundle>(
        StartDownloadTask(name, hash, GetRemotePath(name, hash.ToString()), true));
}

bool AssetBundleLoader::IsLocalCached(std::string_view name, const Engine::Hash128& hash) const {
    return cache.IsVersionCached(name, hash);
}

// Nothing is removed or stopped here, so the frame step has to go on running for these transfers
// to finish.
void AssetBundleLoader::Dispose() {
    // A transfer still waiting for a worker ends in the cache too, rather than opening a bundle after the stop.
    for (const std::shared_ptr<AssetBundleLoadTask>& task : tasks) {
        if (task->Updating() || task->AwaitsTransfer()) {
            task->SetUpdateOnly(true);
        }
    }
}

void AssetBundleLoader::Abandon() {
    for (const std::shared_ptr<AssetBundleLoadTask>& task : tasks) {
        task->Abandon();
    }
}

// Update returns false once a task is done. It must not add to the list, because the vector is
// being compacted while the tasks run.
void AssetBundleLoader::UpdateTasks() {
    // Tasks earlier in the list get the frame's writes first.
    std::erase_if(tasks, [](const std::shared_ptr<AssetBundleLoadTask>& task) { return !task->Update(); });
}

// Bundles with a hash pass its text as the variant, so changed content gets a changed address.
std::string AssetBundleLoader::GetRemotePath(std::string_view name, std::string_view variant) const {
    return DownloadingURL.empty() ? std::string() : fmt::format("{}/{}?v={}", DownloadingURL, name, variant);
}

}  // namespace Corvane
