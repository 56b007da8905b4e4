/*
 * Checks sphere mesh generation for the sky: subdivided octahedra, their texture coordinates per
 * mode, the copying of vertices at the seam, and the ray and wrapping helpers. Game::QVCreateMesh
 * and SrpCreateMesh share Create and FixVertices but treat a vertex on the z = 0 plane
 * differently. Whole meshes go through Create, while layout and seam repair are also run directly
 * on small hand-made MeshData, so a wrong value points to a single step.
 */
#include <cmath>

#include "engine/base/Error.h"
#include "render/environment/atmosphere/SrpCreateMesh.h"
#include "support/EngineTest.h"

namespace SrpEngine::SrpFeatures {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class SkyMeshTest : public Testing::EngineTest {};

/// The mesh's UV for a single normal under a mode, through the generator's own layout step.
Vector2 UVOf(const Vector3& normal, UVMode mode) {
    // CreateUV writes into the UV array in place, so the array gets one slot to match the one
    // normal. Positions and triangles stay empty because the layout is checked from normal and
    // mode alone.
    MeshData data;
    data.Normals = {normal};
    data.UV = {Vector2(0.0f)};
    SrpCreateMesh::CreateUV(data, mode);
    return data.UV[0];
}

TEST_F(SkyMeshTest, BuildsOctahedronSpheresOfTheGivenSubdivision) {
    // A subdivision quadruples the 8 octahedron faces, so level 3 has 8 * 64 = 512 triangles.
    // Slots are the vertices before seam copies: with n = 2^level they come to 4(n + 1)^2 - 3(2n -
    // 1), so level 1 gives 36 - 9 = 27.
    const struct {
        int subdivisions;
        int slots;
        int triangles;
    } cases[] = {{0, 13, 8}, {1, 27, 32}, {3, 4 * 81 - 48 + 3, 8 * 64}};
    for (const auto& sphere : cases) {
        const Engine::Ref<Engine::Mesh> mesh = Game::QVCreateMesh::Create("Sun", sphere.subdivisions, UVMode::Sphere);
        SCOPED_TRACE(sphere.subdivisions);
        EXPECT_EQ(mesh->Name(), "SunSphere");
        const std::vector<int> indices = mesh->Triangles();
        ASSERT_EQ(static_cast<int>(indices.size()), 3 * sphere.triangles);
        // Seam fixing only appends vertices.
        EXPECT_GT(mesh->VertexCount(), sphere.slots);

        const std::vector<Vector3>& vertices = mesh->Vertices();
        for (const Vector3& vertex : vertices) {
            EXPECT_NEAR(glm::length(vertex), 1.0f, 1e-5f);
        }
        // Adds 1 for a face normal pointing away from the centre and subtracts 1 otherwise. The
        // total reaches the triangle count in size only if all signs agree: one flipped face out
        // of 8 would leave 6.
        int outward = 0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
            const Vector3 face = glm::cross(b - a, c - a);
            outward += glm::dot(face, a + b + c) > 0.0f ? 1 : -1;
            // No triangle's coordinates wrap around the seam.
            const std::vector<Vector2>& uv = mesh->GetUVs(0);
            const float low = std::min({uv[indices[i]].x, uv[indices[i + 1]].x, uv[indices[i + 2]].x});
            const float high = std::max({uv[indices[i]].x, uv[indices[i + 1]].x, uv[indices[i + 2]].x});
            // A triangle left across the seam would hold, say, 0.95 and 0.05 and span 0.9,
            // smearing nearly the whole texture backwards over it.
            EXPECT_LT(high - low, 0.5f) << "triangle " << i / 3;
        }
        // Every triangle winds the same way.
        EXPECT_EQ(std::abs(outward), sphere.triangles);
        EXPECT_NEAR(mesh->GetBounds().extents.x, 1.0f, 1e-5f);
    }
}

TEST_F(SkyMeshTest, HoldsSubdivisionsToTheirRangeWithAWarning) {
    const Engine::Ref<Engine::Mesh> low = SrpCreateMesh::Create("Dome", -3, UVMode::Dome);
    EXPECT_EQ(TakeLogs("Sphere subdivisions increased to minimum, which is 0."), 1);
    // Level -3 is raised to 0, the bare octahedron: 8 triangles of 3 indices.
    EXPECT_EQ(low->Triangles().size(), 24u);
    EXPECT_EQ(low->Name(), "DomeDome");

    const Engine::Ref<Engine::Mesh> high = SrpCreateMesh::Create("Sky", 9, UVMode::Panorama);
    EXPECT_EQ(TakeLogs("Sphere subdivisions decreased to maximum, which is 6."), 1);
    EXPECT_EQ(high->Triangles().size(), 3u * 8 * 64 * 64);
    // The index list is 98304 long, but the format limits vertex numbers, not the list's length.
    // Level 6 has 16519 slots before seam copies, well within 16 bits.
    EXPECT_EQ(high->GetIndexFormat(), Engine::IndexFormat::UInt16);

    try {
        SrpCreateMesh::Create("Sky", 1, static_cast<UVMode>(8));
        ADD_FAILURE() << "an unknown mode was taken";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Invalid uv mode: 8");
    }
}

