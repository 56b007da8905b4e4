#include "engine/base/Base64.h"

#include <array>

#include "engine/base/Error.h"

namespace Engine::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNone = -1;
constexpr int kPad = -2;
constexpr int kSpace = -3;

constexpr std::array<int, 256> kValues = [] {
    std::array<int, 256> values{};
    values.fill(kNone);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    values['='] = kPad;
    for (const char space : {' ', '\t', '\r', '\n'}) {
        values[static_cast<unsigned char>(space)] = kSpace;
    }
    return values;
}();

}  // namespace

std::string Encode(ByteView data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        const size_t left = data.size() - i;
        const uint32_t bits = (uint32_t{data[i]} << 16) | (left > 1 ? uint32_t{data[i + 1]} << 8 : 0u) |
                              (left > 2 ? uint32_t{data[i + 2]} : 0u);
        text += kAlphabet[(bits >> 18) & 63];
        text += kAlphabet[(bits >> 12) & 63];
        text += left > 1 ? kAlphabet[(bits >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[bits & 63] : '=';
    }
    return text;
}

Bytes Decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (const char c : text) {
        const int value = kValues[static_cast<unsigned char>(c)];
        if (value == kSpace) {
            continue;
        }
        if (value == kNone || (value >= 0 && padding > 0)) {
            Throw("Base64 text holds '{}' where it may not", c);
        }
        if (value == kPad) {
            if (count < 2 || ++padding + count > 4) {
                Throw("Base64 text is padded wrongly");
            }
            continue;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            out.insert(out.end(),
                       {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)});
            bits = 0;
            count = 0;
        }
    }
    if (padding > 0 && count + padding != 4) {
        Throw("Base64 text is padded wrongly");
    }
    if (count == 1) {
        Throw("Base64 text ends in the middle of a byte");
    }
    if (count >= 2) {
        bits <<= 6 * (4 - count);
        out.push_back(static_cast<uint8_t>(bits >> 16));
        if (count == 3) {
            out.push_back(static_cast<uint8_t>(bits >> 8));
        }
    }
    return out;
}

}  // namespace Engine::Base64
