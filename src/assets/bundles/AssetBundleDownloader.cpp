/*
 * Limits how many bundle transfers run at once: Start either sends a task or queues it, and
 * Complete frees its place and refills from the queue.
 */
#include "assets/bundles/AssetBundleDownloader.h"

#include <algorithm>

#include "assets/bundles/AssetBundleLoadTask.h"
#include "engine/base/Log.h"

namespace Corvane {

uint64_t DownloadEvent::Add(Callback callback) {
    const std::lock_guard guard(lock);
    callbacks.emplace_back(nextId, std::move(callback));
    // Numbers start at 1 and are not reused, so 0 never names a callback.
    return nextId++;
}

void DownloadEvent::Remove(uint64_t id) {
    const std::lock_guard guard(lock);
    std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
}

void DownloadEvent::Raise(const std::string& url) {
    std::vector<std::pair<uint64_t, Callback>> current;
    {
        const std::lock_guard guard(lock);
        // The copy lets callbacks run without the lock, so they may call Add or Remove themselves.
        // One removed during a raise can still be called by it.
        current = callbacks;
    }
    for (const auto& entry : current) {
        Engine::Guarded([&] { entry.second(url); });
    }
}

void AssetBundleDownloader::Start(const std::shared_ptr<AssetBundleLoadTask>& task) {
    if (static_cast<int32_t>(workingList.size()) < workerCount) {
        StartTask(task);
    } else {
        pendingQueue.push_back(task);
    }
}

void AssetBundleDownloader::StartTask(const std::shared_ptr<AssetBundleLoadTask>& task) {
    task->StartDownload();
    workingList.push_back(task);
    DownloadStartEvent.Raise(task->Url());
}

void AssetBundleDownloader::Complete(const std::shared_ptr<AssetBundleLoadTask>& task, bool isTryReDownload) {
    std::erase(workingList, task);
    DownloadFinishEvent.Raise(task->Url());
    // A retry takes the place just freed, ahead of the queue.
    if (isTryReDownload) {
        StartTask(task);
        return;
    }
    // If the worker count was raised from 2 to 4, one completion leaves 1 working and starts up to
    // 3.
    while (static_cast<int32_t>(workingList.size()) < workerCount && !pendingQueue.empty()) {
        const std::shared_ptr<AssetBundleLoadTask> next = std::move(pendingQueue.front());
        pendingQueue.pop_front();
        StartTask(next);
    }
}

}  // namespace Corvane
