/*
 * Renders severities and record times as text for the appenders.
 */
#include "core/logging/LogItem.h"

#include <ctime>

#include <fmt/format.h>

namespace Corvane {

std::string SeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug:
            return "Debug";
        case LogSeverity::Info:
            return "Info";
        case LogSeverity::Warning:
            return "Warning";
        case LogSeverity::Error:
            return "Error";
    }
    // Reached for values outside the enum: 7 gives "7".
    return std::to_string(static_cast<int32_t>(severity));
}

std::string RecordTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 print as 2026-01. A time before
    // 1970 can leave a negative remainder: -250 becomes 750, while 250 goes to 1250 and back to
    // 250.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, (milliseconds + 1000) % 1000);
}

}  // namespace Corvane
