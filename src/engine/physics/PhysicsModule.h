#pragma once

namespace Engine {

class TypeRegistry;

/// Registers colliders, bodies, materials and the ray casts.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace Engine
