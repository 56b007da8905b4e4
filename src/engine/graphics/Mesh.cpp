/*
 * Keeps a mesh as separate vertex streams, one list of indices and the sub-meshes that divide it,
 * and turns them into GPU buffers when asked. Setters check their input, change the streams and
 * mark the mesh dirty; Prepare then runs Upload, which interleaves the present streams into one
 * vertex buffer. EditVertices takes a shorter path: it notes the runs being written, and Prepare
 * sends just those when nothing else changed. Loading fills flat float arrays first, which
 * OnLoaded unpacks and checks. Vertices come before the other streams and the indices, since these
 * are checked against the vertex count.
 */
#include "engine/graphics/Mesh.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void BoneWeight::Describe(TypeBuilder<BoneWeight>& type) {
    type.Named("Engine.BoneWeight");
    type.Constructor<>();
    type.Stored<&BoneWeight::weight0>("weight0").Scripted();
    type.Stored<&BoneWeight::weight1>("weight1").Scripted();
    type.Stored<&BoneWeight::weight2>("weight2").Scripted();
    type.Stored<&BoneWeight::weight3>("weight3").Scripted();
    type.Stored<&BoneWeight::boneIndex0>("boneIndex0").Scripted();
    type.Stored<&BoneWeight::boneIndex1>("boneIndex1").Scripted();
    type.Stored<&BoneWeight::boneIndex2>("boneIndex2").Scripted();
    type.Stored<&BoneWeight::boneIndex3>("boneIndex3").Scripted();
}

void SubMeshDescriptor::Describe(TypeBuilder<SubMeshDescriptor>& type) {
    type.Named("Engine.SubMeshDescriptor");
    type.Constructor<>();
    type.Stored<&SubMeshDescriptor::indexStart>("indexStart").Scripted();
    type.Stored<&SubMeshDescriptor::indexCount>("indexCount").Scripted();
    type.Stored<&SubMeshDescriptor::baseVertex>("baseVertex").Scripted();
    type.Stored<&SubMeshDescriptor::topology>("topology").Scripted();
}

// Stored entries and properties take different paths. Vertices, normals, tangents, texture
// coordinates and bind poses are stored as flat numbers that OnLoaded unpacks, while the
// properties go through the getters and the checking setters.
void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Named("Engine.Mesh").Base<Asset>();
    type.Stored<&Mesh::storedVertices>("vertices");
    type.Stored<&Mesh::storedNormals>("normals");
    type.Stored<&Mesh::storedTangents>("tangents");
    type.Stored<&Mesh::colors>("colors");
    type.Stored<&Mesh::storedUV0>("uv0");
    type.Stored<&Mesh::storedUV1>("uv1");
    type.Stored<&Mesh::storedUV2>("uv2");
    type.Stored<&Mesh::storedUV3>("uv3");
    type.Stored<&Mesh::boneWeights>("boneWeights");
    type.Stored<&Mesh::storedBindposes>("bindposes");
    type.Stored<&Mesh::indices>("indices");
    type.Stored<&Mesh::subMeshes>("subMeshes");
    type.Stored<&Mesh::indexFormat>("indexFormat");
    type.Stored<&Mesh::bounds>("bounds");
    type.Constructor<>();
    type.Property<&Mesh::Vertices, &Mesh::SetVertices>("vertices");
    type.Property<&Mesh::Normals, &Mesh::SetNormals>("normals");
    type.Property<&Mesh::Tangents, &Mesh::SetTangents>("tangents");
    type.Property<&Mesh::Colors, &Mesh::SetColors>("colors");
    type.Property<&Mesh::Colors32, &Mesh::SetColors32>("colors32");
    // The property names count from one and the stored names from zero: property "uv" is channel 0
    // and property "uv2" is channel 1, while the stored "uv2" is channel 2.
    type.Property(
        "uv", [](const Mesh& mesh) { return mesh.GetUVs(0); },
        [](Mesh& mesh, const std::vector<Vector2>& values) { mesh.SetUVs(0, values); });
    type.Property(
        "uv2", [](const Mesh& mesh) { return mesh.GetUVs(1); },
        [](Mesh& mesh, const std::vector<Vector2>& values) { mesh.SetUVs(1, values); });
    type.Property<&Mesh::Triangles, &Mesh::SetAllTriangles>("triangles");
    type.Property<&Mesh::BoneWeights, &Mesh::SetBoneWeights>("boneWeights");
    type.Property<&Mesh::Bindposes, &Mesh::SetBindposes>("bindposes");
    type.Property<&Mesh::VertexCount>("vertexCount");
    type.Property<&Mesh::SubMeshCount, &Mesh::SetSubMeshCount>("subMeshCount");
    type.Property<&Mesh::GetIndexFormat, &Mesh::SetIndexFormat>("indexFormat");
    type.Property<&Mesh::GetBounds, &Mesh::SetBounds>("bounds");
    type.Property<&Mesh::IsReadable>("isReadable");
    type.Method<&Mesh::GetUVs>("GetUVs");
    // SetUVs has an overload for Vector4 too, so the cast picks the Vector2 one.
    type.Method<static_cast<void (Mesh::*)(int, const std::vector<Vector2>&)>(&Mesh::SetUVs)>("SetUVs");
    type.Method<&Mesh::SetTriangles>("SetTriangles").Defaults(true, 0);
    type.Method<&Mesh::SetIndices>("SetIndices").Defaults(true, 0);
    type.Method<&Mesh::GetIndices>("GetIndices");
    type.Method<&Mesh::GetSubMesh>("GetSubMesh");
    type.Method<&Mesh::RecalculateBounds>("RecalculateBounds");
    type.Method<&Mesh::RecalculateNormals>("RecalculateNormals");
    type.Method<&Mesh::Clear>("Clear");
    type.Method<&Mesh::UploadMeshData>("UploadMeshData");
}

