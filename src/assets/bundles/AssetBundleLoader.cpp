#include "assets/bundles/AssetBundleLoader.h"

#include "assets/bundles/AssetBundleCache.h"
#include "assets/bundles/AssetBundleLoadTask.h"
#include "assets/bundles/WaitLoadAssetBundle.h"

namespace Corvane {

AssetBundleLoader::AssetBundleLoader(AssetBundleCache& cache) : cache(cache) {}

AssetBundleLoader::~AssetBundleLoader() = default;

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::Load(std::string_view name, const Engine::Hash128& hash,
                                                             bool sync) {
    if (IgnoreHashCheck || cache.IsVersionCached(name, hash)) {
        return LoadLocal(name, hash, sync);
    }
    return nullptr;
}

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::LoadLocal(std::string_view name, bool sync) {
    if (sync) {
        return std::make_shared<WaitLoadAssetBundle>(cache.LoadFromCacheSync(name));
    }
    std::shared_ptr<Engine::AssetBundleCreateRequest> request = cache.LoadFromCache(name);
    if (!request) {
        return nullptr;
    }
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

std::shared_ptr<WaitLoadAssetBundle> AssetBundleLoader::LoadRemote(std::string_view) {
    return nullptr;
}

bool AssetBundleLoader::IsLocalCached(std::string_view name, const Engine::Hash128& hash) const {
    return cache.IsVersionCached(name, hash);
}

void AssetBundleLoader::Dispose() {
    for (const std::shared_ptr<AssetBundleLoadTask>& task : tasks) {
        if (task->Updating()) {
            task->SetUpdateOnly(true);
        }
    }
}

void AssetBundleLoader::Update() {
    std::erase_if(tasks, [](const std::shared_ptr<AssetBundleLoadTask>& task) { return !task->Update(); });
    writeCountInTime = 0;
}

std::string AssetBundleLoader::GetRemotePath(std::string_view name, std::string_view variant) const {
    return DownloadingURL.empty() ? std::string() : fmt::format("{}/{}?v={}", DownloadingURL, name, variant);
}

}  // namespace Corvane
