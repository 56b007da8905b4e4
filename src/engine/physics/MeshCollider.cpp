#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"

namespace Engine {
namespace {

/// Owns the triangles that the tree of the shape refers to; built before the shape, which reads them.
struct OwnedTriangles {
    OwnedTriangles(const std::vector<Vector3>& vertices, const std::vector<int32_t>& triangles, const Vector3& scale) {
        const auto count = static_cast<int64_t>(vertices.size());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int32_t a = triangles[i];
            const int32_t b = triangles[i + 1];
            const int32_t c = triangles[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                continue;
            }
            mesh.addTriangle(ToBullet(vertices[static_cast<size_t>(a)] * scale),
                             ToBullet(vertices[static_cast<size_t>(b)] * scale),
                             ToBullet(vertices[static_cast<size_t>(c)] * scale), false);
        }
    }

    btTriangleMesh mesh{true, false};
};

class TriangleShape final : private OwnedTriangles, public btBvhTriangleMeshShape {
public:
    TriangleShape(const std::vector<Vector3>& vertices, const std::vector<int32_t>& triangles, const Vector3& scale)
        : OwnedTriangles(vertices, triangles, scale), btBvhTriangleMeshShape(&mesh, true, HasTriangles()) {}

    bool HasTriangles() const { return mesh.getNumTriangles() > 0; }
};

bool AllFinite(const std::vector<Vector3>& vertices) {
    return std::ranges::all_of(vertices, [](const Vector3& v) { return IsFinite(v); });
}

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Named("Engine.MeshCollider").Base<Collider>();
    type.Stored<&MeshCollider::vertices>("vertices");
    type.Stored<&MeshCollider::triangles>("triangles");
    type.Method<&MeshCollider::SetMesh>("SetMesh");
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
    if (!AllFinite(vertices)) {
        return nullptr;
    }
    auto shape = std::make_unique<TriangleShape>(vertices, triangles, scale);
    if (!shape->HasTriangles()) {
        return nullptr;
    }
    return shape;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeBodyShape(const Vector3& scale) const {
    if (vertices.empty() || !AllFinite(vertices)) {
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& vertex : vertices) {
        hull->addPoint(ToBullet(vertex * scale), false);
    }
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace Engine
