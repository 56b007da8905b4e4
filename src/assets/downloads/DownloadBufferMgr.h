#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/downloads/DownloadBuffer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/object/TypeBuilder.h"

namespace Game {

/// The pool of download buffers. The scripts create the buffers once; each download takes the best free one for its
/// expected size, and once a frame `Update` lets every buffer write part of what it holds. With `IsDebug` on, the
/// buffers count their work and the manager folds the counts into totals and rows once a second. Main thread only.
class DownloadBufferMgr {
public:
    static void Describe(Engine::TypeBuilder<DownloadBufferMgr>& type);

    /// One row of the statistics: a buffer's last window, sizes in MB and rates in MB/s as display texts.
    struct DebugLog {
        std::shared_ptr<DownloadBuffer> buffer;
        std::string totalBufferSize;
        std::string usedBufferSize;
        float usedpercent = 0.0f;
        int32_t ioCount = 0;
        std::string writedDiskSpeed;
        std::string writedMemSpeed;
        std::string downloadSpeed;
        std::string fileSize;      ///< Empty while the buffer is free.
        std::string receivedSize;  ///< Empty while the buffer is free.
        bool isFree = false;
    };

    /// The totals of the last statistics window. The rates are byte counts of the window, but for totalIOSpeed,
    /// which is file writes a second; totalWritedSize adds up the file bytes of every window.
    struct Totals {
        int32_t totalIOSpeed = 0;
        int32_t totalWritedMemSpeed = 0;
        int32_t totalWritedDiskSpeed = 0;
        int32_t totalDownloadSpeed = 0;
        int32_t totalBufferSize = 0;
        int32_t totalBufferUsedSize = 0;
        int32_t totalWritedSize = 0;
        int32_t totalFinishedCount = 0;
        int32_t totalFalidCount = 0;
    };

    /// How the panel's texts are set.
    struct MessageStyle {
        enum class Anchor { UpperLeft, MiddleLeft, MiddleCenter };

        int32_t fontSize = 20;
        Anchor alignment = Anchor::UpperLeft;
        bool bold = true;  ///< Always with zero padding.

        static const MessageStyle& ContentStyle();
        static const MessageStyle& LogContentStyle();
        static const MessageStyle& ButtonTextStyle();
    };

    /// What the panel draws with: an immediate-mode GUI, in its coordinates (from the top left, y down).
    class DebugPanelPainter {
    public:
        virtual ~DebugPanelPainter() = default;

        virtual void Label(const Engine::Rect& rect, const std::string& text, const MessageStyle& style,
                           const Engine::Color& color) = 0;
        /// Whether the button was pressed in this pass.
        virtual bool Button(const Engine::Rect& rect, const std::string& text, const MessageStyle& style) = 0;
    };

    /// A free buffer of `size` bytes; 0 makes one that writes straight through. More than 64 MiB is refused.
    static void CreateBuffer(int32_t size);

    /// The smallest free buffer of at least `size` bytes, else the largest smaller one, else a new write-through one.
    static std::shared_ptr<DownloadBuffer> GetBuffer(int32_t size);

    /// Frees the buffer's download and puts it back in its queue, unless it or its queue was destroyed.
    static void ReleaseBuffer(const std::shared_ptr<DownloadBuffer>& buffer);

    /// The frame's flush of every buffer, then the statistics when they are on.
    static void Update();

    /// With `count` 0 or less every buffer of that capacity, else up to `count` of them, free ones first.
    static void DestoryBuffer(int32_t size, int32_t count = 0);
    static void DestoryAllBuffer(bool isGameStop = false);

    /// At a game restart: every buffer goes without a callback, and the running totals start again.
    static void OnGameStop();

    static int32_t MinWriteSize();
    static void SetMinWriteSize(int32_t value);
    /// Seconds between a priority-1 buffer's flushes.
    static float WriteCD();
    static void SetWriteCD(float value);
    static bool IsDebug();
    static void SetIsDebug(bool value);

    /// The statistics step: does nothing until a second has passed since the last one.
    static void UpdateDebugInfo();
    static const std::vector<DebugLog>& DebugLogs();
    static const Totals& DebugTotals();

    static void DrawDebugPanel(DebugPanelPainter& painter);
    static bool ShowDetails();

    /// Larger capacity first.
    static bool CompareDebugLog(const DebugLog& a, const DebugLog& b);
    static float ByteToMByte(float value);

    /// Every live buffer, free or in use, in creation order.
    static const std::vector<std::shared_ptr<DownloadBuffer>>& ActiveBuffers();

    struct State {
        std::vector<std::shared_ptr<DownloadBuffer>> activeBufferList;
        std::map<int32_t, std::deque<std::shared_ptr<DownloadBuffer>>> bufferDic;
        std::vector<int32_t> bufferSizeList;
        int32_t minWriteSize = 1024;
        float writeCD = 0.0f;
        bool isDebug = false;

        std::vector<DebugLog> debugLogs;
        float lastFlushTimeStamp = 0.0f;
        Totals totals;
        bool showDetails = false;
    };

private:
    static State& Get();
};

}  // namespace Game
