/*
 * Does colour and Bézier arithmetic in static functions without shared state. Each result depends
 * on the arguments alone, and only the array form of SetAlpha writes to its caller's data.
 * LerpRGB, both GetPoint forms and the cubic derivative first limit t to [0, 1], while the
 * quadratic derivative takes t as given.
 */
#include "core/helpers/ValueMath.h"

#include <cmath>

namespace Corvane {

using namespace Engine;

namespace {

float ClampChannel(float value) {
    // Ordered comparisons with NaN are false, so a clamp built on them could hand it through; it
    // is caught first.
    if (std::isnan(value)) {
        return 0.0f;
    }
    return Engine::Clamp(value, 0.0f, 1.0f);
}

}  // namespace

std::vector<Color>& ColorExtensions::SetAlpha(std::vector<Color>& colours, float alpha) {
    for (Color& colour : colours) {
        colour.a = alpha;
    }
    return colours;
}

Color ColorExtensions::SetAlpha(Color colour, float alpha) {
    colour.a = alpha;
    return colour;
}

Color ColorExtensions::Clamp(Color colour) {
    return {ClampChannel(colour.r), ClampChannel(colour.g), ClampChannel(colour.b), ClampChannel(colour.a)};
}

float ColorExtensions::Luminance(const Color& colour) {
    // The weights add up to 1, so white gives 1 and pure green 0.59; alpha plays no part.
    return 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
}

Color ColorExtensions::LerpRGB(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

Vector3 BezierTool::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 BezierTool::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 BezierTool::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 BezierTool::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                       float t) {
    // Past the ends the tangent stays that of the nearer end: t = 1.5 gives 3 * (p3 - p2).
    t = Clamp01(t);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

}  // namespace Corvane
