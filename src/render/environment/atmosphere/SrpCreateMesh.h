#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/Mesh.h"
#include "engine/object/Ref.h"

namespace SrpEngine::SrpFeatures {

/// How a sphere's texture coordinates are laid out, from each vertex's normal.
enum class UVMode : int32_t {
    Sphere = 0,
    Panorama = 1,
    PanoramaMirrorDown = 2,
    Dome = 3,
    DomeMirrorDown = 4,
    DomeDouble = 5,
    FishEyeMirrored = 6,
    FishEye360 = 7,
};

/// The name a mesh gets after its mode, or empty for a value that names none.
const char* UVModeName(UVMode mode);

/// A mesh being built, with its lists sized up front.
struct MeshData {
    Engine::Ref<Engine::Mesh> Mesh;
    std::vector<int> Triangles;
    std::vector<Engine::Vector3> Vertices;
    std::vector<Engine::Vector3> Normals;
    std::vector<Engine::Vector4> Tangents;
    std::vector<Engine::Vector2> UV;

    /// Hands the lists to the mesh as sub-mesh 0 and recomputes its bounds.
    void Apply();
    void ChangeUVX(int index, float x);
};

/// A triangle that touches a seam, with the corners that get vertices of their own.
struct SharedTriangle {
    int Index = 0;  ///< The slot of its first corner in the index list.
    int A = 0;
    bool AShared = false;
    int B = 0;
    bool BShared = false;
    int C = 0;
    bool CShared = false;
};

/// Builds unit spheres from a subdivided octahedron, with normals, tangents and one channel of coordinates laid out
/// by a `UVMode`. Triangles on the coordinate seams get vertices of their own, so that no triangle's coordinates
/// wrap around. The two sides of the engine differ in which seams they fix: `kSeamOnZ` also takes the z = 0 plane.
template <bool kSeamOnZ>
class SphereMeshBuilder {
public:
    static constexpr int kMinSubdivisions = 0;
    static constexpr int kMaxSubdivisions = 6;

    /// Subdivisions are held to 0..6 with a warning; a mode outside the enumeration throws.
    static Engine::Ref<Engine::Mesh> Create(const std::string& name, int subdivisions, UVMode uvMode);
    static MeshData CreateMesh(const std::string& name, int verticesCapacity, int trianglesCapacity,
                               const std::string& meshNameSuffix);
    static void CreateInternal(MeshData& meshData, int resolution, UVMode uvMode);
    static int CreateLowerStrip(MeshData& meshData, int steps, int vTop, int vBottom, int t);
    static int CreateUpperStrip(MeshData& meshData, int steps, int vTop, int vBottom, int t);
    static int CreateVertexLine(MeshData& meshData, const Engine::Vector3& from, const Engine::Vector3& to, int steps,
                                int v);
    static void CreateNormals(MeshData& meshData);
    static void CreateTangents(MeshData& meshData);
    static void FixVertices(MeshData& meshData);
    static void CreateUV(MeshData& meshData, UVMode uvMode);

    static float WrapFloat(float v);
    /// `spherePosition` holds the centre in x, y, z and the squared radius in w.
    static bool RaySphereIntersect(const Engine::Vector3& rayOrigin, const Engine::Vector3& rayDir, float rayLength,
                                   const Engine::Vector4& spherePosition, float& distanceToSphere,
                                   float& intersectAmount);

    /// The four directions of the octahedron's equator, in the order the strips are built.
    static constexpr Engine::Vector3 directions[4] = {
        {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

private:
    static bool OnSeam(const Engine::Vector3& position);
    struct SeamTable;
    static void AddTriangleIfNeeded(const MeshData& meshData, SharedTriangle& triangle, int corner, SeamTable& seams);
    static void FixTriangle(MeshData& meshData, int vertex, int other1, int other2, int slot);
};

using SrpCreateMesh = SphereMeshBuilder<false>;

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using UVMode = SrpEngine::SrpFeatures::UVMode;
using MeshData = SrpEngine::SrpFeatures::MeshData;
using SharedTriangle = SrpEngine::SrpFeatures::SharedTriangle;
using QVCreateMesh = SrpEngine::SrpFeatures::SphereMeshBuilder<true>;
}  // namespace Game
