#include "assets/bundles/AssetBundleLoadTask.h"

#include "assets/bundles/AssetBundleCache.h"

namespace Corvane {

AssetBundleLoadTask::AssetBundleLoadTask(AssetBundleCache& cache,
                                         std::shared_ptr<Engine::AssetBundleCreateRequest> request, std::string name,
                                         const Engine::Hash128& hash)
    : cache(cache), request(std::move(request)), bundleName(std::move(name)), hash(hash) {}

bool AssetBundleLoadTask::Update() {
    UpdateRequest();
    if (!error.empty()) {
        return false;
    }
    return !assetBundle;
}

void AssetBundleLoadTask::UpdateRequest() {
    if (!request || !request->IsDone()) {
        return;
    }
    const std::shared_ptr<Engine::AssetBundleCreateRequest> done = std::move(request);
    if (done->assetBundle) {
        assetBundle = done->assetBundle;
        return;
    }
    // A damaged cached copy goes, so that the next load fetches it again; the package's own files stay.
    if (hash.IsValid()) {
        cache.DeleteCache(bundleName, hash);
        error =
            fmt::format("The asset at: {} with hash {} in cache is not an asset bundle.", bundleName, hash.ToString());
    } else {
        cache.DeleteCache(bundleName);
        error = fmt::format("The asset at: {} in cache is not an asset bundle.", bundleName);
    }
}

}  // namespace Corvane
