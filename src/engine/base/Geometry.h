#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/base/Math.h"

namespace Engine {

/// A rectangle by its bottom-left corner and size.
struct Rect {
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// The left and bottom edges are inside, the right and top ones outside.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    constexpr bool operator==(const Rect&) const = default;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct Ray {
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin = kZero;
    Vector3 direction = kForward;  ///< Of unit length.
};

/// An axis-aligned box.
struct Bounds {
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    static Bounds FromSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    /// The distance at which the ray enters, 0 from inside.
    std::optional<float> IntersectRay(const Ray& ray) const;

    /// The box around this one after an affine transform.
    Bounds Transformed(const Matrix4x4& matrix) const;
    bool operator==(const Bounds&) const = default;

    Vector3 center = kZero;
    Vector3 extents = kZero;  ///< Half the size.
};

/// The points p with dot(normal, p) + distance = 0.
struct Plane {
    static Plane Through(const Vector3& point, const Vector3& normal);

    /// Positive on the side that the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return glm::dot(normal, point) + distance; }

    /// How far along the ray the plane lies; nothing when it is parallel or behind.
    std::optional<float> Raycast(const Ray& ray) const;

    Vector3 normal = kUp;
    float distance = 0.0f;
};

/// Left, right, bottom, top, near, far; the normals point inward.
using FrustumPlanes = std::array<Plane, 6>;

FrustumPlanes ExtractFrustumPlanes(const Matrix4x4& worldToClip);

/// False when the box lies wholly behind one of the planes.
inline bool TestPlanes(std::span<const Plane> planes, const Bounds& box) {
    for (const Plane& plane : planes) {
        if (plane.GetDistanceToPoint(box.center) + glm::dot(glm::abs(plane.normal), box.extents) < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
