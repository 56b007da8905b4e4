/*
 * Keeps a pool of download buffers in one shared State and drives their flushing. activeBufferList
 * holds each live buffer, while the queues in bufferDic, keyed by capacity, hold just the free
 * ones; bufferSizeList is the sorted list of those keys. A buffer leaves its queue in GetBuffer
 * and comes back through ReleaseBuffer, which the buffer itself calls after its callback. Update
 * gives the buffers their turn and, in debug mode, gathers the figures that DrawDebugPanel later
 * shows. Callbacks can re-enter the manager, so the lists are put in order before buffers are
 * destroyed.
 */
#include "assets/downloads/DownloadBufferMgr.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"

namespace Game {
namespace {

constexpr float kStatisticsWindow = 1.0f;
/// A ring is allocated whole at creation; this is far beyond any download's need.
constexpr int32_t kMostBufferSize = 64 << 20;
constexpr int32_t kRowsPerColumn = 8;

/// Destroying is best effort: a file that cannot be deleted must not stop the others from going.
void DestroyQuietly(const std::shared_ptr<DownloadBuffer>& buffer, bool isGameStop) {
    try {
        buffer->OnDestory(isGameStop);
    } catch (const std::exception& exception) {
        Engine::Log::Warning("[DownloadBuffer] {}", exception.what());
    }
}

std::string Megabytes(float bytes, std::string_view format) {
    return Engine::FormatValue(DownloadBufferMgr::ByteToMByte(bytes), format);
}

// Free rows are tested first, whatever their percentage. Of the rest, below 50 is green, 50 up to
// but not including 80 is yellow, and 80 or more is red; a write-through buffer in use counts as
// 100 and shows red.
Engine::Color RowColor(const DownloadBufferMgr::DebugLog& row) {
    if (row.isFree) {
        return Engine::kWhite;
    }
    if (row.usedpercent < 50.0f) {
        return {0.0f, 1.0f, 0.0f, 1.0f};
    }
    if (row.usedpercent >= 80.0f) {
        return {1.0f, 0.0f, 0.0f, 1.0f};
    }
    return {1.0f, 0.92f, 0.016f, 1.0f};
}

}  // namespace

void DownloadBufferMgr::Describe(Engine::TypeBuilder<DownloadBufferMgr>& type) {
    type.Named("DownloadBufferMgr");
    type.Static<&DownloadBufferMgr::CreateBuffer>("CreateBuffer");
    type.Static<&DownloadBufferMgr::OnGameStop>("OnGameStop");
    // Default arguments are not part of a function pointer's type, so they are repeated here and
    // must match those in the header.
    type.Static<&DownloadBufferMgr::DestoryAllBuffer>("DestoryAllBuffer").Defaults(false);
    type.Static<&DownloadBufferMgr::DestoryBuffer>("DestoryBuffer").Defaults(0);
    type.Static<&DownloadBufferMgr::Update>("Update");
    type.StaticProperty<&DownloadBufferMgr::MinWriteSize, &DownloadBufferMgr::SetMinWriteSize>("MinWriteSize");
    type.StaticProperty<&DownloadBufferMgr::WriteCD, &DownloadBufferMgr::SetWriteCD>("WriteCD");
    type.StaticProperty<&DownloadBufferMgr::IsDebug, &DownloadBufferMgr::SetIsDebug>("IsDebug");
}

DownloadBufferMgr::State& DownloadBufferMgr::Get() {
    return Engine::Service<State>();
}

const DownloadBufferMgr::MessageStyle& DownloadBufferMgr::MessageStyle::ContentStyle() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr MessageStyle kStyle{20, Anchor::UpperLeft, true};
    return kStyle;
}

const DownloadBufferMgr::MessageStyle& DownloadBufferMgr::MessageStyle::LogContentStyle() {
    static constexpr MessageStyle kStyle{20, Anchor::MiddleLeft, true};
    return kStyle;
}

