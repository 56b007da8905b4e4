#pragma once

#include <array>
#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "core/logging/LogDestination.h"
#include "engine/base/Format.h"

namespace Corvane {

/// An exception's full text: its type, its message and, for a script error, the script's traceback.
std::string FullText(const std::exception& exception);

/// The text form of a value for a "{0}" placeholder.
template <class T>
Engine::FormatArgument ToFormatArgument(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4) {
        return static_cast<int32_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        return fmt::format("{}", value);
    }
}

/// A module's named way into the log. Every call makes one record and hands it to the shared destination; no
/// severity is filtered out. Loggers come from LogSystem::GetLogger, and live as long as the runtime.
class Logger {
public:
    using Context = Engine::Ref<Engine::Object>;

    Logger(LogDestination& destination, std::string moduleName)
        : destination(destination), moduleName(std::move(moduleName)) {}
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    const std::string& ModuleName() const { return moduleName; }

    void Log(LogSeverity severity, std::string_view message) const { Emit(severity, {}, std::string(message)); }
    void Log(LogSeverity severity, const Context& context, std::string_view message) const {
        Emit(severity, context, std::string(message));
    }

    /// `format` holds "{0}", "{1}" ... placeholders, filled with the text forms of `arguments`.
    template <class... Args>
    requires(sizeof...(Args) > 0) void Log(LogSeverity severity, std::string_view format,
                                           const Args&... arguments) const {
        Log(severity, Context(), format, arguments...);
    }

    template <class... Args>
    requires(sizeof...(Args) > 0) void Log(LogSeverity severity, const Context& context, std::string_view format,
                                           const Args&... arguments) const {
        const std::array<Engine::FormatArgument, sizeof...(Args)> values{ToFormatArgument(arguments)...};
        Emit(severity, context, Engine::FormatPattern(format, values));
    }

    void Log(LogSeverity severity, const std::exception& exception) const { Emit(severity, {}, FullText(exception)); }
    void Log(LogSeverity severity, const Context& context, const std::exception& exception) const {
        Emit(severity, context, FullText(exception));
    }

    /// Each takes the forms of Log that follow the severity.
    template <class... Args>
    void LogDebug(const Args&... arguments) const {
        Log(LogSeverity::Debug, arguments...);
    }

    template <class... Args>
    void LogInfo(const Args&... arguments) const {
        Log(LogSeverity::Info, arguments...);
    }

    template <class... Args>
    void LogWarning(const Args&... arguments) const {
        Log(LogSeverity::Warning, arguments...);
    }

    template <class... Args>
    void LogError(const Args&... arguments) const {
        Log(LogSeverity::Error, arguments...);
    }

private:
    void Emit(LogSeverity severity, const Context& context, std::string message) const;

    LogDestination& destination;
    std::string moduleName;
};

}  // namespace Corvane