TEST_F(SkyMeshTest, LaysOutCoordinatesByMode) {
    // The dome modes map into a circle of this radius around (0.5, 0.5), with straight up at the
    // centre. Panorama holds a downward normal at v = 0, while PanoramaMirrorDown folds y = -0.6
    // up to v = 0.6. DomeDouble places up and down at the centres of the right and left halves.
    const float halfRadius = 0.5f;
    const struct {
        Vector3 normal;
        UVMode mode;
        Vector2 uv;
    } cases[] = {
        {{0, 0, 1}, UVMode::Sphere, {0.0f, 0.5f}},
        {{1, 0, 0}, UVMode::Sphere, {0.75f, 0.5f}},  // -0.25 wrapped
        {{0, 1, 0}, UVMode::Sphere, {0.0f, 1.0f}},
        {{0, -0.6f, 0.8f}, UVMode::Panorama, {0.0f, 0.0f}},
        {{0, -0.6f, 0.8f}, UVMode::PanoramaMirrorDown, {0.0f, 0.6f}},
        {{0, 1, 0}, UVMode::Dome, {0.5f, 0.5f}},
        {{1, 0, 0}, UVMode::Dome, {0.5f + halfRadius, 0.5f}},
        {{0.6f, -0.8f, 0}, UVMode::Dome, {0.5f + halfRadius, 0.5f}},  // below the horizon: on the rim
        {{0, 0, 1}, UVMode::FishEyeMirrored, {0.5f, 0.5f}},
        {{0, 0, -1}, UVMode::FishEye360, {1.0f, 0.5f}},  // 0.5 from the centre along +x
        {{0, 1, 0}, UVMode::DomeDouble, {0.75f, 0.5f}},
        {{0, -1, 0}, UVMode::DomeDouble, {0.25f, 0.5f}},
    };
    for (const auto& entry : cases) {
        const Vector2 uv = UVOf(entry.normal, entry.mode);
        EXPECT_NEAR(uv.x, entry.uv.x, 1e-5f) << UVModeName(entry.mode);
        EXPECT_NEAR(uv.y, entry.uv.y, 1e-5f) << UVModeName(entry.mode);
    }
    // Every normal below the horizon lands on the dome's rim.
    for (const Vector3& below : {Vector3(0, -1, 0.001f), Vector3(-0.3f, -0.5f, 0.81f), Vector3(0, -0.1f, -0.99f)}) {
        EXPECT_NEAR(glm::length(UVOf(Engine::Normalized(below), UVMode::Dome) - Vector2(0.5f)), 0.5f, 1e-4f);
    }
}

TEST_F(SkyMeshTest, TheEngineSideLeavesTheZSeamAlone) {
    auto fixedCopies = [](auto builder) {
        MeshData data;
        // Just the first corner lies on z = 0; the others have z above it, and all x are positive,
        // so the z seam alone is in play.
        data.Vertices = {Engine::Normalized(Vector3(0.6f, 0.8f, 0.0f)), Vector3(0.48f, 0.6f, 0.64f),
                         Vector3(0.36f, 0.8f, 0.48f)};
        data.Normals = data.Vertices;
        data.Tangents.assign(3, Engine::Vector4(0.0f, 0.0f, 1.0f, -1.0f));
        data.UV.assign(3, Vector2(0.0f));
        data.Triangles = {0, 1, 2};
        // The argument serves only to carry the type, through which the static function is called,
        // so both generators get identical data.
        decltype(builder)::FixVertices(data);
        return data;
    };
    const MeshData game = fixedCopies(Game::QVCreateMesh{});
    ASSERT_EQ(game.Vertices.size(), 4u);
    EXPECT_EQ(game.Triangles, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(game.Vertices[3], game.Vertices[0]);
    // The copy's normal leans a ten-thousandth toward the triangle's inside, on each axis.
    EXPECT_NEAR(game.Normals[3].z - game.Vertices[0].z, 0.0001f, 1e-7f);
    EXPECT_EQ(fixedCopies(SrpCreateMesh{}).Vertices.size(), 3u);
}

TEST_F(SkyMeshTest, IntersectsRaysWithSpheres) {
    float distance = 0.0f;
    float amount = 0.0f;
    // The sphere is given as centre and radius. From z = -5 the ray enters at 4 and leaves at 6,
    // so it covers 2 inside; with a length of 4.5 it ends inside and covers 0.5.
    EXPECT_TRUE(SrpCreateMesh::RaySphereIntersect({0, 0, -5}, {0, 0, 1}, 100.0f, {0, 0, 0, 1}, distance, amount));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_FLOAT_EQ(amount, 2.0f);
    EXPECT_TRUE(SrpCreateMesh::RaySphereIntersect({0, 0, -5}, {0, 0, 1}, 4.5f, {0, 0, 0, 1}, distance, amount));
    EXPECT_FLOAT_EQ(amount, 0.5f);
    EXPECT_FALSE(SrpCreateMesh::RaySphereIntersect({0, 3, -5}, {0, 0, 1}, 100.0f, {0, 0, 0, 1}, distance, amount));
    EXPECT_EQ(SrpCreateMesh::WrapFloat(-0.25f), 0.75f);
    EXPECT_EQ(SrpCreateMesh::WrapFloat(1.25f), 0.25f);
    // Exactly 1 is kept rather than wrapped to 0, so a coordinate on the texture's far edge stays
    // there.
    EXPECT_EQ(SrpCreateMesh::WrapFloat(1.0f), 1.0f);
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures
