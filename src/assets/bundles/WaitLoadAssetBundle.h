#pragma once

#include <memory>
#include <string>

#include "engine/content/AssetBundle.h"

namespace Corvane {

class AssetBundleLoadTask;

/// A bundle being opened, from a file or after its download; or one opened already.
class WaitLoadAssetBundle final : public Engine::Waitable {
public:
    explicit WaitLoadAssetBundle(std::shared_ptr<AssetBundleLoadTask> task);

    /// Finished at once. Without a bundle it reports that no readable file was found.
    explicit WaitLoadAssetBundle(Engine::Ref<Engine::AssetBundle> bundle);

    bool KeepWaiting() override;

    /// The task's error, or that no bundle was found.
    std::string Error() const;

    Engine::Ref<Engine::AssetBundle> AssetBundle() const;

private:
    std::shared_ptr<AssetBundleLoadTask> task;
    Engine::Ref<Engine::AssetBundle> assetBundle;
};

/// A bundle being brought into the cache without being opened.
class WaitUpdateAssetBundle final : public Engine::Waitable {
public:
    /// Nothing to do: finished, without an error.
    WaitUpdateAssetBundle() = default;
    explicit WaitUpdateAssetBundle(std::shared_ptr<AssetBundleLoadTask> task) : task(std::move(task)) {}
    explicit WaitUpdateAssetBundle(std::string error) : error(std::move(error)) {}

    bool KeepWaiting() override;

    std::string Error() const;

    /// The task's figures; 0 without a task.
    float Progress() const;
    int32_t DownloadSpeed() const;
    int32_t BytesDownloaded() const;
    int32_t ContentLength() const { return 0; }

    const std::shared_ptr<AssetBundleLoadTask>& Task() const { return task; }

private:
    std::shared_ptr<AssetBundleLoadTask> task;
    std::string error;
};

}  // namespace Corvane
