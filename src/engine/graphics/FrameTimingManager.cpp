#include "engine/graphics/FrameTimingManager.h"

#include <algorithm>
#include <vector>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/gl/GlDevice.h"

namespace Engine {

void FrameTiming::Describe(TypeBuilder<FrameTiming>& type) {
    type.Named("Engine.FrameTiming");
    type.Constructor<>();
    type.Field<&FrameTiming::cpuFrameTime>("cpuFrameTime");
    type.Field<&FrameTiming::gpuFrameTime>("gpuFrameTime");
}

void FrameTimingManager::Describe(TypeBuilder<FrameTimingManager>& type) {
    type.Named("Engine.FrameTimingManager");
    type.Static<&FrameTimingManager::CaptureFrameTimings>("CaptureFrameTimings");
    type.Static("GetLatestTimings", [](int count) {
        std::vector<FrameTiming> timings(static_cast<size_t>(std::clamp(count, 0, static_cast<int>(kKept))));
        timings.resize(GetLatestTimings(static_cast<uint32_t>(timings.size()), timings));
        return timings;
    });
    type.Static<&FrameTimingManager::IsFeatureEnabled>("IsFeatureEnabled");
}

FrameTimingManager::~FrameTimingManager() {
    if (Gl::Device* device = ExistingService<Gl::Device>()) {
        for (const Pending& slot : pending) {
            device->DeleteQuery(slot.query);
        }
    }
}

void FrameTimingManager::CaptureFrameTimings() {
    FrameTimingManager& self = Service<FrameTimingManager>();
    self.Collect();
    self.captured = self.finished;
    self.capturedCount = self.finishedCount;
}

uint32_t FrameTimingManager::GetLatestTimings(uint32_t count, std::span<FrameTiming> timings) {
    const FrameTimingManager& self = Service<FrameTimingManager>();
    const size_t copied = std::min({static_cast<size_t>(count), timings.size(), self.capturedCount});
    std::copy_n(self.captured.begin(), copied, timings.begin());
    return static_cast<uint32_t>(copied);
}

bool FrameTimingManager::IsFeatureEnabled() {
    const Gl::Device* device = ExistingService<Gl::Device>();
    return device && device->Caps().supportsTimerQueries;
}

void FrameTimingManager::BeginFrame(bool timeGpu) {
    // The frame before this one ends here on the main thread.
    const double now = Time::PreciseRealTime();
    if (lastFrameStart >= 0.0) {
        const double cpu = (now - lastFrameStart) * 1000.0;
        if (previousSlot >= 0) {
            pending[static_cast<size_t>(previousSlot)].cpuFrameTime = cpu;
        } else {
            Finish({cpu, 0.0});
        }
    }
    lastFrameStart = now;
    previousSlot = -1;
    Collect();
    timing = false;
    if (!timeGpu || !IsFeatureEnabled()) {
        return;
    }
    Pending& slot = pending[nextPending];
    if (slot.waiting) {
        return;  // Every query is still on its way: this frame goes untimed rather than waiting for the GPU.
    }
    Gl::Device& device = Service<Gl::Device>();
    if (slot.query == 0) {
        // All of them at the first timed frame, so that later frames make no GL object.
        for (Pending& each : pending) {
            each.query = each.query == 0 ? device.CreateTimerQuery() : each.query;
        }
    }
    device.BeginTimer(slot.query);
    slot.waiting = true;
    slot.cpuFrameTime = -1.0;  // Known once the next frame starts.
    previousSlot = static_cast<int>(nextPending);
    nextPending = (nextPending + 1) % kInFlight;
    timing = true;
}

void FrameTimingManager::EndFrame() {
    if (timing) {
        Service<Gl::Device>().EndTimer();
        timing = false;
    }
}

void FrameTimingManager::Collect() {
    Gl::Device* device = ExistingService<Gl::Device>();
    // Results arrive in the order the frames were sent; a frame's record waits for its CPU time too.
    for (size_t step = 0; step < kInFlight; ++step) {
        Pending& slot = pending[oldestPending];
        if (!slot.waiting || slot.cpuFrameTime < 0.0 || !device) {
            return;
        }
        if (!device->TimerDone(slot.query)) {
            return;
        }
        // A timing that the device lost track of counts as untimed.
        const std::optional<uint64_t> nanoseconds = device->TimerResult(slot.query);
        Finish({slot.cpuFrameTime, static_cast<double>(nanoseconds.value_or(0)) / 1e6});
        slot.waiting = false;
        oldestPending = (oldestPending + 1) % kInFlight;
    }
}

void FrameTimingManager::Finish(const FrameTiming& frame) {
    std::copy_backward(finished.begin(), finished.end() - 1, finished.end());
    finished[0] = frame;
    finishedCount = std::min(finishedCount + 1, kKept);
}

}  // namespace Engine
