/*
 * Writes text as escaped literals, appends numbers to a caller's string in place, and gives
 * scripts text functions measured in UTF-16 units. The signed and float forms of Concat come down
 * to the unsigned one, which lays out the digits. The script functions convert the text on entry,
 * so their indices count units and not bytes.
 */
#include "core/text/StringExtensions.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

// An empty result means that the character needs no escape, which is how ToLiteral tells the two
// cases apart.
std::string_view EscapeOf(char character) {
    switch (character) {
        case '\0':
            return "\\0";
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        case '"':
            return "\\\"";
        case '\'':
            return "\\'";
        case '\\':
            return "\\\\";
        default:
            return {};
    }
}

}  // namespace

std::string StringExtensions::ToLiteral(std::string_view input) {
    std::string literal;
    literal.reserve(input.size());
    for (const char character : input) {
        const std::string_view escape = EscapeOf(character);
        if (escape.empty()) {
            literal.push_back(character);
        } else {
            literal.append(escape);
        }
    }
    return literal;
}

std::string& StringBuilderExtensions::Concat(std::string& builder, uint32_t uintVal, uint32_t padAmount, char padChar,
                                             uint32_t baseVal) {
    if (baseVal < 2 || baseVal > 16) {
        Engine::Throw("A number can be written in a base from 2 to 16, not {}", baseVal);
    }
    // Counted first so that the whole field can be appended in one go: 255 in base 16 leaves 15,
    // then 0, which makes 2 digits.
    uint32_t digits = 1;
    for (uint32_t rest = uintVal / baseVal; rest > 0; rest /= baseVal) {
        ++digits;
    }
    builder.append(std::max(padAmount, digits), padChar);
    size_t at = builder.size();
    // Digits overwrite the padding from the right, so 42 in a field of 5 gives "00042". The loop
    // body runs once for 0 too, matching the count of 1 above.
    do {
        builder[--at] = kDigits[uintVal % baseVal];
        uintVal /= baseVal;
    } while (uintVal > 0);
    return builder;
}

std::string& StringBuilderExtensions::Concat(std::string& builder, int32_t intVal, uint32_t padAmount, char padChar,
                                             uint32_t baseVal) {
    if (intVal < 0) {
        builder.push_back('-');
        // Through 64 bits, so that the smallest value has a magnitude too.
        return Concat(builder, static_cast<uint32_t>(-static_cast<int64_t>(intVal)), padAmount, padChar, baseVal);
    }
    return Concat(builder, static_cast<uint32_t>(intVal), padAmount, padChar, baseVal);
}

std::string& StringBuilderExtensions::Concat(std::string& builder, float floatVal, uint32_t decimalPlaces,
                                             uint32_t padAmount, char padChar) {
    if (std::isnan(floatVal)) {
        return builder.append("NaN");
    }
    if (std::isinf(floatVal)) {
        return builder.append(floatVal < 0.0f ? "-Infinity" : "Infinity");
    }
    if (decimalPlaces == 0) {
        return Concat(builder, Engine::ToInt<int32_t>(std::round(floatVal)), padAmount, padChar, 10);
    }
    decimalPlaces = std::min(decimalPlaces, kMostDecimalPlaces);
    int64_t integral = Engine::ToInt<int32_t>(std::trunc(floatVal));
    float fraction = std::fabs(floatVal - static_cast<float>(integral));
    uint64_t scale = 1;
    // Moves the wanted decimals in front of the point: 3.14159 with 2 places becomes 14.159, and
    // adding 0.5 before the cut gives 14.
    for (uint32_t place = 0; place < decimalPlaces; ++place) {
        fraction *= 10.0f;
        scale *= 10;
    }
    uint64_t rounded = static_cast<uint64_t>(fraction + 0.5f);
    // The fraction may round up to a whole: 1.999 with 2 places gives 100 against a scale of 100,
    // so 1 is carried and the text is "2.00".
    if (rounded >= scale) {
        integral += floatVal < 0.0f ? -1 : 1;
        rounded = 0;
    }
    // The sign is settled after rounding: -0.5 has an integral part of 0 that could not carry it,
    // and -0.001 with 2 places is written "0.00" without one.
    if (floatVal < 0.0f && (integral != 0 || rounded != 0)) {
        builder.push_back('-');
    }
    const uint64_t magnitude = static_cast<uint64_t>(integral < 0 ? -integral : integral);
    Concat(builder, static_cast<uint32_t>(std::min<uint64_t>(magnitude, UINT32_MAX)), padAmount, padChar, 10);
    builder.push_back('.');
    const size_t fractionEnd = builder.size() + decimalPlaces;
    builder.append(decimalPlaces, '0');
    // Filled from the right over zeros, which keeps the leading ones: a rounded 5 with 2 places
    // reads "05".
    for (size_t at = fractionEnd; rounded > 0; rounded /= 10) {
        builder[--at] = kDigits[rounded % 10];
    }
    return builder;
}

}  // namespace Corvane

namespace Game {

void StringUtil::Describe(Engine::TypeBuilder<StringUtil>& type) {
    type.Named("StringUtil");
    type.Static<&StringUtil::GetCharacterCount>("GetCharacterCount");
    type.Static<&StringUtil::Substring>("Substring");
    type.Static<&StringUtil::LastIndexOf>("LastIndexOf");
}

int32_t StringUtil::GetCharacterCount(std::string_view text) {
    return static_cast<int32_t>(Engine::Text::Utf16Length(text));
}

std::string StringUtil::Substring(std::string_view text, int32_t start, int32_t length) {
    const std::u16string units = Engine::Text::ToUtf16(text);
    // Negatives are ruled out before the casts, which would turn them into huge sizes, and the sum
    // is taken as size_t because two large int32_t values could overflow. An empty range at the
    // very end is allowed.
    if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > units.size()) {
        Engine::Throw("Substring({}, {}) is not inside a text of {} units", start, length, units.size());
    }
    return Engine::Text::ToUtf8(
        std::u16string_view(units).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

// An empty value is found at the end of the text, so the result is then the text's length in
// units.
int32_t StringUtil::LastIndexOf(std::string_view text, std::string_view value) {
    const size_t found = Engine::Text::ToUtf16(text).rfind(Engine::Text::ToUtf16(value));
    return found == std::u16string::npos ? -1 : static_cast<int32_t>(found);
}

}  // namespace Game
