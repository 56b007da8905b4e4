/*
 * Hands the physics types to the registry in one call: the 3D classes, then the 2D ones, then the
 * enums with a name for each listed value. Nothing is kept here; the effect is wholly in the
 * registry passed in.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    // RaycastHit and Physics are listed beside the components, since the ray casts and their
    // result are described to the type system as well.
    types.Add<PhysicsMaterial, Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
              HeightFieldCollider, Rigidbody, RaycastHit, Physics>();
    types.Add<Collider2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, Rigidbody2D>();
    // Names are paired with enumerators by hand: an enumerator added to the C++ enum stays unknown
    // to this table until it gets a line, and renaming one leaves its string as it was.
    types.AddEnum<ForceMode>("Engine.ForceMode", {{"Force", ForceMode::Force},
                                                  {"Impulse", ForceMode::Impulse},
                                                  {"VelocityChange", ForceMode::VelocityChange},
                                                  {"Acceleration", ForceMode::Acceleration}});
    types.AddEnum<RigidbodyConstraints>("Engine.RigidbodyConstraints",
                                        {{"None", RigidbodyConstraints::None},
                                         {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                         {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                         {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                         {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                         {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                         {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                         {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                         {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                         {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    // These follow the enum's numbers, 0 to 3, and not the order of precedence by which
    // PhysicsMaterial::Combine picks a mode. The pairs carry their own values, so their order here
    // does not decide what a name means.
    types.AddEnum<PhysicsMaterialCombine>("Engine.PhysicsMaterialCombine",
                                          {{"Average", PhysicsMaterialCombine::Average},
                                           {"Multiply", PhysicsMaterialCombine::Multiply},
                                           {"Minimum", PhysicsMaterialCombine::Minimum},
                                           {"Maximum", PhysicsMaterialCombine::Maximum}});
}

}  // namespace Engine
