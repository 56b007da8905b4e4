/*
 * Builds Bullet shapes from triangles. Source picks the points and indexes, from which MakeShape
 * makes a triangle tree for a collider on its own and MakeBodyShape a convex hull for one in a
 * moving body. The setters replace the source data and call ShapeChanged.
 */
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
        // Stops before an incomplete last triangle: 7 indexes give two triangles and the seventh
        // is ignored.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int32_t a = triangles[i];
            const int32_t b = triangles[i + 1];
            const int32_t c = triangles[i + 2];
            // Negative indexes must be ruled out before the casts to size_t below, which would
            // turn them into huge positions.
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                continue;
            }
            mesh.addTriangle(ToBullet(vertices[static_cast<size_t>(a)] * scale),
                             ToBullet(vertices[static_cast<size_t>(b)] * scale),
                             ToBullet(vertices[static_cast<size_t>(c)] * scale), false);
        }
    }

    // 32-bit indexes, and vertices stored as three floats without a fourth for padding.
    btTriangleMesh mesh{true, false};
};

// OwnedTriangles has to stay the first base: the Bullet shape keeps a pointer to its mesh, which
// must be built earlier and destroyed later.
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
    type.Stored<&MeshCollider::sharedMesh>("sharedMesh");
    type.Property<&MeshCollider::SharedMesh, &MeshCollider::SetSharedMesh>("sharedMesh");
    type.Stored<&MeshCollider::vertices>("vertices");
    type.Stored<&MeshCollider::triangles>("triangles");
    type.Method<&MeshCollider::SetMesh>("SetMesh");
}

// These arrays take effect only while no shared mesh is set, since Source prefers that one.
void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(const Ref<Mesh>& mesh) {
    sharedMesh = mesh;
    ShapeChanged();
}

// A shared mesh wins even when its arrays are empty; the collider's own triangles do not step in
// for it.
void MeshCollider::Source(std::vector<Vector3>& points, std::vector<int32_t>& indexes) const {
    if (!sharedMesh) {
        points = vertices;
        indexes = triangles;
        return;
    }
    points = sharedMesh->Vertices();
    const std::vector<int> all = sharedMesh->Triangles();
    indexes.assign(all.begin(), all.end());
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
    std::vector<Vector3> points;
    std::vector<int32_t> indexes;
    Source(points, indexes);
    // A single bad vertex rejects the whole mesh, even if no triangle uses it.
    if (!AllFinite(points)) {
        return nullptr;
    }
    auto shape = std::make_unique<TriangleShape>(points, indexes, scale);
    // Known only after building, because indexes out of range may have dropped every triangle of a
    // list that was not empty.
    if (!shape->HasTriangles()) {
        return nullptr;
    }
    return shape;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeBodyShape(const Vector3& scale) const {
    std::vector<Vector3> points;
    std::vector<int32_t> indexes;
    Source(points, indexes);
    // The hull takes every point, whether or not a triangle uses it, so the indexes play no part
    // here.
    if (points.empty() || !AllFinite(points)) {
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& vertex : points) {
        // False puts off the update of the bounds, which would otherwise run for each point; the
        // single recalcLocalAabb after the loop is then required.
        hull->addPoint(ToBullet(vertex * scale), false);
    }
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace Engine
