#pragma once

// The one place that includes Bullet, for the sources of this folder.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/Math.h"

namespace Engine {

class Collider;
class Rigidbody;

/// What a collision object's user index says its user pointer is.
enum class OwnerKind { Collider = 1, Body = 2 };

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

/// The collider that a part of a collision object stands for: `child` is the index of a body's part.
Collider* ColliderOf(const btCollisionObject& object, int child);

}  // namespace Engine
