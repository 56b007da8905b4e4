/*
 * Converts, compares, cuts and parses text without consulting the locale. Case changes touch only
 * ASCII letters and leave the bytes of longer UTF-8 characters alone. The number parsers share one
 * template over std::from_chars. Conversions from UTF-8 repair malformed input first, because the
 * unchecked routines they then call require well-formed text; the way back replaces unpaired
 * surrogates as it meets them.
 */
#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <fmt/format.h>
#include <utf8.h>

namespace Engine::Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a minus but no plus, so one plus is dropped here. "+-5" keeps its
    // plus and is therefore refused instead of being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the end makes "12x" give nothing rather than 12.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string result(text);
    LowerInPlace(result);
    return result;
}

void LowerInPlace(std::string& text) {
    // Asset paths are lowered by the thousand when bundles open, so eight letters are lowered at once: a byte gets
    // 0x20 added where it is below 0x80 and, without its top bit, between 'A' and 'Z'.
    constexpr uint64_t kOnes = 0x0101010101010101;
    char* at = text.data();
    char* const end = at + text.size();
    for (; end - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        const uint64_t low = word & 0x7F * kOnes;
        // For 'A' (0x41), fromA is 0x80 and pastZ 0x66, so their top bits differ, and 0x80 >> 2
        // gives the 0x20 to add. For '[' (0x5B) both top bits are set and cancel out. With low at
        // most 0x7F, no sum exceeds 0xBE, so nothing carries into the next byte.
        const uint64_t fromA = low + (0x80 - 'A') * kOnes;
        const uint64_t pastZ = low + (0x7F - 'Z') * kOnes;
        word |= ((fromA ^ pastZ) & ~word & 0x80 * kOnes) >> 2;
        std::memcpy(at, &word, 8);
    }
    std::transform(at, end, at, Lower);
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Upper);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    // When all is white space, the search gives npos, which min turns into the full length, and
    // the npos + 1 below wraps to 0, so the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators, EmptyPieces emptyPieces) {
    std::vector<std::string_view> pieces;
    // start may equal the size, so "a," ends with an empty piece and empty text yields one, if
    // empty pieces are kept.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start || emptyPieces == EmptyPieces::Keep) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (size_t found; !from.empty() && (found = text.find(from)) != text.npos;) {
        result.append(text.substr(0, found)).append(to);
        // Going on behind the match means inserted text is never searched: replacing "aa" by "a"
        // in "aaaa" gives "aa".
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string ToValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (auto next = text.begin(); next != text.end();) {
        const auto invalid = utf8::find_invalid(next, text.end());
        valid.append(next, invalid);
        next = invalid;
        if (next != text.end()) {
            utf8::unchecked::append(kReplacement, std::back_inserter(valid));
            // Only one byte is skipped, so a three-byte sequence cut short after two bytes becomes
            // two replacements.
            ++next;
        }
    }
    return valid;
}

std::u16string ToUtf16(std::string_view text) {
    if (!utf8::is_valid(text.begin(), text.end())) {
        return ToUtf16(ToValidUtf8(text));
    }
    std::u16string units;
    units.reserve(text.size());
    utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(units));
    return units;
}

void ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    if (!utf8::is_valid(text.begin(), text.end())) {
        const std::string valid = ToValidUtf8(text);
        utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
        return;
    }
    utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(out));
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if ((code & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the second
            // half.
            code = 0x10000 + ((code & 0x3FF) << 10) + (text[++i] & 0x3FF);
        } else if ((code & 0xF800) == 0xD800) {
            code = kReplacement;
        }
        utf8::unchecked::append(code, std::back_inserter(result));
    }
    return result;
}

size_t Utf16Length(std::string_view text) {
    return ToUtf16(text).size();
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return Parse<int32_t>(text);
}

std::optional<int64_t> ParseLong(std::string_view text) {
    return Parse<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

std::string ToHex(std::span<const uint8_t> bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::optional<std::vector<uint8_t>> ParseHex(std::string_view digits) {
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(digits.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* pair = digits.data() + i * 2;
        // Comparing the end pointer refuses "4g", where only one digit is read.
        if (std::from_chars(pair, pair + 2, bytes[i], 16).ptr != pair + 2) {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace Engine::Text
