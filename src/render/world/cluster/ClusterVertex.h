#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/Math.h"

namespace SrpEngine::Cluster {

/// One vertex of a cluster mesh, and its five packed words as the cluster shaders read them:
/// - word 0: position x (bits 0-15) and y (16-31), signed, in steps of the vertex scale;
/// - word 1: position z (0-15), then the normal in octahedral form as two signed bytes (16-23, 24-31);
/// - word 2: the tangent in octahedral form as two signed bytes (0-7, 8-15), bit 16 set when its sign is negative;
/// - word 3: UV u (0-15) and v (16-31), signed, in steps of the UV scale;
/// - word 4: lightmap UV u (0-15) and v (16-31), 0 to 1 in 65535 steps.
/// Values beyond a field's range are clamped to it, and a non-finite one is 0.
struct ClusterVertex {
    static constexpr int kWordCount = 5;
    using Words = std::array<uint32_t, kWordCount>;

    static Words Pack(const ClusterVertex& vertex, float verticesScale, float verticesUVScale);
    static ClusterVertex Unpack(std::span<const uint32_t, kWordCount> words, float verticesScale,
                                float verticesUVScale);

    Engine::Vector3 position{0.0f};
    Engine::Vector3 normal{0.0f, 0.0f, 1.0f};         ///< Unit length once unpacked.
    Engine::Vector4 tangent{1.0f, 0.0f, 0.0f, 1.0f};  ///< Direction in xyz; w is the bitangent's sign, ±1.
    Engine::Vector2 uv{0.0f};
    Engine::Vector2 lightmapUV{0.0f};
};

}  // namespace SrpEngine::Cluster
