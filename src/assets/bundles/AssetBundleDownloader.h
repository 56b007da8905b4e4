#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {

class AssetBundleLoadTask;

/// Callbacks that take a download address; any thread may add or remove one, and they are raised on the main thread.
class DownloadEvent {
public:
    using Callback = std::function<void(const std::string& url)>;

    /// Gives the number that Remove takes.
    uint64_t Add(Callback callback);
    void Remove(uint64_t id);
    void Raise(const std::string& url);

private:
    std::mutex lock;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, Callback>> callbacks;
};

/// Spreads the bundle transfers over a fixed number of workers; the others wait in order.
class AssetBundleDownloader {
public:
    int32_t WorkerCount() const { return workerCount; }
    void SetWorkerCount(int32_t count) { workerCount = count; }

    void Start(const std::shared_ptr<AssetBundleLoadTask>& task);
    void StartTask(const std::shared_ptr<AssetBundleLoadTask>& task);

    /// Hands the task's worker back, or restarts it at once for a retry.
    void Complete(const std::shared_ptr<AssetBundleLoadTask>& task, bool isTryReDownload);

    size_t WorkingCount() const { return workingList.size(); }
    size_t PendingCount() const { return pendingQueue.size(); }

    DownloadEvent DownloadStartEvent;
    DownloadEvent DownloadFinishEvent;

private:
    int32_t workerCount = 4;
    std::deque<std::shared_ptr<AssetBundleLoadTask>> pendingQueue;
    std::vector<std::shared_ptr<AssetBundleLoadTask>> workingList;
};

}  // namespace Corvane
