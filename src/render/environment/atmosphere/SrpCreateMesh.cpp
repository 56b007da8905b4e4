/*
 * Builds a unit sphere mesh by subdividing an octahedron and gives it texture coordinates in one
 * of several sky projections. Create checks the input and sizes the arrays, CreateInternal lays
 * rings of vertices from the bottom pole to the top and joins them with triangle strips, and later
 * passes add normals, tangents, split seam vertices and UVs. All passes work on one MeshData and
 * rely on the vertex order of the earlier ones, so their sequence is fixed. Apply finally hands
 * the arrays to the engine mesh.
 */
#include "render/environment/atmosphere/SrpCreateMesh.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/object/Asset.h"

namespace SrpEngine::SrpFeatures {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr Engine::Vector3 kBottom{0.0f, -1.0f, 0.0f};
constexpr Engine::Vector3 kTop{0.0f, 1.0f, 0.0f};
constexpr Engine::Vector3 kFront{0.0f, 0.0f, 1.0f};

// Relies on the modes being consecutive from Sphere to FishEye360; UVModeName also uses the value
// as an index into its table.
bool IsKnown(UVMode mode) {
    return mode >= UVMode::Sphere && mode <= UVMode::FishEye360;
}

[[noreturn]] void ThrowUnknownMode(UVMode mode) {
    Engine::Throw("Invalid uv mode: {}", static_cast<int32_t>(mode));
}

/// (R cos phi + 0.5, R sin phi + 0.5): a point on a disc of radius R around the centre of the texture.
Engine::Vector2 OnDisc(float radius, float phi) {
    return {radius * std::cos(phi) + 0.5f, radius * std::sin(phi) + 0.5f};
}

Engine::Vector2 ProjectNormal(const Engine::Vector3& n, UVMode mode) {
    const float longitude = std::atan2(n.x, n.z) / -kTwoPi;
    switch (mode) {
        case UVMode::Sphere:
            // The clamp matters because FixTriangle nudges normals off unit length, and asin of
            // anything beyond 1 is NaN. The horizon lands at 0.5.
            return {longitude, std::asin(Engine::Clamp(n.y, -1.0f, 1.0f)) / kPi + 0.5f};
        case UVMode::Panorama:
            // Everything below the horizon gets v = 0, so the lower half repeats the texture's
            // bottom row.
            return {longitude, Engine::Clamp(n.y, 0.0f, 1.0f)};
        case UVMode::PanoramaMirrorDown:
            return {longitude, std::fabs(n.y)};
        case UVMode::Dome:
            // The radius is the angle from straight up divided by pi: 0 at the zenith and 0.5 at
            // the horizon, where the disc touches the texture's edge. Directions below the horizon
            // are held on that rim.
            return OnDisc(std::atan2(std::sqrt(n.x * n.x + n.z * n.z), std::max(n.y, 0.0f)) / kPi,
                          std::atan2(n.z, n.x));
        case UVMode::DomeMirrorDown:
            return OnDisc(std::atan2(std::sqrt(n.x * n.x + n.z * n.z), std::fabs(n.y)) / kPi, std::atan2(n.z, n.x));
        case UVMode::DomeDouble: {
            const float radius = std::atan2(std::sqrt(n.x * n.x + n.z * n.z), std::fabs(n.y)) / kPi;
            const float phi = std::atan2(n.z, n.x);
            // Two discs lie side by side, the upper hemisphere in the right half: straight up
            // gives u = (0.5 + 1) * 0.5 = 0.75 and straight down gives 0.25.
            return {(radius * std::cos(phi) + 0.5f + (n.y >= 0.0f ? 1.0f : 0.0f)) * 0.5f,
                    radius * std::sin(phi) + 0.5f};
        }
        case UVMode::FishEyeMirrored:
            // Angles are taken from the z axis with its sign dropped, so front and back share one
            // disc.
            return OnDisc(std::atan2(std::sqrt(n.x * n.x + n.y * n.y), std::fabs(n.z)) / kPi, std::atan2(n.y, n.x));
        case UVMode::FishEye360:
            // Dividing by a full turn fits the whole sphere on one disc: +z at the centre,
            // sideways directions at radius 0.25 and -z on the rim at 0.5.
            return OnDisc(std::atan2(std::sqrt(n.x * n.x + n.y * n.y), n.z) / kTwoPi, std::atan2(n.y, n.x));
    }
    ThrowUnknownMode(mode);
}

/// Exact positions as map keys; -0 and 0 are one key, as they compare equal.
struct PositionLess {
    // Compares x, then y, then z. A NaN coordinate would break the ordering that the map needs.
    bool operator()(const Engine::Vector3& a, const Engine::Vector3& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};

}  // namespace

const char* UVModeName(UVMode mode) {
    constexpr const char* kNames[] = {"Sphere",         "Panorama",   "PanoramaMirrorDown", "Dome",
                                      "DomeMirrorDown", "DomeDouble", "FishEyeMirrored",    "FishEye360"};
    return IsKnown(mode) ? kNames[static_cast<int32_t>(mode)] : "";
}

void MeshData::Apply() {
    // With 65535 vertices the highest index is 65534, which still fits 16 bits; beyond that,
    // 32-bit indices are used.
    Mesh->SetIndexFormat(Vertices.size() > 65535 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16);
    Mesh->SetVertices(Vertices);
    Mesh->SetNormals(Normals);
    Mesh->SetTangents(Tangents);
    Mesh->SetUVs(0, UV);
    Mesh->SetTriangles(Triangles, 0);
    Mesh->RecalculateBounds();
}

// An index outside the array, negative ones included, makes `at` throw. Only the array here
// changes; the mesh sees it at the next Apply.
void MeshData::ChangeUVX(int index, float x) {
    UV.at(static_cast<size_t>(index)).x = x;
}

// An unknown mode throws before anything is allocated, while a subdivision count out of range is
// only clamped with a warning.
template <bool kSeamOnZ>
Engine::Ref<Engine::Mesh> SphereMeshBuilder<kSeamOnZ>::Create(const std::string& name, int subdivisions,
                                                              UVMode uvMode) {
    if (!IsKnown(uvMode)) {
        ThrowUnknownMode(uvMode);
    }
    if (subdivisions < kMinSubdivisions) {
        subdivisions = kMinSubdivisions;
        Engine::Log::Warning("Sphere subdivisions increased to minimum, which is 0.");
    } else if (subdivisions > kMaxSubdivisions) {
        subdivisions = kMaxSubdivisions;
        Engine::Log::Warning("Sphere subdivisions decreased to maximum, which is 6.");
    }
    // Each subdivision doubles the segments along an octahedron edge, from 1 at level 0 to 64 at
    // level 6.
    const int resolution = 1 << subdivisions;
    // These counts must match exactly what CreateInternal writes, as it fills the arrays by index.
    // At resolution 1 they give 4 * 4 - 6 + 3 = 13 vertices and 24 indices, the 8 faces of an
    // octahedron. Seam copies are appended later and are not included.
    const int vertices = 4 * (resolution + 1) * (resolution + 1) - 6 * resolution + 3;
    const int indices = 3 * (1 << (2 * subdivisions + 3));
    MeshData data = CreateMesh(name, vertices, indices, UVModeName(uvMode));
    CreateInternal(data, resolution, uvMode);
    return data.Mesh;
}

// The arrays get their full size here, filled with zeros, rather than just reserved capacity,
// because the later passes assign elements in place. Negative counts are treated as 0.
template <bool kSeamOnZ>
MeshData SphereMeshBuilder<kSeamOnZ>::CreateMesh(const std::string& name, int verticesCapacity, int trianglesCapacity,
                                                 const std::string& meshNameSuffix) {
    MeshData data;
    data.Mesh = Engine::Create<Engine::Mesh>();
    data.Mesh->SetName(name + meshNameSuffix);
    const auto vertexCount = static_cast<size_t>(std::max(verticesCapacity, 0));
    data.Vertices.assign(vertexCount, Engine::Vector3(0.0f));
    data.Normals.assign(vertexCount, Engine::Vector3(0.0f));
    data.Tangents.assign(vertexCount, Engine::Vector4(0.0f));
    data.UV.assign(vertexCount, Engine::Vector2(0.0f));
    data.Triangles.assign(static_cast<size_t>(std::max(trianglesCapacity, 0)), 0);
    return data;
}

// Lays out the flat octahedron ring by ring. `v` is the next free vertex, `t` the next free index
// slot and `vBottom` the start of the current quarter in the ring below. Ring i has 4i + 1
// vertices, since its first position is repeated at the end to close it.
template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::CreateInternal(MeshData& m, int r, UVMode uvMode) {
    int v = 4;
    int t = 0;
    int vBottom = 0;
    // Each pole is stored four times, once per quarter, so that every quarter can have its own
    // tangent there.
    for (int k = 0; k < 4; ++k) {
        m.Vertices[static_cast<size_t>(k)] = kBottom;
    }
    for (int i = 1; i <= r; ++i) {
        const float p = Engine::Clamp01(static_cast<float>(i) / static_cast<float>(r));
        Engine::Vector3 from = Engine::Lerp(kBottom, kFront, p);
        m.Vertices[static_cast<size_t>(v++)] = from;
        for (const Engine::Vector3& direction : directions) {
            // The strip is written before its upper vertices exist. That works because it stores
            // only indices: v - 1 is the start of the line and v onward is what CreateVertexLine
            // fills next.
            t = CreateLowerStrip(m, i, v, vBottom, t);
            const Engine::Vector3 to = Engine::Lerp(kBottom, direction, p);
            v = CreateVertexLine(m, from, to, i, v);
            // The ring below has i - 1 segments per quarter. For i = 1 it is the four pole copies,
            // which are stepped through one at a time.
            vBottom += i > 1 ? i - 1 : 1;
            from = to;
        }
        // Goes back to the first vertex of the ring just finished: after ring 1, v is 9 and
        // vBottom becomes 4. The arithmetic counts on four directions.
        vBottom = v - 4 * i - 1;
    }
    // Starts at r - 1 because the first loop has already made the equator. From here on the ring
    // below is the longer one, with i + 1 segments per quarter.
    for (int i = r - 1; i >= 1; --i) {
        const float p = Engine::Clamp01(static_cast<float>(i) / static_cast<float>(r));
        Engine::Vector3 from = Engine::Lerp(kTop, kFront, p);
        m.Vertices[static_cast<size_t>(v++)] = from;
        for (const Engine::Vector3& direction : directions) {
            t = CreateUpperStrip(m, i, v, vBottom, t);
            const Engine::Vector3 to = Engine::Lerp(kTop, direction, p);
            v = CreateVertexLine(m, from, to, i, v);
            vBottom += i + 1;
            from = to;
        }
        vBottom = v - 4 * i - 1;
    }
    // Closes the top with one triangle per quarter, over the last ring of five vertices. At
    // resolution 1 that ring is the equator itself.
    for (int k = 0; k < 4; ++k) {
        m.Triangles[static_cast<size_t>(t++)] = vBottom + k;
        m.Triangles[static_cast<size_t>(t++)] = v + k;
        m.Triangles[static_cast<size_t>(t++)] = vBottom + k + 1;
        m.Vertices[static_cast<size_t>(v + k)] = kTop;
    }
    // The order matters: tangents use the normalized positions and expect the top pole copies at
    // the end of the array, the seam pass copies normals and tangents into new vertices, and UVs
    // are projected from the normals that pass has nudged.
    CreateNormals(m);
    CreateTangents(m);
    FixVertices(m);
    CreateUV(m, uvMode);
    m.Apply();
}

// Joins a lower line of steps - 1 segments to an upper line of `steps`, giving 2 * steps - 1
// triangles. The upper line begins at vTop - 1, the vertex shared with the previous quarter.
template <bool kSeamOnZ>
int SphereMeshBuilder<kSeamOnZ>::CreateLowerStrip(MeshData& m, int steps, int vTop, int vBottom, int t) {
    auto add = [&](int a, int b, int c) {
        m.Triangles[static_cast<size_t>(t++)] = a;
        m.Triangles[static_cast<size_t>(t++)] = b;
        m.Triangles[static_cast<size_t>(t++)] = c;
    };
    for (int k = 0; k < steps - 1; ++k) {
        add(vBottom + k, vTop + k - 1, vTop + k);
        add(vBottom + k, vTop + k, vBottom + k + 1);
    }
    add(vBottom + steps - 1, vTop + steps - 2, vTop + steps - 1);
    return t;
}

// The reverse case: the lower line is one segment longer than the upper, giving 2 * steps + 1
// triangles, so 3 for steps = 1.
template <bool kSeamOnZ>
int SphereMeshBuilder<kSeamOnZ>::CreateUpperStrip(MeshData& m, int steps, int vTop, int vBottom, int t) {
    auto add = [&](int a, int b, int c) {
        m.Triangles[static_cast<size_t>(t++)] = a;
        m.Triangles[static_cast<size_t>(t++)] = b;
        m.Triangles[static_cast<size_t>(t++)] = c;
    };
    for (int k = 0; k <= steps; ++k) {
        add(vBottom + k, vTop + k - 1, vBottom + k + 1);
        if (k < steps) {
            add(vTop + k - 1, vTop + k, vBottom + k + 1);
        }
    }
    return t;
}

// `from` itself is not written, as it is already there as the last vertex before `v`. The result
// is the next free vertex.
template <bool kSeamOnZ>
int SphereMeshBuilder<kSeamOnZ>::CreateVertexLine(MeshData& m, const Engine::Vector3& from, const Engine::Vector3& to,
                                                  int steps, int v) {
    for (int k = 1; k <= steps; ++k) {
        m.Vertices[static_cast<size_t>(v + k - 1)] =
            Engine::Lerp(from, to, static_cast<float>(k) / static_cast<float>(steps));
    }
    return v + steps;
}

template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::CreateNormals(MeshData& m) {
    for (size_t i = 0; i < m.Vertices.size(); ++i) {
        // Pushes the octahedron's points out onto the unit sphere, where position and normal are
        // the same vector.
        m.Vertices[i] = Engine::Normalized(m.Vertices[i]);
        m.Normals[i] = m.Vertices[i];
    }
}

template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::CreateTangents(MeshData& m) {
    for (size_t i = 0; i < m.Vertices.size(); ++i) {
        // The tangent is horizontal and at right angles to the position. At the poles the
        // flattened vector has no length, so those entries are replaced below.
        const Engine::Vector3 flat = Engine::Normalized(Engine::Vector3(m.Vertices[i].x, 0.0f, m.Vertices[i].z));
        m.Tangents[i] = Engine::Vector4(-flat.z, 0.0f, flat.x, -1.0f);
    }
    const size_t count = m.Tangents.size();
    if (count < 8) {
        return;
    }
    const Engine::Vector3 poles[4] = {
        Engine::Normalized(Engine::Vector3(-1, 0, -1)), Engine::Normalized(Engine::Vector3(1, 0, -1)),
        Engine::Normalized(Engine::Vector3(1, 0, 1)), Engine::Normalized(Engine::Vector3(-1, 0, 1))};
    for (size_t k = 0; k < 4; ++k) {
        m.Tangents[k] = Engine::Vector4(poles[k], -1.0f);
        // The top pole copies are the last four vertices only until FixVertices appends more.
        m.Tangents[count - 4 + k] = Engine::Vector4(poles[k], -1.0f);
    }
}

// The comparison is exact, without a tolerance. These planes are where a projection can jump or
// fold, so triangles on either side need vertices of their own.
template <bool kSeamOnZ>
bool SphereMeshBuilder<kSeamOnZ>::OnSeam(const Engine::Vector3& position) {
    return position.x == 0.0f || position.y == 0.0f || (kSeamOnZ && position.z == 0.0f);
}

/// Seam positions in the order they were first met, each with the triangles that touch it.
template <bool kSeamOnZ>
struct SphereMeshBuilder<kSeamOnZ>::SeamTable {
    void Add(const Engine::Vector3& position, const SharedTriangle& triangle) {
        // The map holds each position's place in `entries`. Walking the list instead of the map
        // keeps the order of appended vertices independent of how positions sort.
        auto [found, added] = index.try_emplace(position, entries.size());
        if (added) {
            entries.push_back({position, {}});
        }
        entries[found->second].second.push_back(triangle);
    }

