/*
 * Produces random numbers, points and directions from one running 64-bit state. Next advances it
 * by a constant and scrambles the result; everything else draws from Next, directly or through
 * Value, so the order of calls decides the results.
 */
#include "engine/base/Random.h"

#include "engine/base/Service.h"

namespace Engine {

Random& Random::Shared() {
    return Service<Random>();
}

uint64_t Random::Next() {
    uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

float Random::Value() {
    // 24 bits fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    // Widened first, as max - min can overflow 32 bits. Range(-2, 3) has a span of 5 and gives -2
    // to 2.
    const auto span = static_cast<uint64_t>(int64_t{max} - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    return LerpUnclamped(min, max, Value());
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Value() * 2.0f * kPi;
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    // The sphere's cube root does the same for volume.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vector3 Random::InsideUnitSphere() {
    const float radius = std::cbrt(Value());
    return OnUnitSphere() * radius;
}

Vector3 Random::OnUnitSphere() {
    // Equal bands of height cover equal areas of a sphere, so an even height gives even
    // directions.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * kPi;
    const float radius = std::sqrt(1.0f - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace Engine
