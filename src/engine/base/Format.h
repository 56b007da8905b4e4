#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Formatting by patterns that come from data. Patterns known at compile time use fmt.
namespace Engine {

using FormatArgument = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

/// Formats one value. For numbers `format` is empty, a letter with an optional precision (D, F, N, P, E, G, X), or
/// a picture such as "#,##0.0#"; with none, a float shows up to 7 significant digits and a double up to 15.
/// Booleans are "True" and "False", and nothing is empty. Throws on a format that does not suit the value.
std::string FormatValue(const FormatArgument& value, std::string_view format = {});

/// Fills the "{index[,width][:format]}" items of a pattern; "{{" and "}}" are braces, and a negative width pads on
/// the right. Throws on a malformed pattern or an index without an argument.
std::string FormatPattern(std::string_view pattern, std::span<const FormatArgument> arguments);

inline std::string FormatPattern(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    return FormatPattern(pattern, std::span(arguments.begin(), arguments.size()));
}

}  // namespace Engine
