#pragma once

#include <array>

#include "engine/base/Geometry.h"

namespace Engine {
class Camera;
}

namespace Corvane {

/// Frustum planes written into the caller's array, without allocating.
class GeometryUtilityHelper {
public:
    static void ExtractPlanes(std::array<Engine::Plane, 6>& planes, const Engine::Camera& camera);
    static void ExtractPlanes(std::array<Engine::Plane, 6>& planes, const Engine::Matrix4x4& worldToProjectionMatrix);
};

/// A sphere, for code that wants a sphere test.
struct SphereBounds {
    SphereBounds() = default;
    SphereBounds(const Engine::Vector3& center, float radius) : Center(center), Radius(radius) {}

    bool Intersects(const SphereBounds& other) const;
    bool Intersects(const Engine::Bounds& box) const;

    Engine::Vector3 Center{0.0f};
    float Radius = 0.0f;
};

}  // namespace Corvane
