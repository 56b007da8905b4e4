#pragma once

#include "engine/object/Asset.h"

namespace Engine {

/// How the values of two touching colliders make the value of their contact. When the two differ, the later one in
/// this order wins: Average, Minimum, Multiply, Maximum.
enum class PhysicsMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

/// The friction and bounce of a collider's surface; shared by the colliders that name it.
class PhysicsMaterial final : public Asset {
public:
    static void Describe(TypeBuilder<PhysicsMaterial>& type);

    /// The value of a contact between a surface of `a` and one of `b`.
    static float Combine(float a, PhysicsMaterialCombine aMode, float b, PhysicsMaterialCombine bMode);

    float staticFriction = 0.6f;   ///< Friction at rest.
    float dynamicFriction = 0.6f;  ///< Friction while sliding; the contact uses this one.
    float bounciness = 0.0f;       ///< 0 keeps nothing of the speed of impact, 1 all of it.
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace Engine
