#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A cylinder with round ends, standing along one of the object's axes: the shape of an actor.
class CapsuleCollider final : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    float Radius() const { return radius; }
    void SetRadius(float value);

    /// From end to end, the round ends included; never less than twice the radius.
    float Height() const { return height; }
    void SetHeight(float value);

    /// 0, 1 or 2 for the X, Y or Z axis.
    int Direction() const { return direction; }
    void SetDirection(int value);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Engine
