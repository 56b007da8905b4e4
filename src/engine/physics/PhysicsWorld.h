#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace Engine {

class Collider;
class Rigidbody;
struct RaycastHit;

/// The simulation behind the colliders and bodies of all scenes: a service, stepped in each fixed step. Gravity is
/// (0, -9.81, 0).
class PhysicsWorld {
public:
    static constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};

    PhysicsWorld();
    ~PhysicsWorld();

    /// The nearest hit within [0, maxDistance] along a direction of unit length, if any.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask, RaycastHit& hit);
    /// Against that collider alone, a trigger too, whatever its layer.
    bool RaycastOne(const Collider& collider, const Vector3& origin, const Vector3& direction, float maxDistance,
                    RaycastHit& hit);

    /// The nearest hit on each collider, nearest first, as many as fit; gives the count of hits kept.
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask,
                   std::span<RaycastHit> hits);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int32_t mask);

    /// One simulation step of `seconds`, then the trigger notices.
    void Step(float seconds);

    void Add(btCollisionObject& object);
    void Add(btRigidBody& body);
    void Remove(btCollisionObject& object);
    void Remove(btRigidBody& body);

    void MarkDirty(Collider& collider);
    void MarkDirty(Rigidbody& body);
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);
    void AddTrigger(Collider& trigger);
    void RemoveTrigger(Collider& trigger);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    /// Brings every moved, changed or re-layered collider into the simulation.
    void Sync();

    btDiscreteDynamicsWorld& Native();

private:
    struct Bullet;
    struct TriggerPair {
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool operator==(const TriggerPair&) const = default;
    };

    /// The part of the ray [0, maxDistance] that lies in the world's box; false when none does.
    bool ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float& enter,
                     float& exit) const;
    /// Collects the nearest hit on each collider, unordered; gives their count.
    size_t CastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t mask);

    /// The nearest of the hits collected, as many as fit, nearest first.
    void TakeNearest(std::span<RaycastHit> hits);
    void FindTriggerPairs();
    void NotifyTriggers();

    std::unique_ptr<Bullet> bullet;
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> triggers;
    std::vector<TriggerPair> pairs;
    std::vector<TriggerPair> lastPairs;
    std::vector<TriggerPair> now;     ///< Scratch of NotifyTriggers.
    std::vector<TriggerPair> before;  ///< Scratch of NotifyTriggers.
    std::vector<Rigidbody*> moved;    ///< Scratch of Step.
    struct {
        Vector3 from;
        Vector3 to;
        float enter = 0.0f;
        float exit = 0.0f;
    } cast;  ///< The clipped segment of the last CastAll.
    Subscription stepping;
};

}  // namespace Engine
