#pragma once

#include <unordered_map>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/object/Asset.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// A kind of footprint: its material, the corners of its picture, its size, how long it stays and how it fades.
class Footprint final : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Footprint>& type);

    Engine::Ref<Engine::Material> material;
    Engine::Vector2 uv1{0, 0};          ///< Front left.
    Engine::Vector2 uv2{1, 0};          ///< Front right.
    Engine::Vector2 uv3{0, 1};          ///< Back left.
    Engine::Vector2 uv4{1, 1};          ///< Back right.
    Engine::Vector2 size{0.15f, 0.5f};  ///< Along the right, along the forward; metres.
    float duration = 5.0f;
    float fadeout = 1.0f;
    float groundOffset = 0.02f;
};

/// The prints of one material: a ring of quads in one mesh, the newest overwriting the oldest. Each vertex carries
/// its print's end time and fade length in the second UV set, so the shader fades prints without work on the CPU.
class FootprintMesh final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FootprintMesh>& type);

    void Initialize(int maxCount, const Engine::Ref<Engine::Material>& material);
    void AddFootprint(const Footprint& footprint, const Engine::Vector3& pos, const Engine::Vector3& fwd,
                      const Engine::Vector3& rht);

    const Engine::Ref<Engine::Mesh>& GetMesh() const { return mesh; }
    int FootprintIndex() const { return footprintIndex; }

private:
    Engine::Ref<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Vector2> uvs;
    std::vector<Engine::Vector2> times;
    std::vector<int> triangles;
    int footprintIndex = 0;
    int maxFootprints = 64;
};

/// Finds or makes the mesh of each print material.
class FootprintManager final : public Singleton<FootprintManager> {
public:
    static constexpr int kMaxFootprints = 64;

    FootprintManager() = default;

    /// A kind without material prints nothing.
    void AddFootprint(const Engine::Ref<Footprint>& footprint, const Engine::Vector3& pos, const Engine::Vector3& fwd,
                      const Engine::Vector3& rht);
    Engine::Ref<FootprintMesh> MeshOf(const Engine::Ref<Engine::Material>& material) const;

private:
    std::unordered_map<Engine::Ref<Engine::Material>, Engine::Ref<FootprintMesh>> footprintMeshes;
    std::unordered_map<Engine::Ref<Footprint>, bool> warned;
};

}  // namespace Corvane