Mesh::~Mesh() {
    ReleaseGpu();
}

namespace {

/// Vectors from flat floats, `N` a vector.
template <class Vector, int N>
void Unflatten(std::vector<float>& flat, std::vector<Vector>& out, std::string_view stream) {
    // An incomplete last vector is an error, not padded: with N = 3, 6 numbers give 2 vectors and
    // number 5 lands in out[1][2], while 7 numbers throw. An empty array passes and gives an empty
    // stream.
    if (flat.size() % N != 0) {
        Throw("The {} of a mesh need {} numbers each, not {} in all", stream, N, flat.size());
    }
    out.resize(flat.size() / N);
    for (size_t index = 0; index < out.size(); ++index) {
        for (int component = 0; component < N; ++component) {
            out[index][component] = flat[index * N + static_cast<size_t>(component)];
        }
    }
    flat = {};
}

}  // namespace

// Unpacks the flat arrays first, because each later check compares against the final vertex count.
// What a draw or another method would read by index is tested here, once, and a mismatch throws.
void Mesh::OnLoaded() {
    Unflatten<Vector3, 3>(storedVertices, vertices, "vertices");
    Unflatten<Vector3, 3>(storedNormals, normals, "normals");
    Unflatten<Vector4, 4>(storedTangents, tangents, "tangents");
    Unflatten<Vector2, 2>(storedUV0, uv0, "texture coordinates");
    Unflatten<Vector2, 2>(storedUV1, uv1, "texture coordinates");
    Unflatten<Vector2, 2>(storedUV2, uv2, "texture coordinates");
    Unflatten<Vector2, 2>(storedUV3, uv3, "texture coordinates");
    if (storedBindposes.size() % 16 != 0) {
        Throw("Bind poses need 16 numbers each, not {} in all", storedBindposes.size());
    }
    bindposes.resize(storedBindposes.size() / 16);
    for (size_t index = 0; index < bindposes.size(); ++index) {
        std::memcpy(&bindposes[index][0][0], &storedBindposes[index * 16], sizeof(Matrix4x4));
    }
    storedBindposes = {};
    // Indices without sub-meshes are taken as a single triangle list that covers them all.
    if (subMeshes.empty() && !indices.empty()) {
        subMeshes.push_back({0, static_cast<int>(indices.size()), 0, MeshTopology::Triangles});
    }
    for (const SubMeshDescriptor& sub : subMeshes) {
        // The sum is made in size_t, so two large ints cannot overflow. This test must come before
        // the loop below, which reads the indices in that range.
        if (sub.indexStart < 0 || sub.indexCount < 0 ||
            static_cast<size_t>(sub.indexStart) + static_cast<size_t>(sub.indexCount) > indices.size()) {
            Throw("A sub-mesh reaches beyond the {} indices", indices.size());
        }
        for (int index = sub.indexStart; index < sub.indexStart + sub.indexCount; ++index) {
            // Widened to 64 bits so that a large index plus the base vertex cannot wrap round and
            // pass.
            if (static_cast<int64_t>(indices[static_cast<size_t>(index)]) + sub.baseVertex >=
                static_cast<int64_t>(vertices.size())) {
                Throw("Index {} is beyond the {} vertices", indices[static_cast<size_t>(index)], vertices.size());
            }
        }
    }
    const size_t count = vertices.size();
    // An empty stream means that the mesh does not have it; any other must match the vertices one
    // to one, since Interleave reads all streams with the same vertex number.
    if ((!normals.empty() && normals.size() != count) || (!tangents.empty() && tangents.size() != count) ||
        (!colors.empty() && colors.size() != count) || (!boneWeights.empty() && boneWeights.size() != count) ||
        std::any_of(uvs.begin(), uvs.end(), [count](const auto* uv) { return !uv->empty() && uv->size() != count; }) ||
        std::any_of(wideUvs.begin(), wideUvs.end(),
                    [count](const auto& uv) { return !uv.empty() && uv.size() != count; })) {
        Throw("The streams of a mesh must each have one value for every one of its {} vertices", count);
    }
    // The highest 16-bit index is 65535, so exactly 65536 vertices still fit.
    if (indexFormat == IndexFormat::UInt16 && count > 65536) {
        Throw("16-bit indices cannot reach {} vertices", count);
    }
    // Bounds whose extents are zero on all three axes count as not given. A mesh that really is a
    // single point just gets the same extents again.
    if (bounds.extents == kZero) {
        RecalculateBounds();
    }
    dirty = true;
}

