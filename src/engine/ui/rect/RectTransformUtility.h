#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Between screen points and the rectangles of UI elements. With no ray given, a screen point is taken as an
/// overlay canvas sees it: the ray runs forward through (x, y) of world space.
class RectTransformUtility {
public:
    static void Describe(TypeBuilder<RectTransformUtility>& type);

    /// The ray along which an overlay canvas sees a screen point.
    static Ray OverlayRay(Vector2 screenPoint);

    /// Where the ray meets the rectangle's plane, in the rectangle's local space; nothing when it runs along the plane
    /// or away from it.
    static std::optional<Vector2> RayToLocalPoint(const RectTransform& rect, const Ray& ray);

    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint) {
        return RayToLocalPoint(rect, OverlayRay(screenPoint));
    }

    /// Edges count as inside.
    static bool RectangleContainsRay(const RectTransform& rect, const Ray& ray);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
        return RectangleContainsRay(rect, OverlayRay(screenPoint));
    }

    /// The box around the rectangle, less the padding (left, bottom, right, top), in the space of `space`, or of the
    /// world for none.
    static Rect BoundsIn(const RectTransform& rect, const Transform* space, const Vector4& padding = Vector4(0.0f));

    /// Where the world point appears on the screen of an overlay canvas.
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return Vector2(worldPoint); }
};

}  // namespace Engine
