/*
 * Expands patterns such as "{0,8:F2}" into text. FormatPattern copies plain characters and hands
 * each brace item to FormatItem, which picks the argument, has FormatValue format it and pads the
 * result. Numbers become a Decimal, and a letter format or a picture such as "#,##0.00" becomes a
 * Layout from which Lay writes the digits. The E and X formats, floating-point G and G with a
 * precision go to fmt instead.
 */
#include "engine/base/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

constexpr int kMaxPrecision = 99;
constexpr int kMaxWidth = 10000;

/// A number as decimal digits, so that rounding sees what a reader sees: 2.5 and 0.125f are exact halves.
struct Decimal {
    static Decimal From(int64_t value) {
        // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has
        // no signed form.
        const std::string digits = fmt::to_string(value < 0 ? 0 - static_cast<uint64_t>(value) : value);
        return {value < 0, digits, static_cast<int>(digits.size())};
    }

    static Decimal From(double value, int significantDigits) {
        // Scientific form yields both parts directly: at 7 digits 0.125 prints as "1.250000e-01",
        // so digits is "1250000" and point is -1 + 1 = 0.
        const std::string text = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
        const size_t exponent = text.find('e');
        return {value < 0.0, Text::Replace(text.substr(0, exponent), ".", ""),
                *Text::ParseInt(text.substr(exponent + 1)) + 1};
    }

    /// Halves go away from zero.
    void Round(int decimals) {
        // The number of digits that survive. It can be 0 and still round up: 0.05 to one decimal
        // has point -1, so keep is 0, the leading 5 carries, and the result is 0.1.
        const int keep = point + decimals;
        const bool up = keep >= 0 && DigitAt(keep) >= '5';
        digits.resize(std::clamp(keep, 0, static_cast<int>(digits.size())));
        if (!up) {
            return;
        }
        // Trailing nines carry into the digit before them and are dropped, since DigitAt reads
        // missing digits as 0. 9.99 to one decimal keeps "99", loses both, and becomes "1" with
        // point 2, which is 10.0.
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "1";
            ++point;
        } else {
            ++digits.back();
        }
    }

    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
    // A value rounded to zero loses its minus: -0.4 without decimals gives "0".
    std::string_view Sign() const { return negative && digits.find_first_not_of('0') != digits.npos ? "-" : ""; }

    bool negative;
    std::string digits;
    int point;  ///< How many of the digits stand before the decimal point.
};

// Decimals past minDecimals show only up to the last nonzero one. The prefix and suffix are views,
// so the format text must outlive the layout.
struct Layout {
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool percent = false;
    std::string_view prefix;
    std::string_view suffix;
};

std::string Lay(Decimal number, const Layout& layout) {
    number.point += layout.percent ? 2 : 0;
    number.Round(layout.maxDecimals);

    // A negative index stands for a padding zero: 5 with minWhole 3 has point 1, so first is -2
    // and the whole part is "005". The loop then drops leading zeros beyond minWhole.
    int first = std::min(0, number.point - layout.minWhole);
    while (number.point - first > layout.minWhole && number.DigitAt(first) == '0') {
        ++first;
    }
    int decimals = layout.maxDecimals;
    while (decimals > layout.minDecimals && number.DigitAt(number.point + decimals - 1) == '0') {
        --decimals;
    }

    std::string text = fmt::format("{}{}", number.Sign(), layout.prefix);
    for (int i = first; i < number.point + decimals; ++i) {
        if (i == number.point) {
            text += '.';
        } else if (layout.grouped && i > first && i < number.point && (number.point - i) % 3 == 0) {
            text += ',';
        }
        text += number.DigitAt(i);
    }
    return text.append(layout.suffix);
}

std::string FormatPicture(const Decimal& number, std::string_view picture) {
    const size_t firstDigit = picture.find_first_of("0#");
    if (firstDigit == picture.npos) {
        return std::string(picture);
    }
    // A dot right before the first digit belongs to the number, so ".00" is all decimals.
    const size_t begin = firstDigit - (firstDigit > 0 && picture[firstDigit - 1] == '.');
    const size_t end = std::min(picture.find_first_not_of("0#,.", begin), picture.size());
    const std::string_view body = picture.substr(begin, end - begin);
    const std::string_view whole = body.substr(0, body.find('.'));
    const std::string_view fraction = body.substr(std::min(whole.size() + 1, body.size()));
    // For "#,##0.0#%", minWhole is 1 and decimals run from 1 to 2, so 12.3456 gives "1,234.56%".
    // When the fraction has no '0', npos plus 1 wraps to 0.
    return Lay(number, {.minWhole = static_cast<int>(std::count(whole.begin(), whole.end(), '0')),
                        .minDecimals = static_cast<int>(fraction.rfind('0') + 1),
                        .maxDecimals = static_cast<int>(fraction.size()),
                        .grouped = whole.find(',') != whole.npos,
                        .percent = picture.find('%') != picture.npos,
                        .prefix = picture.substr(0, begin),
                        .suffix = picture.substr(end)});
}

