/*
 * Runs the registered benchmarks and ends with a table of goals met or missed. Goal objects in
 * other source files register their functions and add rows during static initialisation; main then
 * runs the benchmarks through a reporter that keeps medians, and the table looks those up by
 * title. The replaced operator new counts allocations for the whole process, which is what the
 * allocation counters are built on.
 */
#include "support/Goal.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace Bench {
namespace {

constexpr int kRepetitions = 5;

// Initialised at compile time, so allocations made by other static constructors are counted
// correctly too.
std::atomic<uint64_t> allocations = 0;

struct Row {
    std::string title;
    std::string counter;  ///< Empty for a ratio.
    double atMost;
};

// A local static, because goals in other source files may be constructed before this file's own
// globals; the first call creates the list.
std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

void Register(const std::string& name, Function function, double minSeconds = 0.0) {
    benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name.c_str(), function);
    if (minSeconds > 0.0) {
        benchmark->MinTime(minSeconds);
    }
    // Wall time is used because work on worker threads would be missing from the main thread's CPU
    // time.
    benchmark->UseRealTime()->Repetitions(kRepetitions)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond);
}

/// Shows and keeps the medians.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_None) {}

    // Medians are stored under the bare function name, without the suffixes the library adds for
    // its options, so that they match the titles. A failed run is printed but gives no median.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians.insert({run.run_name.function_name, run});
            }
            if (run.aggregate_name == "median" || run.error_occurred) {
                ConsoleReporter::ReportRuns({run});
            }
        }
    }

    std::string Table() const {
        std::string table;
        for (const Row& row : Rows()) {
            const auto ours = medians.find(row.title);
            const auto baseline = medians.find(row.title + " (baseline)");
            // A benchmark left out by a filter, or one that failed, gets no row; a counter goal
            // needs no baseline.
            if (ours == medians.end() || (row.counter.empty() && baseline == medians.end())) {
                continue;
            }
            const bool isRatio = row.counter.empty();
            // With medians of 300 and 250 microseconds the ratio is 1.20, which misses a goal of
            // 1.00. The counter's name has to match what the benchmark sets, since `at` throws
            // otherwise.
            const double value = isRatio ? ours->second.GetAdjustedRealTime() / baseline->second.GetAdjustedRealTime()
                                         : ours->second.counters.at(row.counter).value;
            // The figures come first, so that they stand in columns whatever the title's length.
            table += fmt::format("{:>8.2f}{} {:>8.2f}{}  {:<6}  {}\n", value, isRatio ? 'x' : ' ', row.atMost,
                                 isRatio ? 'x' : ' ', value <= row.atMost ? "met" : "MISSED", row.title);
        }
        return table;
    }

private:
    std::map<std::string, Run> medians;
};

}  // namespace

Goal::Goal(const char* title, Function ours, Function baseline, double atMost, double minSeconds) {
    Register(title, ours, minSeconds);
    // The suffix has to be the one that the table appends when it looks for the baseline.
    Register(std::string(title) + " (baseline)", baseline, minSeconds);
    Rows().push_back({title, "", atMost});
}

CounterGoal::CounterGoal(const char* title, Function function, const char* counter, double atMost) {
    Register(title, function);
    Rows().push_back({title, counter, atMost});
}

Measured::Measured(const char* title, Function function) {
    Register(title, function);
}

uint64_t AllocationCount() {
    return allocations;
}

}  // namespace Bench

[[gnu::noinline]] void* operator new(size_t size) {
    Bench::allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, but operator new must not, so an empty request asks
    // for one byte.
    if (void* memory = std::malloc(size > 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

/// The table goes to the file that CORVANE_BENCH_TABLE names, so that ./dev bench can end with all of them.
int main(int argc, char** argv) {
    // Interleaving spreads the machine's changes of speed over a benchmark and its baseline alike.
    std::string defaults[] = {"--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.15"};
    // The defaults stand before the caller's arguments, so that the same flag on the command line
    // comes later and wins.
    std::vector<char*> arguments{argv[0], defaults[0].data(), defaults[1].data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    Bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const char* file = std::getenv("CORVANE_BENCH_TABLE")) {
        std::ofstream(file, std::ios::app) << reporter.Table();
    } else {
        std::cout << '\n' << reporter.Table();
    }
}
