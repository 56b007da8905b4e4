/*
 * Tests and measures rectangles, boxes, rays and planes. Boxes are stored as a center and half
 * size, so comparisons go through the corners, while rays and transforms use the stored form
 * directly. Growing a box rebuilds that form from the new corners.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace Engine {

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    return other.Max().x > x && other.x < Max().x && other.Max().y > y && other.y < Max().y;
}

// A default box is the point at the origin, and that point stays inside the grown box.
void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
    return Intersects({point, kZero});
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min(), other.Max())) && glm::all(glm::lessThanEqual(other.Min(), Max()));
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::min(glm::max(point, Min()), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return SqrMagnitude(point - ClosestPoint(point));
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    // Each axis narrows the stretch of ray inside the box: a center 5 ahead with extent 1 leaves 4
    // to 6. Starting at 0 rules out boxes behind.
    float enter = 0.0f;
    float leave = kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - ray.origin[axis];
        // Dividing by 0 could give NaN; a ray parallel to these faces only has to start between
        // them.
        if (ray.direction[axis] == 0.0f) {
            if (std::abs(offset) > extents[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float middle = offset / ray.direction[axis];
        const float reach = extents[axis] / std::abs(ray.direction[axis]);
        enter = std::max(enter, middle - reach);
        leave = std::min(leave, middle + reach);
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    const Vector4 reach =
        glm::abs(matrix[0]) * extents.x + glm::abs(matrix[1]) * extents.y + glm::abs(matrix[2]) * extents.z;
    return {MultiplyPoint(matrix, center), Vector3(reach)};
}

Plane Plane::Through(const Vector3& point, const Vector3& normal) {
    const Vector3 unit = Normalized(normal);
    return {unit, -glm::dot(unit, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    // A parallel ray divides by 0, and the infinity or NaN fails the test below.
    const float along = -GetDistanceToPoint(ray.origin) / glm::dot(normal, ray.direction);
    return along >= 0.0f && along < kInfinity ? std::optional(along) : std::nullopt;
}

FrustumPlanes ExtractFrustumPlanes(const Matrix4x4& worldToClip) {
    const Matrix4x4 rows = glm::transpose(worldToClip);
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        // Clip space keeps -w <= x <= w, so row 3 plus row 0 gives the left plane and row 3 minus
        // row 0 the right.
        const Vector4 plane = i % 2 == 0 ? rows[3] + rows[i / 2] : rows[3] - rows[i / 2];
        const float length = glm::length(Vector3(plane));
        planes[i] = {Vector3(plane) / length, plane.w / length};
    }
    return planes;
}

}  // namespace Engine
