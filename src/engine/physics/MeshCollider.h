#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

/// Triangles in the object's own space: the ground and walls of a scene. Under a moving body it stands in as the
/// convex hull of its points.
class MeshCollider final : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    /// Three indexes into `vertices` per triangle; a triangle with an index out of range is left out.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int32_t>& Triangles() const { return triangles; }

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeBodyShape(const Vector3& scale) const override;

    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
};

}  // namespace Engine