    std::vector<std::pair<Engine::Vector3, std::vector<SharedTriangle>>> entries;
    std::map<Engine::Vector3, size_t, PositionLess> index;
};

template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::AddTriangleIfNeeded(const MeshData& m, SharedTriangle& triangle, int corner,
                                                      SeamTable& seams) {
    const int vertex = corner == 0 ? triangle.A : (corner == 1 ? triangle.B : triangle.C);
    const Engine::Vector3& position = m.Vertices[static_cast<size_t>(vertex)];
    if (!OnSeam(position)) {
        return;
    }
    (corner == 0 ? triangle.AShared : (corner == 1 ? triangle.BShared : triangle.CShared)) = true;
    seams.Add(position, triangle);
}

// Gathers all seam corners first and splits them afterwards, because splitting rewrites the index
// array being read. The original vertices stay in place, so the indices remembered in each
// triangle remain valid.
template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::FixVertices(MeshData& m) {
    SeamTable seams;
    for (size_t i = 0; i + 2 < m.Triangles.size(); i += 3) {
        SharedTriangle triangle{static_cast<int>(i), m.Triangles[i], false, m.Triangles[i + 1], false,
                                m.Triangles[i + 2],  false};
        for (int corner = 0; corner < 3; ++corner) {
            AddTriangleIfNeeded(m, triangle, corner, seams);
        }
    }
    for (const auto& [position, triangles] : seams.entries) {
        for (const SharedTriangle& triangle : triangles) {
            if (triangle.AShared) {
                FixTriangle(m, triangle.A, triangle.B, triangle.C, triangle.Index);
            }
            if (triangle.BShared) {
                FixTriangle(m, triangle.B, triangle.A, triangle.C, triangle.Index + 1);
            }
            if (triangle.CShared) {
                FixTriangle(m, triangle.C, triangle.A, triangle.B, triangle.Index + 2);
            }
        }
    }
}

// Gives one triangle corner its own vertex at the same position, with the normal nudged toward the
// triangle's other two corners. On the x = 0 seam at +z, a triangle on the +x side gets longitude
// just below 0, which wraps to nearly 1, while one on the -x side gets just above 0. Without the
// nudge both would read 0, and the +x triangle would stretch across almost the whole texture.
template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::FixTriangle(MeshData& m, int vertex, int other1, int other2, int slot) {
    // Taken by value, since the push_back calls below may move the vertex array.
    const Engine::Vector3 v = m.Vertices[static_cast<size_t>(vertex)];
    const Engine::Vector3 p1 = m.Vertices[static_cast<size_t>(other1)];
    const Engine::Vector3 p2 = m.Vertices[static_cast<size_t>(other2)];
    Engine::Vector3 inward = ((p1 - v) + (p2 - v)) / 2.0f;
    for (int k = 0; k < 3; ++k) {
        // An axis on which the triangle does not extend stays exactly 0; the others shrink to a
        // step of 0.0001 that keeps only the sign.
        if (inward[k] != 0.0f) {
            inward[k] = 0.0001f * Engine::Sign(inward[k]);
        }
    }
    int& index = m.Triangles[static_cast<size_t>(slot)];
    const Engine::Vector4 tangent = m.Tangents[static_cast<size_t>(index)];
    index = static_cast<int>(m.Vertices.size());
    m.Vertices.push_back(v);
    m.Normals.push_back(v + inward);
    m.Tangents.push_back(tangent);
    // A placeholder that keeps the arrays equally long; CreateUV fills it in.
    m.UV.emplace_back(0.0f, 0.0f);
}

template <bool kSeamOnZ>
void SphereMeshBuilder<kSeamOnZ>::CreateUV(MeshData& m, UVMode uvMode) {
    if (!IsKnown(uvMode)) {
        ThrowUnknownMode(uvMode);
    }
    for (size_t i = 0; i < m.Normals.size(); ++i) {
        const Engine::Vector2 uv = ProjectNormal(m.Normals[i], uvMode);
        m.UV[i] = Engine::Vector2(WrapFloat(uv.x), WrapFloat(uv.y));
    }
}

// Shifts by one unit at most, which is enough for the projections here: -0.25 becomes 0.75, and
// exactly 1 stays 1 rather than turning into 0.
template <bool kSeamOnZ>
float SphereMeshBuilder<kSeamOnZ>::WrapFloat(float v) {
    return v < 0.0f ? v + 1.0f : (v > 1.0f ? v - 1.0f : v);
}

// Solves the ray equation for a direction of unit length; the sphere's w holds its squared radius.
// From (0, 0, -5) along +z with w = 4 at the origin, b is -5, c is 21 and d is 4, so the ray
// enters at 3 and leaves at 7. A ray length of 5 cuts the amount from 4 to 2.
template <bool kSeamOnZ>
bool SphereMeshBuilder<kSeamOnZ>::RaySphereIntersect(const Engine::Vector3& rayOrigin, const Engine::Vector3& rayDir,
                                                     float rayLength, const Engine::Vector4& spherePosition,
                                                     float& distanceToSphere, float& intersectAmount) {
    const Engine::Vector3 o = rayOrigin - Engine::Vector3(spherePosition);
    const float b = glm::dot(rayDir, o);
    const float c = glm::dot(o, o) - spherePosition.w;
    // A miss makes this negative; holding it at 0 makes both distances equal, so the amount is 0
    // and the result false. The outputs are written even then.
    const float d = std::max(0.0f, b * b - c);
    distanceToSphere = Engine::Clamp(-b - std::sqrt(d), 0.0f, rayLength);
    const float far = Engine::Clamp(std::sqrt(d) - b, 0.0f, rayLength);
    intersectAmount = far - distanceToSphere;
    return intersectAmount > 0.0001f;
}

// The template bodies live in this source file, so these two instantiations are the ones other
// sources can link to.
template class SphereMeshBuilder<false>;
template class SphereMeshBuilder<true>;

}  // namespace SrpEngine::SrpFeatures
