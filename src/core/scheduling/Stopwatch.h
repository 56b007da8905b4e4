#pragma once

#include <cstdint>

#include "engine/object/Object.h"

namespace Corvane {

/// Measures real time between starts and stops, for scripts timing their own work. It reads the runtime's clock, so
/// with a fixed frame step it advances by whole steps.
class Stopwatch {
public:
    static void Describe(Engine::TypeBuilder<Stopwatch>& type);

    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();

    /// Reset and Start.
    void Restart();

    bool IsRunning() const { return running; }
    double ElapsedSeconds() const;

private:
    double elapsed = 0.0;    ///< Seconds gathered before the current run.
    double startedAt = 0.0;  ///< Real time of the current run's start.
    bool running = false;
};

struct StopWatchExtensions {
    /// Whole milliseconds, cut to 32 bits.
    static int32_t GetElapsedMilliseconds(const Stopwatch& stopwatch);
};

}  // namespace Corvane
