#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

// The change tests that the effects' properties share.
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

}  // namespace Corvane::MeshEffectMath
