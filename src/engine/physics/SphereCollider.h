#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A ball around the centre; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float Radius() const { return radius; }
    void SetRadius(float value);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

    float radius = 0.5f;
};

}  // namespace Engine
