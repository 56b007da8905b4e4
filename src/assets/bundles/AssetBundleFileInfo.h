#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/OrderedMap.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Routine.h"

namespace Engine {
class WebRequest;
}

namespace Corvane {

class WaitLoadFileInfo;

/// The bundle sizes that the asset server publishes in "file_info.txt": pairs of a name and a decimal size,
/// separated by any mix of blanks and line feeds.
class AssetBundleFileInfo : public std::enable_shared_from_this<AssetBundleFileInfo> {
public:
    static void Describe(Engine::TypeBuilder<AssetBundleFileInfo>& type);

    bool Loaded() const { return loaded; }
    bool Loading() const { return static_cast<bool>(wait); }

    /// 0 for a bundle that is not listed.
    int32_t GetSize(std::string_view name) const;

    /// Fetches the list; while a fetch is under way, its handle. The list must be held by a shared_ptr.
    std::shared_ptr<WaitLoadFileInfo> Load(const std::string& url);
    void LoadComplete();

    /// Fills the table and marks it loaded; false, with a console error, for a malformed text.
    bool Parse(std::string_view data);

private:
    bool loaded = false;
    std::shared_ptr<WaitLoadFileInfo> wait;
    Engine::StringMap<int32_t> sizeTable;
};

/// The file-size list being fetched.
class WaitLoadFileInfo final : public Engine::Waitable {
public:
    /// Finished at once: the list is loaded.
    explicit WaitLoadFileInfo(std::shared_ptr<AssetBundleFileInfo> fileInfo) : fileInfo(std::move(fileInfo)) {}
    WaitLoadFileInfo(std::shared_ptr<AssetBundleFileInfo> fileInfo, std::shared_ptr<Engine::WebRequest> request);

    /// Takes the answer once the request is done; a request that receives nothing for too long is aborted.
    bool KeepWaiting() override;

    const std::shared_ptr<AssetBundleFileInfo>& FileInfo() const { return fileInfo; }

    std::string Error;

private:
    std::shared_ptr<AssetBundleFileInfo> fileInfo;
    std::shared_ptr<Engine::WebRequest> request;
    uint64_t received = 0;
    double lastReceiveTime = 0.0;
    bool finished = false;
};

}  // namespace Corvane
