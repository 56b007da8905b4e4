#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

/// One vertex of a UI mesh, as mesh effects see it.
struct UIVertex {
    static void Describe(TypeBuilder<UIVertex>& type);

    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 uv1{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 uv2{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 uv3{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Builds the mesh of a UI graphic: vertices by channel and triangles by index. A quad of four vertices a, b, c, d
/// becomes the triangles a-b-c and c-d-a, so its triangle stream runs a, b, c, c, d, a: images give their quads from
/// the bottom-left corner clockwise, texts their glyphs from the top-left corner clockwise.
class VertexHelper {
public:
    static void Describe(TypeBuilder<VertexHelper>& type);

    /// Keeps the memory for the next mesh.
    void Clear();

    int CurrentVertCount() const { return static_cast<int>(positions.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices.size()); }

    /// Throws for an index out of range.
    UIVertex GetUIVertex(int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    void AddVert(const UIVertex& vertex);
    void AddVert(const Vector3& position, Color32 color, const Vector4& uv0);

    /// Indices of vertices already added; any other index throws.
    void AddTriangle(int a, int b, int c);

    /// Four vertices and the two triangles of the quad.
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);

    /// The quad over the rectangle [min, max] with texture coordinates [uvMin, uvMax], from the bottom-left corner
    /// clockwise, in one colour and otherwise the vertex defaults, with its two triangles.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);

    /// Vertices and the triangles over them, which index into `vertices`.
    void AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> triangleIndices);

    /// A flat list of triangles, three vertices each; a partial triangle at the end is dropped.
    void AddUIVertexTriangleStream(std::span<const UIVertex> stream);

    /// The mesh as a flat list of triangles, replacing what `stream` held.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    /// Everything that makes up the mesh, by channel.
    std::span<const Vector3> Positions() const { return positions; }
    std::span<const Color32> Colors() const { return colors; }
    std::span<const Vector4> Uv(int channel) const { return uvs[channel]; }
    std::span<const Vector3> Normals() const { return normals; }
    std::span<const Vector4> Tangents() const { return tangents; }
    std::span<const uint32_t> Indices() const { return indices; }

    /// Replaces this mesh with a copy of another.
    void CopyFrom(const VertexHelper& other);
    /// Trades contents with another mesh, memory included.
    void Swap(VertexHelper& other) noexcept;

    /// Sets every coordinate that is not finite to 0, so that no NaN or infinity reaches a vertex buffer.
    void ReplaceNonFinite();

    /// Gives every vertex this colour.
    void SetAllColors(Color32 color);
    /// Whether every vertex has this colour; false for a mesh without vertices.
    bool AllColorsAre(Color32 color) const;

    static constexpr int kUvChannels = 4;
    /// Beyond this a mesh is refused, as the indices of one draw would not hold it.
    static constexpr int kMaxVertices = 1 << 22;

private:
    void CheckIndex(int index) const;

    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector4> uvs[kUvChannels];
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<uint32_t> indices;
    /// Streams that hold values a caller gave, not only defaults, since the last Clear: those that
    /// ReplaceNonFinite must look at. Bits: positions, normals, tangents, then the UV channels.
    uint8_t givenStreams = 0;
};

}  // namespace Engine
