#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Math.h"

namespace Engine {

/// A colour with straight alpha; 1 is full intensity, and more is allowed.
struct Color {
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    /// Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> ParseHex(std::string_view text);

    /// Conversions between the sRGB curve and linear light; alpha is kept.
    Color Linear() const;
    Color Gamma() const;

    constexpr Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(const Color& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(const Color& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr bool operator==(const Color&) const = default;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

/// A colour of one byte a channel, as vertices and pixels hold it.
struct Color32 {
    /// Clamps and rounds each channel.
    static Color32 From(const Color& color) {
        const auto toByte = [](float channel) { return ToInt<uint8_t>(channel * 255.0f + 0.5f); };
        return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    }

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

float GammaToLinear(float channel);
float LinearToGamma(float channel);

}  // namespace Engine
