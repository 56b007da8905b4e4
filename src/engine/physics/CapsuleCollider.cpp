/*
 * Keeps a capsule's radius, height and axis and makes the matching Bullet capsule. Each setter
 * that accepts its value calls `ShapeChanged`, since the measures are built into the shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"

namespace Engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Named("Engine.CapsuleCollider").Base<Collider>();
    type.Stored<&CapsuleCollider::radius>("radius");
    type.Property<&CapsuleCollider::Radius, &CapsuleCollider::SetRadius>("radius");
    type.Stored<&CapsuleCollider::height>("height");
    type.Property<&CapsuleCollider::Height, &CapsuleCollider::SetHeight>("height");
    type.Stored<&CapsuleCollider::direction>("direction");
    type.Property<&CapsuleCollider::Direction, &CapsuleCollider::SetDirection>("direction");
}

void CapsuleCollider::SetRadius(float value) {
    if (std::isfinite(value)) {
        radius = std::abs(value);
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float value) {
    if (std::isfinite(value)) {
        height = std::abs(value);
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(int value) {
    // Other axis numbers are ignored, and the old one stays.
    if (value >= 0 && value <= 2) {
        direction = value;
        ShapeChanged();
    }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    // A capsule's section stays round, so the larger scale of the two cross axes applies to the
    // radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // With radius 0.5, height 2, the Y axis and scale (2, 3, 1), this is 0.5 * 2 = 1 and the
    // straight part 2 * 3 - 2 * 1 = 4. A height below twice the radius leaves no straight part,
    // which makes a ball.
    const float round = std::abs(radius) * across;
    // Bullet measures the straight part alone.
    const float straight = std::max(0.0f, std::abs(height) * scale[axis] - 2.0f * round);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(round, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(round, straight);
        default:
            return std::make_unique<btCapsuleShape>(round, straight);
    }
}

}  // namespace Engine
