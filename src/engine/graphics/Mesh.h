#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/Asset.h"

namespace Engine {

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };
enum class MeshTopology { Triangles = 0, Lines = 3, LineStrip = 4, Points = 5 };

/// Up to four bones that move a vertex, with weights that sum to one.
struct BoneWeight {
    static void Describe(TypeBuilder<BoneWeight>& type);

    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;
};

/// A range of the index list drawn with one material.
struct SubMeshDescriptor {
    static void Describe(TypeBuilder<SubMeshDescriptor>& type);

    int indexStart = 0;
    int indexCount = 0;
    int baseVertex = 0;
    MeshTopology topology = MeshTopology::Triangles;
};

/// A run of vertices of a mesh, stream by stream, to rewrite in place; a stream that the mesh lacks is empty.
struct VertexSpans {
    std::span<Vector3> positions;
    std::span<Vector3> normals;
    std::span<Vector4> tangents;
    std::span<Color32> colors;
    std::array<std::span<Vector2>, 4> uvs;
    /// Of the channels set with four components: these are the values drawn, and `uvs` keeps their first two.
    std::array<std::span<Vector4>, 4> wideUvs;
};

class Mesh;

/// One mesh to combine: which of its sub-meshes (-1 for all) and the matrix that places it.
struct CombineInstance {
    static void Describe(TypeBuilder<CombineInstance>& type);

    Ref<Mesh> mesh;
    int subMeshIndex = -1;
    Matrix4x4 transform{1.0f};
};

/// Vertices with their streams (normals, tangents, colours, four UV sets, bone weights), bind poses, and sub-meshes
/// over one index list of 16- or 32-bit indices. It uploads itself when first drawn after a change. Indices beyond
/// the vertices, and 16-bit indices for more than 65536 vertices, throw.
class Mesh final : public Asset {
public:
    static void Describe(TypeBuilder<Mesh>& type);

    ~Mesh() override;

