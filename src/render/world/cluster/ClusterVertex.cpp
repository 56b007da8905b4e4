/*
 * Packs a cluster vertex into five 32-bit words and unpacks it again. Pack quantises each
 * component into 16 bits, or 8 for a folded direction's axis, and ORs the pieces into words;
 * Unpack takes them apart in the same layout. The words carry no scale, so both directions need
 * the same two scales. The trip is lossy: normals and tangents lose their length, and of the
 * tangent's w only the sign survives.
 */
#include "render/world/cluster/ClusterVertex.h"

#include <algorithm>
#include <cmath>

namespace SrpEngine::Cluster {

namespace {

/// The nearest whole number of steps, within ±limit.
int32_t Quantise(float value, float step, int32_t limit) {
    const float steps = value / step;
    // A zero step ends here too: a non-zero value becomes infinite and takes the limit of its
    // sign, while 0 / 0 is NaN and gives 0.
    if (!std::isfinite(steps)) {
        return std::isnan(steps) ? 0 : (steps > 0 ? limit : -limit);
    }
    return static_cast<int32_t>(std::lround(std::clamp(steps, static_cast<float>(-limit), static_cast<float>(limit))));
}

uint32_t Signed16(float value, float step) {
    // The cast through uint16_t stops sign extension: -1 becomes 0x0000FFFF, so it can be ORed
    // with a neighbour without filling the upper half.
    return static_cast<uint16_t>(static_cast<int16_t>(Quantise(value, step, 32767)));
}

float FromSigned16(uint32_t bits, float step) {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(bits))) * step;
}

uint32_t Unsigned16(float value) {
    const float unit = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : (value > 0 ? 1.0f : 0.0f);
    return static_cast<uint32_t>(std::lround(unit * 65535.0f));
}

/// A direction folded onto the square [-1, 1]², as two signed bytes (x low).
uint32_t Octahedral(Engine::Vector3 direction) {
    const float length = std::abs(direction.x) + std::abs(direction.y) + std::abs(direction.z);
    // A direction without a usable length packs as 0, which FromOctahedral reads as +Z.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return 0;
    }
    direction /= length;
    Engine::Vector2 folded(direction.x, direction.y);
    if (direction.z < 0.0f) {
        // The lower half folds outwards over the diagonals. A zero axis must count as positive:
        // (0, 0, -1) becomes (1, 1), whereas a factor of 0 would give (0, 0), which is +Z.
        folded = Engine::Vector2((1.0f - std::abs(direction.y)) * (direction.x >= 0.0f ? 1.0f : -1.0f),
                                 (1.0f - std::abs(direction.x)) * (direction.y >= 0.0f ? 1.0f : -1.0f));
    }
    const auto byte = [](float value) {
        return static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int8_t>(Quantise(value, 1.0f / 127.0f, 127))));
    };
    return byte(folded.x) | byte(folded.y) << 8;
}

Engine::Vector3 FromOctahedral(uint32_t bits) {
    const auto value = [](uint32_t byte) {
        // The byte -128 would give about -1.008, hence the floor at -1.
        return std::max(static_cast<float>(static_cast<int8_t>(static_cast<uint8_t>(byte))) / 127.0f, -1.0f);
    };
    Engine::Vector3 direction(value(bits), value(bits >> 8), 0.0f);
    direction.z = 1.0f - std::abs(direction.x) - std::abs(direction.y);
    // A negative z marks a folded direction: (1, 1) gives z = -1 and fold = 1, which brings x and
    // y back to 0.
    const float fold = std::max(-direction.z, 0.0f);
    direction.x += direction.x >= 0.0f ? -fold : fold;
    direction.y += direction.y >= 0.0f ? -fold : fold;
    return glm::normalize(direction);
}

constexpr uint32_t kNegativeTangent = 1u << 16;

}  // namespace

ClusterVertex::Words ClusterVertex::Pack(const ClusterVertex& vertex, float verticesScale, float verticesUVScale) {
    return {Signed16(vertex.position.x, verticesScale) | Signed16(vertex.position.y, verticesScale) << 16,
            Signed16(vertex.position.z, verticesScale) | Octahedral(vertex.normal) << 16,
            Octahedral(Engine::Vector3(vertex.tangent)) | (vertex.tangent.w < 0.0f ? kNegativeTangent : 0u),
            Signed16(vertex.uv.x, verticesUVScale) | Signed16(vertex.uv.y, verticesUVScale) << 16,
            Unsigned16(vertex.lightmapUV.x) | Unsigned16(vertex.lightmapUV.y) << 16};
}

ClusterVertex ClusterVertex::Unpack(std::span<const uint32_t, kWordCount> words, float verticesScale,
                                    float verticesUVScale) {
    ClusterVertex vertex;
    vertex.position = {FromSigned16(words[0], verticesScale), FromSigned16(words[0] >> 16, verticesScale),
                       FromSigned16(words[1], verticesScale)};
    vertex.normal = FromOctahedral(words[1] >> 16);
    vertex.tangent = Engine::Vector4(FromOctahedral(words[2]), (words[2] & kNegativeTangent) != 0 ? -1.0f : 1.0f);
    vertex.uv = {FromSigned16(words[3], verticesUVScale), FromSigned16(words[3] >> 16, verticesUVScale)};
    vertex.lightmapUV = {static_cast<float>(words[4] & 0xFFFF) / 65535.0f,
                         static_cast<float>(words[4] >> 16) / 65535.0f};
    return vertex;
}

}  // namespace SrpEngine::Cluster
