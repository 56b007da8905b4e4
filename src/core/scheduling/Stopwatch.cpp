/*
 * Measures real time as the seconds banked by earlier runs plus, while running, the span since the
 * last start. Stopping and starting therefore adds up until a reset.
 */
#include "core/scheduling/Stopwatch.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {

void Stopwatch::Describe(Engine::TypeBuilder<Stopwatch>& type) {
    type.Named("Stopwatch");
    type.Constructor<>();
    type.Static<&Stopwatch::StartNew>("StartNew");
    type.Method<&Stopwatch::Start>("Start");
    type.Method<&Stopwatch::Stop>("Stop");
    type.Method<&Stopwatch::Reset>("Reset");
    type.Method<&Stopwatch::Restart>("Restart");
    type.Property<&Stopwatch::IsRunning>("IsRunning");
    // Its first parameter is the stopwatch, which lets a static function of another class serve as
    // a method.
    type.Method<&StopWatchExtensions::GetElapsedMilliseconds>("GetElapsedMilliseconds");
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // Moving startedAt during a run would lose the time since the first start.
    if (!running) {
        startedAt = Engine::Time::PreciseRealTime();
        running = true;
    }
}

void Stopwatch::Stop() {
    if (running) {
        elapsed += Engine::Time::PreciseRealTime() - startedAt;
        running = false;
    }
}

void Stopwatch::Reset() {
    elapsed = 0.0;
    // Restart relies on this, because Start ignores a running stopwatch.
    running = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return elapsed + (running ? Engine::Time::PreciseRealTime() - startedAt : 0.0);
}

int32_t StopWatchExtensions::GetElapsedMilliseconds(const Stopwatch& stopwatch) {
    // Rounded to the microsecond first, so that 20 ms of steps of 0.02 s read as 20 and not 19.
    const double milliseconds = std::round(stopwatch.ElapsedSeconds() * 1e6) / 1e3;
    // Going through 64 bits keeps large values defined: past 2147483647 ms, about 24.8 days, the
    // result wraps to negative.
    return static_cast<int32_t>(static_cast<int64_t>(std::floor(milliseconds)));
}

}  // namespace Corvane
