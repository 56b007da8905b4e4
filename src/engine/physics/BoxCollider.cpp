/*
 * Holds a box's edge lengths and makes the Bullet box from them, scaled.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"

namespace Engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Named("Engine.BoxCollider").Base<Collider>();
    type.Stored<&BoxCollider::size>("size");
    type.Property<&BoxCollider::Size, &BoxCollider::SetSize>("size");
}

void BoxCollider::SetSize(const Vector3& value) {
    // A value that is not finite is ignored and the old size stays.
    if (IsFinite(value)) {
        size = glm::abs(value);
        ShapeChanged();
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // Bullet takes half edges: size (2, 1, 1) at scale (1, 3, 1) gives (1, 1.5, 0.5).
    return std::make_unique<btBoxShape>(ToBullet(glm::abs(size) * scale * 0.5f));
}

}  // namespace Engine
