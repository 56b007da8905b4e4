#pragma once

#include <memory>
#include <string_view>

namespace Corvane {

/// Receives the CPU spans that the code opens and closes; the profiler installs one.
class CpuSpanRecorder {
public:
    virtual ~CpuSpanRecorder() = default;
    virtual void Begin(std::string_view name, int level) = 0;

    /// Closes the innermost span opened under that name.
    virtual void End(std::string_view name, int level) = 0;
};

/// Named spans of CPU time, a service, for the main thread. A higher level is finer detail, which the recorder may
/// leave out. Without a recorder a span costs a test and nothing else.
class CpuSpans {
public:
    static constexpr int kDefaultLevel = 1;

    static void Begin(std::string_view name, int level = kDefaultLevel);
    static void End(std::string_view name, int level = kDefaultLevel);

    /// Null removes the recorder.
    static void SetRecorder(std::shared_ptr<CpuSpanRecorder> recorder);

private:
    std::shared_ptr<CpuSpanRecorder> recorder;
};

/// Opens a span for the length of a scope.
class [[nodiscard]] CpuSpan {
public:
    explicit CpuSpan(std::string_view name, int level = CpuSpans::kDefaultLevel) : name(name), level(level) {
        CpuSpans::Begin(name, level);
    }
    CpuSpan(const CpuSpan&) = delete;
    CpuSpan& operator=(const CpuSpan&) = delete;
    ~CpuSpan() { CpuSpans::End(name, level); }

private:
    std::string_view name;  ///< Must outlive the span: a literal, as a rule.
    int level;
};

}  // namespace Corvane