// Replaces the positions and recomputes the bounds. The format is checked before anything changes,
// so a throw leaves the mesh as it was. Going from 4 to 6 vertices drops a stream of 4 normals,
// while replacing 4 positions by 4 others keeps it.
void Mesh::SetVertices(const std::vector<Vector3>& positions) {
    if (indexFormat == IndexFormat::UInt16 && positions.size() > 65536) {
        Throw("Mesh \"{}\": 16-bit indices cannot reach {} vertices; use IndexFormat.UInt32", Name(), positions.size());
    }
    vertices = positions;
    // Streams of another length no longer fit; they are dropped, as scripts set positions first.
    const auto fit = [&](auto& stream) {
        if (!stream.empty() && stream.size() != vertices.size()) {
            stream.clear();
        }
    };
    fit(normals);
    fit(tangents);
    fit(colors);
    fit(boneWeights);
    for (auto* uv : uvs) {
        fit(*uv);
    }
    for (auto& uv : wideUvs) {
        fit(uv);
    }
    RecalculateBounds();
    dirty = true;
}

namespace {

template <class T>
void CheckStream(const Mesh& mesh, const std::vector<T>& values, std::string_view stream) {
    // An empty list is accepted whatever the vertex count, which is how a caller removes a stream.
    if (!values.empty() && values.size() != mesh.Vertices().size()) {
        Throw("Mesh \"{}\" has {} vertices, but {} {}", mesh.Name(), mesh.Vertices().size(), values.size(), stream);
    }
}

}  // namespace

void Mesh::SetNormals(const std::vector<Vector3>& values) {
    CheckStream(*this, values, "normals");
    normals = values;
    dirty = true;
}

void Mesh::SetTangents(const std::vector<Vector4>& values) {
    CheckStream(*this, values, "tangents");
    tangents = values;
    dirty = true;
}

void Mesh::SetColors32(const std::vector<Color32>& values) {
    CheckStream(*this, values, "colours");
    colors = values;
    dirty = true;
}

// Colours are held as Color32, so values given to SetColors may come back slightly rounded.
std::vector<Color> Mesh::Colors() const {
    std::vector<Color> result(colors.size());
    std::transform(colors.begin(), colors.end(), result.begin(), [](Color32 color) { return color.ToColor(); });
    return result;
}

void Mesh::SetColors(const std::vector<Color>& values) {
    std::vector<Color32> bytes(values.size());
    std::transform(values.begin(), values.end(), bytes.begin(), &Color32::From);
    SetColors32(bytes);
}

// Also serves as the range check of the other UV methods, which call it and ignore the result
// before they index the channel arrays.
const std::vector<Vector2>& Mesh::GetUVs(int channel) const {
    if (channel < 0 || channel >= 4) {
        Throw("There are UV channels 0 to 3, not {}", channel);
    }
    return *uvs[static_cast<size_t>(channel)];
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& values) {
    GetUVs(channel);
    CheckStream(*this, values, "texture coordinates");
    *uvs[static_cast<size_t>(channel)] = values;
    // Interleave prefers the wide values of a channel, so old ones left here would hide the new
    // coordinates.
    wideUvs[static_cast<size_t>(channel)].clear();
    dirty = true;
}

// Keeps the channel twice: the full vectors for the upload, and their first two components for
// GetUVs and CombineMeshes, which read the narrow stream. A value (1, 2, 3, 4) is uploaded whole
// and read back through GetUVs as (1, 2).
void Mesh::SetUVs(int channel, const std::vector<Vector4>& values) {
    GetUVs(channel);
    std::vector<Vector2>& narrow = *uvs[static_cast<size_t>(channel)];
    CheckStream(*this, values, "texture coordinates");
    narrow.resize(values.size());
    std::transform(values.begin(), values.end(), narrow.begin(), [](const Vector4& uv) { return Vector2(uv); });
    wideUvs[static_cast<size_t>(channel)] = values;
    dirty = true;
}

// Empty when the channel was last set with two components or not at all.
const std::vector<Vector4>& Mesh::GetWideUVs(int channel) const {
    GetUVs(channel);
    return wideUvs[static_cast<size_t>(channel)];
}

