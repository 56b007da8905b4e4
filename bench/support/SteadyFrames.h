#pragma once

#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace Bench {

/// Steps the runtime a frame per iteration, after a few to settle, and sets the counters "allocations per frame",
/// "GL objects per frame" and "names looked up per frame" of what those frames did.
inline void MeasureSteadyFrames(benchmark::State& state, Engine::Runtime& runtime) {
    runtime.StepFrames(4);
    auto& device = Engine::Service<Engine::Gl::Device>();
    auto& names = Engine::Service<Engine::ShaderNames>();
    const uint64_t allocations = AllocationCount();
    const uint64_t objects = device.ObjectsMade();
    const uint64_t lookups = names.Lookups();
    int64_t frames = 0;
    for (auto _ : state) {
        runtime.StepFrame();
        ++frames;
    }
    const auto perFrame = [&](uint64_t count) {
        return static_cast<double>(count) / static_cast<double>(std::max<int64_t>(frames, 1));
    };
    state.counters["allocations per frame"] = perFrame(AllocationCount() - allocations);
    state.counters["GL objects per frame"] = perFrame(device.ObjectsMade() - objects);
    state.counters["names looked up per frame"] = perFrame(names.Lookups() - lookups);
}

}  // namespace Bench
