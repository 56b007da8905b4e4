#include <functional>
#include <vector>

#include "core/scheduling/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace Corvane {
namespace {

constexpr int kListeners = 200;
constexpr int kPosted = 1000;
constexpr int kWaiting = 5000;
constexpr float kFarAway = 1e6f;

/// One frame of the scheduler: its listeners, a thousand tasks posted since the last frame, and delayed tasks that
/// are not yet due.
void SchedulerStep(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Service<Engine::Console>().writesToOutput = false;
    int64_t counter = 0;
    Scheduler::Instance();
    for (int i = 0; i < kListeners; ++i) {
        Scheduler::AddFrameListener([&counter] { ++counter; });
    }
    for (int i = 0; i < kWaiting; ++i) {
        Scheduler::Delay([&counter] { ++counter; }, kFarAway);
    }
    for (auto _ : state) {
        for (int i = 0; i < kPosted; ++i) {
            Scheduler::PostTask([&counter] { ++counter; });
        }
        runtime.StepFrame();
    }
    benchmark::DoNotOptimize(counter);
}

/// The same work as plain loops over vectors of functions.
void PlainLoops(benchmark::State& state) {
    int64_t counter = 0;
    std::vector<std::function<void()>> listeners(kListeners, [&counter] { ++counter; });
    std::vector<std::pair<float, std::function<void()>>> waiting(kWaiting, {kFarAway, [&counter] { ++counter; }});
    std::vector<std::function<void()>> posted;
    float now = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kPosted; ++i) {
            posted.emplace_back([&counter] { ++counter; });
        }
        for (const auto& listener : listeners) {
            listener();
        }
        for (const auto& task : posted) {
            task();
        }
        posted.clear();
        now += 0.02f;
        for (const auto& [due, task] : waiting) {
            if (due <= now) {
                task();
            }
        }
    }
    benchmark::DoNotOptimize(counter);
}

const Bench::Goal kStep("Scheduler step: 200 listeners, 1,000 posted and 5,000 waiting tasks", &SchedulerStep,
                        &PlainLoops, 2.0);

}  // namespace
}  // namespace Corvane
