/*
 * Ties a scene object to one Bullet body whose compound shape is made of the colliders listed
 * here. OnEnable builds the body and OnDisable takes it down; in between, AddCollider and
 * RemoveCollider remake the compound through Rebuild, and ApplySettings copies the stored settings
 * into Bullet. A moved transform only marks the body dirty, and Sync later carries the pose in.
 * Around a step, BeforeStep hands over drag and gathered force, and AfterStep writes the resulting
 * pose back to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Bullet takes a mass of zero to mean a body that cannot move, so SetMass(0) stores 1e-7 instead.
constexpr float kMinMass = 1e-7f;
constexpr float kDefaultFriction = 0.6f;

bool Has(RigidbodyConstraints all, RigidbodyConstraints one) {
    return (static_cast<int>(all) & static_cast<int>(one)) != 0;
}

// Factor for one axis: 0 when frozen, 1 when free. FreezePosition is 14, that is 2 + 4 + 8, so
// asking it for FreezePositionY (4) gives 0.
float Keep(RigidbodyConstraints all, RigidbodyConstraints one) {
    return Has(all, one) ? 0.0f : 1.0f;
}

/// A collider's pose relative to the body's transform.
btTransform LocalPose(const Transform& bodyTransform, const Collider& collider, const Vector3& position,
                      const Quaternion& rotation) {
    (void)collider;
    // The conjugate is the inverse only of a unit quaternion, hence Normalized first. The offset
    // stays in world units, without the body's scale: for a body at (1, 0, 0) turned 90 degrees
    // about y, a collider at (1, 0, 1) lies at (-1, 0, 0).
    const Quaternion inverse = glm::conjugate(Normalized(bodyTransform.Rotation()));
    return ToBullet(inverse * (position - bodyTransform.Position()), Normalized(inverse * rotation));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return NearlyEqual(FromBullet(a.getOrigin()), FromBullet(b.getOrigin())) &&
           NearlyEqual(FromBullet(a.getRotation()), FromBullet(b.getRotation()));
}

}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Named("Engine.Rigidbody").Base<Component>();
    type.Stored<&Rigidbody::mass>("mass");
    type.Property<&Rigidbody::Mass, &Rigidbody::SetMass>("mass");
    type.Stored<&Rigidbody::drag>("drag");
    type.Property<&Rigidbody::Drag, &Rigidbody::SetDrag>("drag");
    type.Stored<&Rigidbody::useGravity>("useGravity");
    type.Property<&Rigidbody::UseGravity, &Rigidbody::SetUseGravity>("useGravity");
    type.Stored<&Rigidbody::isKinematic>("isKinematic");
    type.Property<&Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic>("isKinematic");
    type.Stored<&Rigidbody::constraints>("constraints");
    type.Property<&Rigidbody::Constraints, &Rigidbody::SetConstraints>("constraints");
    type.Property<&Rigidbody::Velocity, &Rigidbody::SetVelocity>("velocity");
    type.Property<&Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity>("angularVelocity");
    type.Method<&Rigidbody::AddForce>("AddForce").Defaults(ForceMode::Force);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float value) {
    if (std::isfinite(value)) {
        mass = std::max(value, kMinMass);
        ApplySettings();
    }
}

void Rigidbody::SetDrag(float value) {
    if (std::isfinite(value)) {
        // Needs no ApplySettings, since BeforeStep reads drag afresh.
        drag = std::max(value, 0.0f);
    }
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value != isKinematic) {
        isKinematic = value;
        // Bullet sorts a body by its static and kinematic flags when it is added to the world, so
        // the change needs the removal and re-adding that Rebuild does.
        Rebuild();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    ApplySettings();
}

Vector3 Rigidbody::Velocity() const {
    return rigid ? FromBullet(rigid->getLinearVelocity()) : kZero;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (rigid && !isKinematic && IsFinite(value)) {
        rigid->setLinearVelocity(ToBullet(value));
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return rigid ? FromBullet(rigid->getAngularVelocity()) : kZero;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (rigid && !isKinematic && IsFinite(value)) {
        rigid->setAngularVelocity(ToBullet(value));
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!rigid || isKinematic || !IsFinite(force)) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 m/s² on 2 kg is stored as 6 N.
            pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            rigid->applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, unlike Bullet's force and impulse
            // calls, so frozen axes are masked by hand.
            rigid->setLinearVelocity(rigid->getLinearVelocity() + rigid->getLinearFactor() * ToBullet(force));
            break;
    }
}

void Rigidbody::OnCreate() {
    WatchTransform();
}

void Rigidbody::OnEnable() {
    PhysicsWorld& world = Service<PhysicsWorld>();
    compound = std::make_unique<btCompoundShape>();
    rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, compound.get()));
    rigid->setUserPointer(this);
    rigid->setUserIndex(static_cast<int>(OwnerKind::Body));
    rigid->setFriction(kDefaultFriction);
    // Keeps Bullet from overwriting the body's own gravity with the world's on adding; otherwise
    // useGravity would have no effect.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setActivationState(DISABLE_DEACTIVATION);
    const Transform& transform = GetTransform();
    rigid->setWorldTransform(ToBullet(transform.Position(), Normalized(transform.Rotation())));
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    pendingForce = kZero;
    ApplySettings();
    world.Add(*rigid);
    world.AddBody(*this);
    // Colliders below that stood on their own, or belonged to a body further up, now belong to this one.
    for (const Ref<Collider>& collider : GetGameObject().GetComponentsInChildren<Collider>()) {
        if (collider->attached && collider->body != this && !collider->IsTrigger() && collider->FindBody() == this) {
            collider->Detach();
            collider->Attach();
        }
    }
}

void Rigidbody::OnDisable() {
    if (!rigid) {
        return;
    }
    PhysicsWorld& world = Service<PhysicsWorld>();
    world.RemoveBody(*this);
    world.Forget(*this);
    world.Remove(*rigid);
    // The list is emptied before the loop, so Detach and Attach cannot change what is being
    // walked. The body goes before the compound it points to, and with rigid null any Rebuild
    // returns at once.
    const std::vector<Collider*> released = std::exchange(colliders, {});
    rigid.reset();
    compound.reset();
    // They find the next body up, or stand on their own.
    for (Collider* collider : released) {
        collider->body = nullptr;
        collider->Detach();
        collider->Attach();
    }
}

void Rigidbody::OnTransformChanged() {
    if (rigid) {
        // Only a note is taken, because no transform may be read in the middle of a change; Sync
        // reads the pose later.
        Service<PhysicsWorld>().MarkDirty(*this);
    }
}

void Rigidbody::AddCollider(Collider& collider) {
    colliders.push_back(&collider);
    Rebuild();
}

void Rigidbody::RemoveCollider(Collider& collider) {
    std::erase(colliders, &collider);
    Rebuild();
}

void Rigidbody::Rebuild() {
    if (!rigid) {
        return;
    }
    PhysicsWorld& world = Service<PhysicsWorld>();
    // The body leaves the world while its shape is swapped, so that Bullet drops the contacts and
    // bounds it keeps for the old one.
    world.Remove(*rigid);
    auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    for (Collider* collider : colliders) {
        Vector3 position;
        Quaternion rotation;
        collider->WorldPose(position, rotation);
        // Children are added in the order of colliders, which UpdateChild relies on for its index.
        // The compound does not own the child shapes.
        fresh->addChildShape(LocalPose(GetTransform(), *collider, position, rotation), &collider->Shape());
    }
    // The body is pointed at the new compound before the move frees the old one.
    rigid->setCollisionShape(fresh.get());
    compound = std::move(fresh);
    ApplySettings();
    world.Add(*rigid);
}

void Rigidbody::ApplySettings() {
    if (!rigid) {
        return;
    }
    // Bullet calls its contact-added callback only for contacts where one of the objects carries
    // this flag.
    int flags = rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic) {
        rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass keeps forces and contacts from moving a kinematic body; it also sets Bullet's
        // static flag, which the non-zero mass in the other branch clears again.
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        rigid->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // An empty compound has no meaningful bounds to derive inertia from. The zero inertia left
        // in that case means that torques do not turn the body.
        if (compound->getNumChildShapes() > 0) {
            compound->calculateLocalInertia(mass, inertia);
        }
        rigid->setMassProps(mass, inertia);
    }
    rigid->updateInertiaTensor();
    rigid->setGravity(useGravity && !isKinematic ? ToBullet(PhysicsWorld::kGravity) : btVector3(0, 0, 0));
    rigid->setLinearFactor({Keep(constraints, RigidbodyConstraints::FreezePositionX),
                            Keep(constraints, RigidbodyConstraints::FreezePositionY),
                            Keep(constraints, RigidbodyConstraints::FreezePositionZ)});
    rigid->setAngularFactor({Keep(constraints, RigidbodyConstraints::FreezeRotationX),
                             Keep(constraints, RigidbodyConstraints::FreezeRotationY),
                             Keep(constraints, RigidbodyConstraints::FreezeRotationZ)});
    // Any body with shapes gets a finite value and is swept once it moves further than that in a
    // step. Without shapes the threshold is 0, which turns Bullet's continuous collision off.
    const float safe = SafeMotion();
    const bool thin = std::isfinite(safe);
    rigid->setCcdMotionThreshold(thin ? safe : 0.0f);
    rigid->setCcdSweptSphereRadius(thin ? safe : 0.0f);
}

// Half of the smallest half-extent among the child shapes, each measured in its own axes.
// Half-extents of 0.5, 0.5 and 0.05 give 0.025; a smallest one of 0.005 would give 0.0025 and is
// raised to 0.005.
float Rigidbody::SafeMotion() const {
    if (!compound || compound->getNumChildShapes() == 0) {
        return kInfinity;
    }
    btTransform identity;
    identity.setIdentity();
    float thinnest = kInfinity;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btVector3 low;
        btVector3 high;
        compound->getChildShape(i)->getAabb(identity, low, high);
        const btVector3 half = (high - low) * 0.5f;
        thinnest = std::min({thinnest, half.x(), half.y(), half.z()});
    }
    return std::max(thinnest * 0.5f, 0.005f);
}

void Rigidbody::Sync() {
    if (!rigid) {
        return;
    }
    const Transform& transform = GetTransform();
    const btTransform pose = ToBullet(transform.Position(), Normalized(transform.Rotation()));
    // The pose that AfterStep writes to the transform can mark the body dirty too; it compares
    // equal here, so the simulation's own motion is not taken for a teleport.
    if (!SamePose(pose, rigid->getWorldTransform())) {
        rigid->setWorldTransform(pose);
        // For a kinematic body Bullet derives the velocity from the gap between the interpolation
        // pose and the new one, and pushes others with it. Closing the gap here would make it
        // count as standing still; for a dynamic body the jump must not count as motion.
        if (!isKinematic) {
            rigid->setInterpolationWorldTransform(pose);
        }
        // Refreshes the broadphase bounds at once, so that queries made before the next step find
        // the body in its new place.
        Service<PhysicsWorld>().Native().updateSingleAabb(rigid.get());
    }
    for (Collider* collider : colliders) {
        UpdateChild(*collider);
    }
}

void Rigidbody::UpdateChild(Collider& collider) {
    const auto at = std::ranges::find(colliders, &collider);
    if (at == colliders.end()) {
        return;
    }
    // The place in colliders is also the child's index in the compound.
    const int index = static_cast<int>(at - colliders.begin());
    Vector3 position;
    Quaternion rotation;
    collider.WorldPose(position, rotation);
    const btTransform local = LocalPose(GetTransform(), collider, position, rotation);
    if (!SamePose(local, compound->getChildTransform(index))) {
        compound->updateChildTransform(index, local, true);
        Service<PhysicsWorld>().Native().updateSingleAabb(rigid.get());
    }
}

void Rigidbody::BeforeStep(float step) {
    if (isKinematic) {
        return;
    }
    if (drag > 0.0f) {
        // With drag 2 and a step of 0.02 the body keeps 0.96 of its linear velocity. Drag 60 would
        // give -0.2, and the clamp to 0 stops the body instead of reversing it.
        rigid->setLinearVelocity(rigid->getLinearVelocity() * std::max(0.0f, 1.0f - drag * step));
    }
    if (pendingForce != kZero) {
        rigid->applyCentralForce(ToBullet(pendingForce));
    }
}

void Rigidbody::AfterStep() {
    // Cleared ahead of the kinematic test, so force gathered before a switch to kinematic does not
    // come back when the body is dynamic again.
    pendingForce = kZero;
    if (isKinematic || !rigid) {
        return;
    }
    const btTransform& pose = rigid->getWorldTransform();
    GetTransform().SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
}

}  // namespace Engine