void Mesh::SetBoneWeights(const std::vector<BoneWeight>& values) {
    CheckStream(*this, values, "bone weights");
    // Interleave packs each bone index into one byte, where 256 would turn into 0 and follow the
    // wrong bone. Everything is checked before the assignment, so a bad weight changes nothing.
    for (const BoneWeight& weight : values) {
        for (const int bone : {weight.boneIndex0, weight.boneIndex1, weight.boneIndex2, weight.boneIndex3}) {
            if (bone < 0 || bone > 255) {
                Throw("Mesh \"{}\": bone index {} is outside 0 to 255", Name(), bone);
            }
        }
    }
    boneWeights = values;
    dirty = true;
}

void Mesh::SetIndexFormat(IndexFormat format) {
    if (format == IndexFormat::UInt16 && vertices.size() > 65536) {
        Throw("Mesh \"{}\": 16-bit indices cannot reach {} vertices", Name(), vertices.size());
    }
    indexFormat = format;
    dirty = true;
}

// Removes sub-meshes from the end together with their indices, or appends empty ones that start
// where the indices end. With 6 indices in one sub-mesh, a count of 3 adds two that both start at
// 6 with no indices.
void Mesh::SetSubMeshCount(int count) {
    if (count < 0) {
        Throw("A mesh cannot have {} sub-meshes", count);
    }
    while (static_cast<int>(subMeshes.size()) > count) {
        // A copy, since pop_back destroys the descriptor whose range is erased next.
        const SubMeshDescriptor last = subMeshes.back();
        subMeshes.pop_back();
        indices.erase(indices.begin() + last.indexStart, indices.begin() + last.indexStart + last.indexCount);
    }
    while (static_cast<int>(subMeshes.size()) < count) {
        subMeshes.push_back({static_cast<int>(indices.size()), 0, 0, MeshTopology::Triangles});
    }
    dirty = true;
}

// The reference points into the sub-mesh list, so it must not be kept across a call that adds or
// removes sub-meshes.
const SubMeshDescriptor& Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount()) {
        Throw("Mesh \"{}\" has {} sub-meshes, not {}", Name(), SubMeshCount(), index + 1);
    }
    return subMeshes[static_cast<size_t>(index)];
}

// Tests each index with the base vertex added, as a draw would use it. With 5 vertices and a base
// of 2, index 2 reaches vertex 4 and passes, while index 3 reaches 5 and throws.
void Mesh::CheckIndices(const std::vector<int>& values, int baseVertex) const {
    for (const int index : values) {
        if (index < 0 || static_cast<int64_t>(index) + baseVertex >= static_cast<int64_t>(vertices.size())) {
            Throw("Mesh \"{}\": index {} is out of the range of its {} vertices", Name(), index, vertices.size());
        }
    }
}

// Replaces the index range of one sub-mesh in place, creating sub-meshes up to it if needed. The
// input is checked before the first change, so a throw leaves the mesh untouched. The indices are
// stored without the base vertex, which is kept in the descriptor.
void Mesh::SetIndices(const std::vector<int>& values, MeshTopology topology, int subMesh, bool calculateBounds,
                      int baseVertex) {
    CheckIndices(values, baseVertex);
    if (topology == MeshTopology::Triangles && values.size() % 3 != 0) {
        Throw("Mesh \"{}\": {} indices make no whole triangles", Name(), values.size());
    }
    if (subMesh < 0) {
        Throw("There is no sub-mesh {}", subMesh);
    }
    if (subMesh >= SubMeshCount()) {
        SetSubMeshCount(subMesh + 1);
    }
    // Taken only after SetSubMeshCount, whose push_back may move the descriptors and leave an
    // earlier reference dangling.
    SubMeshDescriptor& target = subMeshes[static_cast<size_t>(subMesh)];
    const auto begin = indices.begin() + target.indexStart;
    indices.erase(begin, begin + target.indexCount);
    indices.insert(indices.begin() + target.indexStart, values.begin(), values.end());
    const int change = static_cast<int>(values.size()) - target.indexCount;
    target.indexCount = static_cast<int>(values.size());
    target.topology = topology;
    target.baseVertex = baseVertex;
    // The later ranges lie behind the replaced one and move with it. If sub-meshes of 6 and 3
    // indices start at 0 and 6, and the first gets 3 new indices, the change is -3 and the second
    // starts at 3.
    for (size_t later = static_cast<size_t>(subMesh) + 1; later < subMeshes.size(); ++later) {
        subMeshes[later].indexStart += change;
    }
    if (calculateBounds) {
        RecalculateBounds();
    }
    dirty = true;
}

void Mesh::SetTriangles(const std::vector<int>& values, int subMesh, bool calculateBounds, int baseVertex) {
    SetIndices(values, MeshTopology::Triangles, subMesh, calculateBounds, baseVertex);
}

