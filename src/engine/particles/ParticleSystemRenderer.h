#pragma once

#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

class ParticleSystem;

enum class ParticleSystemRenderMode { Billboard = 0, Mesh = 4 };

/// Draws the particles of the ParticleSystem on its object as one world-space mesh, rebuilt after the particles
/// move: a quad per particle that the particle shader turns to face the camera, or a copy of `mesh` per particle.
/// Like any renderer it is culled by its box and sorted with the others by its material's queue.
class ParticleSystemRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<ParticleSystemRenderer>& type);

    /// The most vertices one renderer builds; particles beyond them are not drawn.
    static constexpr size_t kMaxVertices = 1 << 20;

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    Ref<Mesh> mesh;  ///< What each particle is drawn as in mesh mode.

    Mesh* DrawnMesh() const override;
    Matrix4x4 DrawMatrix() const override { return Matrix4x4(1.0f); }

    /// Rebuilds the drawn mesh from the particles now; the frame does it after the late updates.
    void Rebuild();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void AddBillboards(const ParticleSystem& system, const Matrix4x4& toWorld, float& largest);
    void AddMeshes(const ParticleSystem& system, const Matrix4x4& toWorld, float& largest);

    Ref<ParticleSystem> system;
    Ref<Mesh> built;
    uint64_t builtVersion = ~0ull;
    Matrix4x4 builtPose{0.0f};
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> texcoords;
    std::vector<Vector2> corners;
    std::vector<int> indices;
};

}  // namespace Engine