    const std::vector<Vector3>& Vertices() const { return vertices; }
    void SetVertices(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& Normals() const { return normals; }
    void SetNormals(const std::vector<Vector3>& values);
    const std::vector<Vector4>& Tangents() const { return tangents; }
    void SetTangents(const std::vector<Vector4>& values);
    const std::vector<Color32>& Colors32() const { return colors; }
    void SetColors32(const std::vector<Color32>& values);
    std::vector<Color> Colors() const;
    void SetColors(const std::vector<Color>& values);
    /// Channels 0 to 3.
    const std::vector<Vector2>& GetUVs(int channel) const;
    void SetUVs(int channel, const std::vector<Vector2>& values);
    /// A channel of four components, which shaders read as a vec4; GetUVs gives their first two.
    void SetUVs(int channel, const std::vector<Vector4>& values);
    /// Empty unless the channel was set with four components.
    const std::vector<Vector4>& GetWideUVs(int channel) const;
    const std::vector<BoneWeight>& BoneWeights() const { return boneWeights; }
    void SetBoneWeights(const std::vector<BoneWeight>& values);
    const std::vector<Matrix4x4>& Bindposes() const { return bindposes; }
    void SetBindposes(const std::vector<Matrix4x4>& values) { bindposes = values; }
    /// Vertices [first, first + count) to rewrite in place, keeping the layout and the indices; a dynamic mesh that is
    /// on the GPU then uploads only the runs of vertices edited. The spans last until the mesh next changes otherwise.
    /// The bounds stay as they are: widen them with SetBounds where the positions may leave them. Throws for a run
    /// beyond the vertices.
    VertexSpans EditVertices(int first, int count);
    int VertexCount() const { return static_cast<int>(vertices.size()); }

    IndexFormat GetIndexFormat() const { return indexFormat; }
    void SetIndexFormat(IndexFormat format);
    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    /// Drops sub-meshes beyond the count and adds empty ones.
    void SetSubMeshCount(int count);
    const SubMeshDescriptor& GetSubMesh(int index) const;
    /// Replaces a sub-mesh's indices; the other sub-meshes keep theirs.
    void SetIndices(const std::vector<int>& values, MeshTopology topology, int subMesh, bool calculateBounds = true,
                    int baseVertex = 0);
    void SetTriangles(const std::vector<int>& values, int subMesh, bool calculateBounds = true, int baseVertex = 0);
    std::vector<int> GetIndices(int subMesh) const;
    std::vector<int> Triangles() const;
    void SetAllTriangles(const std::vector<int>& values) { SetTriangles(values, 0); }

    const Bounds& GetBounds() const { return bounds; }
    void SetBounds(const Bounds& value) { bounds = value; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();
    /// Replaces the mesh by the meshes given, placed by their matrices, into one sub-mesh or one each. Streams that
    /// not every part has are filled with defaults; indices become 32-bit when the vertices need them.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    /// Frees the CPU arrays after the next upload.
    void UploadMeshData(bool markNoLongerReadable);
    /// For meshes rewritten every frame: uploads then write into the GPU buffers that the mesh has while the
    /// streams keep their layout and fit, which makes no GL object and reuses the CPU staging memory.
    void MarkDynamic() { dynamic = true; }
    bool IsDynamic() const { return dynamic; }
    bool IsReadable() const { return readable; }

    /// Uploads if needed; false for a mesh with nothing to draw.
    bool Prepare();
    uint32_t VertexArray() const { return vertexArray; }
    Gl::IndexType GpuIndexType() const {
        return indexFormat == IndexFormat::UInt16 ? Gl::IndexType::UInt16 : Gl::IndexType::UInt32;
    }
    bool HasSkin() const { return hasSkin; }
    size_t GpuBytes() const { return gpuBytes; }
    /// The uploaded vertex buffer and its bytes per vertex, to read back what a mesh that is no longer readable holds.
    uint32_t GpuVertexBuffer() const { return vertexBuffer; }
    uint32_t GpuVertexStride() const { return uploadedStride; }
    /// Triangles of a sub-mesh, for the statistics.
    uint32_t TriangleCount(int subMesh) const;

    void OnLoaded() override;

    /// Vertex attribute locations that shaders declare.
    enum Attribute : uint32_t {
        kPosition = 0,
        kNormal = 1,
        kTangent = 2,
        kColor = 3,
        kUV0 = 4,
        kBoneWeights = 8,
        kBoneIndices = 9
    };

private:
    void CheckIndices(const std::vector<int>& values, int baseVertex) const;
    void ReleaseGpu();
    void Upload();
    /// Interleaves vertices [first, end) into the staging memory, at the stride of the last upload.
    void Interleave(size_t first, size_t end);
    /// Uploads the runs that EditVertices gave out, or everything when the GPU buffers cannot take them in place.
    void UploadWrittenRange();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<Vector2> uv0;
    std::vector<Vector2> uv1;
    std::vector<Vector2> uv2;
    std::vector<Vector2> uv3;
    std::array<std::vector<Vector2>*, 4> uvs{&uv0, &uv1, &uv2, &uv3};
    std::array<std::vector<Vector4>, 4> wideUvs;
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;
    std::vector<uint32_t> indices;
    std::vector<SubMeshDescriptor> subMeshes;
    IndexFormat indexFormat = IndexFormat::UInt16;
    Bounds bounds;
    bool dirty = true;
    bool readable = true;
    bool freeAfterUpload = false;
    bool hasSkin = false;
    // As documents hold them: flat floats, read into the streams above when loaded.
    std::vector<float> storedVertices;
    std::vector<float> storedNormals;
    std::vector<float> storedTangents;
    std::vector<float> storedUV0;
    std::vector<float> storedUV1;
    std::vector<float> storedUV2;
    std::vector<float> storedUV3;
    std::vector<float> storedBindposes;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t vertexArray = 0;
    size_t gpuBytes = 0;
    // What a dynamic mesh's buffers were made for: their sizes, and the layout of the vertex array.
    bool dynamic = false;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
    uint32_t uploadedLayout = 0;
    uint32_t uploadedStride = 0;
    // Runs of vertices [first, end) edited in place since the last upload, when nothing else changed.
    std::vector<std::pair<size_t, size_t>> written;
    std::vector<uint8_t> staging;
    std::vector<uint16_t> narrowIndices;
};

}  // namespace Engine
