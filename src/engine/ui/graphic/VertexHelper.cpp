/*
 * Stores a UI mesh as parallel vertex channels plus a list of triangle indices, and converts it to
 * and from flat triangle lists for mesh effects. Two rules hold it together: between calls the
 * vertex channels have equal length, so the number of positions is the vertex count, and each
 * index names an existing vertex. Adding methods therefore append to every channel and check
 * indices before storing them, and Clear empties vertices and indices together. A new channel has
 * to join each method that adds, reads, clears or swaps.
 */
#include "engine/ui/graphic/VertexHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"

namespace Engine {
namespace {

// The bits of VertexHelper::givenStreams.
constexpr uint8_t kPositions = 1;
constexpr uint8_t kNormals = 2;
constexpr uint8_t kTangents = 4;
// UV channel n has the bit kFirstUv << n, so channels 0 to 3 take 8, 16, 32 and 64.
constexpr uint8_t kFirstUv = 8;
// The three bits above and the four UV bits: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127. Colours have no
// bit, as their bytes cannot hold a NaN.
constexpr uint8_t kAllStreams = 0x7f;

}  // namespace

void UIVertex::Describe(TypeBuilder<UIVertex>& type) {
    type.Named("Engine.UIVertex");
    type.Constructor<>();
    type.Field<&UIVertex::position>("position");
    type.Field<&UIVertex::normal>("normal");
    type.Field<&UIVertex::tangent>("tangent");
    type.Property(
        "color", [](const UIVertex& self) { return self.color.ToColor(); },
        [](UIVertex& self, const Color& color) { self.color = Color32::From(color); });
    type.Field<&UIVertex::uv0>("uv0");
    type.Field<&UIVertex::uv1>("uv1");
    type.Field<&UIVertex::uv2>("uv2");
    type.Field<&UIVertex::uv3>("uv3");
}

void VertexHelper::Describe(TypeBuilder<VertexHelper>& type) {
    type.Named("Engine.VertexHelper");
    type.Constructor<>();
    type.Method<&VertexHelper::Clear>("Clear");
    type.Property<&VertexHelper::CurrentVertCount>("currentVertCount");
    type.Property<&VertexHelper::CurrentIndexCount>("currentIndexCount");
    type.Method("PopulateUIVertex", [](const VertexHelper& self, int index) { return self.GetUIVertex(index); });
    type.Method<&VertexHelper::SetUIVertex>("SetUIVertex");
    type.Method("AddVert", [](VertexHelper& self, const UIVertex& vertex) { self.AddVert(vertex); });
    type.Method("AddVert", [](VertexHelper& self, const Vector3& position, const Color& color, const Vector2& uv) {
        self.AddVert(position, Color32::From(color), Vector4(uv, 0.0f, 0.0f));
    });
    type.Method<&VertexHelper::AddTriangle>("AddTriangle");
    type.Method("AddUIVertexQuad", [](VertexHelper& self, const std::vector<UIVertex>& quad) {
        // A fixed-size span over a list of another length is undefined behaviour, so the length is
        // checked before the span is made.
        if (quad.size() != 4) {
            Throw("a quad has 4 vertices, not {}", quad.size());
        }
        self.AddUIVertexQuad(std::span<const UIVertex, 4>(quad.data(), 4));
    });
    type.Method("AddUIVertexTriangleStream", [](VertexHelper& self, const std::vector<UIVertex>& stream) {
        self.AddUIVertexTriangleStream(stream);
    });
    type.Method("GetUIVertexStream", [](const VertexHelper& self) {
        std::vector<UIVertex> stream;
        self.GetUIVertexStream(stream);
        return stream;
    });
}

void VertexHelper::Clear() {
    givenStreams = 0;
    positions.clear();
    colors.clear();
    for (auto& channel : uvs) {
        channel.clear();
    }
    normals.clear();
    tangents.clear();
    indices.clear();
}

// Valid indices run from 0 to the count less one, so an empty mesh refuses every index.
void VertexHelper::CheckIndex(int index) const {
    if (index < 0 || index >= CurrentVertCount()) {
        Throw("vertex {} is not among the {} of the mesh", index, CurrentVertCount());
    }
}

UIVertex VertexHelper::GetUIVertex(int index) const {
    CheckIndex(index);
    const auto i = static_cast<size_t>(index);
    // Positional: the order must match the fields of UIVertex. Swapping two of the same type
    // there, such as two UV sets, would still compile and mix them up here.
    return {positions[i], normals[i], tangents[i], colors[i], uvs[0][i], uvs[1][i], uvs[2][i], uvs[3][i]};
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    CheckIndex(index);
    const auto i = static_cast<size_t>(index);
    // The caller supplies every channel, so none can be taken to hold only defaults any more.
    givenStreams = kAllStreams;
    positions[i] = vertex.position;
    normals[i] = vertex.normal;
    tangents[i] = vertex.tangent;
    colors[i] = vertex.color;
    uvs[0][i] = vertex.uv0;
    uvs[1][i] = vertex.uv1;
    uvs[2][i] = vertex.uv2;
    uvs[3][i] = vertex.uv3;
}

void VertexHelper::AddVert(const UIVertex& vertex) {
    // Checked before the first push, so a refused vertex leaves the channels equal in length. The
    // mesh may hold exactly kMaxVertices.
    if (CurrentVertCount() >= kMaxVertices) {
        Throw("a UI mesh holds at most {} vertices", kMaxVertices);
    }
    givenStreams = kAllStreams;
    positions.push_back(vertex.position);
    normals.push_back(vertex.normal);
    tangents.push_back(vertex.tangent);
    colors.push_back(vertex.color);
    uvs[0].push_back(vertex.uv0);
    uvs[1].push_back(vertex.uv1);
    uvs[2].push_back(vertex.uv2);
    uvs[3].push_back(vertex.uv3);
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, const Vector4& uv0) {
    if (CurrentVertCount() >= kMaxVertices) {
        Throw("a UI mesh holds at most {} vertices", kMaxVertices);
    }
    // The defaults of UIVertex, without making one: images and texts add their quads this way.
    givenStreams |= kPositions | kFirstUv;
    positions.push_back(position);
    // These repeat the default values of UIVertex and have to change along with them. Their bits
    // are left as they were, since a default is finite.
    normals.emplace_back(0.0f, 0.0f, -1.0f);
    tangents.emplace_back(1.0f, 0.0f, 0.0f, -1.0f);
    colors.push_back(color);
    uvs[0].push_back(uv0);
    uvs[1].emplace_back(0.0f);
    uvs[2].emplace_back(0.0f);
    uvs[3].emplace_back(0.0f);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    // As unsigned, a negative index is beyond every count.
    const auto count = static_cast<uint32_t>(CurrentVertCount());
    // All three are checked before one is stored, so a throw leaves no partial triangle. An index
    // of -1 becomes 4294967295 and fails the same single comparison.
    if (static_cast<uint32_t>(a) >= count || static_cast<uint32_t>(b) >= count || static_cast<uint32_t>(c) >= count) {
        // Picks the first bad index of the three, and CheckIndex throws with its signed value in
        // the message.
        CheckIndex(static_cast<uint32_t>(a) >= count ? a : static_cast<uint32_t>(b) >= count ? b : c);
    }
    indices.push_back(static_cast<uint32_t>(a));
    indices.push_back(static_cast<uint32_t>(b));
    indices.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    const int start = CurrentVertCount();
    for (const UIVertex& vertex : quad) {
        AddVert(vertex);
    }
    // The diagonal runs from the first to the third vertex. On a mesh that already has 4 vertices,
    // the triangles are 4, 5, 6 and 6, 7, 4.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    const size_t first = positions.size();
    // Tests for all four at once, so a quad that does not fit is refused before a channel has
    // grown.
    if (first + 4 > static_cast<size_t>(kMaxVertices)) {
        Throw("a UI mesh holds at most {} vertices", kMaxVertices);
    }
    // Each stream grows once, by the whole quad: images and texts are made of these.
    givenStreams |= kPositions | kFirstUv;
    const size_t end = first + 4;
    const UIVertex defaults;
    positions.resize(end);
    // The fill value goes only to the four new elements; vertices added earlier keep theirs.
    // Positions and the first UV channel need none, as all four of their new elements are written
    // below.
    normals.resize(end, defaults.normal);
    tangents.resize(end, defaults.tangent);
    colors.resize(end, color);
    uvs[0].resize(end);
    uvs[1].resize(end, defaults.uv1);
    uvs[2].resize(end, defaults.uv2);
    uvs[3].resize(end, defaults.uv3);
    // Bottom-left, top-left, top-right, bottom-right. The texture coordinates below follow the
    // same order, which ties each to its corner.
    positions[first] = {min.x, min.y, 0.0f};
    positions[first + 1] = {min.x, max.y, 0.0f};
    positions[first + 2] = {max.x, max.y, 0.0f};
    positions[first + 3] = {max.x, min.y, 0.0f};
    uvs[0][first] = {uvMin.x, uvMin.y, 0.0f, 0.0f};
    uvs[0][first + 1] = {uvMin.x, uvMax.y, 0.0f, 0.0f};
    uvs[0][first + 2] = {uvMax.x, uvMax.y, 0.0f, 0.0f};
    uvs[0][first + 3] = {uvMax.x, uvMin.y, 0.0f, 0.0f};
    const auto a = static_cast<uint32_t>(first);
    // Same winding as AddUIVertexQuad: with 8 vertices before it, the quad adds 8, 9, 10 and 10,
    // 11, 8.
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 3, a});
}

