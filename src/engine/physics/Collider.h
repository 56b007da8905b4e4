#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class Rigidbody;
struct RaycastHit;

/// A solid or trigger volume of its scene object for ray casts and contacts. Without a Rigidbody above it, it stands
/// still wherever its transform puts it; under one, it moves with that body. Changes of its transform, layer and
/// fields count from the next query or physics step.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);

    Collider();
    ~Collider() override;

    /// A trigger reports what overlaps it (TriggerListener) and stops nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);

    /// The middle of the shape, in the object's own space.
    const Vector3& Center() const { return center; }
    void SetCenter(const Vector3& value);

    /// Null for the default surface (friction 0.6, no bounce).
    const Ref<PhysicsMaterial>& Material() const { return material; }
    void SetMaterial(const Ref<PhysicsMaterial>& value) { material = value; }

    /// The nearest enabled Rigidbody at or above this object; null for a collider that stands still or a trigger
    /// without one.
    Ref<Rigidbody> AttachedRigidbody() const;

    /// The world box around the shape; empty while the collider is not enabled.
    Bounds GetBounds() const;

    /// Whether its object's layer is in the mask.
    bool InLayerMask(int32_t mask) const;

    /// Casts against this collider alone, a trigger too; the direction need not be of unit length.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    /// The shape around the object's origin in its own axes, with `scale` applied; centre and pose come on top.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;

    /// The shape as a part of a moving body, which must be convex; null keeps the collider out of bodies.
    virtual std::unique_ptr<btCollisionShape> MakeBodyShape(const Vector3& scale) const;

    /// Where the middle of the shape lies from `center`, in the object's own space.
    virtual Vector3 ShapeOffset() const { return kZero; }

    /// To be called when a field that shapes the collider changes.
    void ShapeChanged();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    /// Joins the world: into the nearest body, or as an object of its own.
    void Attach();
    Rigidbody* FindBody() const;
    void Detach();

    /// Brings the pose, and the shape when the scale changed, up to date.
    void Sync();

    /// The pose of the shape's middle in the world, without scale.
    void WorldPose(Vector3& position, Quaternion& rotation) const;
    btCollisionShape& Shape();

    bool isTrigger = false;
    Vector3 center = kZero;
    Ref<PhysicsMaterial> material;

    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeScale = kOne;
    std::unique_ptr<btCollisionObject> object;  ///< While it stands on its own.
    Rigidbody* body = nullptr;                  ///< While it is part of a body.
    bool attached = false;
    bool dirty = false;
};

}  // namespace Engine