// Returns the indices as stored, without the base vertex; Triangles adds it.
std::vector<int> Mesh::GetIndices(int subMesh) const {
    const SubMeshDescriptor& sub = GetSubMesh(subMesh);
    return {indices.begin() + sub.indexStart, indices.begin() + sub.indexStart + sub.indexCount};
}

// Joins the triangle sub-meshes into one list and skips other topologies. The base vertex is added
// because the joined list has no descriptor to carry it: index 2 with a base of 10 becomes 12.
std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const SubMeshDescriptor& sub : subMeshes) {
        if (sub.topology == MeshTopology::Triangles) {
            for (int index = sub.indexStart; index < sub.indexStart + sub.indexCount; ++index) {
                all.push_back(static_cast<int>(indices[static_cast<size_t>(index)]) + sub.baseVertex);
            }
        }
    }
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that lies away from it.
    Vector3 min = vertices.front();
    Vector3 max = min;
    for (const Vector3& vertex : vertices) {
        min = glm::min(min, vertex);
        max = glm::max(max, vertex);
    }
    bounds = Bounds::FromMinMax(min, max);
}

// Gives each vertex the normalised sum of the face normals around it. Triangles that share a
// vertex are smoothed across it; an edge stays hard where its vertices are duplicated, since each
// copy sums only its own faces.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices.size(), kZero);
    for (const SubMeshDescriptor& sub : subMeshes) {
        if (sub.topology != MeshTopology::Triangles) {
            continue;
        }
        // The test on index + 2 leaves out an incomplete last triangle, which a loaded sub-mesh
        // may have: of 7 indices, the first 6 are used.
        for (int index = sub.indexStart; index + 2 < sub.indexStart + sub.indexCount; index += 3) {
            const auto at = [&](int offset) {
                return static_cast<size_t>(indices[static_cast<size_t>(index + offset)]) +
                       static_cast<size_t>(sub.baseVertex);
            };
            const Vector3& a = vertices[at(0)];
            const Vector3& b = vertices[at(1)];
            const Vector3& c = vertices[at(2)];
            // Clockwise front faces in a left-handed frame.
            const Vector3 face = glm::cross(b - a, c - a);
            for (int corner = 0; corner < 3; ++corner) {
                sums[at(corner)] += face;
            }
        }
    }
    for (Vector3& normal : sums) {
        normal = Normalized(normal);
    }
    normals = std::move(sums);
    dirty = true;
}

void CombineInstance::Describe(TypeBuilder<CombineInstance>& type) {
    type.Named("Engine.CombineInstance");
    type.Constructor<>();
    type.Field<&CombineInstance::mesh>("mesh");
    type.Field<&CombineInstance::subMeshIndex>("subMeshIndex");
    type.Field<&CombineInstance::transform>("transform");
}

