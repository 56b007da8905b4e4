#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Files.h"

namespace Game {

/// A pooled, fixed-size ring that takes the received pieces of one download at a time and writes them to the target
/// file in measured portions, so that a large body is never held whole. A capacity of 0 writes every piece straight
/// through. Main thread only; `DownloadBufferMgr` owns the pool.
class DownloadBuffer : public std::enable_shared_from_this<DownloadBuffer> {
public:
    /// Whether the file is complete, and the caller's value.
    using CallBack = std::function<void(bool success, int32_t cbData)>;

    /// Upper bound of the file stream's own write buffer.
    static constexpr int32_t BUFFER_SIZE = 2097152;

    explicit DownloadBuffer(int32_t size);

    /// Opens `path` for a download of `size` bytes. A failure to create the file fails the download.
    void StarReceiveData(const std::string& path, int32_t size, CallBack cb, int32_t cbData);

    /// Takes one received piece: into the ring, or partly or wholly to the file when the ring cannot hold it.
    void ReceiveData(Engine::ByteView data);

    /// No more data comes: the size decides success, and the callback follows once the ring has drained.
    void StopReceiveData();

    /// 0 writes every piece through; higher values write more a frame and more often. Negative values count as 0.
    void SetPriority(int32_t value);
    int32_t Priority() const { return priority; }

    /// One flush step of the frame, at real time `nowTime`.
    void Update(float nowTime);

    /// Ends the buffer for good; a download whose ring holds data loses its file and, unless the game stops, is
    /// told of the failure.
    void OnDestory(bool isGameStop);

    /// Closes the file and forgets the download, without going back to the pool.
    void Clear();

    int32_t UsedCache() const;
    int32_t RestCache() const { return BufferLength() - UsedCache(); }
    int32_t BufferLength() const { return static_cast<int32_t>(buffer.size()); }
    int32_t FileSize() const { return totalSize; }
    int32_t ReceivedSize() const { return receivedSize; }
    bool IsStoped() const { return isFaild || isDestoryed; }
    bool IsEmpty() const { return isEmpty; }
    bool IsDestoryed() const { return isDestoryed; }

    bool IsDebug() const { return isDebug; }
    void SetIsDebug(bool value) { isDebug = value; }
    int32_t TotalFinishedCount() const { return totalFinishedCount; }
    int32_t TotalFaildCount() const { return totalFaildCount; }

    /// The counters of the current statistics window.
    void GetDebugLogs(int32_t& ioCount, int32_t& writed2Mem, int32_t& writed2Disk, int32_t& received) const;
    void ClearDebugLogs();

    /// Puts the buffer in its free state: no file, no download, priority 1.
    void ResetDownload();

private:
    void WriteData2Buffer(const uint8_t* data, int32_t count);
    void WriteData2Disk(int32_t count);
    /// Writes bytes that bypass the ring; a failure fails the download as a ring write does.
    void WriteDirect(Engine::ByteView data);
    bool WriteToFile(Engine::ByteView data);
    void OnFaild();
    void InvokeCallBack();
    void CloseWriter();
    void TryDeleteFile();
    void DeleteTarget();

    std::vector<uint8_t> buffer;
    std::unique_ptr<Engine::FileWriter> streamWriter;
    int32_t beginPtr = 0;
    int32_t endPtr = 0;
    bool isFaild = false;
    bool isFinished = false;
    bool isEmpty = true;
    bool isDestoryed = false;
    float timeStamp = 0.0f;
    std::string path;
    int32_t totalSize = 0;
    int32_t receivedSize = 0;
    CallBack cb;
    int32_t cbData = 0;
    int32_t priority = 1;

    bool isDebug = false;
    int32_t totalIOCount = 0;
    int32_t totalWrited2MemSize = 0;
    int32_t totalWrited2DiskSize = 0;
    int32_t downloadSpeed = 0;
    int32_t totalFinishedCount = 0;
    int32_t totalFaildCount = 0;
};

}  // namespace Game
