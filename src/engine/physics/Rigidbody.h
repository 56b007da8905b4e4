#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

class btCompoundShape;
class btRigidBody;

namespace Engine {

class Collider;

/// How AddForce applies its vector.
enum class ForceMode {
    Force = 0,           ///< Newtons, over the next physics step.
    Impulse = 1,         ///< Newton-seconds, at once.
    VelocityChange = 2,  ///< Metres per second, at once, whatever the mass.
    Acceleration = 5,    ///< Metres per second squared, over the next physics step, whatever the mass.
};

/// Axes along or about which a body does not move; flags.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// Moves its scene object by forces, gravity and contacts in the fixed steps, as one body made of the colliders on
/// the object and below it (triggers excepted, and those under another body). Moving its transform teleports it.
class Rigidbody final : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& type);

    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms; at least 1e-7.
    float Mass() const { return mass; }
    void SetMass(float value);

    /// Per second: each step keeps (1 - drag x step) of the velocity.
    float Drag() const { return drag; }
    void SetDrag(float value);

    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    /// A kinematic body goes only where its transform is put, and pushes others on its way.
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);

    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    /// Metres per second; zero while the body is not enabled.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);

    /// Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    /// The colliders that make the body, in the order of its parts; good until one comes or goes.
    const std::vector<Collider*>& Colliders() const { return colliders; }

private:
    friend class Collider;
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void OnCreate() override;
    void OnTransformChanged() override;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    /// Remakes the body's compound of shapes after a collider came, went or changed shape.
    void Rebuild();
    void ApplySettings();

    /// Brings a teleport from the transform, and the places of the colliders, into the body.
    void Sync();
    void UpdateChild(Collider& collider);

    /// Before a step: drag. After one: the pose back to the transform.
    void BeforeStep(float step);
    void AfterStep();

    /// How far the body may move in one step before it could pass through a thin wall.
    float SafeMotion() const;

    float mass = 1.0f;
    float drag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> colliders;  ///< In the order of the compound's children.
    Vector3 pendingForce = kZero;      ///< Newtons over the next step.
    bool dirty = false;
};

}  // namespace Engine
