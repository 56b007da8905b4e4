/*
 * Declares the call that adds the particle types to a registry.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterParticleTypes(TypeRegistry& types);

}  // namespace Engine
