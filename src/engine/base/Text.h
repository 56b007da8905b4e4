#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8. Nothing here depends on the locale.
namespace Engine::Text {

/// Only ASCII letters change case.
std::string ToLower(std::string_view text);
/// The same, in place, for a caller that reuses its buffer.
void LowerInPlace(std::string& text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// Without ASCII white space at either end.
std::string_view Trim(std::string_view text);

enum class EmptyPieces { Keep, Drop };

/// Cuts at every one of the `separators` characters. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators,
                                    EmptyPieces emptyPieces = EmptyPieces::Keep);

/// Replaces every occurrence; an empty `from` matches nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Invalid sequences and unpaired surrogates become U+FFFD.
std::string ToValidUtf8(std::string_view text);
std::u16string ToUtf16(std::string_view text);
/// The same into `out`, whose memory it reuses.
void ToUtf16(std::string_view text, std::u16string& out);
std::string ToUtf8(std::u16string_view text);
size_t Utf16Length(std::string_view text);

/// Whole decimal numbers, with an optional sign and white space around them. Nothing when out of range.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

/// Two lower-case digits a byte.
std::string ToHex(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ParseHex(std::string_view digits);

}  // namespace Engine::Text
