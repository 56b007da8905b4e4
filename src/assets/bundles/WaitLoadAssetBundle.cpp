/*
 * Lets a coroutine wait on a shared load task and then read its outcome; the task is asked anew at
 * each call, and fixed values stand in when there is none.
 */
#include "assets/bundles/WaitLoadAssetBundle.h"

#include "assets/bundles/AssetBundleLoadTask.h"

namespace Corvane {

WaitLoadAssetBundle::WaitLoadAssetBundle(std::shared_ptr<AssetBundleLoadTask> task) : task(std::move(task)) {}

WaitLoadAssetBundle::WaitLoadAssetBundle(Engine::Ref<Engine::AssetBundle> bundle) : assetBundle(std::move(bundle)) {}

bool WaitLoadAssetBundle::KeepWaiting() {
    if (!task) {
        return false;
    }
    // An error, a bundle that is already there, or a finished task each ends the wait, so waiting
    // can stop before the task is done.
    return task->Error().empty() && !AssetBundle() && !task->Done();
}

std::string WaitLoadAssetBundle::Error() const {
    if (task) {
        return task->Error();
    }
    return assetBundle ? std::string() : std::string("No readable asset bundle was found.");
}

Engine::Ref<Engine::AssetBundle> WaitLoadAssetBundle::AssetBundle() const {
    if (assetBundle) {
        return assetBundle;
    }
    return task ? task->AssetBundle() : nullptr;
}

bool WaitUpdateAssetBundle::KeepWaiting() {
    // A default-constructed object has neither error nor task, so the task test makes it finished
    // at once.
    return error.empty() && task && task->Error().empty() && task->Updating();
}

std::string WaitUpdateAssetBundle::Error() const {
    if (!error.empty()) {
        return error;
    }
    return task ? task->Error() : std::string();
}

float WaitUpdateAssetBundle::Progress() const {
    return task ? task->Progress() : 0.0f;
}

int32_t WaitUpdateAssetBundle::DownloadSpeed() const {
    return task ? task->DownloadSpeed() : 0;
}

int32_t WaitUpdateAssetBundle::BytesDownloaded() const {
    return task ? task->BytesDownloaded() : 0;
}

}  // namespace Corvane
