/*
 * Converts bytes to Base64 text and back in groups of 24 bits, three bytes against four
 * characters. Both directions rest on one alphabet, from which the decoding table is built at
 * compile time. Decoding is strict about padding and length, and gives nothing at all rather than
 * partial data.
 */
#include "engine/base/Base64.h"

#include <array>

namespace Engine::Base64 {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Has an entry for every byte value, so a lookup needs no range check; -1 marks characters outside
// the alphabet.
constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return values;
}

constexpr std::array<int8_t, 256> kValues = MakeValues();

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::string Encode(ByteView data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around on empty data.
    for (; i + 2 < data.size(); i += 3) {
        // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (const int shift : {18, 12, 6, 0}) {
            text += kAlphabet[(group >> shift) & 63];
        }
    }
    if (const size_t left = data.size() - i; left > 0) {
        // One or two bytes are left, with zeros for the missing ones: "M" alone gives 19 and 16,
        // then two signs of padding, "TQ==".
        const uint32_t group = (data[i] << 16) | (left == 2 ? data[i + 1] << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<Bytes> Decode(std::string_view text) {
    Bytes data;
    data.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;
    int padding = 0;
    for (const char c : text) {
        if (IsSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            // Padding shifts in zeros, so the real bytes stay at their places in the group.
            group <<= 6;
        } else {
            const int8_t value = kValues[static_cast<uint8_t>(c)];
            // Data after padding is refused, so two padded texts joined together do not decode.
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        if (++count == 4) {
            data.push_back(static_cast<uint8_t>(group >> 16));
            if (padding < 2) {
                data.push_back(static_cast<uint8_t>(group >> 8));
            }
            if (padding < 1) {
                data.push_back(static_cast<uint8_t>(group));
            }
            group = 0;
            count = 0;
        }
    }
    // Refuses an unfinished group, such as "TQ=", and excess padding. Empty text passes and gives
    // empty data.
    if (count != 0 || padding > 2) {
        return std::nullopt;
    }
    return data;
}

}  // namespace Engine::Base64
