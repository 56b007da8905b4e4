/*
 * Formats a record as one line and writes it to the engine console at a matching level.
 */
#include "core/logging/LogConsole.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Corvane {

void LogConsole::AppendLog(const LogItem& item) {
    const std::string line =
        Engine::FormatPattern("[{0}][{1}]: {2}", {item.ModuleName, RecordTimeText(item.RecordTime), item.Message});
    // Relies on the enum's order; a value above Error also lands at the error level.
    const Engine::LogType type = item.Severity < LogSeverity::Warning    ? Engine::LogType::Log
                                 : item.Severity == LogSeverity::Warning ? Engine::LogType::Warning
                                                                         : Engine::LogType::Error;
    Engine::Log::Write(type, line);
}

}  // namespace Corvane
