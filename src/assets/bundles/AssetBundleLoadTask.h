#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Hash128.h"
#include "engine/content/AssetBundle.h"

namespace Corvane {

class AssetBundleCache;

/// One bundle being opened from a file, polled once a frame by the loader.
class AssetBundleLoadTask {
public:
    AssetBundleLoadTask(AssetBundleCache& cache, std::shared_ptr<Engine::AssetBundleCreateRequest> request,
                        std::string name, const Engine::Hash128& hash = {});

    const Engine::Ref<Engine::AssetBundle>& AssetBundle() const { return assetBundle; }
    const std::string& Error() const { return error; }
    const std::string& AssetBundleName() const { return bundleName; }
    const Engine::Hash128& Hash() const { return hash; }
    const std::string& Url() const { return url; }
    float Progress() const { return progress; }
    int32_t BytesDownloaded() const { return static_cast<int32_t>(bytesDownloaded); }
    int32_t DownloadSpeed() const { return static_cast<int32_t>(sampleSpeed); }
    int32_t ContentLength() const { return 0; }
    bool UpdateOnly() const { return updateOnly; }
    void SetUpdateOnly(bool value) { updateOnly = value; }

    /// A transfer is under way, or its write is pending.
    bool Updating() const { return false; }

    /// True while the task is to be kept.
    bool Update();

private:
    void UpdateRequest();

    std::string url;
    AssetBundleCache& cache;
    std::shared_ptr<Engine::AssetBundleCreateRequest> request;
    std::string bundleName;
    Engine::Hash128 hash;
    uint64_t bytesDownloaded = 0;
    float progress = 0.0f;
    uint64_t sampleSpeed = 0;
    Engine::Ref<Engine::AssetBundle> assetBundle;
    std::string error;
    bool updateOnly = false;
};

}  // namespace Corvane