// Gathers everything in local lists and only then clears this mesh, so that this mesh may itself
// be one of the sources. Instances without a mesh are skipped, as are sub-meshes that are not
// triangles.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normalsOut;
    std::vector<Vector4> tangentsOut;
    std::vector<Color32> colorsOut;
    std::array<std::vector<Vector2>, 4> uvsOut;
    std::vector<std::vector<int>> parts;
    bool anyNormals = false;
    bool anyTangents = false;
    bool anyColors = false;
    std::array<bool, 4> anyUvs{};
    // A first pass finds which streams any source has. If one has a stream, every vertex of the
    // result needs a value for it, so the second pass fills in defaults for the sources that lack
    // it; otherwise the setters would reject the lengths.
    for (const CombineInstance& instance : combine) {
        if (instance.mesh) {
            anyNormals |= !instance.mesh->normals.empty();
            anyTangents |= !instance.mesh->tangents.empty();
            anyColors |= !instance.mesh->colors.empty();
            for (size_t channel = 0; channel < anyUvs.size(); ++channel) {
                anyUvs[channel] |= !instance.mesh->uvs[channel]->empty();
            }
        }
    }
    for (const CombineInstance& instance : combine) {
        const Mesh* part = instance.mesh.Get();
        if (!part) {
            continue;
        }
        // The sources' vertices are laid end to end, so this is what their indices shift by. After
        // a source of 4 vertices, index 2 of the next one becomes 6.
        const int first = static_cast<int>(positions.size());
        const Matrix4x4 matrix = useMatrices ? instance.transform : Matrix4x4(1.0f);
        // Normals need the inverse transpose to stay perpendicular to the surface under uneven
        // scale; tangents lie in the surface and go through the matrix itself.
        const Matrix4x4 normalMatrix = glm::transpose(glm::inverse(matrix));
        const size_t count = part->vertices.size();
        for (size_t index = 0; index < count; ++index) {
            positions.push_back(MultiplyPoint(matrix, part->vertices[index]));
            if (anyNormals) {
                const Vector3 normal = index < part->normals.size() ? part->normals[index] : kUp;
                normalsOut.push_back(Normalized(Vector3(normalMatrix * Vector4(normal, 0.0f))));
            }
            if (anyTangents) {
                const Vector4 tangent = index < part->tangents.size() ? part->tangents[index] : Vector4(1, 0, 0, 1);
                tangentsOut.push_back(Vector4(Vector3(matrix * Vector4(Vector3(tangent), 0.0f)), tangent.w));
            }
            if (anyColors) {
                colorsOut.push_back(index < part->colors.size() ? part->colors[index] : Color32{255, 255, 255, 255});
            }
            for (size_t channel = 0; channel < anyUvs.size(); ++channel) {
                if (anyUvs[channel]) {
                    const auto& source = *part->uvs[channel];
                    uvsOut[channel].push_back(index < source.size() ? source[index] : Vector2(0.0f));
                }
            }
        }
        for (int sub = 0; sub < part->SubMeshCount(); ++sub) {
            // A negative subMeshIndex takes all sub-meshes. The vertices above are copied whole in
            // either case, so the indices need only the one shift.
            if (instance.subMeshIndex >= 0 && sub != instance.subMeshIndex) {
                continue;
            }
            const SubMeshDescriptor& descriptor = part->subMeshes[static_cast<size_t>(sub)];
            if (descriptor.topology != MeshTopology::Triangles) {
                continue;
            }
            // When merging, just the first sub-mesh opens a part and the rest append to it;
            // otherwise each one opens its own.
            if (!mergeSubMeshes || parts.empty()) {
                parts.emplace_back();
            }
            for (int index = descriptor.indexStart; index < descriptor.indexStart + descriptor.indexCount; ++index) {
                parts.back().push_back(static_cast<int>(part->indices[static_cast<size_t>(index)]) +
                                       descriptor.baseVertex + first);
            }
        }
    }
    Clear();
    // Must be set before SetVertices, which throws if the format is still 16-bit and the combined
    // vertices are too many for it.
    indexFormat = positions.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    SetVertices(positions);
    if (anyNormals) {
        SetNormals(normalsOut);
    }
    if (anyTangents) {
        SetTangents(tangentsOut);
    }
    if (anyColors) {
        SetColors32(colorsOut);
    }
    for (size_t channel = 0; channel < anyUvs.size(); ++channel) {
        if (anyUvs[channel]) {
            SetUVs(static_cast<int>(channel), uvsOut[channel]);
        }
    }
    // Keeps at least one sub-mesh, empty if no triangles were found.
    SetSubMeshCount(static_cast<int>(std::max<size_t>(parts.size(), 1)));
    for (size_t sub = 0; sub < parts.size(); ++sub) {
        SetTriangles(parts[sub], static_cast<int>(sub));
    }
    RecalculateBounds();
}

// Empties the CPU side but keeps the index format. The GPU buffers stay until the next Prepare,
// where Upload finds no vertices and releases them.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    for (auto* uv : uvs) {
        uv->clear();
    }
    for (auto& uv : wideUvs) {
        uv.clear();
    }
    boneWeights.clear();
    indices.clear();
    subMeshes.clear();
    bounds = {};
    dirty = true;
}

// Uploads now instead of at the next draw. The flag has to be set before Prepare, because Upload
// reads it at its end; marking the mesh dirty forces a full upload even when nothing changed.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
    freeAfterUpload = markNoLongerReadable;
    dirty = true;
    Prepare();
}

// Unlike GetSubMesh, an index out of range gives 0 here instead of throwing, as does a sub-mesh of
// another topology.
uint32_t Mesh::TriangleCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        return 0;
    }
    const SubMeshDescriptor& sub = subMeshes[static_cast<size_t>(subMesh)];
    return sub.topology == MeshTopology::Triangles ? static_cast<uint32_t>(sub.indexCount / 3) : 0;
}

// Looks for an existing device because a mesh may outlive it; then there is nothing to delete and
// only the handles are reset. Zeroed handles make a second call harmless and let Prepare report
// that there is nothing to draw.
void Mesh::ReleaseGpu() {
    if (auto* device = ExistingService<Gl::Device>()) {
        if (vertexArray) {
            device->DeleteVertexArray(vertexArray);
        }
        if (vertexBuffer) {
            device->DeleteBuffer(vertexBuffer);
        }
        if (indexBuffer) {
            device->DeleteBuffer(indexBuffer);
        }
    }
    vertexArray = vertexBuffer = indexBuffer = 0;
    gpuBytes = 0;
}

// Brings the GPU copy up to date and tells whether there is one. A full upload takes precedence,
// since it covers the written runs too. Once the CPU streams were given up, both are skipped:
// Upload would find no vertices and release the buffers that are still drawn from.
bool Mesh::Prepare() {
    if (dirty && readable) {
        Upload();
    } else if (!written.empty() && readable) {
        UploadWrittenRange();
    }
    return vertexArray != 0;
}

