#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody2D;

/// A flat shape in the plane of its object, seen in world x and y. 2D colliders are not simulated: they answer
/// point tests, and a trigger among them tells `TriggerListener2D` components when another 2D collider comes in.
class Collider2D : public Component {
public:
    static void Describe(TypeBuilder<Collider2D>& type);

    /// The shape in world x and y: a circle, or a polygon (any simple one, convex or not).
    struct WorldShape {
        bool circle = false;
        Vector2 centre{0.0f, 0.0f};
        float radius = 0.0f;
        std::vector<Vector2> points;
        Vector2 min{0.0f, 0.0f};
        Vector2 max{0.0f, 0.0f};
    };

    /// Whether the world point lies inside the shape.
    bool OverlapPoint(const Vector2& worldPoint) const;
    /// Whether the two shapes share any point. Both must be enabled on active objects.
    bool IsTouching(const Collider2D& other) const;

    /// The body on this object or the nearest above it, if any.
    Ref<Rigidbody2D> AttachedRigidbody() const;

    /// Fills `shape` from the current transform. False when the shape is empty.
    virtual bool GetWorldShape(WorldShape& shape) const = 0;
    /// Whether a point of the object's plane, in its local units and less the offset, lies inside.
    virtual bool ContainsLocal(const Vector2& point) const = 0;

    bool isTrigger = false;
    Vector2 offset{0.0f, 0.0f};  ///< Moves the shape, in the object's local units.

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// A polygon shape from local corners, with its bounds.
    bool PolygonFrom(const Vector2* corners, size_t count, WorldShape& shape) const;
};

/// A rectangle centred on the offset.
class BoxCollider2D final : public Collider2D {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& type);
    bool GetWorldShape(WorldShape& shape) const override;
    bool ContainsLocal(const Vector2& point) const override;

    Vector2 size{1.0f, 1.0f};
};

/// A circle about the offset; a scaled object scales it by the larger of its x and y scales.
class CircleCollider2D final : public Collider2D {
public:
    static void Describe(TypeBuilder<CircleCollider2D>& type);
    bool GetWorldShape(WorldShape& shape) const override;
    bool ContainsLocal(const Vector2& point) const override;

    float radius = 0.5f;
};

/// Marks the 2D colliders at and below its object as moving, so that they meet triggers. There is no 2D
/// simulation: the body goes where its transform is put.
class Rigidbody2D final : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody2D>& type);
};

/// Whether the point lies inside the polygon, by the even-odd rule.
bool InsidePolygon(const Vector2* points, size_t count, Vector2 at);
/// Whether two world shapes share a point.
bool ShapesMeet(const Collider2D::WorldShape& a, const Collider2D::WorldShape& b);

/// Implemented by components that hear of 2D colliders coming into a 2D trigger. The trigger's object and the
/// other collider's object hear it (and the objects of their bodies), each given the other collider. A pair counts
/// when at least one of the two has a body, and is looked at after each physics step.
class TriggerListener2D {
public:
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;

    virtual ~TriggerListener2D() = default;
};

}  // namespace Engine
