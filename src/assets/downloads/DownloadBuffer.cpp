/*
 * Streams one download at a time through a ring in memory into its target file. StarReceiveData
 * opens the file, ReceiveData queues or writes each piece, and Update drains the ring in portions
 * as frames pass. After StopReceiveData the callback fires as soon as the ring is empty or the
 * download has failed, and the buffer then goes back to the manager. The first failure is kept in
 * isFaild, which turns later writes into no-ops until ResetDownload.
 */
#include "assets/downloads/DownloadBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "assets/downloads/DownloadBufferMgr.h"
#include "core/content/RuntimeAssetHelper.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

/// A ring this full is flushed whatever the minimum write size.
constexpr float kFlushFill = 0.8f;

}  // namespace

DownloadBuffer::DownloadBuffer(int32_t size) : buffer(static_cast<size_t>(std::max(size, 0))) {}

// Expects a buffer in its free state: receivedSize, isFaild and the ring positions are not reset
// here, but by ResetDownload.
void DownloadBuffer::StarReceiveData(const std::string& newPath, int32_t size, CallBack newCb, int32_t newCbData) {
    path = newPath;
    cb = std::move(newCb);
    cbData = newCbData;
    totalSize = size;
    isFinished = false;
    try {
        RuntimeAssetHelper::InsureDirectory(path);
        std::error_code ignored;
        if (fs::exists(path, ignored)) {
            Engine::Log::Error("[DownloadBuffer] BigBug, exists {}", path);
        }
        streamWriter = std::make_unique<Engine::FileWriter>(path);
    } catch (const std::exception& exception) {
        Engine::Log::Error("[DownloadBuffer] CreateFile Faild {} {}", path, exception.what());
        // Nothing is reported yet. Later pieces are dropped, and the callback hears of the failure
        // at StopReceiveData.
        isFaild = true;
    }
}

int32_t DownloadBuffer::UsedCache() const {
    if (beginPtr < endPtr) {
        return endPtr - beginPtr;
    }
    // The data wraps past the end: with capacity 10, beginPtr 7 and endPtr 2, it is 2 - 7 + 10 = 5
    // bytes.
    if (endPtr < beginPtr) {
        return endPtr - beginPtr + BufferLength();
    }
    // Equal positions mean either empty or full; only isEmpty tells them apart.
    return isEmpty ? 0 : BufferLength();
}

void DownloadBuffer::ReceiveData(Engine::ByteView data) {
    if (isDestoryed) {
        return;
    }
    const auto length = static_cast<int32_t>(data.size());
    receivedSize += length;
    const int32_t capacity = BufferLength();
    // Bytes still in the ring from a higher priority are older than this piece, so they must reach
    // the file first.
    if (priority == 0) {
        WriteData2Disk(UsedCache());
        WriteDirect(data);
    } else if (capacity < length) {
        // The piece is larger than the whole ring. With capacity 4 and 10 bytes, the ring is
        // emptied, the first 6 bytes go straight to the file and the last 4 fill the ring. With
        // capacity 0 all 10 go to the file.
        WriteData2Disk(UsedCache());
        WriteDirect(data.first(static_cast<size_t>(length - capacity)));
        WriteData2Buffer(data.data() + (length - capacity), capacity);
    } else if (RestCache() < length) {
        // Frees just enough room by writing the oldest bytes: with 30 bytes free and 50 arriving,
        // 20 are flushed.
        WriteData2Disk(length - RestCache());
        WriteData2Buffer(data.data(), length);
    } else {
        WriteData2Buffer(data.data(), length);
    }
    if (isDebug) {
        downloadSpeed += length;
    }
}

// The caller must have made room for `count` bytes; nothing here stops the copy from overwriting
// unwritten ones.
void DownloadBuffer::WriteData2Buffer(const uint8_t* data, int32_t count) {
    if (count <= 0 || isFaild) {
        return;
    }
    const int32_t capacity = BufferLength();
    const int32_t first = std::min(count, capacity - endPtr);
    std::memcpy(buffer.data() + endPtr, data, static_cast<size_t>(first));
    if (first < count) {
        std::memcpy(buffer.data(), data + first, static_cast<size_t>(count - first));
    }
    endPtr = (endPtr + count) % capacity;
    isEmpty = false;
    if (isDebug) {
        totalWrited2MemSize += count;
    }
}