const DownloadBufferMgr::MessageStyle& DownloadBufferMgr::MessageStyle::ButtonTextStyle() {
    static constexpr MessageStyle kStyle{30, Anchor::MiddleCenter, true};
    return kStyle;
}

void DownloadBufferMgr::CreateBuffer(int32_t size) {
    // Refused before the state is touched, so a failed call leaves the pool as it was.
    if (size > kMostBufferSize) {
        Engine::Throw("A download buffer of {} bytes is larger than {} bytes", size, kMostBufferSize);
    }
    State& state = Get();
    // Clamped as the buffer's constructor does, so that the key equals BufferLength(), which
    // ReleaseBuffer looks up.
    size = std::max(size, 0);
    auto buffer = std::make_shared<DownloadBuffer>(size);
    buffer->SetIsDebug(state.isDebug);
    // Must come before the indexing below, which adds the key. Each capacity is listed once, in
    // ascending order: creating 4096, 1024 and 4096 gives the list 1024, 4096 and two buffers in
    // the 4096 queue.
    if (!state.bufferDic.contains(size)) {
        state.bufferSizeList.push_back(size);
        std::sort(state.bufferSizeList.begin(), state.bufferSizeList.end());
    }
    state.bufferDic[size].push_back(buffer);
    state.activeBufferList.push_back(std::move(buffer));
}

std::shared_ptr<DownloadBuffer> DownloadBufferMgr::GetBuffer(int32_t size) {
    State& state = Get();
    std::deque<std::shared_ptr<DownloadBuffer>>* chosen = nullptr;
    // Goes up through the capacities and remembers the last one with a free buffer, stopping at
    // the first that is large enough. With 1024, 4096 and 8192 free, a size of 3000 takes 4096 and
    // a size of 10000 ends with 8192.
    for (const int32_t capacity : state.bufferSizeList) {
        auto& queue = state.bufferDic[capacity];
        if (queue.empty()) {
            continue;
        }
        chosen = &queue;
        if (capacity >= size) {
            break;
        }
    }
    if (!chosen) {
        Engine::Log::Info("自动创建一个大小为0的buffer");
        // The new buffer is registered like any other, so once released it stays in the pool for
        // later downloads.
        CreateBuffer(0);
        chosen = &state.bufferDic[0];
    }
    std::shared_ptr<DownloadBuffer> buffer = std::move(chosen->front());
    // Out of the queue, the buffer cannot be handed out twice; activeBufferList still holds it, so
    // Update keeps flushing it.
    chosen->pop_front();
    return buffer;
}

void DownloadBufferMgr::ReleaseBuffer(const std::shared_ptr<DownloadBuffer>& buffer) {
    // Done for a destroyed buffer too, so that its file is closed and its callback dropped.
    buffer->ResetDownload();
    if (buffer->IsDestoryed()) {
        return;
    }
    State& state = Get();
    // Uses find because indexing would add a key that bufferSizeList lacks. CreateBuffer would
    // then take that capacity as already listed, and GetBuffer would never look at its queue.
    const auto queue = state.bufferDic.find(buffer->BufferLength());
    if (queue != state.bufferDic.end()) {
        queue->second.push_back(buffer);
    }
}

void DownloadBufferMgr::Update() {
    State& state = Get();
    const float nowTime = Engine::Time::RealTime();
    // A callback may create or destroy buffers: walk by index and hold the one in hand.
    for (size_t i = 0; i < state.activeBufferList.size(); ++i) {
        const std::shared_ptr<DownloadBuffer> buffer = state.activeBufferList[i];
        // An exception from one buffer's callback or file deletion must not cost the others their
        // turn.
        try {
            buffer->Update(nowTime);
        } catch (const std::exception& exception) {
            Engine::Log::Error("[DownloadBuffer] {}", exception.what());
        }
    }
    if (state.isDebug) {
        UpdateDebugInfo();
    }
}

