#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/base/Event.h"

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogMessage {
    std::string text;
    std::string stackTrace;  ///< A script's traceback, or empty.
    LogType type;
};

/// The engine console, a service: writes to standard output and tells its listeners. Any thread may write.
class Console {
public:
    Console();

    void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    std::atomic<bool> enabled = true;
    std::atomic<LogType> filter = LogType::Log;  ///< The least severe type let through; exceptions always pass.
    std::atomic<bool> writesToOutput = true;     ///< Off, only the listeners hear of messages.

    /// Raised on the main thread for each message let through, but not for those that a listener writes.
    Event<const LogMessage&> MessageReceived;

private:
    void Notify(const LogMessage& message);

    std::thread::id mainThread = std::this_thread::get_id();
    bool notifying = false;
};

namespace Log {

/// Writes to the console, or straight to standard output when no runtime is running.
void Write(LogType type, std::string_view text, std::string_view stackTrace = {});
void WriteFormatted(LogType type, fmt::string_view pattern, fmt::format_args arguments);

template <class... Args>
void Info(fmt::format_string<Args...> pattern, Args&&... arguments) {
    WriteFormatted(LogType::Log, pattern, fmt::make_format_args(arguments...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> pattern, Args&&... arguments) {
    WriteFormatted(LogType::Warning, pattern, fmt::make_format_args(arguments...));
}

template <class... Args>
void Error(fmt::format_string<Args...> pattern, Args&&... arguments) {
    WriteFormatted(LogType::Error, pattern, fmt::make_format_args(arguments...));
}

void Exception(const std::exception& exception);

/// Logs when the condition fails, and goes on. Gives the condition back.
bool Assert(bool condition, std::string_view expectation);

}  // namespace Log

/// Runs a callback that must not take its caller down: an exception is logged. False when it threw.
template <class Callback>
bool Guarded(Callback&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& exception) {
        Log::Exception(exception);
        return false;
    }
}

}  // namespace Engine
