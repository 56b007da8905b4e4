/*
 * Drives a Bullet world for the 3D colliders and bodies: it steps the simulation, finds trigger
 * overlaps and answers ray casts. Changes to colliders and bodies are queued as dirty and applied
 * by Sync, which runs before a step, again after the poses come back, and before a ray cast, so
 * that Bullet sees the current state. Bullet's objects lead back to their owners through the user
 * index and user pointer, which ColliderOf reads. Ray casts clip the ray first, collect hits
 * through RayCollector, and then turn fractions of the clipped segment into points and distances.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/base/Time.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

/// Beyond this many parts of a step, fast bodies rely on the swept test alone.
constexpr int kMaxSubsteps = 16;

/// A ray that stops at the world's box is given this much room around it.
constexpr double kWorldPadding = 1.0;

// One shared constant, built on first use, with the class's own defaults: friction 0.6, no bounce,
// both averaged.
const PhysicsMaterial& DefaultMaterial() {
    static const PhysicsMaterial kDefault;
    return kDefault;
}

// The index picks the collider within a body made of several. A missing collider or material falls
// back to the default, so the caller needs no null check.
const PhysicsMaterial& MaterialOf(const btCollisionObjectWrapper& part, int index) {
    const Collider* collider = ColliderOf(*part.getCollisionObject(), index);
    return collider && collider->Material() ? *collider->Material() : DefaultMaterial();
}

// Bullet calls this as contact points are added, for objects flagged for a custom material
// callback, and the solver then uses the values written into the point. Two averaged surfaces with
// sliding friction 0.6 and 0.2 meet at 0.4.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    const PhysicsMaterial& first = MaterialOf(*a, indexA);
    const PhysicsMaterial& second = MaterialOf(*b, indexB);
    point.m_combinedFriction = PhysicsMaterial::Combine(first.dynamicFriction, first.frictionCombine,
                                                        second.dynamicFriction, second.frictionCombine);
    point.m_combinedRestitution =
        PhysicsMaterial::Combine(first.bounciness, first.bounceCombine, second.bounciness, second.bounceCombine);
    return true;
}

// The user index has to be checked before the user pointer is cast, as it tells which class the
// pointer is. An object that is not a collider's own is taken to be a Rigidbody's, and it passes
// when one of its parts is in the mask; the ray collector then checks the part that was really
// hit.
bool ObjectInMask(const btCollisionObject& object, int32_t mask) {
    if (object.getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        return static_cast<const Collider*>(object.getUserPointer())->InLayerMask(mask);
    }
    const auto& body = *static_cast<const Rigidbody*>(object.getUserPointer());
    return std::ranges::any_of(body.Colliders(), [mask](const Collider* part) { return part->InLayerMask(mask); });
}

using Double3 = glm::dvec3;

/// Where the segment meets the plane of the mesh triangle that a ray reported, worked out in double precision from
/// the triangle's own corners: the fraction that Bullet reports is only as fine as the segment is long, and rays
/// from far above would otherwise find a level floor a little off its height.
std::optional<Vector3> ExactTrianglePoint(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info,
                                          const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = object.getCollisionShape();
    // The object's own shape is tested, so a compound shape falls back to the fraction, as do hits
    // without shape info.
    if (!info || !shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return std::nullopt;
    }
    const btStridingMeshInterface* mesh = static_cast<const btBvhTriangleMeshShape*>(shape)->getMeshInterface();
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0;
    int vertexStride = 0;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    PHY_ScalarType indexType = PHY_INTEGER;
    // The lock is paired with the unlock below the loop, which is why a bad index clears
    // `readable` instead of returning from inside.
    mesh->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase, indexStride,
                                           faceCount, indexType, info->m_shapePart);
    std::array<Double3, 3> corners{};
    bool readable = vertexType == PHY_FLOAT && indexType == PHY_INTEGER && info->m_triangleIndex >= 0 &&
                    info->m_triangleIndex < faceCount;
    for (size_t k = 0; readable && k < 3; ++k) {
        int32_t index = 0;
        // Copied bytewise, so the buffer needs no particular alignment. With a stride of 12,
        // corner 2 of triangle 5 has its index at byte 5 * 12 + 2 * 4 = 68.
        std::memcpy(&index, indexBase + static_cast<size_t>(info->m_triangleIndex) * indexStride + k * 4, 4);
        readable = index >= 0 && index < vertexCount;
        float v[3] = {};
        if (readable) {
            std::memcpy(v, vertexBase + static_cast<size_t>(index) * vertexStride, sizeof(v));
        }
        corners[k] = {v[0], v[1], v[2]};
    }
    mesh->unLockReadOnlyVertexBase(info->m_shapePart);
    if (!readable) {
        return std::nullopt;
    }
    const btTransform& pose = object.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 scale = mesh->getScaling();
    // Scale, then rotation, then translation takes a corner from mesh space to the world; another
    // order would misplace it on a scaled or turned mesh.
    for (Double3& corner : corners) {
        corner *= Double3(scale.x(), scale.y(), scale.z());
        Double3 turned;
        for (int row = 0; row < 3; ++row) {
            turned[row] = basis[row].x() * corner.x + basis[row].y() * corner.y + basis[row].z() * corner.z;
        }
        corner = turned + Double3(pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z());
    }
    const Double3 start(from.x(), from.y(), from.z());
    const Double3 along = Double3(to.x(), to.y(), to.z()) - start;
    // Left at its natural length, which cancels out in the quotient for t.
    const Double3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const double facing = glm::dot(normal, along);
    // Zero when the segment runs parallel to the plane or the triangle has no area; there is no
    // single meeting point then.
    if (std::abs(facing) <= 1e-300) {
        return std::nullopt;
    }
    // For a floor at y = 0 and a segment from y = 100 to y = -100, this is (0 - 100) / -200 = 0.5,
    // halfway.
    const double t = glm::dot(normal, corners[0] - start) / facing;
    // The small slack allows for rounding at the segment's ends. The negated form also turns away
    // a t that is not a number.
    if (!(t >= -1e-3 && t <= 1.0 + 1e-3)) {
        return std::nullopt;
    }
    const Double3 point = start + along * t;
    return Vector3(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z));
}

/// Keeps the nearest hit, or the nearest hit on each collider.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    struct Entry {
        Collider* collider;
        float fraction;
        btVector3 normal;
        std::optional<Vector3> point;  ///< Where it is known better than by the fraction.
    };

    // A null `all` selects nearest-hit mode. Otherwise the hits go to the caller's list, which
    // must be empty at the start and outlive the collector.
    RayCollector(int32_t mask, std::vector<Entry>* all, const btVector3& from, const btVector3& to)
        : mask(mask), all(all), from(from), to(to) {}

    // A coarse filter by object, before shapes are tested. It replaces Bullet's group and mask
    // check, so only the layer mask or the chosen object counts here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (only != nullptr) {
            return &object == onlyObject;
        }
        return ObjectInMask(object, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_collisionObject;
        // ColliderOf needs the index only for an object owned by a body; for a collider's own
        // object it is ignored.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = ColliderOf(object, part);
        // A body gets through the coarse filter when one part matches, so the part itself is
        // checked here. Returning the fraction unchanged keeps the ray's reach, and what lies
        // behind a skipped part can still be hit.
        if (!collider || (only != nullptr ? collider != only : !collider->InLayerMask(mask))) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Put off until a hit is kept, so that discarded faces cost no triangle work.
        const auto exact = [&] { return ExactTrianglePoint(object, result.m_localShapeInfo, from, to); };
        if (!all) {
            // Shortening the ray to this hit makes Bullet report only nearer ones from here on, so
            // the entry can be overwritten without comparing.
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = &object;
            nearest = {collider, result.m_hitFraction, normal, exact()};
            return result.m_hitFraction;
        }
        // Set because hasHit() looks at it. The closest fraction stays as it was, or Bullet would
        // drop the farther colliders.
        m_collisionObject = &object;
        // A mesh reports each face that the ray crosses; a collider counts once, at its nearest face.
        const auto same = std::ranges::find(*all, collider, &Entry::collider);
        // If one mesh reports faces at 0.7, 0.3 and 0.5, the entry starts at 0.7, is replaced by
        // 0.3 and ignores 0.5.
        if (same == all->end()) {
            all->push_back({collider, result.m_hitFraction, normal, exact()});
        } else if (result.m_hitFraction < same->fraction) {
            *same = {collider, result.m_hitFraction, normal, exact()};
        }
        return m_closestHitFraction;
    }

    int32_t mask;
    std::vector<Entry>* all;
    btVector3 from;
    btVector3 to;
    Entry nearest{};
    const Collider* only = nullptr;  ///< When set, the one collider that the ray may hit, whatever its layer.
    const btCollisionObject* onlyObject = nullptr;  ///< Its own object, or its body's.
};

/// The colliders that overlap one trigger.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject& self, std::vector<Collider*>& found) : self(self), found(found) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are near but still apart; a positive distance is a gap
        // and does not count as overlap.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may pass the tested object on either side, so the other one is picked by address,
        // along with its own part index.
        const bool selfIsA = a->getCollisionObject() == &self;
        Collider* other = ColliderOf(*(selfIsA ? b : a)->getCollisionObject(), selfIsA ? indexB : indexA);
        // One pair of shapes can give several contact points, but the collider is listed once.
        if (other && std::ranges::find(found, other) == found.end()) {
            found.push_back(other);
        }
        return 0.0f;
    }

    const btCollisionObject& self;
    std::vector<Collider*>& found;
};

// Removes the first match and keeps the order of the rest; an item that is not in the list changes
// nothing.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    if (const auto at = std::ranges::find(list, item); at != list.end()) {
        list.erase(at);
    }
}

}  // namespace

// Null for an object with another owner and for a body without parts. An index out of range gives
// the first part: with three parts, both -1 and 7 lead to parts[0].
Collider* ColliderOf(const btCollisionObject& object, int child) {
    if (object.getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        return static_cast<Collider*>(object.getUserPointer());
    }
    if (object.getUserIndex() != static_cast<int>(OwnerKind::Body)) {
        return nullptr;
    }
    const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->Colliders();
    if (parts.empty()) {
        return nullptr;
    }
    return parts[child >= 0 && static_cast<size_t>(child) < parts.size() ? static_cast<size_t>(child) : 0];
}

// The order of the members matters: the world is built from pointers to those above it and, being
// declared after them, is destroyed before them. The two lists are scratch space, kept between
// calls so that their storage is reused.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<RayCollector::Entry> entries;
    std::vector<Collider*> overlaps;
};

PhysicsWorld::PhysicsWorld() : bullet(std::make_unique<Bullet>()) {
    bullet->world.setGravity(ToBullet(kGravity));
    // Swept motion takes effect only for bodies that also have a motion threshold set on them.
    bullet->world.getDispatchInfo().m_useContinuous = true;
    // This hook is a global of Bullet, shared by every Bullet world in the process.
    gContactAddedCallback = &CombineMaterials;
    stepping = Runtime::On(FramePhase::Physics).Add([this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // Cleared only while it is still ours, so that a callback installed later by others survives.
    if (gContactAddedCallback == &CombineMaterials) {
        gContactAddedCallback = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() {
    return bullet->world;
}

void PhysicsWorld::Add(btCollisionObject& object) {
    bullet->world.addCollisionObject(&object);
}
// Bodies need their own call: addRigidBody makes Bullet simulate them and gives them the world's
// gravity, while a plain collision object is only collided with.
void PhysicsWorld::Add(btRigidBody& body) {
    bullet->world.addRigidBody(&body);
}
void PhysicsWorld::Remove(btCollisionObject& object) {
    bullet->world.removeCollisionObject(&object);
}
void PhysicsWorld::Remove(btRigidBody& body) {
    bullet->world.removeRigidBody(&body);
}

// The flag mirrors membership of the list, so repeated changes between two syncs queue a collider
// once, without a search.
void PhysicsWorld::MarkDirty(Collider& collider) {
    if (!collider.dirty) {
        collider.dirty = true;
        dirtyColliders.push_back(&collider);
    }
}

void PhysicsWorld::MarkDirty(Rigidbody& body) {
    if (!body.dirty) {
        body.dirty = true;
        dirtyBodies.push_back(&body);
    }
}

// The queue holds plain pointers, so a collider must be forgotten before it is destroyed, or the
// next Sync would follow a dead pointer.
void PhysicsWorld::Forget(Collider& collider) {
    if (collider.dirty) {
        collider.dirty = false;
        EraseOne(dirtyColliders, &collider);
    }
}

void PhysicsWorld::Forget(Rigidbody& body) {
    if (body.dirty) {
        body.dirty = false;
        EraseOne(dirtyBodies, &body);
    }
}

// Nothing checks for duplicates, and RemoveTrigger takes out one entry, so calls must come in
// matching pairs.
void PhysicsWorld::AddTrigger(Collider& trigger) {
    triggers.push_back(&trigger);
}
void PhysicsWorld::RemoveTrigger(Collider& trigger) {
    EraseOne(triggers, &trigger);
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    bodies.push_back(&body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    EraseOne(bodies, &body);
}

void PhysicsWorld::Sync() {
    // Syncing a collider may remake it, which marks nothing new, so plain walks serve.
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        Collider* collider = dirtyColliders[i];
        // Cleared before the call, so that the flag is already down if the collider is marked
        // anew.
        collider->dirty = false;
        collider->Sync();
    }
    dirtyColliders.clear();
    // Bodies come second, so a body marked while the colliders were syncing is still handled in
    // this call.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Rigidbody* body = dirtyBodies[i];
        body->dirty = false;
        body->Sync();
    }
    dirtyBodies.clear();
}

// The order is fixed: pending changes go in, the world moves, poses come back, changes that this
// caused go in, and only then are overlaps looked for and told.
void PhysicsWorld::Step(float seconds) {
    Sync();
    // A body may move at most about half its thickness in one part of a step, so that it cannot pass through a
    // thin wall; the swept test of the solver catches what is faster still.
    int parts = 1;
    for (const Rigidbody* body : bodies) {
        const float motion = glm::length(body->Velocity()) * seconds;
        const float safe = body->SafeMotion();
        if (motion > safe) {
            // A motion of 1.0 with a safe 0.3 gives ceil(3.33) = 4 parts. The limit is applied
            // before the cast to int, so a safe motion of zero, whose quotient is infinite, ends
            // at 16.
            parts = std::max(parts, static_cast<int>(std::min<float>(std::ceil(motion / safe), kMaxSubsteps)));
        }
    }
    // The most demanding body sets the count for the whole world.
    const float part = seconds / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i) {
        for (Rigidbody* body : bodies) {
            body->BeforeStep(part);
        }
        // With zero as the substep limit, Bullet advances by exactly this much instead of running
        // its own fixed clock.
        bullet->world.stepSimulation(part, 0);
    }
    // Handing poses back may run transform notices, which may add or remove bodies.
    moved.assign(bodies.begin(), bodies.end());
    for (Rigidbody* body : moved) {
        // The copy may hold a body that an earlier notice removed, so its address is looked up in
        // the live list before it is used.
        if (std::ranges::find(bodies, body) != bodies.end()) {
            body->AfterStep();
        }
    }
    // Poses handed back may have marked colliders dirty, and the overlap test below needs them in
    // place.
    Sync();
    // Only a body makes a pair; without one, the pairs of the last step end.
    if (bodies.empty()) {
        pairs.clear();
    } else {
        FindTriggerPairs();
    }
    // With no pairs now but some last time, the exits still have to be told.
    if (!pairs.empty() || !lastPairs.empty()) {
        NotifyTriggers();
    }
}

void PhysicsWorld::FindTriggerPairs() {
    pairs.clear();
    for (Collider* trigger : triggers) {
        if (!trigger->object) {
            continue;
        }
        bullet->overlaps.clear();
        OverlapCollector collector(*trigger->object, bullet->overlaps);
        // Tests the trigger against the world as it stands now, after the second sync, and not
        // from contacts left by the step.
        bullet->world.contactTest(trigger->object.get(), collector);
        const bool triggerMoves = static_cast<bool>(trigger->AttachedRigidbody());
        for (Collider* other : bullet->overlaps) {
            // One of the two must belong to a body; two fixed colliders that overlap make no pair.
            if (other != trigger && (triggerMoves || other->AttachedRigidbody())) {
                pairs.push_back({*trigger, *other});
            }
        }
    }
}

void PhysicsWorld::NotifyTriggers() {
    // The notice is a pointer to a member, so enter, stay and exit share the same walk and the
    // same checks.
    const auto tell = [](const TriggerPair& pair, void (TriggerListener::*notice)(Collider&)) {
        // The trigger's side, then the other side; a listener may destroy either meanwhile.
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? pair.trigger : pair.other;
            const Ref<Collider>& other = side == 0 ? pair.other : pair.trigger;
            // When either collider is gone nothing more is told, so the survivor of a destroyed
            // one gets no exit notice.
            if (!self || !other) {
                return;
            }
            const Ref<GameObject> object = self->GetGameObject();
            const Ref<Rigidbody> body = self->AttachedRigidbody();
            const Ref<GameObject> bodyObject = body ? Ref<GameObject>(body->GetGameObject()) : nullptr;
            object->Notify<TriggerListener>([&](TriggerListener& listener) {
                if (other) {
                    (listener.*notice)(*other);
                }
            });
            // A body on another object, such as a parent, hears of it too; when both are the same
            // object, it is told only once.
            if (bodyObject && bodyObject != object) {
                bodyObject->Notify<TriggerListener>([&](TriggerListener& listener) {
                    if (other) {
                        (listener.*notice)(*other);
                    }
                });
            }
        }
    };
    // The listeners may query and step nothing, but may add or remove triggers: walk copies.
    std::swap(lastPairs, before);
    // The swap left the last step's pairs in `before`. The new ones are stored in lastPairs before
    // any listener runs, and the loops walk `now` and `before` instead.
    lastPairs.assign(pairs.begin(), pairs.end());
    now.assign(pairs.begin(), pairs.end());
    for (const TriggerPair& pair : now) {
        // If the last step had pairs P and Q and this one has Q and R, then Q stays, R enters and,
        // in the loop after, P exits.
        const bool stays = std::ranges::find(before, pair) != before.end();
        tell(pair, stays ? &TriggerListener::OnTriggerStay : &TriggerListener::OnTriggerEnter);
    }
    for (const TriggerPair& pair : before) {
        if (std::ranges::find(now, pair) == now.end()) {
            tell(pair, &TriggerListener::OnTriggerExit);
        }
    }
}

// Narrows the ray axis by axis to the stretch inside the padded box. `enter` and `exit` count in
// lengths of `direction`, so they are true distances when it has length one. Both are left alone
// when the result is false.
bool PhysicsWorld::ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float& enter,
                               float& exit) const {
    if (bullet->world.getNumCollisionObjects() == 0) {
        return false;
    }
    btVector3 low;
    btVector3 high;
    bullet->broadphase.getBroadphaseAabb(low, high);
    // Starting at zero keeps the stretch from reaching behind the origin.
    double from = 0.0;
    double to = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const double min = static_cast<double>(low[axis]) - kWorldPadding;
        const double max = static_cast<double>(high[axis]) + kWorldPadding;
        const double start = origin[axis];
        const double step = direction[axis];
        // The ray runs along this pair of planes, so dividing would be useless: it either lies
        // between them throughout or misses the box.
        if (std::abs(step) < 1e-12) {
            if (start < min || start > max) {
                return false;
            }
            continue;
        }
        // With planes at -1 and 11, a start of -9 and a step of 1, the ray is inside from 8 to 20.
        // A negative step meets the planes the other way round, hence the swap.
        double near = (min - start) / step;
        double far = (max - start) / step;
        if (near > far) {
            std::swap(near, far);
        }
        from = std::max(from, near);
        to = std::min(to, far);
        // The stretches of the axes no longer share a point: the ray misses the box, or reaches it
        // only past maxDistance.
        if (from > to) {
            return false;
        }
    }
    enter = static_cast<float>(from);
    exit = static_cast<float>(to);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask,
                           RaycastHit& hit) {
    // Picks up changes made since the last step, so a collider moved just now is hit where it is.
    Sync();
    float enter = 0.0f;
    float exit = 0.0f;
    if (!ClipToWorld(origin, direction, maxDistance, enter, exit)) {
        return false;
    }
    const btVector3 from = ToBullet(origin + direction * enter);
    const btVector3 to = ToBullet(origin + direction * exit);
    RayCollector collector(mask, nullptr, from, to);
    bullet->world.rayTest(from, to, collector);
    if (!collector.hasHit()) {
        return false;
    }
    const RayCollector::Entry& nearest = collector.nearest;
    // The exact point is used when the hit was on a mesh that could be read; otherwise the
    // fraction gives it.
    hit.point = nearest.point.value_or(FromBullet(from.lerp(to, nearest.fraction)));
    hit.normal = Normalized(FromBullet(nearest.normal));
    // The fraction covers only the clipped part: from 8 to 20, a fraction of 0.25 means 8 + 12 *
    // 0.25 = 11 from the origin.
    hit.distance = enter + (exit - enter) * nearest.fraction;
    hit.collider = *nearest.collider;
    return true;
}

bool PhysicsWorld::RaycastOne(const Collider& collider, const Vector3& origin, const Vector3& direction,
                              float maxDistance, RaycastHit& hit) {
    Sync();
    float enter = 0.0f;
    float exit = 0.0f;
    if (!collider.IsActiveAndEnabled() || !ClipToWorld(origin, direction, maxDistance, enter, exit)) {
        return false;
    }
    const btVector3 from = ToBullet(origin + direction * enter);
    const btVector3 to = ToBullet(origin + direction * exit);
    // The mask plays no part here, because `only` takes its place in both filters of the
    // collector.
    RayCollector collector(~0, nullptr, from, to);
    collector.only = &collider;
    // A collider that belongs to a body is hit through the body's object. Its sibling parts share
    // that object and are sorted out as hits come in.
    collector.onlyObject = collider.body != nullptr ? static_cast<const btCollisionObject*>(collider.body->rigid.get())
                                                    : collider.object.get();
    if (collector.onlyObject == nullptr) {
        return false;
    }
    bullet->world.rayTest(from, to, collector);
    if (!collector.hasHit()) {
        return false;
    }
    const RayCollector::Entry& nearest = collector.nearest;
    hit.point = nearest.point.value_or(FromBullet(from.lerp(to, nearest.fraction)));
    hit.normal = Normalized(FromBullet(nearest.normal));
    hit.distance = enter + (exit - enter) * nearest.fraction;
    hit.collider = *nearest.collider;
    return true;
}

// Leaves the hits in the shared entries, unsorted, and the clipped segment in `cast`. TakeNearest
// reads both, so it must follow before another CastAll overwrites them.
size_t PhysicsWorld::CastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask) {
    Sync();
    auto& entries = bullet->entries;
    // Emptied before the clip test, so that a ray that misses the world leaves no hits of an
    // earlier cast behind.
    entries.clear();
    if (!ClipToWorld(origin, direction, maxDistance, cast.enter, cast.exit)) {
        return 0;
    }
    cast.from = origin + direction * cast.enter;
    cast.to = origin + direction * cast.exit;
    RayCollector collector(mask, &entries, ToBullet(cast.from), ToBullet(cast.to));
    bullet->world.rayTest(ToBullet(cast.from), ToBullet(cast.to), collector);
    return entries.size();
}

void PhysicsWorld::TakeNearest(std::span<RaycastHit> hits) {
    auto& entries = bullet->entries;
    const size_t kept = std::min(entries.size(), hits.size());
    // Only the kept front is put in order: of five entries with room for two, the two smallest
    // fractions come first and the rest stay unsorted.
    std::partial_sort(entries.begin(), entries.begin() + static_cast<ptrdiff_t>(kept), entries.end(),
                      [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (size_t i = 0; i < kept; ++i) {
        const RayCollector::Entry& entry = entries[i];
        hits[i].point = entry.point.value_or(Lerp(cast.from, cast.to, entry.fraction));
        hits[i].normal = Normalized(FromBullet(entry.normal));
        hits[i].distance = cast.enter + (cast.exit - cast.enter) * entry.fraction;
        hits[i].collider = *entry.collider;
    }
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask,
                             std::span<RaycastHit> hits) {
    const size_t found = CastAll(origin, direction, maxDistance, mask);
    TakeNearest(hits);
    // The count of slots filled, not of colliders found: seven found with room for four gives 4.
    return static_cast<int>(std::min(found, hits.size()));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int32_t mask) {
    // The cast runs first and its count sizes the list, so there is room for every hit and
    // TakeNearest sorts them all.
    std::vector<RaycastHit> hits(CastAll(origin, direction, maxDistance, mask));
    TakeNearest(hits);
    return hits;
}

}  // namespace Engine
