#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A box around the centre, along the object's axes.
class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    /// Edge lengths in the object's own space.
    const Vector3& Size() const { return size; }
    void SetSize(const Vector3& value);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

    Vector3 size = kOne;
};

}  // namespace Engine
