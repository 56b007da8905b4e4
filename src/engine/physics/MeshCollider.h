#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// Triangles in the object's own space: the ground and walls of a scene. Under a moving body it stands in as the
/// convex hull of its points. They come from a mesh asset, or else from triangles of its own.
class MeshCollider final : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    /// Its vertices and its triangles of every sub-mesh, read when set and whenever the collider is made again;
    /// a mesh whose arrays were freed after upload collides nowhere.
    const Ref<Mesh>& SharedMesh() const { return sharedMesh; }
    void SetSharedMesh(const Ref<Mesh>& mesh);

    /// Three indexes into `vertices` per triangle; a triangle with an index out of range is left out.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int32_t>& Triangles() const { return triangles; }

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeBodyShape(const Vector3& scale) const override;

    /// The triangles to build from: the mesh's, or else the collider's own.
    void Source(std::vector<Vector3>& points, std::vector<int32_t>& indexes) const;

    Ref<Mesh> sharedMesh;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
};

}  // namespace Engine