void DownloadBufferMgr::DestoryBuffer(int32_t size, int32_t count) {
    State& state = Get();
    // Queues stay in bufferDic even when emptied, so a capacity that was created earlier is still
    // found here until DestoryAllBuffer.
    const auto queue = state.bufferDic.find(size);
    if (queue == state.bufferDic.end()) {
        return;
    }
    std::vector<std::shared_ptr<DownloadBuffer>> selected;
    const auto isSelected = [&](const std::shared_ptr<DownloadBuffer>& buffer) {
        return std::find(selected.begin(), selected.end(), buffer) != selected.end();
    };
    if (count <= 0) {
        queue->second.clear();
        // activeBufferList covers free and used buffers alike, so the queue only needs emptying.
        for (const auto& buffer : state.activeBufferList) {
            if (buffer->BufferLength() == size) {
                selected.push_back(buffer);
            }
        }
    } else {
        // Free buffers go first because destroying them interrupts no download. With two free, one
        // in use and a count of 3, both free ones are taken here and the loop below adds the one
        // in use.
        while (std::ssize(selected) < count && !queue->second.empty()) {
            selected.push_back(std::move(queue->second.front()));
            queue->second.pop_front();
        }
        for (const auto& buffer : state.activeBufferList) {
            if (std::ssize(selected) >= count) {
                break;
            }
            // Buffers just taken from the queue are still in activeBufferList, so without this
            // check they would be counted twice.
            if (buffer->BufferLength() == size && !isSelected(buffer)) {
                selected.push_back(buffer);
            }
        }
    }
    // Runs before the destroying, because OnDestory may call back into code that creates or
    // fetches buffers; by then the lists no longer hold the selected ones.
    std::erase_if(state.activeBufferList, isSelected);
    for (const auto& buffer : selected) {
        DestroyQuietly(buffer, false);
    }
}

void DownloadBufferMgr::DestoryAllBuffer(bool isGameStop) {
    State& state = Get();
    state.bufferDic.clear();
    state.bufferSizeList.clear();
    // The buffers are moved to a local list for the same reason: a callback that creates a buffer
    // adds it to the fresh lists, and this loop does not destroy it.
    const std::vector<std::shared_ptr<DownloadBuffer>> buffers = std::move(state.activeBufferList);
    state.activeBufferList.clear();
    for (const auto& buffer : buffers) {
        DestroyQuietly(buffer, isGameStop);
    }
}

void DownloadBufferMgr::OnGameStop() {
    DestoryAllBuffer(true);
    State& state = Get();
    // The running totals are cleared only in debug mode; otherwise they keep their last values.
    if (state.isDebug) {
        state.totals.totalWritedSize = 0;
        state.totals.totalFinishedCount = 0;
        state.totals.totalFalidCount = 0;
    }
}

int32_t DownloadBufferMgr::MinWriteSize() {
    return Get().minWriteSize;
}

void DownloadBufferMgr::SetMinWriteSize(int32_t value) {
    // Buffers read this at each flush, so a change applies from their next turn on.
    Get().minWriteSize = value;
}

float DownloadBufferMgr::WriteCD() {
    return Get().writeCD;
}

void DownloadBufferMgr::SetWriteCD(float value) {
    // Takes effect when a buffer next sets its timer; a turn already scheduled keeps its time.
    Get().writeCD = value;
}

bool DownloadBufferMgr::IsDebug() {
    return Get().isDebug;
}

void DownloadBufferMgr::SetIsDebug(bool value) {
    State& state = Get();
    state.isDebug = value;
    // Each buffer keeps its own copy of the flag, so live ones are updated here and later ones get
    // it in CreateBuffer.
    for (const auto& buffer : state.activeBufferList) {
        buffer->SetIsDebug(value);
    }
}

const std::vector<std::shared_ptr<DownloadBuffer>>& DownloadBufferMgr::ActiveBuffers() {
    // This is the live list itself: creating or destroying buffers while iterating over it
    // invalidates the iterators.
    return Get().activeBufferList;
}

