#include "engine/physics/PolygonCollider2D.h"

#include "engine/scene/Transform.h"

namespace Engine {

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& type) {
    type.Named("Engine.PolygonCollider2D").Base<Component>();
    type.Stored<&PolygonCollider2D::points>("points");
    type.Stored<&PolygonCollider2D::offset>("offset");
    type.List<&PolygonCollider2D::points>("points");
    type.Field<&PolygonCollider2D::offset>("offset");
    type.Method<&PolygonCollider2D::OverlapPoint>("OverlapPoint");
}

bool PolygonCollider2D::OverlapPoint(const Vector2& worldPoint) const {
    if (points.size() < 3 || !IsActiveAndEnabled()) {
        return false;
    }
    const Vector3 local3 = MultiplyPoint(GetTransform().WorldToLocal(), Vector3(worldPoint, 0.0f));
    const Vector2 at = Vector2(local3) - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        if ((a.y > at.y) != (b.y > at.y) && at.x < (b.x - a.x) * (at.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace Engine
