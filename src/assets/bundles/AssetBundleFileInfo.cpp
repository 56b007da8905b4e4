/*
 * Fetches the published list of bundle sizes and answers size queries from it. Load sends the
 * request and hands out a waitable, which the caller polls through KeepWaiting. That poll watches
 * for a stall, and once the request is done it passes the text to Parse or sets Error. Callers
 * that ask during a fetch share one handle.
 */
#include "assets/bundles/AssetBundleFileInfo.h"

#include "assets/bundles/AssetBundleLoadTask.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/web/WebRequest.h"

namespace Corvane {

void AssetBundleFileInfo::Describe(Engine::TypeBuilder<AssetBundleFileInfo>& type) {
    type.Named("Corvane.AssetBundleFileInfo");
    type.Constructor<>();
    type.Method<&AssetBundleFileInfo::GetSize>("GetSize");
}

// An unlisted bundle and one listed with size 0 give the same answer.
int32_t AssetBundleFileInfo::GetSize(std::string_view name) const {
    const auto found = sizeTable.find(name);
    return found == sizeTable.end() ? 0 : found->second;
}

std::shared_ptr<WaitLoadFileInfo> AssetBundleFileInfo::Load(const std::string& url) {
    // The running fetch is shared whatever address is passed, so a different `url` is ignored
    // until it ends.
    if (wait) {
        return wait;
    }
    const std::shared_ptr<AssetBundleFileInfo> self = shared_from_this();
    if (loaded) {
        return std::make_shared<WaitLoadFileInfo>(self);
    }
    Engine::Log::Info("Start Load File Info: {}", url);
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    request->Send();
    // The list and its handle now own each other; LoadComplete breaks that ring by dropping the
    // list's side. After a failed fetch a further Load therefore sends a new request.
    wait = std::make_shared<WaitLoadFileInfo>(self, std::move(request));
    return wait;
}

void AssetBundleFileInfo::LoadComplete() {
    Engine::Log::Assert(static_cast<bool>(wait), "a file-size list is being loaded");
    wait = nullptr;
}

bool AssetBundleFileInfo::Parse(std::string_view data) {
    sizeTable.clear();
    const std::vector<std::string_view> pieces = Engine::Text::Split(data, "\n ", Engine::Text::EmptyPieces::Drop);
    // Names and sizes must alternate: "a 10\nb 20" gives four pieces and two entries, while "a 10
    // b" gives three and is refused.
    if (pieces.size() % 2 != 0) {
        Engine::Log::Error("[AssetBundleInfo] Parse Length Fail1: {}", data);
        return false;
    }
    for (size_t i = 0; i < pieces.size(); i += 2) {
        const std::optional<int32_t> size = Engine::Text::ParseInt(pieces[i + 1]);
        if (!size) {
            Engine::Log::Error("[AssetBundleInfo] Parse Token Fail: {}", pieces[i + 1]);
            return false;
        }
        // A name listed twice keeps its last size.
        sizeTable.insert_or_assign(std::string(pieces[i]), *size);
    }
    loaded = true;
    return true;
}

WaitLoadFileInfo::WaitLoadFileInfo(std::shared_ptr<AssetBundleFileInfo> fileInfo,
                                   std::shared_ptr<Engine::WebRequest> request)
    : fileInfo(std::move(fileInfo)), request(std::move(request)), lastReceiveTime(AssetBundleLoadTask::WallSeconds()) {}

bool WaitLoadFileInfo::KeepWaiting() {
    if (finished || fileInfo->Loaded() || !request) {
        return false;
    }
    if (!request->IsDone()) {
        // A stalled server would keep the list loading for ever; the abort ends it as a network failure.
        const double now = AssetBundleLoadTask::WallSeconds();
        // Any change in the byte count restarts the stall clock, which first starts when the
        // handle is made.
        if (request->DownloadedBytes() != received) {
            received = request->DownloadedBytes();
            lastReceiveTime = now;
        } else if (now - lastReceiveTime >= AssetBundleLoadTask::StallSeconds()) {
            request->Abort();
        }
        return true;
    }
    finished = true;
    // This drops the list's own reference to this handle, so whoever polls must hold one too.
    fileInfo->LoadComplete();
    const std::shared_ptr<Engine::WebRequest> done = std::move(request);
    if (done->Result() == Engine::WebResult::ConnectionError ||
        done->Result() == Engine::WebResult::DataProcessingError) {
        Error = done->Error();
    } else if (done->ResponseCode() >= 0 && done->ResponseCode() < 400) {
        if (!fileInfo->Parse(done->Text())) {
            Error = "Parse file info file failed.";
        }
    } else {
        Error = fmt::format("Http error code: {}", done->ResponseCode());
    }
    return false;
}

}  // namespace Corvane
