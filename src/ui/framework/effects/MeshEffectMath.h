#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Math.h"
#include "engine/ui/graphic/VertexHelper.h"

// The change tests and areas that the mesh effects share.
namespace Corvane::MeshEffectMath {

/// Colours and pairs count as changed from this squared distance on.
inline constexpr float kTolerance = 9.99999944e-11f;

template <int N>
bool Differ(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    const glm::vec<N, float> d = a - b;
    return glm::dot(d, d) >= kTolerance;
}

inline bool Differ(const Engine::Color& a, const Engine::Color& b) {
    return Differ(a.ToVector(), b.ToVector());
}

/// A share of a zero-size area is 0.
inline float Fraction(float offset, float size) {
    return size != 0.0f ? offset / size : 0.0f;
}

/// The smallest rectangle around the positions of a stream that is not empty.
inline Engine::Rect Bounds(const std::vector<Engine::UIVertex>& stream) {
    Engine::Vector2 low{stream.front().position};
    Engine::Vector2 high = low;
    for (const Engine::UIVertex& vertex : stream) {
        low = glm::min(low, Engine::Vector2(vertex.position));
        high = glm::max(high, Engine::Vector2(vertex.position));
    }
    return Engine::Rect::FromMinMax(low, high);
}

}  // namespace Corvane::MeshEffectMath
