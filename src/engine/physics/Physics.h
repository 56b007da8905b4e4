#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
template <class T>
class TypeBuilder;

/// Where a ray met a collider.
struct RaycastHit {
    static void Describe(TypeBuilder<RaycastHit>& type);

    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;

    Vector3 point = kZero;
    Vector3 normal = kZero;  ///< Of the surface, facing the ray's origin side.
    float distance = 0.0f;   ///< From the ray's origin.
    Ref<Collider> collider;
};

/// Ray casts against the colliders of the scene. A mask holds one bit per layer; a ray sees every collider, triggers
/// included, whose object's layer is in it. A ray of infinite length is clipped to the box around all colliders, so
/// that a long ray from far away hits as precisely as a short one.
class Physics {
public:
    static void Describe(TypeBuilder<Physics>& type);

    static constexpr int32_t kAllLayers = -1;
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);  ///< All but "IgnoreRaycast".

    static Vector3 Gravity();

    /// The nearest hit, if any.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers);

    /// One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers);

    /// As RaycastAll, into `hits`; when there are more hits than room, the nearest are kept. Gives the count, and
    /// allocates nothing once the world is built.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                               float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace Engine
