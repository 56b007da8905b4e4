/*
 * Registers the particle value types, the particle system and both renderers in one call, so that
 * the registry knows the modules nested in a `ParticleSystem` as well as the components
 * themselves.
 */
#include "engine/particles/ParticlesModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/TrailRenderer.h"

namespace Engine {

void RegisterParticleTypes(TypeRegistry& types) {
    types.Add<MinMaxCurve, MinMaxGradient, ParticleMainModule, ParticleBurst, ParticleEmissionModule,
              ParticleShapeModule, ParticleVelocityOverLifetimeModule, ParticleColorOverLifetimeModule,
              ParticleSizeOverLifetimeModule, ParticleSystem, ParticleSystemRenderer, TrailRenderer>();
}

}  // namespace Engine
