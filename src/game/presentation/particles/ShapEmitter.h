#pragma once

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

namespace Engine {
class Mesh;
}

namespace SrpEngine::Particle {

enum class ShapType { Sphere = 0, HemiSphere = 1, Cone = 2, Circle = 3, Edge = 4 };
enum class ParticleMeshTopologyType { Triangle = 0, Qual = 1 };

/// Emitter shapes that turn the shared random sequence into a start position and a direction, and the batched meshes
/// of shader-driven particles. Each shape writes a rotation-only matrix: translation zero, scale one.
class ShapEmitter {
public:
    /// Dispatches on the shape; values not listed emit as a sphere.
    static void GetEmitterDir(ShapType shapType, float radius, float angle, Engine::Vector3& pos,
                              Engine::Matrix4x4& posRotationMatrix);

    /// A direction in the unit ball, at a random fraction of `radius`; up turned onto the direction.
    static void SphereEmitter(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix);
    /// The sphere's upper half.
    static void HemiSphereEmitter(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix);
    /// A point of the base disc; a direction between the cone of half-angle `angle` degrees and up, biased toward up.
    static void Cone(float radius, float angle, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix);
    /// A point on the rim; forward turned onto its outward direction.
    static void Circle(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix);
    /// A point on the x axis within ±`radius`; no rotation.
    static void Edge(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix);

    /// `count` unit quads (`Qual`) or triangles in the x-y plane, one particle each, whose vertex colour's red channel
    /// is the particle's index in steps of 1/255. Uploaded and no longer readable; empty for a count of 0 or less.
    static Engine::Ref<Engine::Mesh> CreateParticleMesh(ParticleMeshTopologyType baseType, int count);
};

}  // namespace SrpEngine::Particle
