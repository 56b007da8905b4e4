/*
 * Ties a collider component to Bullet, either as a part of the nearest rigid body above it or as a
 * static object of its own. `Attach` makes the shape and picks between the two, and `Detach`
 * undoes it. Changes to the shape go through both again, while moves only mark the collider dirty,
 * and `Sync` later carries the new pose over. `body` is set in the first case and `object` in the
 * second; neither is set when no shape could be made.
 */
#include "engine/physics/Collider.h"

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

constexpr float kDefaultFriction = 0.6f;

Vector3 Abs(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Named("Engine.Collider").Base<Component>();
    type.Stored<&Collider::isTrigger>("isTrigger");
    type.Property<&Collider::IsTrigger, &Collider::SetIsTrigger>("isTrigger");
    type.Stored<&Collider::center>("center");
    type.Property<&Collider::Center, &Collider::SetCenter>("center");
    type.Stored<&Collider::material>("material");
    type.Property<&Collider::Material, &Collider::SetMaterial>("material");
    type.Property<&Collider::AttachedRigidbody>("attachedRigidbody");
    type.Property<&Collider::GetBounds>("bounds");
}

Collider::Collider() = default;

// Defined here because destroying the owned Bullet shape and object needs their complete types.
Collider::~Collider() = default;

// A trigger never joins a body, so the switch has to attach the collider anew.
void Collider::SetIsTrigger(bool value) {
    if (value != isTrigger) {
        isTrigger = value;
        ShapeChanged();
    }
}

void Collider::SetCenter(const Vector3& value) {
    if (!IsFinite(value)) {
        return;
    }
    center = value;
    // The centre moves the shape without altering it, so no rebuild is needed.
    if (attached) {
        Service<PhysicsWorld>().MarkDirty(*this);
    }
}

// A trigger has no `body` even below a rigid body, so the search upward answers for it.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
    if (body) {
        return *body;
    }
    return attached ? FindBody() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float length = glm::length(ray.direction);
    // Written as negations so that NaN is turned away too.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return false;
    }
    // The direction is made unit length, so `maxDistance` counts in world units whatever the
    // length of the ray's direction.
    return Service<PhysicsWorld>().RaycastOne(*this, ray.origin, ray.direction / length, maxDistance, hit);
}

bool Collider::InLayerMask(int32_t mask) const {
    // Layer 3 with mask 8 gives (8 >> 3) & 1 = 1. The unsigned cast keeps the sign bit from
    // spreading when the mask is negative.
    return ((static_cast<uint32_t>(mask) >> GetGameObject().Layer()) & 1u) != 0;
}

Bounds Collider::GetBounds() const {
    const btCollisionObject* holder = object.get();
    if (body && body->rigid) {
        holder = body->rigid.get();
    }
    if (!holder || !shape) {
        return {};
    }
    Service<PhysicsWorld>().Sync();
    Vector3 position;
    Quaternion rotation;
    WorldPose(position, rotation);
    btVector3 low;
    btVector3 high;
    // Computed from the transform's current pose, not read from a box that Bullet keeps.
    shape->getAabb(ToBullet(position, rotation), low, high);
    return Bounds::FromMinMax(FromBullet(low), FromBullet(high));
}

// Does nothing while detached, as the next `Attach` builds from the current values anyway.
void Collider::ShapeChanged() {
    if (attached) {
        Detach();
        Attach();
    }
}

void Collider::OnCreate() {
    WatchTransform();
}

void Collider::OnEnable() {
    Attach();
}

void Collider::OnDisable() {
    Detach();
}

void Collider::OnParentChanged() {
    // The body above may have changed.
    ShapeChanged();
}

void Collider::OnTransformChanged() {
    if (attached) {
        Service<PhysicsWorld>().MarkDirty(*this);
    }
}

// Climbs from the collider's own object and takes the nearest body that has its Bullet
// counterpart; one without it is passed over.
Rigidbody* Collider::FindBody() const {
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        if (const Ref<Rigidbody> found = at->GetGameObject().GetComponent<Rigidbody>(); found && found->rigid) {
            return found.Get();
        }
    }
    return nullptr;
}

void Collider::WorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& transform = GetTransform();
    position = transform.TransformPoint(center + ShapeOffset());
    rotation = Normalized(transform.Rotation());
}

btCollisionShape& Collider::Shape() {
    return *shape;
}

std::unique_ptr<btCollisionShape> Collider::MakeBodyShape(const Vector3& scale) const {
    return MakeShape(scale);
}

// Expects the collider to be detached.
void Collider::Attach() {
    PhysicsWorld& world = Service<PhysicsWorld>();
    // Set before the shape is made, so that a collider left without one still tries again on the
    // next `ShapeChanged`.
    attached = true;
    // Remembered without signs; `Sync` compares against it to learn whether the shape is out of
    // date.
    shapeScale = Abs(GetTransform().LossyScale());
    Rigidbody* holder = isTrigger ? nullptr : FindBody();
    shape = holder ? MakeBodyShape(shapeScale) : nullptr;
    // No body above, or no shape fit for a body: the collider stands alone as a static object.
    if (!shape) {
        holder = nullptr;
        shape = MakeShape(shapeScale);
    }
    if (!shape) {
        return;
    }
    if (holder) {
        body = holder;
        holder->AddCollider(*this);
        return;
    }
    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setUserPointer(this);
    object->setUserIndex(static_cast<int>(OwnerKind::Collider));
    object->setFriction(kDefaultFriction);
    // The callback flag has Bullet call the contact-added callback for this object's contacts.
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isTrigger) {
        // Overlaps are still found, but nothing is pushed away.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    Vector3 position;
    Quaternion rotation;
    WorldPose(position, rotation);
    object->setWorldTransform(ToBullet(position, rotation));
    world.Add(*object);
    if (isTrigger) {
        world.AddTrigger(*this);
    }
}

void Collider::Detach() {
    if (!attached) {
        return;
    }
    // Cleared first, so a nested call to `Detach` or `ShapeChanged` returns at once.
    attached = false;
    PhysicsWorld& world = Service<PhysicsWorld>();
    if (body) {
        std::exchange(body, nullptr)->RemoveCollider(*this);
    }
    if (object) {
        // The object leaves the world before it is freed, and the shape goes last, because Bullet
        // holds plain pointers to both.
        world.Remove(*object);
        object.reset();
    }
    world.RemoveTrigger(*this);
    world.Forget(*this);
    shape.reset();
}

void Collider::Sync() {
    if (!attached) {
        return;
    }
    // Scale is built into the shape, so a change from 1 to 2 calls for a new one, which also takes
    // the current pose. Mirroring from 1 to -1 leaves the absolute scale alone and needs only the
    // move below.
    if (!NearlyEqual(Abs(GetTransform().LossyScale()), shapeScale)) {
        ShapeChanged();
        return;
    }
    if (body) {
        body->UpdateChild(*this);
        return;
    }
    if (!object) {
        return;
    }
    Vector3 position;
    Quaternion rotation;
    WorldPose(position, rotation);
    object->setWorldTransform(ToBullet(position, rotation));
    // Setting the transform does not move the object's box in the broadphase; this refreshes it so
    // that queries find the object at its new place.
    Service<PhysicsWorld>().Native().updateSingleAabb(object.get());
}

}  // namespace Engine
