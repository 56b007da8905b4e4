/*
 * Converts between unit floats, small integers or normals and their packed forms, by stateless
 * arithmetic. The bit-field functions share Mask for a field's width and Quantise for rounding to
 * the nearest step. The packers check no input, so callers keep values in range.
 */
#include "render/core/util/Packing.h"

#include <cmath>

namespace SrpEngine {
namespace {

uint32_t Mask(int bits) {
    return (1u << (static_cast<uint32_t>(bits) & 31u)) - 1u;
}

uint32_t Shifted(uint32_t value, int offset) {
    return value << (static_cast<uint32_t>(offset) & 31u);
}

/// The single-precision product, plus a half in double precision, truncated.
int32_t Quantise(float product) {
    return Engine::ToInt(static_cast<double>(product) + 0.5);
}

}  // namespace

int32_t Packing::Pack1616To32(const Engine::Vector2Int& data) {
    // y is masked because a negative one would otherwise set all the upper bits: (1, -1) packs to
    // 0x0001FFFF, and its y unpacks as 65535.
    return static_cast<int32_t>((static_cast<uint32_t>(data.x) << 16) | (static_cast<uint32_t>(data.y) & 0xFFFFu));
}

Engine::Vector2Int Packing::UnPack32To1616(int32_t data) {
    const auto bits = static_cast<uint32_t>(data);
    return {static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFFu)};
}

uint32_t Packing::BitFieldExtract(uint32_t data, int offset, int numBits) {
    return (data >> (static_cast<uint32_t>(offset) & 31u)) & Mask(numBits);
}

int32_t Packing::UnpackInt(float f, int numBits) {
    return Quantise(f * static_cast<float>(Mask(numBits)));
}

uint32_t Packing::PackFloatToUInt(float src, int offset, int numBits) {
    // For example, 0.5 in 8 bits is 127.5, which the added half turns into 128.
    return Shifted(static_cast<uint32_t>(Quantise(src * static_cast<float>(Mask(numBits)))), offset);
}

float Packing::UnpackUIntToFloat(uint32_t src, int offset, int numBits) {
    const uint32_t mask = Mask(numBits);
    // The mask must not be 0: a width of 0 or 32 would make the scale infinite and the result NaN.
    const float scale = 1.0f / static_cast<float>(mask);
    return static_cast<float>(BitFieldExtract(src, offset, numBits)) * scale;
}

uint32_t Packing::PackToR10G10B10A2(const Engine::Vector4& rgba) const {
    const auto channel = [](float value, float scale) { return static_cast<uint32_t>(Quantise(value * scale)); };
    return channel(rgba.x, 1023.0f) | (channel(rgba.y, 1023.0f) << 10) | (channel(rgba.z, 1023.0f) << 20) |
           (channel(rgba.w, 3.0f) << 30);
}

Engine::Vector4 Packing::UnpackFromR10G10B10A2(uint32_t rgba) {
    constexpr float kTenBits = 1.0f / 1023.0f;
    constexpr float kTwoBits = 1.0f / 3.0f;
    return {static_cast<float>(rgba & 1023u) * kTenBits, static_cast<float>((rgba >> 10) & 1023u) * kTenBits,
            static_cast<float>((rgba >> 20) & 1023u) * kTenBits, static_cast<float>(rgba >> 30) * kTwoBits};
}

Engine::Vector2 Packing::PackNormalHemiOctEncode(const Engine::Vector3& n) {
    const float length = std::abs(n.x) + std::abs(n.y) + std::abs(n.z);
    const Engine::Vector2 p(n.x / length, n.y / length);
    // The sum and difference turn the diamond |x| + |y| <= 1 into the full square from -1 to 1:
    // (1, 0, 0) becomes (1, 1), and (0, 0, 1) becomes (0, 0).
    return {p.x + p.y, p.x - p.y};
}

Engine::Vector3 Packing::UnpackNormalHemiOctEncode(const Engine::Vector2& f) {
    const float t = (f.x + f.y) * 0.5f;
    const float u = (f.x - f.y) * 0.5f;
    // z is what x and y leave of a sum of 1, which is why its sign cannot be recovered.
    return glm::normalize(Engine::Vector3(t, u, 1.0f - std::abs(t) - std::abs(u)));
}

}  // namespace SrpEngine
