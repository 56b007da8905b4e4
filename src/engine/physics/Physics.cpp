/*
 * Checks and normalises the input of ray casts before handing them to the PhysicsWorld service,
 * and registers the same calls for scripts. Input that cannot be used is answered like a miss,
 * without asking the world. A RaycastHit stores its collider and works out the transform and
 * rigidbody from it on request.
 */
#include "engine/physics/Physics.h"

#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

/// A direction of unit length, or nothing for one that is zero or not finite.
bool Direction(const Vector3& given, Vector3& unit) {
    // `unit` is written even when the answer is false, so callers may use it only after true. (0,
    // 0, 5) becomes (0, 0, 1).
    unit = Normalized(given);
    return IsFinite(given) && unit != kZero;
}

bool Usable(const Vector3& origin, float maxDistance) {
    // Zero and infinity pass as distances; a negative one is refused.
    return IsFinite(origin) && !(maxDistance < 0.0f);
}

}  // namespace

void RaycastHit::Describe(TypeBuilder<RaycastHit>& type) {
    type.Named("Engine.RaycastHit");
    type.Property<&RaycastHit::point>("point");
    type.Property<&RaycastHit::normal>("normal");
    type.Property<&RaycastHit::distance>("distance");
    type.Property<&RaycastHit::collider>("collider");
    type.Property<&RaycastHit::GetTransform>("transform");
    type.Property<&RaycastHit::GetRigidbody>("rigidbody");
}

Transform* RaycastHit::GetTransform() const {
    // A hit without a collider has no transform, so the result must be checked for null.
    return collider ? &collider->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    // Null has two meanings here: the hit holds no collider, or its collider belongs to no body.
    return collider ? collider->AttachedRigidbody().Get() : nullptr;
}

void Physics::Describe(TypeBuilder<Physics>& type) {
    type.Named("Engine.Physics");
    // Registered with a getter alone, so scripts can read gravity but not set it.
    type.StaticProperty<&Physics::Gravity>("gravity");
    // Scripts get the pair of answer and hit in place of an output parameter; on a miss the second
    // is empty, not a blank hit. The defaults fill the last two parameters, distance and layers.
    type.Static("Raycast",
                [](const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask) {
                    RaycastHit hit;
                    const bool found = Raycast(origin, direction, hit, maxDistance, layerMask);
                    return std::make_tuple(found, found ? std::optional<RaycastHit>(hit) : std::nullopt);
                })
        .Defaults(kInfinity, kDefaultRaycastLayers);
    // The form for a Ray takes it apart and goes through the same checks as the one above.
    type.Static("Raycast",
                [](const Ray& ray, float maxDistance, int32_t layerMask) {
                    RaycastHit hit;
                    const bool found = Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
                    return std::make_tuple(found, found ? std::optional<RaycastHit>(hit) : std::nullopt);
                })
        .Defaults(kInfinity, kDefaultRaycastLayers);
    type.Static("RaycastAll", [](const Vector3& origin, const Vector3& direction, float maxDistance,
                                 int32_t layerMask) { return RaycastAll(origin, direction, maxDistance, layerMask); })
        .Defaults(kInfinity, kDefaultRaycastLayers);
    type.Static("RaycastAll",
                [](const Ray& ray, float maxDistance, int32_t layerMask) {
                    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
                })
        .Defaults(kInfinity, kDefaultRaycastLayers);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::kGravity;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
    Vector3 unit;
    if (!Direction(direction, unit) || !Usable(origin, maxDistance)) {
        return false;
    }
    // The world gets the unit vector, so maxDistance does not stretch with the length of the
    // direction: (0, 0, 10) with a distance of 5 reaches 5 units, not 50. When the checks above
    // fail, `hit` is left as it was.
    return Service<PhysicsWorld>().Raycast(origin, unit, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask) {
    Vector3 unit;
    if (!Direction(direction, unit) || !Usable(origin, maxDistance)) {
        // An empty list stands for refused input as well as for a ray that meets nothing.
        return {};
    }
    return Service<PhysicsWorld>().RaycastAll(origin, unit, maxDistance, layerMask);
}

// Hands the caller's span to the world in place of a returned vector. Refused input gives 0 and
// leaves the span untouched, so only entries below the returned count may be read.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                             float maxDistance, int32_t layerMask) {
    Vector3 unit;
    if (!Direction(direction, unit) || !Usable(origin, maxDistance)) {
        return 0;
    }
    return Service<PhysicsWorld>().RaycastAll(origin, unit, maxDistance, layerMask, hits);
}

}  // namespace Engine
