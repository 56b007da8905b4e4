#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Hash128.h"
#include "engine/content/AssetBundle.h"

namespace Engine {
class WebRequest;
}

namespace Corvane {

class AssetBundleCache;
class AssetBundleDownloader;

/// The cache writes allowed in one frame, shared by the loader's tasks.
struct WriteLimit {
    int32_t maxWriteCountInTime = 5;
    int32_t writeCountInTime = 0;
};

/// One bundle being opened from a file, or downloaded into the cache and then opened; polled once a frame. A
/// failed transfer is tried again 6 times.
class AssetBundleLoadTask : public std::enable_shared_from_this<AssetBundleLoadTask> {
public:
    static constexpr float SampleSpeedInitInterval = 0.05f;
    static constexpr float SampleSpeedUpdateInterval = 0.5f;
    static constexpr int32_t maxReDownlodCount = 6;

    /// Seconds without a received byte after which a transfer counts as a network failure (a setting, 30 s).
    static double StallSeconds();
    /// The network runs on the wall clock, also when the frames follow a fixed step.
    static double WallSeconds();

    /// Opens a local file.
    AssetBundleLoadTask(AssetBundleCache& cache, std::shared_ptr<Engine::AssetBundleCreateRequest> request,
                        std::string name, const Engine::Hash128& hash = {});

    /// Downloads `url` into the cache, and opens it unless `updateOnly`.
    AssetBundleLoadTask(bool updateOnly, AssetBundleDownloader& downloader, WriteLimit& writes, std::string url,
                        AssetBundleCache& cache, std::string name, const Engine::Hash128& hash = {});

    /// Failed from the start.
    static std::shared_ptr<AssetBundleLoadTask> Failed(AssetBundleCache& cache, std::string name,
                                                       const Engine::Hash128& hash, std::string error);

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
    /// Wanted again, also after `Abandon`, when false.
    void SetUpdateOnly(bool value) {
        updateOnly = value;
        abandoned = abandoned && value;
    }

    /// A transfer is under way, or its write is pending.
    bool Updating() const { return static_cast<bool>(www); }

    /// A download task whose transfer has not been sent yet: it waits for a worker.
    bool AwaitsTransfer() const { return downloader && !sendRequest && error.empty(); }

    /// Nobody waits for the task any more: a transfer ends in the cache, and a bundle that opens is closed again.
    void Abandon();

    /// The loader has dropped the task: it has its bundle, its error, or for an update only its file.
    bool Done() const { return done; }

    /// Sends the request; a restart after a failure clears the error first.
    void StartDownload();

    /// True while the task is to be kept.
    bool Update();

private:
    void UpdateDownload();
    void UpdateComplete();
    void UpdateRequest();
    void UpdateSampleSpeed(uint64_t deltaBytes);
    void Fail(std::string message);

    AssetBundleDownloader* downloader = nullptr;
    WriteLimit* writes = nullptr;
    std::string url;
    std::shared_ptr<Engine::WebRequest> www;
    bool sendRequest = false;
    bool abandoned = false;
    std::string cachePath;
    AssetBundleCache& cache;
    std::shared_ptr<Engine::AssetBundleCreateRequest> request;
    std::string bundleName;
    Engine::Hash128 hash;
    uint64_t bytesDownloaded = 0;
    float progress = 0.0f;
    uint64_t sampleSpeed = 0;
    float sampleTimeLeft = SampleSpeedInitInterval;
    float sampleAccumTime = 0.0f;
    uint64_t sampleDownloadBytes = 0;
    double lastReceiveTime = 0.0;
    int32_t tryReDownlodCount = 0;
    Engine::Ref<Engine::AssetBundle> assetBundle;
    std::string error;
    bool updateOnly = false;
    bool done = false;
};

}  // namespace Corvane