template <class Number>
std::string FormatNumber(Number value, std::string_view format) {
    constexpr bool kWhole = std::is_integral_v<Number>;
    constexpr int kSignificant = std::is_same_v<Number, float> ? 7 : 15;
    const auto real = static_cast<double>(value);
    if (!std::isfinite(real)) {
        return std::isnan(real) ? "NaN" : (real > 0.0 ? "Infinity" : "-Infinity");
    }
    const Decimal number = kWhole ? Decimal::From(static_cast<int64_t>(value)) : Decimal::From(real, kSignificant);

    const char letter = format.empty() ? 'G' : Text::ToUpper(format.substr(0, 1))[0];
    const std::optional<int> precision = format.size() > 1 ? Text::ParseInt(format.substr(1)) : std::nullopt;
    // "F2" is a letter format, but a letter followed by anything other than a number from 0 to 99
    // is read as a picture.
    const bool isLetterFormat = format.size() <= 1 || (precision && *precision >= 0 && *precision <= kMaxPrecision);
    if (letter < 'A' || letter > 'Z' || !isLetterFormat) {
        return FormatPicture(number, format);
    }

    const int decimals = precision.value_or(2);
    switch (letter) {
        case 'F':
        case 'N':
            return Lay(number, {.minDecimals = decimals, .maxDecimals = decimals, .grouped = letter == 'N'});
        case 'P':
            return Lay(number, {1, decimals, decimals, true, true, "", " %"});
        case 'E':
            return fmt::format("{:.{}E}", real, precision.value_or(6));
        case 'G':
            // Adding 0.0 turns negative zero into plain zero.
            return kWhole && !precision ? Lay(number, {})
                                        : fmt::format("{:.{}G}", real + 0.0, precision.value_or(kSignificant));
    }
    if constexpr (kWhole) {
        if (letter == 'D') {
            return Lay(number, {.minWhole = std::max(precision.value_or(1), 1)});
        }
        if (letter == 'X') {
            // The unsigned type of the same width keeps a negative number's own bits: a 32-bit -1
            // gives "ffffffff".
            const auto bits = static_cast<std::make_unsigned_t<Number>>(value);
            const std::string digits = fmt::format("{:0>{}x}", bits, precision.value_or(1));
            return format[0] == 'X' ? Text::ToUpper(digits) : digits;
        }
    }
    Throw("The format \"{}\" does not suit the number {}", format, value);
}

/// `item` is what stands between the braces.
std::string FormatItem(std::string_view item, std::span<const FormatArgument> arguments) {
    // The head ends at the first colon, so a comma in the format, as in "0:#,##0", is not taken
    // for a width.
    const std::string_view head = item.substr(0, item.find(':'));
    const size_t comma = head.find(',');
    const std::optional<int> index = Text::ParseInt(head.substr(0, comma));
    const std::optional<int> width = comma == head.npos ? 0 : Text::ParseInt(head.substr(comma + 1));
    if (!index || !width || *width < -kMaxWidth || *width > kMaxWidth) {
        Throw("The format item \"{{{}}}\" is malformed", item);
    }
    const std::string text = FormatValue(arguments[CheckedIndex(*index, arguments.size())],
                                         item.substr(std::min(head.size() + 1, item.size())));
    // Text longer than the width is kept whole, without padding.
    const int room = *width == 0 ? 0 : std::abs(*width) - static_cast<int>(Text::Utf16Length(text));
    const std::string padding(std::max(room, 0), ' ');
    return *width < 0 ? text + padding : padding + text;
}

}  // namespace

// Only numbers use the format; an empty argument gives an empty text.
std::string FormatValue(const FormatArgument& value, std::string_view format) {
    return std::visit(
        [format]<class T>(const T& held) -> std::string {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else {
                return FormatNumber(held, format);
            }
        },
        value);
}

std::string FormatPattern(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '{' && c != '}') {
            result += c;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == c) {
            // Doubled braces are tested before items, so "{{0}}" gives the text "{0}".
            result += pattern[++i];
        } else if (const size_t close = pattern.find('}', i); c == '{' && close != pattern.npos) {
            // The item ends at the first closing brace, so a format cannot contain one.
            result += FormatItem(pattern.substr(i + 1, close - i - 1), arguments);
            i = close;
        } else {
            Throw("The pattern \"{}\" has an unmatched brace", pattern);
        }
    }
    return result;
}

}  // namespace Engine