// Packs vertices [first, end) into the staging memory. The order and sizes must match the
// attributes that Upload adds, and uploadedStride and hasSkin must be set before. With positions,
// normals and one narrow UV channel the stride is 12 + 12 + 8 = 32, so vertex 3 starts at byte 96.
void Mesh::Interleave(size_t first, size_t end) {
    for (size_t vertex = first; vertex < end; ++vertex) {
        uint8_t* out = &staging[vertex * uploadedStride];
        const auto put = [&](const void* value, size_t size) {
            std::memcpy(out, value, size);
            out += size;
        };
        put(&vertices[vertex], 12);
        if (!normals.empty()) {
            put(&normals[vertex], 12);
        }
        if (!tangents.empty()) {
            put(&tangents[vertex], 16);
        }
        if (!colors.empty()) {
            put(&colors[vertex], 4);
        }
        for (size_t channel = 0; channel < 4; ++channel) {
            if (!wideUvs[channel].empty()) {
                put(&wideUvs[channel][vertex], 16);
            } else if (!uvs[channel]->empty()) {
                put(&(*uvs[channel])[vertex], 8);
            }
        }
        if (hasSkin) {
            const BoneWeight& weight = boneWeights[vertex];
            const float weights[4] = {weight.weight0, weight.weight1, weight.weight2, weight.weight3};
            const uint8_t bones[4] = {static_cast<uint8_t>(weight.boneIndex0), static_cast<uint8_t>(weight.boneIndex1),
                                      static_cast<uint8_t>(weight.boneIndex2), static_cast<uint8_t>(weight.boneIndex3)};
            put(weights, 16);
            put(bones, 4);
        }
    }
}

// Hands out views of the streams for direct writing; a stream that the mesh lacks gives an empty
// span. The run is noted before the caller writes, and the data is read at the next Prepare, so
// the writes must be done by then. The spans dangle once a stream is resized, and the bounds are
// not recomputed. For a wide UV channel, only writes to the wide span reach the GPU.
VertexSpans Mesh::EditVertices(int first, int count) {
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > vertices.size()) {
        Throw("Mesh \"{}\" has {} vertices, not {} from {}", Name(), vertices.size(), count, first);
    }
    const auto at = static_cast<size_t>(first);
    const auto length = static_cast<size_t>(count);
    const auto run = [&](auto& stream) {
        using Value = typename std::remove_reference_t<decltype(stream)>::value_type;
        return stream.empty() ? std::span<Value>() : std::span<Value>(stream.data() + at, length);
    };
    if (count > 0) {
        // A mesh edited often between draws keeps one run that covers them all rather than a list without end.
        constexpr size_t kMaxRuns = 1024;
        if (written.size() == kMaxRuns) {
            // Starts from the new run, so the single run that remains covers it as well as the old
            // ones.
            std::pair<size_t, size_t> all{at, at + length};
            for (const auto& [from, to] : written) {
                all = {std::min(all.first, from), std::max(all.second, to)};
            }
            written.assign(1, all);
        } else {
            written.emplace_back(at, at + length);
        }
    }
    return {run(vertices),
            run(normals),
            run(tangents),
            run(colors),
            {run(uv0), run(uv1), run(uv2), run(uv3)},
            {run(wideUvs[0]), run(wideUvs[1]), run(wideUvs[2]), run(wideUvs[3])}};
}

// Sends the noted runs to the existing vertex buffer. Prepare calls this only with at least one
// run, which front() below relies on. The runs still fit the streams, because changing a stream's
// length marks the mesh dirty and leads to Upload instead.
void Mesh::UploadWrittenRange() {
    // Only a dynamic mesh keeps its staging memory; any other uploads whole.
    if (!dynamic || !vertexArray || staging.size() != static_cast<size_t>(uploadedStride) * vertices.size()) {
        Upload();
        return;
    }
    // Runs a few vertices apart go up as one: a call costs more than the bytes between them.
    constexpr size_t kGap = 8;
    // Sorted by start, the runs can be merged in one pass. Runs [0, 4) and [10, 12) go up as [0,
    // 12), since 10 is not beyond 4 + 8; with a second run at [13, 15) they go separately.
    std::sort(written.begin(), written.end());
    auto& device = Service<Gl::Device>();
    const auto send = [&](size_t first, size_t end) {
        Interleave(first, end);
        const size_t offset = first * uploadedStride;
        device.UpdateBuffer(vertexBuffer, offset, (end - first) * uploadedStride, staging.data() + offset);
    };
    auto [first, end] = written.front();
    for (const auto& [nextFirst, nextEnd] : written) {
        if (nextFirst > end + kGap) {
            send(first, end);
            first = nextFirst;
        }
        // The maximum matters when a run lies inside an earlier, longer one: its smaller end must
        // not shorten the range.
        end = std::max(end, nextEnd);
    }
    send(first, end);
    written.clear();
    device.CheckErrors("updating vertices of a mesh");
}