void VertexHelper::AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> triangleIndices) {
    const int start = CurrentVertCount();
    // The indices count from the start of `vertices`, not of the mesh, so they are checked against
    // that span, and before a vertex is added: a bad one leaves the mesh as it was.
    for (const int index : triangleIndices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Throw("vertex {} is not among the {} of the stream", index, vertices.size());
        }
    }
    for (const UIVertex& vertex : vertices) {
        AddVert(vertex);
    }
    // Steps by whole triangles and ignores one or two leftover indices: 7 indices give 2
    // triangles. Writing `i + 2 < size` avoids `size - 2`, which would wrap around for an empty
    // list.
    for (size_t i = 0; i + 2 < triangleIndices.size(); i += 3) {
        // Shifted past the vertices that were there before: with 10 of them, stream index 2
        // becomes mesh index 12.
        AddTriangle(start + triangleIndices[i], start + triangleIndices[i + 1], start + triangleIndices[i + 2]);
    }
}

void VertexHelper::AddUIVertexTriangleStream(std::span<const UIVertex> stream) {
    // Rounds down to a multiple of 3: 8 vertices give 6, and fewer than 3 add nothing.
    const size_t whole = stream.size() - stream.size() % 3;
    const size_t start = positions.size();
    if (start + whole > static_cast<size_t>(kMaxVertices)) {
        Throw("a UI mesh holds at most {} vertices", kMaxVertices);
    }
    // Each channel grows once and is filled in one pass, which is what keeps rebuilding a long text cheap.
    const size_t end = start + whole;
    positions.resize(end);
    normals.resize(end);
    tangents.resize(end);
    colors.resize(end);
    for (std::vector<Vector4>& channel : uvs) {
        channel.resize(end);
    }
    for (size_t i = 0; i < whole; ++i) {
        const UIVertex& vertex = stream[i];
        positions[start + i] = vertex.position;
        normals[start + i] = vertex.normal;
        tangents[start + i] = vertex.tangent;
        colors[start + i] = vertex.color;
        uvs[0][start + i] = vertex.uv0;
        uvs[1][start + i] = vertex.uv1;
        uvs[2][start + i] = vertex.uv2;
        uvs[3][start + i] = vertex.uv3;
    }
    const size_t firstIndex = indices.size();
    indices.resize(firstIndex + whole);
    for (size_t i = 0; i < whole; ++i) {
        // Each vertex is used once, in order, so nothing is shared between triangles. After 4
        // existing vertices the new indices run 4, 5, 6 and on.
        indices[firstIndex + i] = static_cast<uint32_t>(start + i);
    }
}

