/*
 * Turns the live particles of the system on the same object into one dynamic mesh that is already
 * in world space. After each late update `Rebuild` compares the system's version and the pose with
 * those of the last build and stops if both are unchanged. Otherwise it refills the shared vertex
 * buffers through `AddBillboards` or `AddMeshes`, uploads them, widens the bounds and reports the
 * change. `DrawnMesh` hands the result on, or null when there is nothing to draw.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <cmath>

#include "engine/object/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

/// A quad's corners, turned clockwise as the view sees them, with its texture coordinates.
constexpr Vector2 kCorners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
// In the same order as `kCorners`, so one corner index picks both the offset and its texture
// point.
constexpr Vector2 kTexcoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

void ParticleSystemRenderer::Describe(TypeBuilder<ParticleSystemRenderer>& type) {
    type.Named("Engine.ParticleSystemRenderer").Base<Renderer>();
    type.Stored<&ParticleSystemRenderer::renderMode>("renderMode").Scripted();
    type.Stored<&ParticleSystemRenderer::mesh>("mesh").Scripted();
}

Mesh* ParticleSystemRenderer::DrawnMesh() const {
    return built && built->VertexCount() > 0 ? built.Get() : nullptr;
}

// The system may not be on the object yet; `Rebuild` looks for it again while it is null.
void ParticleSystemRenderer::OnCreate() {
    system = GetGameObject().GetComponent<ParticleSystem>();
    built = Create<Mesh>();
    built->SetName(GetGameObject().Name() + " particles");
    // `kMaxVertices` is 1,048,576, far beyond the 65,536 vertices that 16-bit indices can address.
    built->SetIndexFormat(IndexFormat::UInt32);
    built->MarkDynamic();
}

void ParticleSystemRenderer::OnDestroy() {
    Renderer::OnDestroy();
    // The particles' mesh is the renderer's own and goes with it.
    if (built) {
        Destroy(built);
    }
}

void ParticleSystemRenderer::OnLateUpdate() {
    Rebuild();
}

void ParticleSystemRenderer::Rebuild() {
    if (!system) {
        system = GetGameObject().GetComponent<ParticleSystem>();
    }
    if (!system || !built) {
        return;
    }
    const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // World-space particles already hold world positions, so they get the identity and moving the
    // object does not force a rebuild.
    const Matrix4x4 toWorld = local ? GetTransform().LocalToWorld() : Matrix4x4(1.0f);
    // The first call gets past this test, because `builtPose` starts as a zero matrix, which
    // equals neither the identity nor a usable pose.
    if (system->Version() == builtVersion && toWorld == builtPose) {
        return;
    }
    builtVersion = system->Version();
    builtPose = toWorld;

    // Clearing keeps the vectors' capacity, so later rebuilds reuse the memory.
    positions.clear();
    colors.clear();
    texcoords.clear();
    corners.clear();
    indices.clear();
    // Stays 0 unless billboards are added; it is the margin by which the bounds grow below.
    float largest = 0.0f;
    if (renderMode == ParticleSystemRenderMode::Mesh) {
        AddMeshes(*system, toWorld, largest);
    } else {
        AddBillboards(*system, toWorld, largest);
    }
    built->SetVertices(positions);
    built->SetColors32(colors);
    built->SetUVs(0, texcoords);
    built->SetUVs(1, corners);
    built->SetTriangles(indices, 0, false);
    built->RecalculateBounds();
    Bounds bounds = built->GetBounds();
    // Billboards reach out from their centres by up to half a diagonal.
    bounds.extents += Vector3(largest);
    built->SetBounds(bounds);
    MeshChanged();
}

namespace {

/// The size and colour that a particle has at its age.
struct Look {
    float size;
    Color32 color;
};

// Both curves are read at the particle's age with its own fixed pick, so a random choice stays the
// same for its whole life. With 1 of 5 seconds left the age is 0.8; a start size of 2 and a curve
// value of 0.5 there give a size of 1.
Look LookOf(const ParticleSystem& system, const Particle& particle) {
    const float age = particle.NormalizedAge();
    float size = particle.startSize;
    if (system.sizeOverLifetime.enabled) {
        size *= system.sizeOverLifetime.size.Evaluate(age, particle.pick);
    }
    Color color = particle.startColor;
    if (system.colorOverLifetime.enabled) {
        color = color * system.colorOverLifetime.color.Evaluate(age, particle.pick);
    }
    // A curve may go below zero; the absolute value keeps the quad from being mirrored and the
    // bounds margin from shrinking.
    return {std::abs(size), Color32::From(color)};
}

}  // namespace

// Puts all four vertices of a quad at the particle's centre and stores the turned corner offsets
// in the second texture set, so the mesh need not be rebuilt when only the camera moves.
void ParticleSystemRenderer::AddBillboards(const ParticleSystem& system, const Matrix4x4& toWorld, float& largest) {
    // Four vertices a particle allow 262,144 quads; the particles after those are left out.
    const size_t count = std::min(system.Particles().size(), kMaxVertices / 4);
    for (size_t index = 0; index < count; ++index) {
        const Particle& particle = system.Particles()[index];
        const Look look = LookOf(system, particle);
        const Vector3 center = MultiplyPoint(toWorld, particle.position);
        // At a quarter turn the cosine is 0 and the sine 1, so the upper left offset (-0.5, 0.5)
        // becomes (0.5, 0.5), the upper right.
        const float cosine = std::cos(particle.rotation);
        const float sine = std::sin(particle.rotation);
        const int first = static_cast<int>(positions.size());
        for (int corner = 0; corner < 4; ++corner) {
            const Vector2 offset = kCorners[corner] * look.size;
            positions.push_back(center);
            colors.push_back(look.color);
            texcoords.push_back(kTexcoords[corner]);
            // Turned in the view plane, clockwise for a positive angle as on screen.
            corners.emplace_back(offset.x * cosine + offset.y * sine, offset.y * cosine - offset.x * sine);
        }
        for (const int vertex : kQuad) {
            indices.push_back(first + vertex);
        }
        // 0.7072 is half the diagonal of a unit square, rounded up so that the bounds never fall
        // short.
        largest = std::max(largest, look.size * 0.7072f);
    }
}

// Copies the first submesh once per particle, with position, turn and size baked into the
// vertices.
void ParticleSystemRenderer::AddMeshes(const ParticleSystem& system, const Matrix4x4& toWorld, float& largest) {
    // Returning here leaves the buffers empty, so nothing is drawn. The vertex count test also
    // guards the division by `shape.size()` below.
    if (!mesh || !mesh->IsReadable() || mesh->VertexCount() == 0 || mesh->SubMeshCount() == 0) {
        return;
    }
    const std::vector<Vector3>& shape = mesh->Vertices();
    const std::vector<Color32>& shapeColors = mesh->Colors32();
    const std::vector<Vector2>& shapeTexcoords = mesh->GetUVs(0);
    const std::vector<int> shapeIndices = mesh->GetIndices(0);
    const size_t count = std::min(system.Particles().size(), kMaxVertices / shape.size());
    for (size_t index = 0; index < count; ++index) {
        const Particle& particle = system.Particles()[index];
        const Look look = LookOf(system, particle);
        // The angle is negated to turn clockwise for a positive rotation, as the billboards do.
        const Matrix4x4 pose =
            toWorld *
            MakeTRS(particle.position, AngleAxis(-glm::degrees(particle.rotation), kForward), Vector3(look.size));
        const int first = static_cast<int>(positions.size());
        for (size_t vertex = 0; vertex < shape.size(); ++vertex) {
            positions.push_back(MultiplyPoint(pose, shape[vertex]));
            Color32 color = look.color;
            if (!shapeColors.empty()) {
                color = Color32::From(look.color.ToColor() * shapeColors[vertex].ToColor());
            }
            colors.push_back(color);
            texcoords.push_back(shapeTexcoords.empty() ? Vector2(0.0f) : shapeTexcoords[vertex]);
            // A zero corner offset, because these vertices already stand at their final place.
            corners.emplace_back(0.0f);
        }
        for (const int vertex : shapeIndices) {
            indices.push_back(first + vertex);
        }
    }
    // The vertices themselves span the bounds here, so no margin is needed.
    largest = 0.0f;
}

}  // namespace Engine
