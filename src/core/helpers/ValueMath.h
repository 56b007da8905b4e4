#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace Corvane {

struct ColorExtensions {
    /// Sets every colour's alpha in place, and gives the same array.
    static std::vector<Engine::Color>& SetAlpha(std::vector<Engine::Color>& colours, float alpha);
    static Engine::Color SetAlpha(Engine::Color colour, float alpha);
    /// Each channel into [0, 1]: NaN and -inf become 0, +inf 1.
    static Engine::Color Clamp(Engine::Color colour);
    static float Luminance(const Engine::Color& colour);
    /// Red, green and blue from a to b, with t clamped; alpha from a.
    static Engine::Color LerpRGB(const Engine::Color& a, const Engine::Color& b, float t);
};

/// Quadratic and cubic Bézier curves.
struct BezierTool {
    static Engine::Vector3 GetPoint(const Engine::Vector3& p0, const Engine::Vector3& p1, const Engine::Vector3& p2,
                                    float t);
    /// Extrapolates beyond [0, 1].
    static Engine::Vector3 GetFirstDerivative(const Engine::Vector3& p0, const Engine::Vector3& p1,
                                              const Engine::Vector3& p2, float t);
    static Engine::Vector3 GetPoint(const Engine::Vector3& p0, const Engine::Vector3& p1, const Engine::Vector3& p2,
                                    const Engine::Vector3& p3, float t);
    static Engine::Vector3 GetFirstDerivative(const Engine::Vector3& p0, const Engine::Vector3& p1,
                                              const Engine::Vector3& p2, const Engine::Vector3& p3, float t);
};

}  // namespace Corvane
