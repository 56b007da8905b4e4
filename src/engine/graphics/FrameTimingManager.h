#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/object/TypeBuilder.h"

namespace Engine {

/// The times of one finished frame, in milliseconds.
struct FrameTiming {
    static void Describe(TypeBuilder<FrameTiming>& type);

    double cpuFrameTime = 0.0;  ///< On the main thread, from the start of this frame's rendering to the next one's.
    double gpuFrameTime = 0.0;  ///< The GPU's work for the frame's cameras; 0 where the device cannot time it.
};

/// Times recent frames: the engine marks each frame's rendering, the GPU's time comes from timer queries read a few
/// frames later without waiting for it. A service.
class FrameTimingManager {
public:
    static void Describe(TypeBuilder<FrameTimingManager>& type);

    FrameTimingManager() = default;
    FrameTimingManager(const FrameTimingManager&) = delete;
    FrameTimingManager& operator=(const FrameTimingManager&) = delete;
    ~FrameTimingManager();

    /// Takes the timings of the frames finished so far for GetLatestTimings, newest first.
    static void CaptureFrameTimings();
    /// Copies up to `count` of the captured timings, newest first, into `timings`; gives how many it copied.
    static uint32_t GetLatestTimings(uint32_t count, std::span<FrameTiming> timings);
    /// Whether frames carry a GPU time.
    static bool IsFeatureEnabled();

    /// The engine's marks around a frame's rendering; `timeGpu` asks for the GPU's time of what lies between.
    void BeginFrame(bool timeGpu);
    void EndFrame();

private:
    static constexpr size_t kInFlight = 8;  ///< Frames whose GPU time may still be on its way.
    static constexpr size_t kKept = 8;

    struct Pending {
        uint32_t query = 0;
        double cpuFrameTime = 0.0;
        bool waiting = false;
    };

    void Collect();
    void Finish(const FrameTiming& timing);

    std::array<Pending, kInFlight> pending{};
    size_t nextPending = 0;
    size_t oldestPending = 0;
    bool timing = false;
    double lastFrameStart = -1.0;
    int previousSlot = -1;                      ///< The query of the frame that the next BeginFrame ends, or -1.
    std::array<FrameTiming, kKept> finished{};  ///< Newest first.
    size_t finishedCount = 0;
    std::array<FrameTiming, kKept> captured{};
    size_t capturedCount = 0;
};

}  // namespace Engine
