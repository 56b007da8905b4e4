/*
 * Turns numbers from one shared random source into a start position and a rotation for a particle,
 * and builds the batched particle meshes. GetEmitterDir picks a shape method, which draws its
 * numbers, writes both output parameters and keeps nothing between calls. The draws come from a
 * shared sequence, so changing their number or order in one shape also changes what later
 * particles get. CreateParticleMesh stands apart: it draws nothing and tags each particle's
 * vertices with its index.
 */
#include "game/presentation/particles/ShapEmitter.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/logging/LogSystem.h"
#include "engine/base/Color.h"
#include "engine/graphics/Mesh.h"
#include "game/presentation/particles/GPUParticleCore.h"

namespace SrpEngine::Particle {
namespace {

float Draw() {
    return GPUParticleCore::GetRandomNumb();
}

Engine::Matrix4x4 RotationOnto(const Engine::Vector3& from, const Engine::Vector3& to) {
    return glm::mat4_cast(Engine::FromToRotation(from, to));
}

const char* TopologyName(ParticleMeshTopologyType type) {
    return type == ParticleMeshTopologyType::Qual ? "Qual" : "Triangle";
}

// Clockwise from the lower left, with x to the right and y up; the index order in
// CreateParticleMesh relies on it. A triangle takes the first three and so leaves out the lower
// right corner.
constexpr std::array<Engine::Vector3, 4> kQuadCorners{
    Engine::Vector3(-0.5f, -0.5f, 0.0f), Engine::Vector3(-0.5f, 0.5f, 0.0f), Engine::Vector3(0.5f, 0.5f, 0.0f),
    Engine::Vector3(0.5f, -0.5f, 0.0f)};

}  // namespace

// Only the cone reads angle; the other shapes ignore it.
void ShapEmitter::GetEmitterDir(ShapType shapType, float radius, float angle, Engine::Vector3& pos,
                                Engine::Matrix4x4& posRotationMatrix) {
    switch (shapType) {
        case ShapType::HemiSphere:
            HemiSphereEmitter(radius, pos, posRotationMatrix);
            return;
        case ShapType::Cone:
            Cone(radius, angle, pos, posRotationMatrix);
            return;
        case ShapType::Circle:
            Circle(radius, pos, posRotationMatrix);
            return;
        case ShapType::Edge:
            Edge(radius, pos, posRotationMatrix);
            return;
        case ShapType::Sphere:
        default:
            SphereEmitter(radius, pos, posRotationMatrix);
            return;
    }
}

void ShapEmitter::SphereEmitter(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix) {
    // Named locals fix the order of the draws. Inside the constructor's parentheses C++ leaves the
    // order of evaluation open, so x, y and z could trade values.
    const float x = Draw() - 0.5f;
    const float y = Draw() - 0.5f;
    const float z = Draw() - 0.5f;
    const Engine::Vector3 direction = Engine::Normalized(Engine::Vector3(x, y, z));
    pos = direction * radius * Draw();
    posRotationMatrix = RotationOnto(Engine::kUp, direction);
}

void ShapEmitter::HemiSphereEmitter(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix) {
    const float x = Draw() - 0.5f;
    // Not shifted by 0.5 like x and z, which keeps the direction from pointing below the base
    // plane.
    const float y = Draw();
    const float z = Draw() - 0.5f;
    const Engine::Vector3 direction = Engine::Normalized(Engine::Vector3(x, y, z));
    pos = direction * radius * Draw();
    posRotationMatrix = RotationOnto(Engine::kUp, direction);
}

void ShapEmitter::Cone(float radius, float angle, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix) {
    const float x = Draw() - 0.5f;
    const float z = Draw() - 0.5f;
    const Engine::Vector3 across = Engine::Normalized(Engine::Vector3(x, 0.0f, z));
    pos = across * (Draw() * radius);
    // The cone's side at this point of the rim; a half-angle of 0 (or one whose cotangent is not finite) is the axis.
    const float height = 1.0f / std::tan(angle * Engine::kDegToRad);
    // At 45 degrees the height is about 1, so an across of (1, 0, 0) gives a side of about (0.71,
    // 0.71, 0).
    const Engine::Vector3 side =
        std::isfinite(height) ? Engine::Normalized(Engine::Vector3(across.x, height, across.z)) : Engine::kUp;
    const float r = Draw();
    // Squaring holds most directions near the side: a draw of 0.5 moves only a quarter of the way
    // to up.
    const float pull = Engine::Clamp01(r * r);
    const Engine::Vector3 direction = side + (Engine::kUp - side) * pull;
    posRotationMatrix = RotationOnto(Engine::kUp, direction);
}

void ShapEmitter::Circle(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix) {
    const float x = Draw() - 0.5f;
    const float z = Draw() - 0.5f;
    const Engine::Vector3 direction = Engine::Normalized(Engine::Vector3(x, 0.0f, z));
    pos = direction * radius;
    // Forward is turned outward here, where the sphere, hemisphere and cone turn up.
    posRotationMatrix = RotationOnto(Engine::kForward, direction);
}

void ShapEmitter::Edge(float radius, Engine::Vector3& pos, Engine::Matrix4x4& posRotationMatrix) {
    // With a radius of 2, a draw of 0.75 gives x = 0.25 * 2 * 2 = 1.
    pos = Engine::Vector3((Draw() - 0.5f) * radius * 2.0f, 0.0f, 0.0f);
    posRotationMatrix = Engine::Matrix4x4(1.0f);
}

Engine::Ref<Engine::Mesh> ShapEmitter::CreateParticleMesh(ParticleMeshTopologyType baseType, int count) {
    const auto& logger = Corvane::LogSystem::GetLogger("ShapEmitter");
    const int perParticle = baseType == ParticleMeshTopologyType::Qual ? 4 : 3;
    const int indicesPerParticle = baseType == ParticleMeshTopologyType::Qual ? 6 : 3;
    auto mesh = Engine::Create<Engine::Mesh>();
    // Tested by division because the product itself could overflow. A particle never has more
    // vertices than indices, so the vertex numbers fit as well. The caller gets an empty mesh, not
    // null.
    if (count > std::numeric_limits<int>::max() / indicesPerParticle) {
        logger.LogError("[ShapEmitter] {0} particles do not fit in one mesh", count);
        return mesh;
    }
    // A negative count must become 0 before the cast, which would otherwise turn it into a huge
    // size for the reserves.
    const size_t particles = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Color> colors;
    std::vector<int> indices;
    vertices.reserve(particles * static_cast<size_t>(perParticle));
    colors.reserve(vertices.capacity());
    indices.reserve(particles * static_cast<size_t>(indicesPerParticle));
    for (int k = 0; k < static_cast<int>(particles); ++k) {
        const int first = k * perParticle;
        const Engine::Color color(static_cast<float>(k) / 255.0f, 0.0f, 0.0f, 1.0f);
        for (int corner = 0; corner < perParticle; ++corner) {
            vertices.push_back(kQuadCorners[static_cast<size_t>(corner)]);
            colors.push_back(color);
        }
        if (baseType == ParticleMeshTopologyType::Qual) {
            // The two triangles share the diagonal between corners 1 and 3; the second quad gets
            // 4, 5, 7 and 5, 6, 7.
            indices.insert(indices.end(), {first, first + 1, first + 3, first + 1, first + 2, first + 3});
        } else {
            indices.insert(indices.end(), {first, first + 1, first + 2});
        }
    }
    // 65536 vertices, or 16384 quads, still end at index 65535, the largest a 16-bit index can
    // hold.
    if (vertices.size() > 65536) {
        mesh->SetIndexFormat(Engine::IndexFormat::UInt32);
    }
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices, 0, true);
    mesh->SetColors(colors);
    // Must come after all the setters, since the mesh is no longer readable afterwards.
    mesh->UploadMeshData(true);
    logger.LogInfo("生成网格 ParticleMeshTopologyType : {0}, vertices : {1}, Indices : {2}, Colors : {3}",
                   TopologyName(baseType), vertices.size(), indices.size(), colors.size());
    return mesh;
}

}  // namespace SrpEngine::Particle