void DownloadBufferMgr::UpdateDebugInfo() {
    State& state = Get();
    const float now = Engine::Time::RealTime();
    // The window closes on the first call after a full second, so it can be longer than that; the
    // rates below divide by the real length.
    const float elapsed = now - state.lastFlushTimeStamp;
    if (elapsed < kStatisticsWindow) {
        return;
    }
    state.lastFlushTimeStamp = now;
    Totals& totals = state.totals;
    // Only the running byte total survives the reset. The finished and failed counts are summed
    // again from the buffers, whose own counters ClearDebugLogs leaves alone.
    const int32_t written = totals.totalWritedSize;
    totals = Totals{};
    totals.totalWritedSize = written;
    state.debugLogs.clear();
    for (const auto& buffer : state.activeBufferList) {
        int32_t ioCount = 0;
        int32_t toMemory = 0;
        int32_t toDisk = 0;
        int32_t received = 0;
        buffer->GetDebugLogs(ioCount, toMemory, toDisk, received);
        const int32_t capacity = buffer->BufferLength();
        const int32_t used = buffer->UsedCache();
        totals.totalIOSpeed += ioCount;
        totals.totalWritedMemSpeed += toMemory;
        totals.totalWritedDiskSpeed += toDisk;
        totals.totalDownloadSpeed += received;
        totals.totalBufferSize += capacity;
        totals.totalBufferUsedSize += used;
        totals.totalFinishedCount += buffer->TotalFinishedCount();
        totals.totalFalidCount += buffer->TotalFaildCount();

        DebugLog row;
        // The row shares ownership, so a buffer destroyed in the meantime stays readable until the
        // rows are next rebuilt.
        row.buffer = buffer;
        row.totalBufferSize = Megabytes(static_cast<float>(capacity), "0.0");
        row.usedBufferSize = Megabytes(static_cast<float>(used), "0.0");
        // A write-through buffer has no capacity to divide by and is shown as full.
        row.usedpercent = capacity == 0 ? 100.0f : static_cast<float>(used) / static_cast<float>(capacity) * 100.0f;
        row.ioCount = ioCount;
        // Divided by the window's length: 3 MiB written in 1.5 seconds gives 2 MB/s.
        row.writedDiskSpeed = Megabytes(static_cast<float>(toDisk) / elapsed, "0.0");
        row.writedMemSpeed = Megabytes(static_cast<float>(toMemory) / elapsed, "0.0");
        row.downloadSpeed = Megabytes(static_cast<float>(received) / elapsed, "0.0");
        // ResetDownload sets the file size to 0, so a size of at least 1 marks a buffer with a
        // download.
        if (buffer->FileSize() >= 1) {
            row.fileSize = Megabytes(static_cast<float>(buffer->FileSize()), "0.00");
            row.receivedSize = Megabytes(static_cast<float>(buffer->ReceivedSize()), "0.00");
        } else {
            row.isFree = true;
        }
        state.debugLogs.push_back(std::move(row));
        // Cleared right after reading, so the next window starts from zero and no byte is counted
        // in two windows.
        buffer->ClearDebugLogs();
    }
    // Just this total becomes a rate: 30 writes in 1.5 seconds give 20.
    totals.totalIOSpeed = Engine::ToInt(static_cast<float>(totals.totalIOSpeed) / elapsed);
    totals.totalWritedSize += totals.totalWritedDiskSpeed;
    // The stable sort keeps buffers of equal capacity in creation order, so rows do not swap
    // places between windows.
    std::stable_sort(state.debugLogs.begin(), state.debugLogs.end(), CompareDebugLog);
}

const std::vector<DownloadBufferMgr::DebugLog>& DownloadBufferMgr::DebugLogs() {
    return Get().debugLogs;
}

const DownloadBufferMgr::Totals& DownloadBufferMgr::DebugTotals() {
    return Get().totals;
}

bool DownloadBufferMgr::ShowDetails() {
    return Get().showDetails;
}

bool DownloadBufferMgr::CompareDebugLog(const DebugLog& a, const DebugLog& b) {
    // Strictly greater, as the sort requires: two equal capacities must compare false both ways.
    return a.buffer->BufferLength() > b.buffer->BufferLength();
}

