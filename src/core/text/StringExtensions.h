#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace Corvane {

struct StringExtensions {
    /// The text with each control character, quote and backslash written as its backslash sequence ("\t", "\"",
    /// "\\" ...); no quotes are put around it.
    static std::string ToLiteral(std::string_view input);
};

/// Appends numbers to a text without making texts in between. A number is right-aligned in a field of at least
/// `padAmount` characters filled with `padChar`; a sign stands before the field.
struct StringBuilderExtensions {
    static constexpr uint32_t kDefaultDecimalPlaces = 5;
    static constexpr uint32_t kMostDecimalPlaces = 9;

    /// `baseVal` from 2 to 16; any other throws.
    static std::string& Concat(std::string& builder, uint32_t uintVal, uint32_t padAmount = 0, char padChar = '0',
                               uint32_t baseVal = 10);
    static std::string& Concat(std::string& builder, int32_t intVal, uint32_t padAmount = 0, char padChar = '0',
                               uint32_t baseVal = 10);

    /// Rounded to `decimalPlaces` (at most kMostDecimalPlaces), halves away from zero. An integral part beyond 32
    /// bits is cut to the nearest 32-bit value; infinities and NaN are written as words.
    static std::string& Concat(std::string& builder, float floatVal, uint32_t decimalPlaces = kDefaultDecimalPlaces,
                               uint32_t padAmount = 0, char padChar = '0');
};

}  // namespace Corvane

namespace Game {

/// Text measures for scripts, whose strings are bytes: they count and cut text by UTF-16 unit, as text layout does.
class StringUtil {
public:
    static void Describe(Engine::TypeBuilder<StringUtil>& type);

    static int32_t GetCharacterCount(std::string_view text);

    /// Throws when the range is not inside the text.
    static std::string Substring(std::string_view text, int32_t start, int32_t length);

    /// -1 when there is none.
    static int32_t LastIndexOf(std::string_view text, std::string_view value);
};

}  // namespace Game