// Writes one vertex for each index, not for each stored vertex: a quad of 4 vertices and 6 indices
// gives 6, with two repeated. Vertices that no triangle uses are left out.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // Needs no range check: indices are checked or generated when added, and vertices go only
        // when Clear drops the indices too.
        const uint32_t index = indices[i];
        UIVertex& vertex = stream[i];
        vertex.position = positions[index];
        vertex.normal = normals[index];
        vertex.tangent = tangents[index];
        vertex.color = colors[index];
        vertex.uv0 = uvs[0][index];
        vertex.uv1 = uvs[1][index];
        vertex.uv2 = uvs[2][index];
        vertex.uv3 = uvs[3][index];
    }
}

namespace {

// Changes only the bad components: (NaN, 2, 3) becomes (0, 2, 3). The test relies on IEEE
// arithmetic; a build that lets the compiler assume finite values could fold x - x to 0 and skip
// the repair.
template <class Vector>
void ReplaceNonFiniteIn(std::vector<Vector>& stream) {
    // x - x is 0 for every finite x and NaN otherwise, and a NaN stays in a sum: a pass without branches finds out
    // whether there is anything to replace.
    Vector sum(0.0f);
    for (const Vector& vector : stream) {
        sum += vector - vector;
    }
    // NaN equals nothing, so one bad component anywhere makes this false. An empty stream leaves
    // the sum at 0 and returns here.
    if (sum == Vector(0.0f)) {
        return;
    }
    for (Vector& vector : stream) {
        for (int i = 0; i < Vector::length(); ++i) {
            if (!std::isfinite(vector[i])) {
                vector[i] = 0.0f;
            }
        }
    }
}

}  // namespace