void Mesh::Upload() {
    // Both are reset first, as a full upload or a release settles every pending change.
    dirty = false;
    written.clear();
    if (vertices.empty() || indices.empty()) {
        ReleaseGpu();
        return;
    }
    // One interleaved buffer of the streams that the mesh has.
    std::array<Gl::VertexAttribute, 11> attributes;
    size_t attributeCount = 0;
    uint32_t layout = 0;
    uint32_t stride = 0;
    // The running stride is the offset of the attribute being added. Byte colours and integer bone
    // indices take 4 bytes for their four components, other attributes 4 bytes for each component.
    // The layout gets one bit for each location in use.
    const auto add = [&](uint32_t location, uint32_t components, bool isByte, bool isInteger = false) {
        attributes[attributeCount++] = {location, components, isByte, isInteger, stride, 0};
        layout |= 1u << location;
        stride += isByte || isInteger ? 4 : components * 4;
    };
    add(kPosition, 3, false);
    if (!normals.empty()) {
        add(kNormal, 3, false);
    }
    if (!tangents.empty()) {
        add(kTangent, 4, false);
    }
    if (!colors.empty()) {
        add(kColor, 4, true);
    }
    for (uint32_t channel = 0; channel < 4; ++channel) {
        if (!wideUvs[channel].empty()) {
            add(kUV0 + channel, 4, false);
            // A channel that widens changes the layout even at the same locations.
            layout |= 1u << (16 + channel);
        } else if (!uvs[channel]->empty()) {
            add(kUV0 + channel, 2, false);
        }
    }
    hasSkin = !boneWeights.empty();
    if (hasSkin) {
        add(kBoneWeights, 4, false);
        add(kBoneIndices, 4, false, true);
    }
    const std::span<Gl::VertexAttribute> used(attributes.data(), attributeCount);
    // The full stride is known only after the last attribute, so it is filled in afterwards.
    for (Gl::VertexAttribute& attribute : used) {
        attribute.stride = stride;
    }
    uploadedStride = stride;
    staging.resize(static_cast<size_t>(stride) * vertices.size());
    Interleave(0, vertices.size());
    const void* indexData = indices.data();
    size_t indexBytes = indices.size() * 4;
    // Indices are kept at 32 bits and narrowed for the upload only. The top layout bit makes a
    // change of index width count as a new layout, so the buffers are rebuilt.
    if (indexFormat == IndexFormat::UInt16) {
        narrowIndices.assign(indices.begin(), indices.end());
        indexData = narrowIndices.data();
        indexBytes = narrowIndices.size() * 2;
        layout |= 1u << 31;
    }
    auto& device = Service<Gl::Device>();
    gpuBytes = staging.size() + indexBytes;
    // Buffers are reused only if the layout is the same, since the vertex array describes it, and
    // both streams of data fit the reserved room.
    if (dynamic && vertexArray && layout == uploadedLayout && staging.size() <= vertexCapacity &&
        indexBytes <= indexCapacity) {
        device.UpdateBuffer(vertexBuffer, 0, staging.size(), staging.data());
        device.UpdateBuffer(indexBuffer, 0, indexBytes, indexData);
        device.CheckErrors("updating a mesh");
        return;
    }
    ReleaseGpu();
    // Set again because ReleaseGpu has just zeroed it.
    gpuBytes = staging.size() + indexBytes;
    if (dynamic) {
        // Room to grow, so that a mesh that changes a little each frame keeps its buffers.
        vertexCapacity = staging.size() * 2;
        indexCapacity = indexBytes * 2;
        vertexBuffer = device.CreateBuffer(vertexCapacity, nullptr, true);
        device.UpdateBuffer(vertexBuffer, 0, staging.size(), staging.data());
        indexBuffer = device.CreateBuffer(indexCapacity, nullptr, true);
        device.UpdateBuffer(indexBuffer, 0, indexBytes, indexData);
    } else {
        vertexBuffer = device.CreateBuffer(staging.size(), staging.data(), false);
        indexBuffer = device.CreateBuffer(indexBytes, indexData, false);
    }
    uploadedLayout = layout;
    vertexArray = device.CreateVertexArray(vertexBuffer, used, indexBuffer);
    // In OpenGL the index buffer binding belongs to the bound vertex array, so unbinding this one
    // keeps later bindings out of it.
    device.BindVertexArray(0);
    device.CheckErrors("uploading a mesh");
    if (freeAfterUpload) {
        // The GPU copy stays; sub-meshes and bounds are still needed to draw and cull.
        readable = false;
        vertices = {};
        normals = {};
        tangents = {};
        colors = {};
        uv0 = uv1 = uv2 = uv3 = {};
        boneWeights = {};
        indices = {};
    }
    if (!dynamic) {
        staging = {};
        narrowIndices = {};
    }
}

}  // namespace Engine
