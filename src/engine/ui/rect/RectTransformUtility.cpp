/*
 * Converts between rays, rectangles and boxes for UI elements. RayToLocalPoint does the plane
 * intersection, and RectangleContainsRay tests its result against the element's own rectangle, so
 * hits follow the element's rotation and scale. BoundsIn goes the other way and carries the
 * corners into another space.
 */
#include "engine/ui/rect/RectTransformUtility.h"

#include <cmath>

namespace Engine {
namespace {

/// Far enough behind any overlay element for the ray to start in front of all of them.
constexpr float kOverlayRayStart = -100000.0f;

}  // namespace

void RectTransformUtility::Describe(TypeBuilder<RectTransformUtility>& type) {
    type.Named("Engine.RectTransformUtility");
    type.Static("ScreenPointToLocalPointInRectangle", [](const RectTransform& rect, Vector2 screenPoint) {
        const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
        // The flag tells a miss from a hit at the origin, since a miss gives the zero point too.
        return std::tuple(local.has_value(), local.value_or(Vector2(0.0f)));
    });
    type.Static<&RectTransformUtility::RectangleContainsScreenPoint>("RectangleContainsScreenPoint");
    type.Static<&RectTransformUtility::WorldToScreenPoint>("WorldToScreenPoint");
}

Ray RectTransformUtility::OverlayRay(Vector2 screenPoint) {
    return {Vector3(screenPoint, kOverlayRayStart), kForward};
}

std::optional<Vector2> RectTransformUtility::RayToLocalPoint(const RectTransform& rect, const Ray& ray) {
    const Vector3 origin = rect.Position();
    const Vector3 normal = rect.TransformDirection(kForward);
    const float facing = glm::dot(ray.direction, normal);
    // Close to 0 the ray runs along the plane, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) {
        return std::nullopt;
    }
    // The gap to the plane along the normal, divided by how much of it each unit of ray covers: a
    // gap of 50 with facing 0.5 takes 100 units.
    const float distance = glm::dot(origin - ray.origin, normal) / facing;
    // Written as a negation so that NaN, which fails every comparison, is turned away as well as
    // planes behind the ray's start.
    if (!(distance >= 0.0f) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(distance));
    if (!std::isfinite(local.x + local.y)) {
        return std::nullopt;
    }
    return Vector2(local);
}

Rect RectTransformUtility::BoundsIn(const RectTransform& rect, const Transform* space, const Vector4& padding) {
    const Rect& local = rect.GetRect();
    const Vector2 min = local.Min() + Vector2(padding.x, padding.y);
    const Vector2 max = local.Max() - Vector2(padding.z, padding.w);
    // Matrices apply from the right: local to world first, then world to `space`.
    const Matrix4x4 toSpace = space ? space->WorldToLocal() * rect.LocalToWorld() : rect.LocalToWorld();
    Vector2 low{INFINITY, INFINITY};
    Vector2 high{-INFINITY, -INFINITY};
    // All four corners are needed, since after a rotation any of them can be the outermost.
    for (const Vector2& corner : {min, Vector2(min.x, max.y), max, Vector2(max.x, min.y)}) {
        const Vector2 at(MultiplyPoint(toSpace, Vector3(corner, 0.0f)));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    return Rect::FromMinMax(low, glm::max(low, high));
}

bool RectTransformUtility::RectangleContainsRay(const RectTransform& rect, const Ray& ray) {
    const auto local = RayToLocalPoint(rect, ray);
    if (!local) {
        return false;
    }
    const Rect& area = rect.GetRect();
    return local->x >= area.x && local->y >= area.y && local->x <= area.x + area.width &&
           local->y <= area.y + area.height;
}

}  // namespace Engine