void VertexHelper::ReplaceNonFinite() {
    // Streams that hold only defaults need no look.
    if (givenStreams & kPositions) {
        ReplaceNonFiniteIn(positions);
    }
    if (givenStreams & kNormals) {
        ReplaceNonFiniteIn(normals);
    }
    if (givenStreams & kTangents) {
        ReplaceNonFiniteIn(tangents);
    }
    for (int channel = 0; channel < kUvChannels; ++channel) {
        // Channel 2, for example, tests 8 << 2 = 32.
        if (givenStreams & (kFirstUv << channel)) {
            ReplaceNonFiniteIn(uvs[channel]);
        }
    }
}

void VertexHelper::SetAllColors(Color32 color) {
    std::fill(colors.begin(), colors.end(), color);
}

bool VertexHelper::AllColorsAre(Color32 color) const {
    // all_of is true for an empty range, so the empty mesh has to be ruled out first.
    return !colors.empty() &&
           std::all_of(colors.begin(), colors.end(), [color](Color32 each) { return each == color; });
}

void VertexHelper::Swap(VertexHelper& other) noexcept {
    positions.swap(other.positions);
    colors.swap(other.colors);
    for (int channel = 0; channel < kUvChannels; ++channel) {
        uvs[channel].swap(other.uvs[channel]);
    }
    normals.swap(other.normals);
    tangents.swap(other.tangents);
    indices.swap(other.indices);
    // The bits describe the streams just traded, so they have to move along with them.
    std::swap(givenStreams, other.givenStreams);
}

void VertexHelper::CopyFrom(const VertexHelper& other) {
    // Copying a mesh onto itself would change nothing, so it is skipped. The assignment copies
    // member by member and so takes the stream bits along.
    if (&other != this) {
        *this = other;
    }
}

}  // namespace Engine
