#include <functional>
#include <mutex>
#include <queue>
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

/// The same work as a careful hand-written dispatcher: listeners in a vector, posted tasks behind a mutex as any
/// thread may post, delayed tasks in a min-heap on their due time, and every call guarded as the scheduler's are.
void MutexAndHeap(benchmark::State& state) {
    struct Delayed {
        float due;
        uint64_t order;  ///< Due tasks run in the order added.
        std::function<void()> task;
        bool operator>(const Delayed& other) const { return due != other.due ? due > other.due : order > other.order; }
    };
    const auto guarded = [](const std::function<void()>& task) {
        try {
            task();
        } catch (...) {
            benchmark::DoNotOptimize(&task);
        }
    };
    int64_t counter = 0;
    std::vector<std::function<void()>> listeners(kListeners, [&counter] { ++counter; });
    std::priority_queue<Delayed, std::vector<Delayed>, std::greater<>> waiting;
    for (uint64_t i = 0; i < kWaiting; ++i) {
        waiting.push({kFarAway, i, [&counter] { ++counter; }});
    }
    std::mutex postLock;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running;
    float now = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kPosted; ++i) {
            const std::lock_guard lock(postLock);
            posted.emplace_back([&counter] { ++counter; });
        }
        for (const auto& listener : listeners) {
            guarded(listener);
        }
        {
            const std::lock_guard lock(postLock);
            running.swap(posted);
        }
        now += 0.02f;
        while (!waiting.empty() && waiting.top().due <= now) {
            running.push_back(waiting.top().task);
            waiting.pop();
        }
        for (const auto& task : running) {
            guarded(task);
        }
        running.clear();
    }
    benchmark::DoNotOptimize(counter);
}

const Bench::Goal kStep("Scheduler step: 200 listeners, 1,000 posted and 5,000 waiting tasks", &SchedulerStep,
                        &MutexAndHeap, 2.0);

}  // namespace
}  // namespace Corvane
