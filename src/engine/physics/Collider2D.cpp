/*
 * Answers overlap tests between flat colliders in world x and y. For shape against shape,
 * GetWorldShape turns each collider into a circle or polygon with bounds, and ShapesMeet first
 * compares the bounds and then picks the test that fits the two kinds. Point tests go the other
 * way: OverlapPoint brings the world point into local space and leaves the answer to
 * ContainsLocal. Enabling a collider adds it to Physics2DWorld and disabling removes it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Positive when b points counterclockwise from a, negative when clockwise, zero when they are
// parallel: (1, 0) and (0, 1) give 1.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Whether segments ab and cd share a point, touching ends included.
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // d1 and d2 tell on which side of the line ab the points c and d lie; d3 and d4 do the same
    // for a and b about the line cd. Opposite signs in both pairs mean a true crossing.
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
        ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f))) {
        return true;
    }
    // Only a box test, so it holds just for a point already known to be on the line, which is why
    // each use below first asks for a zero cross product.
    const auto onSegment = [](Vector2 p, Vector2 q, Vector2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0.0f && onSegment(a, b, c)) || (d2 == 0.0f && onSegment(a, b, d)) ||
           (d3 == 0.0f && onSegment(c, d, a)) || (d4 == 0.0f && onSegment(c, d, b));
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point between the ends, and a segment of no length falls back to
    // its point a instead of dividing by zero.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Both polygons need at least one point, as the last step reads a[0] and b[0]. The indexes j and l
// trail i and k and start at the last point, so the closing edge is tested too.
bool PolygonsMeet(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0, j = a.size() - 1; i < a.size(); j = i++) {
        for (size_t k = 0, l = b.size() - 1; k < b.size(); l = k++) {
            if (SegmentsMeet(a[j], a[i], b[l], b[k])) {
                return true;
            }
        }
    }
    // No edges cross: either one holds the other or they are apart.
    return InsidePolygon(a.data(), a.size(), b[0]) || InsidePolygon(b.data(), b.size(), a[0]);
}

bool CircleMeetsPolygon(const Collider2D::WorldShape& circle, const std::vector<Vector2>& polygon) {
    // Covers a circle wholly within the polygon, whose edges may all lie farther away than the
    // radius.
    if (InsidePolygon(polygon.data(), polygon.size(), circle.centre)) {
        return true;
    }
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        if (DistanceToSegment(circle.centre, polygon[j], polygon[i]) <= circle.radius) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Counts the edges crossed by a ray from the point towards +x; an odd count means inside. In the
// square from (0, 0) to (2, 2), the point (1, 1) crosses the right edge (1 < 2) but not the left
// (1 < 0 fails), so it is inside.
bool InsidePolygon(const Vector2* points, size_t count, Vector2 at) {
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // Comparing with > at both ends counts a corner level with the point once, not twice, and
        // skips horizontal edges, so b.y - a.y is never zero in the division.
        if ((a.y > at.y) != (b.y > at.y) && at.x < (b.x - a.x) * (at.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool ShapesMeet(const Collider2D::WorldShape& a, const Collider2D::WorldShape& b) {
    // Strict comparisons let boxes that merely touch go on to the exact tests, which count
    // touching as meeting.
    if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y) {
        return false;
    }
    if (a.circle && b.circle) {
        return glm::length(a.centre - b.centre) <= a.radius + b.radius;
    }
    if (a.circle) {
        return CircleMeetsPolygon(a, b.points);
    }
    if (b.circle) {
        return CircleMeetsPolygon(b, a.points);
    }
    return PolygonsMeet(a.points, b.points);
}

void Collider2D::Describe(TypeBuilder<Collider2D>& type) {
    type.Named("Engine.Collider2D").Base<Component>();
    type.Stored<&Collider2D::isTrigger>("isTrigger").Scripted();
    type.Stored<&Collider2D::offset>("offset").Scripted();
    type.Method<&Collider2D::OverlapPoint>("OverlapPoint");
    type.Method<&Collider2D::IsTouching>("IsTouching");
    type.Property<&Collider2D::AttachedRigidbody>("attachedRigidbody");
}

void Collider2D::OnEnable() {
    Service<Physics2DWorld>().Add(*this);
}

void Collider2D::OnDisable() {
    Service<Physics2DWorld>().Remove(*this);
}

bool Collider2D::OverlapPoint(const Vector2& worldPoint) const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // The point is taken at world z = 0 and its local z is dropped. The offset comes off here
    // because ContainsLocal expects a point relative to the middle of the shape.
    const Vector3 local = MultiplyPoint(GetTransform().WorldToLocal(), Vector3(worldPoint, 0.0f));
    return ContainsLocal(Vector2(local) - offset);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    WorldShape own;
    WorldShape theirs;
    // The order matters: ShapesMeet reads the two shapes only after both calls have filled them.
    return IsActiveAndEnabled() && other.IsActiveAndEnabled() && GetWorldShape(own) && other.GetWorldShape(theirs) &&
           ShapesMeet(own, theirs);
}

Ref<Rigidbody2D> Collider2D::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::PolygonFrom(const Vector2* corners, size_t count, WorldShape& shape) const {
    const Matrix4x4& toWorld = GetTransform().LocalToWorld();
    shape.circle = false;
    shape.points.resize(count);
    // The bounds start inside out, so the first corner sets both min and max.
    shape.min = Vector2(std::numeric_limits<float>::infinity());
    shape.max = -shape.min;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 at(MultiplyPoint(toWorld, Vector3(corners[i] + offset, 0.0f)));
        // One corner that is not finite rejects the whole shape; `shape` is then only partly
        // filled and must not be used.
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
            return false;
        }
        shape.points[i] = at;
        shape.min = glm::min(shape.min, at);
        shape.max = glm::max(shape.max, at);
    }
    return true;
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Named("Engine.BoxCollider2D").Base<Collider2D>();
    type.Stored<&BoxCollider2D::size>("size").Scripted();
}

bool BoxCollider2D::GetWorldShape(WorldShape& shape) const {
    // A negative size gives the same box as a positive one. The corners run around the edge in
    // order: size (2, 4) gives (-1, -2), (1, -2), (1, 2), (-1, 2).
    const Vector2 half = glm::abs(size) * 0.5f;
    const Vector2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    return PolygonFrom(corners, 4, shape);
}

bool BoxCollider2D::ContainsLocal(const Vector2& point) const {
    const Vector2 half = glm::abs(size) * 0.5f;
    return std::fabs(point.x) <= half.x && std::fabs(point.y) <= half.y;
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& type) {
    type.Named("Engine.CircleCollider2D").Base<Collider2D>();
    type.Stored<&CircleCollider2D::radius>("radius").Scripted();
}

bool CircleCollider2D::GetWorldShape(WorldShape& shape) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    shape.circle = true;
    shape.points.clear();
    shape.centre = Vector2(transform.TransformPoint(Vector3(offset, 0.0f)));
    // Signs are dropped, so mirroring does not matter: radius 0.5 under scales 2 and -3 gives 1.5.
    shape.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // One check serves for all three values, since an infinity or NaN in any of them leaves the
    // sum not finite.
    if (!std::isfinite(shape.centre.x + shape.centre.y + shape.radius)) {
        return false;
    }
    shape.min = shape.centre - shape.radius;
    shape.max = shape.centre + shape.radius;
    return true;
}

bool CircleCollider2D::ContainsLocal(const Vector2& point) const {
    return glm::length(point) <= std::fabs(radius);
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& type) {
    type.Named("Engine.Rigidbody2D").Base<Component>();
}

}  // namespace Engine
