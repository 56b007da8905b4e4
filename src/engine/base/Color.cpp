/*
 * Parses hexadecimal colours and converts channels between the sRGB curve and linear light.
 */
#include "engine/base/Color.h"

#include <array>
#include <charconv>

namespace Engine {

std::optional<Color> Color::ParseHex(std::string_view text) {
    if (!text.starts_with('#')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    // Texts of one or two digits also get width 1, and then fail the length check.
    const size_t width = text.size() <= 4 ? 1 : 2;
    if (text.size() != 3 * width && text.size() != 4 * width) {
        return std::nullopt;
    }
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * width < text.size(); ++i) {
        const char* digits = text.data() + i * width;
        unsigned value = 0;
        // Both digits must be consumed, or "1G" would pass as 1.
        if (std::from_chars(digits, digits + width, value, 16).ptr != digits + width) {
            return std::nullopt;
        }
        // Dividing by 15 equals doubling the digit: 8 / 15 = 0x88 / 255.
        channels[i] = static_cast<float>(value) / (width == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::Linear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::Gamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

// The curve is straight near black and a power above that; LinearToGamma switches at the matching
// linear value.
float GammaToLinear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float channel) {
    return channel <= 0.0031308f ? channel * 12.92f : 1.055f * std::pow(channel, 1.0f / 2.4f) - 0.055f;
}

}  // namespace Engine