float DownloadBufferMgr::ByteToMByte(float value) {
    return value * (1.0f / 1024.0f) * (1.0f / 1024.0f);
}

// Draws the figures of the last closed window without computing new ones, so it may run several
// times a frame.
void DownloadBufferMgr::DrawDebugPanel(DebugPanelPainter& painter) {
    State& state = Get();
    const Totals& totals = state.totals;
    const MessageStyle& content = MessageStyle::ContentStyle();
    const auto megabytes = [](int32_t bytes, std::string_view format) {
        return Megabytes(static_cast<float>(bytes), format);
    };
    // With no ring capacity at all, as when the pool is empty or purely write-through, the total
    // shows 0 percent, unlike a single write-through row.
    const float usedPercent = totals.totalBufferSize == 0 ? 0.0f
                                                          : static_cast<float>(totals.totalBufferUsedSize) /
                                                                static_cast<float>(totals.totalBufferSize) * 100.0f;
    painter.Label({10, 0, 180, 30}, fmt::format("IO: {}次/s", totals.totalIOSpeed), content, Engine::kWhite);
    painter.Label({10, 30, 400, 30}, fmt::format("下载速度: {}MB/s", megabytes(totals.totalDownloadSpeed, "0.00")),
                  content, Engine::kWhite);
    painter.Label({10, 60, 400, 30}, fmt::format("内存写入速度: {}MB/s", megabytes(totals.totalWritedMemSpeed, "0.00")),
                  content, Engine::kWhite);
    painter.Label({10, 90, 400, 30},
                  fmt::format("硬盘写入速度: {}MB/s", megabytes(totals.totalWritedDiskSpeed, "0.00")), content,
                  Engine::kWhite);
    painter.Label({10, 120, 400, 30},
                  fmt::format("缓存使用率: {}MB/{}MB {}%", megabytes(totals.totalBufferUsedSize, "0.00"),
                              megabytes(totals.totalBufferSize, "0.0"), Engine::FormatValue(usedPercent, "0.0")),
                  content, Engine::kWhite);
    painter.Label({10, 150, 500, 30},
                  fmt::format("完成次数:{} 失败次数:{} 写入:{}MB", totals.totalFinishedCount, totals.totalFalidCount,
                              megabytes(totals.totalWritedSize, "0.0")),
                  content, Engine::kWhite);
    // Toggled before the check below, so the rows appear or vanish in the same pass as the press.
    if (painter.Button({510, 0, 100, 40}, "展开", MessageStyle::ButtonTextStyle())) {
        state.showDetails = !state.showDetails;
    }
    if (!state.showDetails) {
        return;
    }
    for (size_t i = 0; i < state.debugLogs.size(); ++i) {
        const DebugLog& row = state.debugLogs[i];
        // This is the position in the sorted rows, not a lasting buffer number; it can change when
        // buffers are created or destroyed.
        const auto index = static_cast<int32_t>(i);
        // Rows fill a column of eight from the top, then move 400 to the right: index 10 lands in
        // column 1, row 2, at x 410 and y 320.
        const float x = static_cast<float>(index / kRowsPerColumn * 400 + 10);
        const float y = static_cast<float>(180 + index % kRowsPerColumn * 70);
        const Engine::Color color = RowColor(row);
        painter.Label({x, y, 400, 30},
                      fmt::format("缓冲器{} 容量:{}MB 已使用:{}%", index, row.totalBufferSize,
                                  Engine::FormatValue(row.usedpercent, "0")),
                      content, color);
        // A free row has no file texts to show, so it ends after one status line.
        if (row.isFree) {
            painter.Label({x, y + 20, 400, 30}, "空闲", content, color);
            continue;
        }
        painter.Label({x, y + 20, 400, 30}, fmt::format("文件大小:{}MB/{}MB", row.receivedSize, row.fileSize), content,
                      color);
        painter.Label({x, y + 40, 400, 30},
                      fmt::format("下载速度:{}MB/s 硬盘写入速度{}MB/s", row.downloadSpeed, row.writedDiskSpeed),
                      content, color);
    }
}

}  // namespace Game
