/*
 * Keeps a radius and makes Bullet's sphere from it; a new finite radius is stored without its sign
 * and reported as a shape change.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"

namespace Engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Named("Engine.SphereCollider").Base<Collider>();
    type.Stored<&SphereCollider::radius>("radius");
    type.Property<&SphereCollider::Radius, &SphereCollider::SetRadius>("radius");
}

void SphereCollider::SetRadius(float value) {
    if (std::isfinite(value)) {
        radius = std::abs(value);
        ShapeChanged();
    }
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // Radius 0.5 under scale (1, 2, 3) gives 1.5.
    return std::make_unique<btSphereShape>(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace Engine
