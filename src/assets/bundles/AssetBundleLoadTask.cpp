/*
 * Takes one bundle from a download or a local file to an opened bundle, one step per Update call.
 * While `www` is set, Update follows the transfer; afterwards it follows `request`, the opening of
 * the file. A finished transfer is written to the cache and then opened from there, unless the
 * task is for updating only. Transfer and write failures go through Fail, which has the downloader
 * restart the task or give its worker to another. Update returns false once the task has ended.
 */
#include "assets/bundles/AssetBundleLoadTask.h"

#include <chrono>

#include "assets/bundles/AssetBundleCache.h"
#include "assets/bundles/AssetBundleDownloader.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Settings.h"
#include "engine/web/WebRequest.h"

namespace Corvane {
double AssetBundleLoadTask::StallSeconds() {
    return Engine::Settings::GetNumber("assets.downloadStallSeconds", 30.0);
}

// The steady clock has no meaningful zero, so only differences between two readings are of use.
double AssetBundleLoadTask::WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With no downloader set, such a task has no transfer, and Update only waits for the file to open.
AssetBundleLoadTask::AssetBundleLoadTask(AssetBundleCache& cache,
                                         std::shared_ptr<Engine::AssetBundleCreateRequest> request, std::string name,
                                         const Engine::Hash128& hash)
    : cache(cache), request(std::move(request)), bundleName(std::move(name)), hash(hash) {}

// The downloader, the write limit and the cache are kept by address, so they must outlive the
// task.
AssetBundleLoadTask::AssetBundleLoadTask(bool updateOnly, AssetBundleDownloader& downloader, WriteLimit& writes,
                                         std::string url, AssetBundleCache& cache, std::string name,
                                         const Engine::Hash128& hash)
    : downloader(&downloader),
      writes(&writes),
      url(std::move(url)),
      cache(cache),
      bundleName(std::move(name)),
      hash(hash),
      updateOnly(updateOnly) {}

std::shared_ptr<AssetBundleLoadTask> AssetBundleLoadTask::Failed(AssetBundleCache& cache, std::string name,
                                                                 const Engine::Hash128& hash, std::string error) {
    // With no request and the error already set, the first Update returns false.
    auto task = std::make_shared<AssetBundleLoadTask>(cache, nullptr, std::move(name), hash);
    task->error = std::move(error);
    return task;
}

void AssetBundleLoadTask::StartDownload() {
    Engine::Log::Assert(!www, "a bundle transfer starts only once at a time");
    error.clear();
    // Worked out at every start, which also makes the cache folder again if it was cleared since
    // the last try.
    cachePath = hash.IsValid() ? cache.GetCachePath(bundleName, hash) : cache.GetCachePath(bundleName);
    www = Engine::WebRequest::Get(url);
    www->Send();
    sendRequest = true;
    bytesDownloaded = 0;
    lastReceiveTime = WallSeconds();
}

void AssetBundleLoadTask::Abandon() {
    abandoned = true;
    // An abandoned download still runs to its end, as the file is useful in the cache, but it is
    // not opened.
    updateOnly = true;
}

bool AssetBundleLoadTask::Update() {
    if (www) {
        UpdateDownload();
    } else {
        UpdateRequest();
    }
    // Concerns local files only: an abandoned one has neither error nor bundle, so without this it
    // would be kept for ever. Downloads end through `updateOnly` in the next test.
    const bool closed = abandoned && !downloader && !request;
    // A failed transfer that was restarted has an empty error again by now, so the task is kept.
    const bool keep = error.empty() && !(updateOnly && sendRequest && !www) && !assetBundle && !closed;
    done = !keep;
    return keep;
}

void AssetBundleLoadTask::UpdateDownload() {
    const uint64_t received = www->DownloadedBytes();
    // Must run before `bytesDownloaded` is overwritten. The difference is held at 0 if the count
    // drops, since the unsigned subtraction would wrap to a huge number.
    UpdateSampleSpeed(received > bytesDownloaded ? received - bytesDownloaded : 0);
    const double now = WallSeconds();
    if (received != bytesDownloaded) {
        lastReceiveTime = now;
    }
    bytesDownloaded = received;
    progress = www->DownloadProgress();

    if (!www->IsDone()) {
        if (now - lastReceiveTime >= StallSeconds()) {
            www->Abort();
            // Fail may already have put a new request into `www`, so each call here is followed by
            // a return.
            Fail(fmt::format("http load error: {} no data for {} s", url, StallSeconds()));
        }
        return;
    }
    if (www->Result() == Engine::WebResult::ConnectionError ||
        www->Result() == Engine::WebResult::DataProcessingError) {
        Fail(fmt::format("http load error: {} {}", url, www->Error()));
        return;
    }
    if (www->ResponseCode() < 0 || www->ResponseCode() >= 400) {
        Fail(fmt::format("http load error: {} {}", url, www->ResponseCode()));
        return;
    }
    // With a limit of 5, a sixth finished transfer keeps its data in `www`, and the next Update
    // comes back to this test.
    if (writes->writeCountInTime >= writes->maxWriteCountInTime) {
        // The worker goes to the next transfer; the write waits for the next frame.
        downloader->Complete(shared_from_this(), false);
        return;
    }
    ++writes->writeCountInTime;
    try {
        // The path is empty for a refused name. Throwing inside the try sends this the same way as
        // a failed write, so it counts as a failed attempt.
        if (cachePath.empty()) {
            Engine::Throw("The bundle name \"{}\" leaves the cache folder", bundleName);
        }
        // Written aside and renamed: a cut file must never pass for a cached bundle.
        Engine::Files::WriteAtomically(cachePath, www->Data());
    } catch (const std::exception& failure) {
        Fail(failure.what());
        return;
    }
    // Released only after its data is written. For an update-only task the empty `www` is also
    // what lets Update end it.
    www = nullptr;
    UpdateComplete();
    downloader->Complete(shared_from_this(), false);
}

void AssetBundleLoadTask::Fail(std::string message) {
    error = std::move(message);
    // Must be empty before Complete, which may call StartDownload at once, and that asserts that
    // no transfer is running.
    www = nullptr;
    ++tryReDownlodCount;
    // Failures 1 to 6 restart the transfer and the seventh leaves the error standing, so a task
    // makes at most seven attempts.
    downloader->Complete(shared_from_this(), tryReDownlodCount <= maxReDownlodCount);
}

void AssetBundleLoadTask::UpdateComplete() {
    // Read only when the transfer is over, so SetUpdateOnly can still change the outcome while it
    // runs.
    if (updateOnly) {
        return;
    }
    if (hash.IsValid()) {
        request = cache.LoadFromCache(bundleName, hash, false);
        if (!request) {
            error = fmt::format("The asset at: {} with hash {} is not in the cache.", url, hash.ToString());
        }
        return;
    }
    request = cache.LoadFromCache(bundleName);
    if (!request) {
        error = fmt::format("The asset at: {} is not in the cache.", url);
    }
}

void AssetBundleLoadTask::UpdateRequest() {
    if (!request || !request->IsDone()) {
        return;
    }
    // Moving the handle out leaves `request` empty, so the result is handled once and an abandoned
    // local task can be seen as closed.
    const std::shared_ptr<Engine::AssetBundleCreateRequest> opened = std::move(request);
    if (abandoned) {
        if (opened->assetBundle) {
            opened->assetBundle->Unload(false);
        }
        return;
    }
    if (opened->assetBundle) {
        assetBundle = opened->assetBundle;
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

void AssetBundleLoadTask::UpdateSampleSpeed(uint64_t deltaBytes) {
    const float step = Engine::Time::UnscaledDeltaTime();
    sampleTimeLeft -= step;
    sampleAccumTime += step;
    sampleDownloadBytes += deltaBytes;
    // The window starts at 0.05 s: with frames of 0.016 s it closes on the fourth, after 0.064 s,
    // and 64000 bytes then give about 1000000 bytes per second.
    if (sampleTimeLeft > 0.0f) {
        return;
    }
    const float speed = sampleAccumTime > 0.0f ? static_cast<float>(sampleDownloadBytes) / sampleAccumTime : 0.0f;
    sampleSpeed = static_cast<uint64_t>(speed);
    // Once data flows the window grows to 0.5 s for a steadier figure; a speed of 0 goes back to
    // 0.05 s, so the first bytes show quickly.
    sampleTimeLeft = sampleSpeed != 0 ? SampleSpeedUpdateInterval : SampleSpeedInitInterval;
    sampleAccumTime = 0.0f;
    sampleDownloadBytes = 0;
}

}  // namespace Corvane