void DownloadBuffer::WriteData2Disk(int32_t count) {
    if (count <= 0 || isFaild || isDestoryed) {
        return;
    }
    const int32_t capacity = BufferLength();
    const Engine::ByteView ring(buffer);
    // A wrapped range takes two writes: with capacity 10, beginPtr 7 and count 5, bytes 7 to 9 go
    // first, then bytes 0 and 1, and beginPtr becomes 2.
    const int32_t first = std::min(count, capacity - beginPtr);
    const bool written = WriteToFile(ring.subspan(static_cast<size_t>(beginPtr), static_cast<size_t>(first))) &&
                         (first == count || WriteToFile(ring.first(static_cast<size_t>(count - first))));
    beginPtr = (beginPtr + count) % capacity;
    if (beginPtr == endPtr) {
        isEmpty = true;
        beginPtr = 0;
        endPtr = 0;
    }
    if (isDebug) {
        totalWrited2DiskSize += count;
        ++totalIOCount;
    }
    if (!written) {
        OnFaild();
    }
    // Must stay the last step: it may run the callback and reset this buffer for its next
    // download.
    InvokeCallBack();
}

void DownloadBuffer::WriteDirect(Engine::ByteView data) {
    if (data.empty() || isFaild) {
        return;
    }
    const bool written = WriteToFile(data);
    if (isDebug) {
        totalWrited2DiskSize += static_cast<int32_t>(data.size());
        ++totalIOCount;
    }
    if (!written) {
        OnFaild();
    }
}

bool DownloadBuffer::WriteToFile(Engine::ByteView data) {
    try {
        if (!streamWriter) {
            Engine::Throw("the file is not open");
        }
        streamWriter->Write(data);
        return true;
    } catch (const std::exception& exception) {
        Engine::Log::Error("[DownloadBuffer] WriteData2Disk Faild {} {}", path, exception.what());
        return false;
    }
}

void DownloadBuffer::OnFaild() {
    if (isFaild) {
        return;
    }
    isFaild = true;
    if (isDebug) {
        Engine::Log::Error("[DownloadBuffer]下载失败:path:{} totalSize:{} receivedSize:{}", path, totalSize,
                           receivedSize);
    }
    // A partial file must not be left behind looking like a complete one.
    TryDeleteFile();
}

void DownloadBuffer::TryDeleteFile() {
    // The stream is closed first, since some systems refuse to delete an open file.
    CloseWriter();
    DeleteTarget();
}

void DownloadBuffer::DeleteTarget() {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and is removed.
    if (path.empty() || !fs::exists(fs::symlink_status(path, error))) {
        return;
    }
    Engine::Log::Info("[DownloadBuffer] Try Delete {} {} {}", path, totalSize, receivedSize);
    if (!fs::remove(path, error)) {
        Engine::Log::Error("[DownloadBuffer] Delete Faild {} {}", path, error.message());
        Engine::Throw("Cannot delete {}: {}", path, error.message());
    }
}

void DownloadBuffer::CloseWriter() {
    // Taking the writer out first makes a second call do nothing, even when Close throws.
    const std::unique_ptr<Engine::FileWriter> writer = std::move(streamWriter);
    if (!writer) {
        return;
    }
    try {
        writer->Close();
    } catch (const std::exception& exception) {
        Engine::Log::Error("[DownloadBuffer] CloseWriter Error {} {}", path, exception.what());
        // The last bytes never reached the disk: what is there is a cut file.
        isFaild = true;
        DeleteTarget();
    }
}

void DownloadBuffer::SetPriority(int32_t value) {
    priority = std::max(value, 0);
}

