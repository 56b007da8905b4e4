#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/downloads/DownloadBuffer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/web/DownloadHandler.h"

namespace Game {

/// Streams the body of a script's bundle download through a pooled `DownloadBuffer` into its file. The script calls
/// `OnDestroy` once the request is over; the callback follows when the last byte is on the disk, or at once on
/// failure.
class DownloadHandlerBundle final : public Engine::DownloadHandler {
public:
    static void Describe(Engine::TypeBuilder<DownloadHandlerBundle>& type);

    DownloadHandlerBundle(std::string path, int32_t size, DownloadBuffer::CallBack cb, int32_t cbData);
    /// The transfer hands over its pieces as they come, so there is no chunk array of its own to preallocate; the
    /// size is taken for the scripts' sake.
    DownloadHandlerBundle(std::string path, int32_t size, DownloadBuffer::CallBack cb, int32_t cbData,
                          int32_t preallocatedBufferSize);

    /// False, which aborts the request, for an empty piece, after OnDestroy, or once the buffer failed.
    bool ReceiveData(Engine::ByteView data) override;
    void ReceiveContentLength(uint64_t contentLength) override;

    /// The request is over. A second call does nothing.
    void OnDestroy();
    void SetPriority(int32_t priority);

private:
    std::shared_ptr<DownloadBuffer> downloadBuffer;
    std::string path;
    int32_t size = 0;
};

}  // namespace Game
