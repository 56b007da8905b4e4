/*
 * Hands the polygon's local corners to the shared polygon helpers, for its world shape and for
 * point tests; with fewer than three corners it has no shape and contains no point.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace Engine {

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& type) {
    type.Named("Engine.PolygonCollider2D").Base<Collider2D>();
    type.Stored<&PolygonCollider2D::points>("points");
    type.List<&PolygonCollider2D::points>("points");
}

bool PolygonCollider2D::GetWorldShape(WorldShape& shape) const {
    return points.size() >= 3 && PolygonFrom(points.data(), points.size(), shape);
}

bool PolygonCollider2D::ContainsLocal(const Vector2& at) const {
    return points.size() >= 3 && InsidePolygon(points.data(), points.size(), at);
}

}  // namespace Engine