void DownloadBuffer::Update(float nowTime) {
    if (isFaild || isEmpty || isDestoryed) {
        return;
    }
    if (priority == 0) {
        WriteData2Disk(UsedCache());
        return;
    }
    if (nowTime < timeStamp) {
        return;
    }
    // The next turn is set before the size check, so a turn skipped for too little data also waits
    // the full interval. Priority 4 comes round four times as often as priority 1.
    timeStamp = nowTime + DownloadBufferMgr::WriteCD() / static_cast<float>(priority);
    const int32_t used = UsedCache();
    const float fill = static_cast<float>(used) / static_cast<float>(BufferLength());
    // Without the fill test, a ring smaller than the minimum write size would never flush here;
    // without isFinished, a short tail would stay and the callback would never come. An empty ring
    // has already returned, so the capacity divided by above is not 0.
    if (used < DownloadBufferMgr::MinWriteSize() && fill < kFlushFill && !isFinished) {
        return;
    }
    // The portion grows with the fill. With a 1 MiB ring half full, priority 1 and a minimum of
    // 1024, extra is 0.5 * 524288 / 10, about 26214, so 27238 bytes are written.
    const float extra = fill * static_cast<float>(used) * static_cast<float>(priority) / 10.0f;
    const int64_t portion = int64_t{DownloadBufferMgr::MinWriteSize()} + Engine::RoundToInt(extra);
    WriteData2Disk(static_cast<int32_t>(std::min<int64_t>(portion, used)));
}

void DownloadBuffer::StopReceiveData() {
    isFinished = true;
    if (receivedSize != totalSize) {
        OnFaild();
    }
    if (isDestoryed) {
        // Nobody hears of it any more; only the file is left to close.
        CloseWriter();
        return;
    }
    InvokeCallBack();
}

void DownloadBuffer::InvokeCallBack() {
    if (!isFinished || isDestoryed || !(isFaild || isEmpty)) {
        return;
    }
    // Closing can itself fail and set isFaild, so it has to come before success is read.
    CloseWriter();
    const bool success = !isFaild;
    // With cb emptied first, a callback that destroys this buffer cannot be called a second time.
    const CallBack callBack = std::move(cb);
    cb = nullptr;
    if (isDebug) {
        ++totalFinishedCount;
        totalFaildCount += success ? 0 : 1;
    }
    const std::shared_ptr<DownloadBuffer> self = shared_from_this();
    if (callBack) {
        callBack(success, cbData);
    }
    // Only now does the buffer become free, so a download started inside the callback cannot be
    // given this one.
    DownloadBufferMgr::ReleaseBuffer(self);
}

void DownloadBuffer::ResetDownload() {
    // Comes first because a failed close still needs the path and sets isFaild, which is cleared
    // below. isDestoryed and the debug counters are left as they are.
    CloseWriter();
    isEmpty = true;
    beginPtr = 0;
    endPtr = 0;
    isFaild = false;
    isFinished = false;
    totalSize = 0;
    receivedSize = 0;
    cb = nullptr;
    cbData = 0;
    priority = 1;
    path.clear();
}

void DownloadBuffer::Clear() {
    ResetDownload();
}

void DownloadBuffer::OnDestory(bool isGameStop) {
    isDestoryed = true;
    if (isEmpty) {
        return;
    }
    // Callback and value are saved before ResetDownload wipes them, and the call comes last, when
    // the buffer is already clean.
    const CallBack callBack = std::move(cb);
    const int32_t data = cbData;
    TryDeleteFile();
    ResetDownload();
    if (!isGameStop && callBack) {
        callBack(false, data);
    }
}

void DownloadBuffer::GetDebugLogs(int32_t& ioCount, int32_t& writed2Mem, int32_t& writed2Disk,
                                  int32_t& received) const {
    ioCount = totalIOCount;
    writed2Mem = totalWrited2MemSize;
    writed2Disk = totalWrited2DiskSize;
    received = downloadSpeed;
}

void DownloadBuffer::ClearDebugLogs() {
    totalIOCount = 0;
    totalWrited2MemSize = 0;
    totalWrited2DiskSize = 0;
    downloadSpeed = 0;
}

}  // namespace Game
