/*
 * Filters log messages, prints them and passes them on to listeners. The Log functions end in
 * Log::Write, which uses the Console when that service exists and prints directly otherwise. A
 * message from another thread is printed at once, but reaches the listeners only when the
 * MainThread list is drained.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <iterator>

#include "engine/base/PostList.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Service.h"

namespace Engine {
namespace {

constexpr std::string_view kTracebackStart = "\nstack traceback:";

std::string_view PrefixOf(LogType type) {
    switch (type) {
        case LogType::Log:
            return "";
        case LogType::Warning:
            return "warning: ";
        default:
            return "error: ";
    }
}

void Print(LogType type, std::string_view text, std::string_view stackTrace) {
    // One write, so that the lines of two threads never mix; a line of ordinary length is built on the stack.
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "{}{}{}{}\n", PrefixOf(type), text, stackTrace.empty() ? "" : "\n",
                   stackTrace);
    // Written by length, as the buffer has no terminating zero, and flushed so that the line is
    // out even if the program dies next.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

Console::Console() {
    // Asks for the service during construction, before Write can need it from another thread. The
    // constructing thread is also the one remembered as the main thread.
    Service<MainThread>();
}

void Console::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    // A higher value is less severe: a filter of Warning (2) drops Log (3) and passes Assert (1).
    // Exception is 4 and would fail that test, hence its exemption.
    if (!enabled || (type != LogType::Exception && type > filter)) {
        return;
    }
    if (writesToOutput) {
        Print(type, text, stackTrace);
    }
    if (std::this_thread::get_id() == mainThread) {
        // The record is made only for someone to hear it, so that lines written every frame allocate nothing.
        if (!notifying && !MessageReceived.IsEmpty()) {
            Notify({std::string(text), std::string(stackTrace), type});
        }
    } else {
        // The views may be gone by the time the task runs, so the record owns copies.
        LogMessage message{std::string(text), std::string(stackTrace), type};
        Service<MainThread>().Post([this, message = std::move(message)] { Notify(message); });
    }
}

void Console::Notify(const LogMessage& message) {
    // Posted messages come here without the test in Write, so the flag is tested again.
    if (!notifying) {
        const ScopedValue guard(notifying, true);
        MessageReceived.RaiseGuarded(message);
    }
}

namespace Log {

void Write(LogType type, std::string_view text, std::string_view stackTrace) {
    if (auto* console = ExistingService<Console>()) {
        console->Write(type, text, stackTrace);
    } else {
        Print(type, text, stackTrace);
    }
}

void WriteFormatted(LogType type, fmt::string_view pattern, fmt::format_args arguments) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), pattern, arguments);
    Write(type, {text.data(), text.size()});
}

void Exception(const std::exception& exception) {
    const std::string_view text = exception.what();
    const size_t traceback = text.find(kTracebackStart);
    // For "bad\nstack traceback:..." the marker is found at 3: the text is "bad", and the trace
    // starts at 4, past the newline. With no marker, npos makes the first substr take everything.
    Write(LogType::Exception, text.substr(0, traceback), traceback == text.npos ? "" : text.substr(traceback + 1));
}

bool Assert(bool condition, std::string_view expectation) {
    if (!condition) {
        Write(LogType::Assert, fmt::format("Assertion failed: {}", expectation));
    }
    return condition;
}

}  // namespace Log
}  // namespace Engine
