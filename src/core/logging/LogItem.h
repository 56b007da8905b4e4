#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Ref.h"

namespace Corvane {

enum class LogSeverity : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// "Debug", "Info", "Warning" or "Error"; a number for anything else.
std::string SeverityName(LogSeverity severity);

/// One log record, as every appender receives it.
struct LogItem {
    std::string ModuleName;
    LogSeverity Severity = LogSeverity::Info;
    std::chrono::system_clock::time_point RecordTime;
    float RecordTimeSinceStart = 0.0f;  ///< Seconds of real time since start-up; no appender prints it.
    std::string Message;
    Engine::Ref<Engine::Object> Context;  ///< The object the message is about, or empty.
};

/// The local date and time to the millisecond, as "2026-01-31 23:59:58.123".
std::string RecordTimeText(std::chrono::system_clock::time_point time);

/// Where log records go. An appender may be called on any thread that logs.
class ILogAppender {
public:
    virtual ~ILogAppender() = default;
    virtual void AppendLog(const LogItem& item) = 0;
};

}  // namespace Corvane
