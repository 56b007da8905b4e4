#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace Bench {

using Function = void (*)(benchmark::State&);

/// Registers a benchmark with its baseline. The run ends with the ratio of their median wall times, which should be at
/// most `atMost`; "three times faster" is 1.0 / 3. Define one at namespace scope. A benchmark whose iterations take
/// tens of milliseconds gives each repetition `minSeconds`, so that a few slow iterations do not make its median.
struct Goal {
    Goal(const char* title, Function ours, Function baseline, double atMost, double minSeconds = 0.0);
};

/// Registers a benchmark whose counter `counter` should be at most `atMost`.
struct CounterGoal {
    CounterGoal(const char* title, Function function, const char* counter, double atMost);
};

/// Registers a benchmark that is measured and shown, with no goal: a part of another benchmark's work that its
/// baseline has not.
struct Measured {
    Measured(const char* title, Function function);
};

/// How often this process has called operator new.
uint64_t AllocationCount();

}  // namespace Bench
