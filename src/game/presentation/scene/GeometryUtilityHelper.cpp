/*
 * Builds a camera's six frustum planes and tests spheres against spheres and boxes.
 */
#include "game/presentation/scene/GeometryUtilityHelper.h"

#include "engine/graphics/Camera.h"

namespace Corvane {

void GeometryUtilityHelper::ExtractPlanes(std::array<Engine::Plane, 6>& planes, const Engine::Camera& camera) {
    // The view matrix stands on the right so that it acts on a world point first, giving planes in
    // world space.
    ExtractPlanes(planes, camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

void GeometryUtilityHelper::ExtractPlanes(std::array<Engine::Plane, 6>& planes,
                                          const Engine::Matrix4x4& worldToProjectionMatrix) {
    planes = Engine::ExtractFrustumPlanes(worldToProjectionMatrix);
}

bool SphereBounds::Intersects(const SphereBounds& other) const {
    const Engine::Vector3 between = Center - other.Center;
    const float reach = Radius + other.Radius;
    // Compares squares to spare a root; touching counts.
    return glm::dot(between, between) <= reach * reach;
}

bool SphereBounds::Intersects(const Engine::Bounds& box) const {
    const Engine::Vector3 low = box.Min();
    const Engine::Vector3 high = box.Max();
    // Sums the squared distance to the nearest box point; an axis inside the box adds 0. Gaps of
    // 3, 4 and 0 give 25, which radius 5 just reaches.
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (Center[axis] < low[axis]) {
            squared += (low[axis] - Center[axis]) * (low[axis] - Center[axis]);
        } else if (Center[axis] > high[axis]) {
            squared += (Center[axis] - high[axis]) * (Center[axis] - high[axis]);
        }
    }
    return squared <= Radius * Radius;
}

}  // namespace Corvane
