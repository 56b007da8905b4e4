/*
 * Streams a download's bytes into a buffer obtained from the buffer manager. Construction takes
 * the buffer and starts it with the path, size and callback. Received pieces are then forwarded
 * until the buffer reports that it has stopped, and OnDestroy lets go of it and stops it. The
 * shared pointer doubles as the state: once it is empty, pieces are refused and priority changes
 * are ignored.
 */
#include "assets/downloads/DownloadHandlerBundle.h"

#include "assets/downloads/DownloadBufferMgr.h"
#include "engine/base/Log.h"

namespace Game {

void DownloadHandlerBundle::Describe(Engine::TypeBuilder<DownloadHandlerBundle>& type) {
    type.Named("DownloadHandlerBundle").Base<Engine::DownloadHandler>();
    type.Constructor<std::string, int32_t, DownloadBuffer::CallBack, int32_t>();
    type.Constructor<std::string, int32_t, DownloadBuffer::CallBack, int32_t, int32_t>();
    type.Method<&DownloadHandlerBundle::OnDestroy>("OnDestroy");
    type.Method<&DownloadHandlerBundle::SetPriority>("SetPriority");
}

DownloadHandlerBundle::DownloadHandlerBundle(std::string path, int32_t size, DownloadBuffer::CallBack cb,
                                             int32_t cbData)
    : downloadBuffer(DownloadBufferMgr::GetBuffer(size)), path(std::move(path)), size(size) {
    // Plain `path` would be the parameter, already moved from in the initializer list; the member
    // holds the text.
    downloadBuffer->StarReceiveData(this->path, size, std::move(cb), cbData);
}

DownloadHandlerBundle::DownloadHandlerBundle(std::string path, int32_t size, DownloadBuffer::CallBack cb,
                                             int32_t cbData, int32_t preallocatedBufferSize)
    : DownloadHandlerBundle(std::move(path), size, std::move(cb), cbData) {
    static_cast<void>(preallocatedBufferSize);
}

bool DownloadHandlerBundle::ReceiveData(Engine::ByteView data) {
    if (data.empty() || !downloadBuffer) {
        return false;
    }
    // Hold the buffer: a callback on the way may destroy the pool.
    const std::shared_ptr<DownloadBuffer> buffer = downloadBuffer;
    // A throw from the buffer ends here as a log line and a false return.
    try {
        buffer->ReceiveData(data);
    } catch (const std::exception& exception) {
        Engine::Log::Error("[DownloadBuffer] {}", exception.what());
        return false;
    }
    return !buffer->IsStoped();
}

void DownloadHandlerBundle::ReceiveContentLength(uint64_t contentLength) {
    // The size is sign-extended before the unsigned comparison: 1024 matches 1024, while -1 would
    // become 18446744073709551615. A mismatch is only logged.
    if (contentLength != static_cast<uint64_t>(static_cast<int64_t>(size))) {
        Engine::Log::Info("[DownloadHandlerBundle] ReceiveContentLength Not Same Expect:{} Got:{} Path:{}", size,
                          contentLength, path);
    }
}

void DownloadHandlerBundle::OnDestroy() {
    // The member is emptied before the stop, so a callback that re-enters this handler finds no
    // buffer, while the local keeps it alive until the stop returns.
    const std::shared_ptr<DownloadBuffer> buffer = std::move(downloadBuffer);
    downloadBuffer.reset();
    if (buffer) {
        buffer->StopReceiveData();
    }
}

void DownloadHandlerBundle::SetPriority(int32_t priority) {
    if (downloadBuffer) {
        downloadBuffer->SetPriority(priority);
    }
}

}  // namespace Game
