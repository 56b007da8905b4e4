/*
 * Turns a glTF model, as text or binary, into a prefab with texture, material, mesh and animation
 * sub-assets. The source is checked as JSON first, then loaded by tinygltf, and the loaded model
 * goes to a reader object. The reader takes images, materials, meshes, animations and the node
 * tree in that order, because later stages look up by index what earlier ones stored. Normals and
 * tangents are made in glTF's right-handed frame, and geometry is mirrored as it is written out.
 * Input that cannot be used ends the import by throwing.
 */
#include "pack/ModelImporter.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include <tiny_gltf.h>

#include "engine/base/Error.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"
#include "pack/ModelSchema.h"

namespace Pack {

using namespace Engine;

namespace {

/// Mirrors glTF's right-handed frame into our left-handed one by negating X.
Vector3 Mirror(const Vector3& value) {
    // Positions, normals and translations pass through here. Scales do not: a scale acts along
    // both directions of an axis, so (2, 1, 1) means the same in either frame.
    return {-value.x, value.y, value.z};
}

// Changes the basis of a transform. The flip is its own inverse, so it stands on both sides: a
// translation of x = 2 becomes -2, while an X scale is negated twice and stays. Mirror(A) *
// Mirror(B) equals Mirror(A * B), so each node's local matrix can be mirrored alone and the
// hierarchy still composes.
Matrix4x4 Mirror(const Matrix4x4& matrix) {
    const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(-1, 1, 1));
    return flip * matrix * flip;
}

// A reflection across X keeps the X part of a rotation and reverses the Y and Z parts. A quarter
// turn about Y that takes +Z to +X has to take +Z to -X once mirrored, which is the same turn with
// y negated.
Quaternion Mirror(const Quaternion& rotation) {
    return Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z);
}

/// The most numbers that one accessor may hold: more would be a damaged count, not a model.
constexpr size_t kMaxNumbers = size_t{1} << 25;

/// One number of a buffer, integers scaled into [0, 1] or [-1, 1] where `normalized` says so.
double Component(const uint8_t* item, int componentType, bool normalized) {
    // The argument serves only to name the type. Copying the bytes avoids a misaligned load, since
    // an element may start at an odd offset in the buffer.
    const auto read = [item]<class Number>(Number) {
        Number number;
        std::memcpy(&number, item, sizeof(number));
        return number;
    };
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return read(float());
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // A signed byte reaches one step further below zero than above it, so -128 / 127 gives
            // about -1.008 and is clamped to -1. Shorts are handled alike.
            return normalized ? std::max(read(int8_t()) / 127.0, -1.0) : read(int8_t());
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? read(uint8_t()) / 255.0 : read(uint8_t());
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return normalized ? std::max(read(int16_t()) / 32767.0, -1.0) : read(int16_t());
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return normalized ? read(uint16_t()) / 65535.0 : read(uint16_t());
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            // A double holds each 32-bit integer exactly, so large indices survive the trip
            // through this common number type.
            return read(uint32_t());
        default:
            return 0.0;
    }
}

/// Where elements lie in a buffer view: `count` of them, `components` numbers each, from `offset` within the view.
struct Elements {
    int view;
    size_t offset;
    size_t count;
    int components;
    int componentType;
    bool normalized;
    bool strided;  ///< Whether the view's stride applies; sparse data is always packed.
};

/// Reads elements into `out`, checking that they lie within their view and buffer. `what` names them in errors.
void ReadElements(const tinygltf::Model& model, const Elements& elements, double* out, const std::string& what) {
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(elements.componentType));
    if (componentSize <= 0) {
        Throw("{} has the unknown component type {}", what, elements.componentType);
    }
    if (elements.view < 0 || static_cast<size_t>(elements.view) >= model.bufferViews.size()) {
        Throw("{} names a buffer view that does not exist", what);
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(elements.view)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
        Throw("{} lies in a buffer that does not exist", what);
    }
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t elementSize = static_cast<size_t>(componentSize * elements.components);
    // A view stride of zero means tightly packed elements. In interleaved data, say a 12-byte
    // position within a 32-byte vertex, elements start 32 bytes apart though 12 bytes are read
    // from each.
    const size_t stride = elements.strided && view.byteStride ? view.byteStride : elementSize;
    // Has to return before the range check, where `count - 1` would wrap round for an empty
    // accessor. The component type and the view are checked by then, so a bad view is refused even
    // with no elements in it.
    if (elements.count == 0) {
        return;
    }
    // Each element takes at least a byte, so a count beyond the buffer's size cannot fit, nor overflow below.
    const size_t end =
        elements.count > buffer.size() ? SIZE_MAX : elements.offset + stride * (elements.count - 1) + elementSize;
    // `end` is where the last element stops, which needs no full stride: three packed elements of
    // 12 bytes at offset 0 end at 12 * 2 + 12 = 36. The view itself is compared by subtraction, so
    // that a huge offset plus a length cannot wrap round and pass.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset || end > view.byteLength) {
        Throw("{} reaches beyond its buffer", what);
    }
    const uint8_t* start = buffer.data() + view.byteOffset + elements.offset;
    for (size_t element = 0; element < elements.count; ++element) {
        for (int component = 0; component < elements.components; ++component) {
            *out++ = Component(start + element * stride + static_cast<size_t>(component * componentSize),
                               elements.componentType, elements.normalized);
        }
    }
}

/// Reads one accessor, `components` numbers an element, with its sparse substitutions applied.
std::vector<double> ReadAccessor(const tinygltf::Model& model, int accessorIndex, int components) {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model.accessors.size()) {
        Throw("accessor {} does not exist", accessorIndex);
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(accessorIndex)];
    const std::string what = fmt::format("accessor {}", accessorIndex);
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    // Callers step through the result by their own component count, so an accessor of another
    // shape is refused rather than read askew.
    if (have != components) {
        Throw("{} has {} components, not {}", what, have, components);
    }
    // Divides rather than multiplies, so that a huge count cannot overflow, and comes before the
    // allocation which that count sizes. With 3 components the limit is 33554432 / 3 = 11184810
    // elements.
    if (accessor.count > kMaxNumbers / static_cast<size_t>(components)) {
        Throw("{} holds {} elements, more than the packer takes", what, accessor.count);
    }
    // Starts as zeros, which is what glTF prescribes for an accessor without a buffer view. A
    // sparse accessor may consist of nothing but its substitutions on top of them.
    std::vector<double> values(accessor.count * static_cast<size_t>(components), 0.0);
    if (accessor.bufferView >= 0) {
        ReadElements(model,
                     {accessor.bufferView, accessor.byteOffset, accessor.count, components, accessor.componentType,
                      accessor.normalized, true},
                     values.data(), what);
    }
    if (!accessor.sparse.isSparse) {
        return values;
    }
    const auto count = static_cast<size_t>(std::max(accessor.sparse.count, 0));
    // The accessor's own count is already bounded, so this check bounds the two arrays below as
    // well.
    if (count > accessor.count) {
        Throw("{} replaces {} of its {} elements", what, count, accessor.count);
    }
    std::vector<double> at(count);
    ReadElements(
        model,
        {accessor.sparse.indices.bufferView, static_cast<size_t>(std::max(accessor.sparse.indices.byteOffset, 0)),
         count, 1, accessor.sparse.indices.componentType, false, false},
        at.data(), what + "'s sparse indices");
    std::vector<double> replacements(count * static_cast<size_t>(components));
    ReadElements(
        model,
        {accessor.sparse.values.bufferView, static_cast<size_t>(std::max(accessor.sparse.values.byteOffset, 0)), count,
         components, accessor.componentType, accessor.normalized, false},
        replacements.data(), what + "'s sparse values");
    // Substitutions are applied in file order, so the later one stays if an index occurs twice.
    // With 3 components, index 5 overwrites the values 15 to 17.
    for (size_t replaced = 0; replaced < count; ++replaced) {
        if (!(at[replaced] < static_cast<double>(accessor.count))) {
            Throw("{} replaces element {}, of only {}", what, at[replaced], accessor.count);
        }
        std::copy_n(&replacements[replaced * static_cast<size_t>(components)], components,
                    &values[static_cast<size_t>(at[replaced]) * static_cast<size_t>(components)]);
    }
    return values;
}

/// Reads one accessor as floats, `components` a vertex; a number that is not finite is refused.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components) {
    const std::vector<double> values = ReadAccessor(model, accessorIndex, components);
    std::vector<float> floats(values.size());
    for (size_t index = 0; index < values.size(); ++index) {
        floats[index] = static_cast<float>(values[index]);
        // Tests the narrowed float, the value that is really used, so that a NaN or an infinity in
        // a buffer stops here. The message turns the number's position into an element: number 7
        // of a three-component stream lies in element 2.
        if (!std::isfinite(floats[index])) {
            Throw("accessor {} holds {} in element {}, which is no finite number", accessorIndex, values[index],
                  index / static_cast<size_t>(components));
        }
    }
    return floats;
}

// Returns indices that are each below `vertexCount`. Primitive subscripts its vertex streams with
// them and checks nothing further, so this guarantee has to hold.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex, size_t vertexCount) {
    // An accessor index out of range is given a type that passes the check below, so that
    // ReadAccessor reports the missing accessor in its own words.
    const int type = accessorIndex >= 0 && static_cast<size_t>(accessorIndex) < model.accessors.size()
                         ? model.accessors[static_cast<size_t>(accessorIndex)].componentType
                         : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        Throw("accessor {} holds indices that are not unsigned integers", accessorIndex);
    }
    const std::vector<double> raw = ReadAccessor(model, accessorIndex, 1);
    std::vector<uint32_t> indices(raw.size());
    for (size_t index = 0; index < raw.size(); ++index) {
        // A strip's restart value has no special meaning here: 65535 is an ordinary index, refused
        // unless the primitive has more than 65535 vertices.
        if (!(raw[index] >= 0.0 && raw[index] < static_cast<double>(vertexCount))) {
            Throw("accessor {} holds the index {}, out of the range of the {} vertices", accessorIndex, raw[index],
                  vertexCount);
        }
        indices[index] = static_cast<uint32_t>(raw[index]);
    }
    return indices;
}

/// What a primitive's mode draws, for the messages that refuse it.
std::string_view ModeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS:
            return "points";
        case TINYGLTF_MODE_LINE:
        case TINYGLTF_MODE_LINE_LOOP:
        case TINYGLTF_MODE_LINE_STRIP:
            return "lines";
        default:
            return "an unknown kind of primitive";
    }
}

/// The corners of a primitive as a triangle list, counter-clockwise as glTF has them: every other triangle of a strip
/// is taken the other way round.
std::vector<uint32_t> Triangles(int mode, const std::vector<uint32_t>& corners) {
    // Lists pass through unchanged whatever their length, and so does an unset mode of -1, which
    // ImportMesh takes for a list. ReadPrimitive checks afterwards that the result divides by
    // three.
    if (mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        return corners;
    }
    std::vector<uint32_t> triangles;
    triangles.reserve(corners.size() * 3);
    // Fewer than three corners give no triangles. Adding to `first` instead of subtracting from
    // the unsigned size keeps an empty list from wrapping round.
    for (size_t first = 0; first + 2 < corners.size(); ++first) {
        const uint32_t last = corners[first + 2];
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // A fan with the corners 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
            triangles.insert(triangles.end(), {corners[0], corners[first + 1], last});
        } else if (first % 2 == 0) {
            triangles.insert(triangles.end(), {corners[first], corners[first + 1], last});
        } else {
            // In a strip with the corners 0, 1, 2, 3 the second triangle becomes (2, 1, 3). Taken
            // as (1, 2, 3) it would face the opposite way from (0, 1, 2).
            triangles.insert(triangles.end(), {corners[first + 1], corners[first], last});
        }
    }
    return triangles;
}

/// The values of a mesh's vertices, one stream for each kind; a stream that the source lacks stays empty.
struct VertexStreams {
    // Sets the length of the other streams: one that is not empty has an entry for each position,
    // in the same order.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<Vector2> uv0;
    std::vector<Vector2> uv1;
    std::vector<BoneWeight> weights;
};

/// One primitive's vertices in glTF's own frame, and its triangles.
struct Primitive : VertexStreams {
    // Three indices into the streams for each triangle.
    std::vector<uint32_t> triangles;

    /// Gives every corner its own vertex, so that each triangle can have a normal of its own.
    void Unweld() {
        // Rebuilds one stream in corner order. An absent stream has to stay empty, since emptiness
        // is how later steps tell that the source had none.
        const auto spread = [this](auto& stream) {
            if (stream.empty()) {
                return;
            }
            std::remove_reference_t<decltype(stream)> spread;
            spread.reserve(triangles.size());
            for (const uint32_t corner : triangles) {
                spread.push_back(stream[corner]);
            }
            stream = std::move(spread);
        };
        // Normals are left out, because MakeFlatNormals calls this when there are none and fills
        // them afterwards. A quad of 4 vertices with the triangles 0, 1, 2 and 0, 2, 3 comes out
        // with 6 vertices.
        spread(positions);
        spread(tangents);
        spread(colors);
        spread(uv0);
        spread(uv1);
        spread(weights);
        // Renumbering comes last, because the streams above are read through the old indices.
        std::iota(triangles.begin(), triangles.end(), 0u);
    }

    // Points to the side from which the corners run counter-clockwise: (0, 0, 0), (1, 0, 0), (0,
    // 1, 0) give +Z. It relies on glTF's frame and winding, so it has to be used before ImportMesh
    // mirrors the positions and reorders the corners. A triangle without area gives kUp instead of
    // a zero vector.
    Vector3 FaceNormal(size_t triangle) const {
        const Vector3& a = positions[triangles[triangle * 3]];
        const Vector3 normal = Normalized(
            glm::cross(positions[triangles[triangle * 3 + 1]] - a, positions[triangles[triangle * 3 + 2]] - a));
        return normal == Vector3(0.0f) ? kUp : normal;
    }

    /// glTF wants flat normals where a primitive gives none.
    void MakeFlatNormals() {
        // After this, vertex `triangle * 3 + corner` belongs to that one triangle, so the loop
        // below writes each normal once and neighbouring faces share none.
        Unweld();
        normals.resize(positions.size());
        for (size_t triangle = 0; triangle < triangles.size() / 3; ++triangle) {
            for (size_t corner = 0; corner < 3; ++corner) {
                normals[triangle * 3 + corner] = FaceNormal(triangle);
            }
        }
    }

    /// Scales the normals to unit length, and gives one of no length the mean of its faces'; the count of those
    /// that were not of unit length.
    size_t RenormaliseNormals() {
        size_t mended = 0;
        std::vector<size_t> empty;
        for (size_t vertex = 0; vertex < normals.size(); ++vertex) {
            const float length = glm::length(normals[vertex]);
            // A deviation of up to 0.001 counts as rounding: it is still corrected, but it does
            // not add to the number that the caller warns about.
            if (std::abs(length - 1.0f) > 1e-3f) {
                ++mended;
            }
            // A normal of almost no length has no direction to scale up. Such vertices are set
            // aside, so that the pass over the faces is made only when one exists.
            if (length > 1e-6f) {
                normals[vertex] /= length;
            } else {
                empty.push_back(vertex);
            }
        }
        if (!empty.empty()) {
            // Sums unit face normals, so a small triangle weighs as much as a large one. A vertex
            // that no triangle uses, or whose faces cancel out, keeps a zero sum and takes kUp.
            std::vector<Vector3> faces(normals.size(), Vector3(0.0f));
            for (size_t triangle = 0; triangle < triangles.size() / 3; ++triangle) {
                for (size_t corner = 0; corner < 3; ++corner) {
                    faces[triangles[triangle * 3 + corner]] += FaceNormal(triangle);
                }
            }
            for (const size_t vertex : empty) {
                normals[vertex] = faces[vertex] == Vector3(0.0f) ? kUp : Normalized(faces[vertex]);
            }
        }
        return mended;
    }

    /// Tangents along the U of the texture coordinates `uv`, with W the sign of the bitangent along V, as a normal map
    /// needs them.
    void MakeTangents(const std::vector<Vector2>& uv) {
        // These sums gather over the triangles that share a vertex, which smooths the tangents
        // across a welded surface. The normals have to be set already, and `uv` has to be as long
        // as `positions`.
        std::vector<Vector3> alongU(positions.size(), Vector3(0.0f));
        std::vector<Vector3> alongV(positions.size(), Vector3(0.0f));
        for (size_t corner = 0; corner + 2 < triangles.size(); corner += 3) {
            const uint32_t a = triangles[corner];
            const uint32_t b = triangles[corner + 1];
            const uint32_t c = triangles[corner + 2];
            const Vector3 edge1 = positions[b] - positions[a];
            const Vector3 edge2 = positions[c] - positions[a];
            const Vector2 span1 = uv[b] - uv[a];
            const Vector2 span2 = uv[c] - uv[a];
            // The determinant of the system edge = span.x * u + span.y * v, which is twice the
            // triangle's signed area in texture space. Close to zero the texture coordinates do
            // not span a plane, and dividing would give enormous vectors, so the triangle adds
            // nothing.
            const float area = span1.x * span2.y - span2.x * span1.y;
            if (std::abs(area) < 1e-12f) {
                continue;
            }
            // Solves that system for the directions in which U and V grow. The edges (1, 0, 0) and
            // (0, 1, 0) with the spans (2, 0) and (0, 1) give an area of 2, u = (0.5, 0, 0) and v
            // = (0, 1, 0).
            const Vector3 u = (edge1 * span2.y - edge2 * span1.y) / area;
            const Vector3 v = (edge2 * span1.x - edge1 * span2.x) / area;
            for (const uint32_t vertex : {a, b, c}) {
                alongU[vertex] += u;
                alongV[vertex] += v;
            }
        }
        tangents.resize(positions.size());
        for (size_t vertex = 0; vertex < positions.size(); ++vertex) {
            const Vector3& normal = normals[vertex];
            // Takes away the part that lies along the normal, so that the tangent is at right
            // angles to it even where the smoothed sum is not.
            Vector3 tangent = Normalized(alongU[vertex] - normal * glm::dot(normal, alongU[vertex]));
            // Crossing the normal with an axis parallel to it would give zero again, so a normal
            // whose x is 0.9 or more in size is crossed with kUp in place of the X axis.
            if (tangent == Vector3(0.0f)) {
                // No texture slope here: any direction across the normal serves.
                tangent = Normalized(glm::cross(normal, std::abs(normal.x) < 0.9f ? Vector3(1, 0, 0) : kUp));
            }
            // Where the texture is laid on mirrored, cross(normal, tangent) runs against V, and W
            // records that as -1. A dot product of exactly zero counts as +1.
            const float handedness = glm::dot(glm::cross(normal, tangent), alongV[vertex]) < 0.0f ? -1.0f : 1.0f;
            tangents[vertex] = Vector4(tangent, handedness);
        }
    }
};

/// Whether a file that a model names lies in the model's folder or below it.
bool LiesInside(const Path& path, const Path& folder) {
    // The canonical forms resolve ".." and symbolic links before the comparison, and the weak
    // variant also takes a path that does not exist, which leaves a missing file for the caller to
    // report. The added slash keeps "/art/carpet" from counting as a child of "/art/car".
    const std::string base = std::filesystem::weakly_canonical(folder).string();
    return std::filesystem::weakly_canonical(path).string().starts_with(base + "/");
}

/// Reads a file that a model names, which must lie in the model's folder `root` or below it.
Bytes ReadNamedFile(const Path& root, const Path& file) {
    // Comes before the test for existence, so a path outside the folder gets the same message
    // whether or not a file is there.
    if (!LiesInside(file, root)) {
        Throw("\"{}\" lies outside the model's folder", file.string());
    }
    if (!std::filesystem::is_regular_file(file)) {
        Throw("the file \"{}\" that the model names is missing", file.lexically_normal().string());
    }
    return Files::ReadBytes(file);
}

// Walks one loaded model and adds its parts to the import. `images`, `decodedImages`, `materials`
// and `meshes` share their indices with the glTF arrays of the same kind, so they have to be
// filled in the model's order without gaps. The reader keeps references to the import and the
// model, which both have to outlive it. Run appends to these members and never clears them, so a
// reader serves for one run.
class ModelReader {
public:
    ModelReader(AssetImport& import, tinygltf::Model& model) : import(import), model(model) {}

    void Run() {
        for (size_t index = 0; index < model.images.size(); ++index) {
            images.push_back(ImportImage(index));
        }
        for (size_t index = 0; index < model.materials.size(); ++index) {
            materials.push_back(ImportMaterial(index));
        }
        for (size_t index = 0; index < model.meshes.size(); ++index) {
            meshes.push_back(ImportMesh(index));
        }
        // A primitive without a material takes the format's default one, white and rough.
        if (std::ranges::any_of(meshes, [](const MeshInfo& mesh) { return std::ranges::count(mesh.materials, -1); })) {
            defaultMaterial = ImportMaterial(tinygltf::Material(), "-default", "material-default");
        }
        for (size_t index = 0; index < model.animations.size(); ++index) {
            ImportAnimation(index);
        }
        // A scene may have several root nodes, so they are gathered under one object named after
        // the file.
        Json root = Json::Object();
        root["name"] = Json(import.SourceFile().stem().string());
        Json children = Json(Json::Array());
        // Falls back to the first scene where the model names no default. NodePaths makes the same
        // choice, and the two have to agree, or the clips would name paths of another tree.
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<size_t>(scene) < model.scenes.size()) {
            for (const int node : model.scenes[static_cast<size_t>(scene)].nodes) {
                std::vector<int> ancestors;
                children.Append(Node(node, ancestors));
            }
        }
        // A file of animations alone is a library of clips; one without them must have something to show.
        if (!drawsSomething && model.animations.empty()) {
            Throw("the model's scene holds no mesh, so there is nothing to draw");
        }
        root["children"] = std::move(children);
        import.SetExtension(".prefab");
        import.SetMainAsset(root);
    }

private:
    /// How deep a node tree may go.
    static constexpr size_t kMaxDepth = 64;

    // Looks for the encoded bytes in three places: those that KeepImageBytes put aside during
    // loading, then a buffer view, then a file named relative to the model.
    std::string ImportImage(size_t index) {
        const tinygltf::Image& image = model.images[index];
        Bytes encoded;
        if (!image.image.empty()) {
            encoded.assign(image.image.begin(), image.image.end());
        } else if (image.bufferView >= 0) {
            const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(image.bufferView));
            const tinygltf::Buffer& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
            if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
                Throw("image {} reaches beyond its buffer", index);
            }
            encoded.assign(buffer.data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset),
                           buffer.data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset + view.byteLength));
        } else {
            encoded =
                ReadNamedFile(import.SourceFile().parent_path(), import.SourceFile().parent_path() / Path(image.uri));
        }
        // Four channels whatever the source had, since the texture is declared as RGBA32 and
        // MetallicGloss steps through the pixels four bytes at a time.
        const PixelImage decoded = ImageCodec::Decode(encoded).ToChannels(4);
        // Pushed once for each image, which keeps this vector in step with `images`, whose entry
        // Run adds when this method returns.
        decodedImages.push_back(decoded);
        return AddTexture(fmt::format("image{}", index), decoded);
    }

    std::string AddTexture(const std::string& name, const PixelImage& image) {
        Json document = Json::Object();
        document["type"] = Json(std::string("Engine.Texture2D"));
        document["width"] = Json(image.width);
        document["height"] = Json(image.height);
        document["format"] = Json(static_cast<int>(TextureFormat::RGBA32));
        document["mipChain"] = Json(true);
        document["pixels"] = import.AddBlob(image.pixels);
        return import.AddSubAsset(name, document);
    }

    /// The texture that a material slot names, or empty.
    std::string TextureOf(int textureIndex) const {
        if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= model.textures.size()) {
            return {};
        }
        // A slot names a texture and the texture names an image, so two lookups are needed, and
        // textures that share an image share its sub-asset. A texture without a usable source
        // gives an empty string.
        const int source = model.textures[static_cast<size_t>(textureIndex)].source;
        return source >= 0 && static_cast<size_t>(source) < images.size() ? images[static_cast<size_t>(source)] : "";
    }

    // The index is part of the name so that two materials both called "Wood" stay apart, as
    // "material0-Wood" and "material1-Wood".
    std::string ImportMaterial(size_t index) {
        const tinygltf::Material& material = model.materials[index];
        return ImportMaterial(material, fmt::format("{}", index),
                              material.name.empty() ? fmt::format("material{}", index)
                                                    : fmt::format("material{}-{}", index, material.name));
    }

    /// `key` tells the textures made for the material apart from others'.
    std::string ImportMaterial(const tinygltf::Material& material, const std::string& key, const std::string& name) {
        // Serves the model's own materials and also the default one, which Run makes from an empty
        // tinygltf::Material.
        const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
        Json properties = Json::Object();
        Json color = Json(Json::Array());
        for (const double channel : pbr.baseColorFactor) {
            color.Append(Json(channel));
        }
        properties["_Color"] = std::move(color);
        properties["_Metallic"] = Json(pbr.metallicFactor);
        // Smoothness is the complement of roughness, so a factor of 0.25 becomes 0.75.
        // MetallicGloss inverts the texture in the same way.
        properties["_Smoothness"] = Json(1.0 - pbr.roughnessFactor);
        properties["_BumpScale"] = Json(material.normalTexture.scale);
        // The strength belongs to the occlusion map, so a material without that map gets zero.
        properties["_OcclusionStrength"] =
            Json(material.occlusionTexture.index >= 0 ? material.occlusionTexture.strength : 0.0);
        Json emission = Json(Json::Array());
        for (const double channel : material.emissiveFactor) {
            emission.Append(Json(channel));
        }
        properties["_EmissionColor"] = std::move(emission);
        Json keywords = Json(Json::Array());
        if (material.doubleSided) {
            properties["_Cull"] = Json(0);
        }
        Json document = Json::Object();
        // MASK sets the cutoff for the alpha test, and BLEND sets blending and a render queue.
        // glTF's default of OPAQUE takes neither branch and leaves `renderQueue` out of the
        // document.
        if (material.alphaMode == "MASK") {
            properties["_Cutoff"] = Json(material.alphaCutoff);
            keywords.Append(Json("_ALPHATEST_ON"));
        } else if (material.alphaMode == "BLEND") {
            properties["_SrcBlend"] = Json(5);
            properties["_DstBlend"] = Json(10);
            properties["_ZWrite"] = Json(0);
            document["renderQueue"] = Json(3000);
        }
        Json textures = Json::Object();
        // Leaves out a slot whose texture is absent or leads to no image, so that these slots hold
        // no empty references.
        const auto slot = [&](const char* name, int texture) {
            if (const std::string reference = TextureOf(texture); !reference.empty()) {
                textures[name] = Json(reference);
            }
        };
        slot("_MainTex", pbr.baseColorTexture.index);
        slot("_BumpMap", material.normalTexture.index);
        slot("_OcclusionMap", material.occlusionTexture.index);
        slot("_EmissionMap", material.emissiveTexture.index);
        if (material.normalTexture.index >= 0) {
            keywords.Append(Json("_NORMALMAP"));
        }
        // This map cannot go through `slot`, because glTF's channel layout differs from the
        // shader's. A converted texture is made for the material instead.
        if (pbr.metallicRoughnessTexture.index >= 0) {
            textures["_MetallicGlossMap"] = Json(MetallicGloss(pbr.metallicRoughnessTexture.index, key));
        }
        document["type"] = Json(std::string("Engine.Material"));
        document["shader"] = Json(std::string("Corvane/Lit"));
        document["properties"] = std::move(properties);
        document["textures"] = std::move(textures);
        document["keywords"] = std::move(keywords);
        return import.AddSubAsset(name, document);
    }

    /// glTF keeps roughness in green and metal in blue; the lit shader reads metal from red and smoothness from alpha.
    std::string MetallicGloss(int textureIndex, const std::string& key) {
        const int source = model.textures[static_cast<size_t>(textureIndex)].source;
        if (source < 0 || static_cast<size_t>(source) >= decodedImages.size()) {
            return {};
        }
        // Works on a copy, since the same image may serve another slot, often occlusion, or
        // another material.
        PixelImage image = decodedImages[static_cast<size_t>(source)];
        for (size_t offset = 0; offset < image.pixels.size(); offset += 4) {
            // Both channels have to be read before the writes below, which overwrite green and
            // blue. A texel with roughness 64 and metal 200 becomes (200, 200, 200, 191).
            const uint8_t roughness = image.pixels[offset + 1];
            const uint8_t metal = image.pixels[offset + 2];
            image.pixels[offset] = metal;
            image.pixels[offset + 1] = metal;
            image.pixels[offset + 2] = metal;
            image.pixels[offset + 3] = static_cast<uint8_t>(255 - roughness);
        }
        return AddTexture(fmt::format("metallicGloss{}", key), image);
    }

    struct MeshInfo {
        std::string reference;
        // The glTF material index of each sub-mesh in order, -1 where the primitive names none.
        // MaterialList turns the indices into references.
        std::vector<int> materials;
        // True as soon as one primitive with triangles has bone weights, even if the others have
        // none.
        bool skinned = false;
    };

    struct TextureSlot {
        std::string_view name;
        int texture;
        int texCoord;
    };

    /// The textures that a material reads, with the texture coordinates that each reads them through.
    std::vector<TextureSlot> TextureSlots(int materialIndex) const {
        if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= model.materials.size()) {
            return {};
        }
        const tinygltf::Material& material = model.materials[static_cast<size_t>(materialIndex)];
        const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
        std::vector<TextureSlot> slots = {
            {"base colour", pbr.baseColorTexture.index, pbr.baseColorTexture.texCoord},
            {"metal and roughness", pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.texCoord},
            {"normal", material.normalTexture.index, material.normalTexture.texCoord},
            {"occlusion", material.occlusionTexture.index, material.occlusionTexture.texCoord},
            {"emission", material.emissiveTexture.index, material.emissiveTexture.texCoord}};
        // An index below zero marks a slot that the material does not use. Dropping it here keeps
        // ImportMesh from asking for texture coordinates that nothing reads.
        std::erase_if(slots, [](const TextureSlot& slot) { return slot.texture < 0; });
        return slots;
    }

    // Calls the overload below and puts the mesh, the primitive and the attribute in front of the
    // message if it fails. `reading` is declared outside the try block because it has to outlast
    // the call that threw.
    Primitive ReadPrimitive(const tinygltf::Primitive& source, const std::string& where) {
        const auto attribute = [&](const char* name) {
            const auto found = source.attributes.find(name);
            return found == source.attributes.end() ? -1 : found->second;
        };
        // Any failure below names the attribute that it came from.
        std::string reading;
        try {
            return ReadPrimitive(source, attribute, reading);
        } catch (const Error& failure) {
            Throw("{} {}{}", where, reading.empty() ? "" : reading + ": ", failure.what());
        }
    }

    // Reads the positions first, since their number is what the other streams are measured
    // against, then the optional streams, and last the indices, which need that number as their
    // upper limit.
    template <class Attribute>
    Primitive ReadPrimitive(const tinygltf::Primitive& source, const Attribute& attribute, std::string& reading) {
        Primitive primitive;
        const auto read = [&](const char* name, int components) {
            // Noted before the read, so that the name is already in place if the read throws.
            reading = name;
            return ReadFloats(model, attribute(name), components);
        };
        if (attribute("POSITION") < 0) {
            Throw("has no positions");
        }
        const std::vector<float> position = read("POSITION", 3);
        const size_t count = position.size() / 3;
        for (size_t vertex = 0; vertex < count; ++vertex) {
            primitive.positions.emplace_back(position[vertex * 3], position[vertex * 3 + 1], position[vertex * 3 + 2]);
        }
        const auto readPerVertex = [&](const char* name, int components) {
            std::vector<float> values = read(name, components);
            // The streams are later subscripted with the same vertex number, so each has to match
            // the positions in length, neither shorter nor longer.
            if (values.size() != count * static_cast<size_t>(components)) {
                Throw("has {} values, where there are {} positions", values.size() / components, count);
            }
            return values;
        };
        // An attribute that the primitive lacks is no error: its stream just stays empty.
        const auto fill = [&](auto& stream, const char* name, int components, auto convert) {
            if (attribute(name) >= 0) {
                const std::vector<float> values = readPerVertex(name, components);
                for (size_t vertex = 0; vertex < count; ++vertex) {
                    stream.push_back(convert(&values[vertex * static_cast<size_t>(components)]));
                }
            }
        };
        fill(primitive.normals, "NORMAL", 3, [](const float* v) { return Vector3(v[0], v[1], v[2]); });
        fill(primitive.tangents, "TANGENT", 4, [](const float* v) { return Vector4(v[0], v[1], v[2], v[3]); });
        fill(primitive.uv0, "TEXCOORD_0", 2, [](const float* v) { return Vector2(v[0], v[1]); });
        fill(primitive.uv1, "TEXCOORD_1", 2, [](const float* v) { return Vector2(v[0], v[1]); });
        // Colours may come with three or four components. Another count is asked for as 4, which
        // makes ReadAccessor refuse it, and three-component colours get an alpha of 1.
        if (attribute("COLOR_0") >= 0) {
            const int components = tinygltf::GetNumComponentsInType(
                static_cast<uint32_t>(model.accessors.at(static_cast<size_t>(attribute("COLOR_0"))).type));
            fill(primitive.colors, "COLOR_0", components == 3 ? 3 : 4, [components](const float* v) {
                return Color32::From({v[0], v[1], v[2], components == 4 ? v[3] : 1.0f});
            });
        }
        // Joints without weights, or weights without joints, are passed over, and the primitive
        // counts as unskinned.
        if (attribute("JOINTS_0") >= 0 && attribute("WEIGHTS_0") >= 0) {
            const std::vector<float> joints = readPerVertex("JOINTS_0", 4);
            const std::vector<float> amounts = readPerVertex("WEIGHTS_0", 4);
            for (size_t vertex = 0; vertex < count; ++vertex) {
                const float* j = &joints[vertex * 4];
                const float* w = &amounts[vertex * 4];
                if (std::max({j[0], j[1], j[2], j[3]}) > 255.0f) {
                    Throw("uses more than 256 bones");
                }
                // Scales the four amounts so that they add up to one: (2, 1, 1, 0) becomes (0.5,
                // 0.25, 0.25, 0). The floor avoids a division by zero, so four zeros stay zeros.
                const float sum = std::max(w[0] + w[1] + w[2] + w[3], 1e-6f);
                primitive.weights.push_back({w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum, static_cast<int>(j[0]),
                                             static_cast<int>(j[1]), static_cast<int>(j[2]), static_cast<int>(j[3])});
            }
        }
        reading = source.indices >= 0 ? "indices" : "";
        std::vector<uint32_t> corners(count);
        if (source.indices >= 0) {
            corners = ReadIndices(model, source.indices, count);
        } else {
            // Without an index accessor the vertices are the corners in file order: 0, 1, 2 and so
            // on.
            std::iota(corners.begin(), corners.end(), 0u);
        }
        // Cleared so that a failure from here on is put down to the primitive as a whole and not
        // to its indices.
        reading.clear();
        primitive.triangles = Triangles(source.mode, corners);
        // Strips and fans already come out in threes, so this catches a list with corners left
        // over, such as 7. The loops that step by three rely on it.
        if (primitive.triangles.size() % 3 != 0) {
            Throw("has {} corners, which make no whole triangles", primitive.triangles.size());
        }
        return primitive;
    }

    // Joins the primitives of a mesh into one set of vertex streams and one index list, with a
    // sub-mesh for each primitive that has triangles. A primitive is completed in glTF's frame
    // first and converted while it is appended.
    MeshInfo ImportMesh(size_t index) {
        const tinygltf::Mesh& mesh = model.meshes[index];
        // The mesh's vertices in our frame, every primitive's after the one before.
        VertexStreams vertices;
        std::vector<uint32_t> indices;
        Json subMeshes = Json(Json::Array());
        MeshInfo info;
        for (size_t primitiveIndex = 0; primitiveIndex < mesh.primitives.size(); ++primitiveIndex) {
            const tinygltf::Primitive& source = mesh.primitives[primitiveIndex];
            const std::string where = fmt::format("mesh {} primitive {}", index, primitiveIndex);
            // A mode below zero is unset, and glTF's default is a triangle list.
            const int mode = source.mode < 0 ? TINYGLTF_MODE_TRIANGLES : source.mode;
            if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                mode != TINYGLTF_MODE_TRIANGLE_FAN) {
                Throw("{} is made of {} (mode {}), and the client draws only triangles", where, ModeName(mode), mode);
            }
            Primitive primitive = ReadPrimitive(source, where);
            const std::vector<TextureSlot> slots = TextureSlots(source.material);
            // Makes sure that the coordinates behind each texture exist. Without this check a
            // missing stream would be filled with (0, 0) further down, and the whole surface would
            // show a single texel. MakeTangents also relies on it for a `uv` of full length.
            for (const TextureSlot& slot : slots) {
                if (slot.texCoord > 1) {
                    Throw("{} reads its {} texture through TEXCOORD_{}, and only the first two are kept", where,
                          slot.name, slot.texCoord);
                }
                if ((slot.texCoord == 0 ? primitive.uv0 : primitive.uv1).empty()) {
                    Throw("{} has no TEXCOORD_{}, through which its material {} reads its {} texture", where,
                          slot.texCoord, source.material, slot.name);
                }
            }
            // Searches by the label that TextureSlots gives the slot, so the two strings have to
            // stay the same.
            const auto normalMap = std::ranges::find(slots, std::string_view("normal"), &TextureSlot::name);
            if (primitive.normals.empty()) {
                // The format asks for flat normals here, and for tangents made anew.
                primitive.tangents.clear();
                primitive.MakeFlatNormals();
            } else if (const size_t mended = primitive.RenormaliseNormals()) {
                import.Warn(fmt::format("{} had {} normals not of unit length; they were made so", where, mended));
            }
            // Comes after the normals are settled, because MakeTangents builds on them. It takes
            // the coordinate set through which the normal map itself is read, since tangents made
            // along another set would not fit the map.
            if (normalMap != slots.end() && primitive.tangents.empty()) {
                primitive.MakeTangents(normalMap->texCoord == 0 ? primitive.uv0 : primitive.uv1);
                import.Warn(fmt::format("{} had no tangents for its normal map; they were made", where));
            }
            // Skips the primitive before its vertices and its material are appended, so that
            // `info.materials` and `subMeshes` keep matching entry for entry.
            if (primitive.triangles.empty()) {
                continue;
            }
            info.skinned = info.skinned || !primitive.weights.empty();
            // The number of vertices from earlier primitives, added to each index below. After a
            // first primitive of 4 vertices, index 0 of the second is stored as 4, which is why
            // `baseVertex` stays 0.
            const size_t base = vertices.positions.size();
            // Taken only now, since making flat normals changes the number of vertices.
            const size_t count = primitive.positions.size();
            for (size_t vertex = 0; vertex < count; ++vertex) {
                vertices.positions.push_back(Mirror(primitive.positions[vertex]));
                vertices.normals.push_back(Mirror(primitive.normals[vertex]));
            }
            // Adds `count` entries whether or not the primitive has the stream, with a neutral
            // value in the gaps. If a stream fell behind the positions, the values of the next
            // primitive would land on the wrong vertices.
            const auto append = [count](auto& stream, const auto& from, auto convert, auto otherwise) {
                for (size_t vertex = 0; vertex < count; ++vertex) {
                    stream.push_back(from.empty() ? otherwise : convert(from[vertex]));
                }
            };
            const auto same = [](const auto& value) { return value; };
            // The direction mirrors like any other, but a reflection also reverses the cross
            // product of normal and tangent. Negating W makes up for that, so that the bitangent
            // is the mirror image of the source's.
            append(
                vertices.tangents, primitive.tangents, [](const Vector4& v) { return Vector4(-v.x, v.y, v.z, -v.w); },
                Vector4(0.0f));
            // glTF's texture origin is the top left; ours is the bottom left.
            const auto flip = [](const Vector2& v) { return Vector2(v.x, 1.0f - v.y); };
            // A V of 0.25, a quarter of the way down from the top, becomes 0.75 when counted from
            // the bottom.
            append(vertices.uv0, primitive.uv0, flip, Vector2(0.0f));
            append(vertices.uv1, primitive.uv1, flip, Vector2(0.0f));
            append(vertices.colors, primitive.colors, same, Color32{255, 255, 255, 255});
            append(vertices.weights, primitive.weights, same, BoneWeight{});
            Json sub = Json::Object();
            // Read before this primitive's indices are added, so it marks the place where they
            // begin.
            sub["indexStart"] = Json(indices.size());
            sub["indexCount"] = Json(primitive.triangles.size());
            sub["baseVertex"] = Json(0);
            subMeshes.Append(std::move(sub));
            // Mirroring turns glTF's counter-clockwise front faces clockwise, as ours are, only when each
            // triangle's corners are also taken in the other order.
            for (size_t corner = 0; corner < primitive.triangles.size(); corner += 3) {
                // The corners 0, 1, 2 are written as 0, 2, 1.
                for (const size_t at : {corner, corner + 2, corner + 1}) {
                    indices.push_back(primitive.triangles[at] + static_cast<uint32_t>(base));
                }
            }
            info.materials.push_back(source.material);
        }
        if (vertices.positions.empty()) {
            Throw("mesh {} has no triangles", index);
        }
        Json document = Json::Object();
        document["type"] = Json(std::string("Engine.Mesh"));
        document["vertices"] = import.AddBlob(MemoryOf(vertices.positions));
        document["normals"] = import.AddBlob(MemoryOf(vertices.normals));
        document["tangents"] = import.AddBlob(MemoryOf(vertices.tangents));
        document["colors"] = import.AddBlob(MemoryOf(vertices.colors));
        document["uv0"] = import.AddBlob(MemoryOf(vertices.uv0));
        document["uv1"] = import.AddBlob(MemoryOf(vertices.uv1));
        // A mesh without bone weights leaves out the default ones that were gathered above just to
        // keep the streams equally long.
        if (info.skinned) {
            document["boneWeights"] = import.AddBlob(MemoryOf(vertices.weights));
        }
        document["indices"] = import.AddBlob(MemoryOf(indices));
        // With 65536 vertices the highest index is 65535, which still fits in 16 bits, so the
        // format changes only above that. The index blob holds 32-bit numbers in both cases.
        document["indexFormat"] = Json(vertices.positions.size() > 65536 ? 1 : 0);
        document["subMeshes"] = std::move(subMeshes);
        info.reference = import.AddSubAsset(fmt::format("mesh{}", index), document);
        // Kept for BindposedMesh, which makes each skin's variant from this document.
        meshDocuments[info.reference] = document;
        return info;
    }

    // Gives one reference for each sub-mesh, in their order. An index of -1 becomes the default
    // material, so Run has to make that one before it walks the nodes.
    Json MaterialList(const MeshInfo& mesh) const {
        Json list = Json(Json::Array());
        for (const int material : mesh.materials) {
            list.Append(material >= 0 && static_cast<size_t>(material) < materials.size()
                            ? Json(materials[static_cast<size_t>(material)])
                            : Json(defaultMaterial));
        }
        return list;
    }

    // Turns a node and everything below it into prefab JSON, depth first. `ancestors` holds the
    // chain from the scene's root down to the parent, and it is handed back as it was received.
    Json Node(int index, std::vector<int>& ancestors) {
        if (index < 0 || static_cast<size_t>(index) >= model.nodes.size()) {
            Throw("node {} does not exist", index);
        }
        // Only the chain above the node is searched, so a node with two parents is no cycle and is
        // written out under both.
        if (std::ranges::find(ancestors, index) != ancestors.end()) {
            Throw("node {} is its own ancestor, so the hierarchy never ends", index);
        }
        // Bounds the recursion, since a very long chain without a cycle would pass the check
        // above.
        if (ancestors.size() > kMaxDepth) {
            Throw("node {} lies deeper than {} levels", index, kMaxDepth);
        }
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
        // Each number must stay finite as a float, or the prefab would hold what no transform can be.
        for (const auto& [field, values] : {std::pair<const char*, const std::vector<double>&>{"matrix", node.matrix},
                                            {"translation", node.translation},
                                            {"rotation", node.rotation},
                                            {"scale", node.scale}}) {
            for (size_t at = 0; at < values.size(); ++at) {
                if (!std::isfinite(static_cast<float>(values[at]))) {
                    Throw("node {} (\"{}\") {}[{}] is {}, which is no finite float", index, node.name, field, at,
                          values[at]);
                }
            }
        }
        Json json = Json::Object();
        json["name"] = Json(node.name.empty() ? fmt::format("node{}", index) : node.name);
        // Made from the index because names may repeat or be missing. The bones of a skinned
        // renderer refer to it, as "#node7" for node 7.
        json["id"] = Json(fmt::format("node{}", index));
        Vector3 position(0.0f);
        Quaternion rotation;
        Vector3 scale(1.0f);
        // A full matrix takes precedence over the separate parts. It is split up because the
        // prefab stores position, rotation and scale.
        if (node.matrix.size() == 16) {
            Matrix4x4 matrix;
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 4; ++row) {
                    // glTF lists a matrix column by column, so number 12 of the list goes to
                    // column 3, row 0, which is the X of the translation.
                    matrix[column][row] = static_cast<float>(node.matrix[static_cast<size_t>(column * 4 + row)]);
                }
            }
            matrix = Mirror(matrix);
            position = Vector3(matrix[3]);
            scale = {glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])), glm::length(Vector3(matrix[2]))};
            rotation = Normalized(glm::quat_cast(
                glm::mat3(Vector3(matrix[0]) / scale.x, Vector3(matrix[1]) / scale.y, Vector3(matrix[2]) / scale.z)));
        } else {
            if (node.translation.size() == 3) {
                position = Mirror(Vector3(node.translation[0], node.translation[1], node.translation[2]));
            }
            if (node.rotation.size() == 4) {
                // glTF stores a quaternion as x, y, z, w, while the constructor takes w first. The
                // JSON below returns to x, y, z, w.
                rotation =
                    Mirror(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
            }
            if (node.scale.size() == 3) {
                scale = Vector3(node.scale[0], node.scale[1], node.scale[2]);
            }
        }
        json["position"] = Json(Json::Array{Json(position.x), Json(position.y), Json(position.z)});
        json["rotation"] = Json(Json::Array{Json(rotation.x), Json(rotation.y), Json(rotation.z), Json(rotation.w)});
        json["scale"] = Json(Json::Array{Json(scale.x), Json(scale.y), Json(scale.z)});
        if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < meshes.size()) {
            json["components"] = Components(node, meshes[static_cast<size_t>(node.mesh)]);
            drawsSomething = true;
        }
        Json children = Json(Json::Array());
        ancestors.push_back(index);
        for (const int child : node.children) {
            children.Append(Node(child, ancestors));
        }
        ancestors.pop_back();
        json["children"] = std::move(children);
        return json;
    }

    // Skinned drawing needs both a skin on the node and weights in the mesh. If either is lacking,
    // the mesh is drawn rigid, through a filter and a plain renderer.
    Json Components(const tinygltf::Node& node, const MeshInfo& mesh) {
        Json components = Json(Json::Array());
        if (node.skin >= 0 && static_cast<size_t>(node.skin) < model.skins.size() && mesh.skinned) {
            const tinygltf::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
            Json renderer = Json::Object();
            renderer["type"] = Json(std::string("Engine.SkinnedMeshRenderer"));
            renderer["mesh"] = Json(BindposedMesh(mesh, node.skin));
            renderer["materials"] = MaterialList(mesh);
            Json bones = Json(Json::Array());
            // The bones have to keep the order of the skin's joints, because the bone numbers in
            // the vertices and the bind poses both count along this list.
            for (const int joint : skin.joints) {
                bones.Append(Json(fmt::format("#node{}", joint)));
            }
            renderer["bones"] = std::move(bones);
            if (skin.skeleton >= 0) {
                renderer["rootBone"] = Json(fmt::format("#node{}", skin.skeleton));
            }
            components.Append(std::move(renderer));
            return components;
        }
        Json filter = Json::Object();
        filter["type"] = Json(std::string("Engine.MeshFilter"));
        filter["mesh"] = Json(mesh.reference);
        components.Append(std::move(filter));
        Json renderer = Json::Object();
        renderer["type"] = Json(std::string("Engine.MeshRenderer"));
        renderer["materials"] = MaterialList(mesh);
        components.Append(std::move(renderer));
        return components;
    }

    /// The path of each node from the template's root, names joined by "/".
    std::vector<std::string> NodePaths() const {
        // A node that the walk does not reach, such as one outside the chosen scene, keeps an
        // empty path.
        std::vector<std::string> paths(model.nodes.size());
        // Has to fall back to the same name as Node does, or a clip's path would not match the
        // object in the prefab.
        const auto name = [&](int index) {
            const std::string& own = model.nodes[static_cast<size_t>(index)].name;
            return own.empty() ? fmt::format("node{}", index) : own;
        };
        std::vector<std::pair<int, std::string>> open;
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<size_t>(scene) < model.scenes.size()) {
            for (const int node : model.scenes[static_cast<size_t>(scene)].nodes) {
                open.emplace_back(node, std::string());
            }
        }
        // Bounded like the template's own walk, so that a cyclic hierarchy ends.
        for (size_t walked = 0; !open.empty() && walked < 100000; ++walked) {
            auto [node, parent] = open.back();
            open.pop_back();
            // A node met a second time keeps the path that it got first.
            if (node < 0 || static_cast<size_t>(node) >= model.nodes.size() ||
                !paths[static_cast<size_t>(node)].empty()) {
                continue;
            }
            std::string& path = paths[static_cast<size_t>(node)];
            // A scene root "Hips" with a child "Spine" gives "Hips" and "Hips/Spine". The name of
            // the template's root is not part of the path.
            path = parent.empty() ? name(node) : parent + "/" + name(node);
            for (const int child : model.nodes[static_cast<size_t>(node)].children) {
                open.emplace_back(child, path);
            }
        }
        return paths;
    }

    /// An animation becomes a clip sub-asset named after it, its channels sampled at the import option
    /// "frameRate" (30 by default) and mirrored into our frame; the option "loop" makes it loop.
    void ImportAnimation(size_t index) {
        const tinygltf::Animation& animation = model.animations[index];
        const JsonCursor options = import.Options();
        const auto loopOption = options.Find("loop");
        const auto rateOption = options.Find("frameRate");
        const float rate = rateOption ? rateOption->Float() : 30.0f;
        // Written as a negated range so that a NaN, for which both comparisons fail, is refused
        // too.
        if (!(rate >= 1.0f && rate <= 240.0f)) {
            Throw("a frame rate of {} is not between 1 and 240", rate);
        }
        // The keys of one channel: `values` is flat, with `components` numbers for each value and
        // three values for each key where `cubic` is set.
        struct Track {
            std::vector<float> times;
            std::vector<float> values;
            int components;
            bool step;
            bool cubic;
        };
        // Grouped by node and then by target, so that the channels of one node end up in one bone.
        // The bones come out in the order of their node indices, whatever the order of the
        // channels. If two channels drive the same target of a node, the later one replaces the
        // earlier.
        std::map<int, std::map<std::string, Track>> tracks;
        float duration = 0.0f;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size() ||
                channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= model.nodes.size()) {
                Throw("animation {} has a channel without its sampler or node", index);
            }
            const int components = channel.target_path == "rotation" ? 4 : 3;
            // Channels with another target, such as glTF's morph "weights", are skipped rather
            // than refused.
            if (channel.target_path != "translation" && channel.target_path != "rotation" &&
                channel.target_path != "scale") {
                continue;
            }
            const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
            Track track{ReadFloats(model, sampler.input, 1), ReadFloats(model, sampler.output, components), components,
                        sampler.interpolation == "STEP", sampler.interpolation == "CUBICSPLINE"};
            // A CUBICSPLINE key holds an in-tangent, a value and an out-tangent, so a rotation
            // takes 12 numbers a key.
            const size_t perKey = static_cast<size_t>(components) * (track.cubic ? 3 : 1);
            // Sample subscripts the values by this layout without checks of its own, so there has
            // to be at least one key and a full set of numbers for each.
            if (track.times.empty() || track.values.size() < track.times.size() * perKey) {
                Throw("animation {} has a sampler with fewer values than times", index);
            }
            duration = std::max(duration, track.times.back());
            tracks[channel.target_node][channel.target_path] = std::move(track);
        }
        // Together with the limit on the rate this bounds the work for each track to 3600 * 240 +
        // 1 = 864001 samples.
        if (!(duration <= 3600.0f)) {
            Throw("animation {} lasts longer than an hour", index);
        }
        // Counts both ends: 2 seconds at 30 frames a second give 61 samples, and a clip with a
        // single key at time 0 gives one.
        const int frames = RoundToInt(duration * rate) + 1;
        const std::vector<std::string> paths = NodePaths();
        Json bones = Json(Json::Array());
        for (const auto& [node, channels] : tracks) {
            Json bone = Json::Object();
            bone["path"] = Json(paths[static_cast<size_t>(node)]);
            for (const auto& [target, track] : channels) {
                Json keys = Json(Json::Array());
                for (int frame = 0; frame < frames; ++frame) {
                    // The time is worked out afresh from the frame number, because adding up a
                    // step would let rounding errors grow over a long clip.
                    const std::vector<float> value = Sample(track, static_cast<float>(frame) / rate);
                    if (track.components == 4) {
                        const Quaternion turned =
                            Mirror(Normalized(Quaternion(value[3], value[0], value[1], value[2])));
                        keys.Append(Json(Json::Array{Json(turned.x), Json(turned.y), Json(turned.z), Json(turned.w)}));
                    } else {
                        const Vector3 at(value[0], value[1], value[2]);
                        // Only translations change sign here, since scales read the same in both
                        // frames.
                        const Vector3 moved = target == "translation" ? Mirror(at) : at;
                        keys.Append(Json(Json::Array{Json(moved.x), Json(moved.y), Json(moved.z)}));
                    }
                }
                bone[target == "translation" ? "positions"
                     : target == "rotation"  ? "rotations"
                                             : "scales"] = std::move(keys);
            }
            bones.Append(std::move(bone));
        }
        Json clip = Json::Object();
        clip["type"] = Json(std::string("Engine.AnimationClip"));
        clip["frameRate"] = Json(rate);
        clip["loop"] = Json(loopOption ? loopOption->Bool() : false);
        clip["bones"] = std::move(bones);
        import.AddSubAsset(animation.name.empty() ? fmt::format("anim{}", index) : animation.name, clip);
    }

    /// A sampler's value at a time: the nearest keys blended, held for STEP, and the value part of CUBICSPLINE
    /// keys blended as for LINEAR.
    template <class Track>
    static std::vector<float> Sample(const Track& track, float time) {
        const size_t count = track.times.size();
        const auto components = static_cast<size_t>(track.components);
        const size_t perKey = components * (track.cubic ? 3 : 1);
        // Steps over the in-tangent to the value in the middle. For key 1 of a cubic translation
        // the value starts at 1 * 9 + 3 = 12.
        const size_t valueOffset = track.cubic ? components : 0;
        const auto valueAt = [&](size_t key) {
            const auto first = track.values.begin() + static_cast<ptrdiff_t>(key * perKey + valueOffset);
            return std::vector<float>(first, first + static_cast<ptrdiff_t>(components));
        };
        // Finds the first key later than `time`, which needs the times in ascending order. With
        // keys at 0, 1 and 2 seconds, a time of 1 gives index 2, so the blend begins exactly at
        // the middle key.
        const size_t next =
            static_cast<size_t>(std::upper_bound(track.times.begin(), track.times.end(), time) - track.times.begin());
        // A time before the first key takes that key's value.
        if (next == 0) {
            return valueAt(0);
        }
        // Past the last key there is nothing to blend towards, so its value is held. STEP holds
        // the earlier key in the same way.
        if (next == count || track.step) {
            return valueAt(next - 1);
        }
        const float span = track.times[next] - track.times[next - 1];
        const float t = span > 0.0f ? (time - track.times[next - 1]) / span : 0.0f;
        std::vector<float> from = valueAt(next - 1);
        const std::vector<float> to = valueAt(next);
        // Rotations are blended along the arc between the keys. Blending their four numbers one by
        // one would shorten the quaternion and make the turn uneven.
        if (components == 4) {
            const Quaternion blended =
                Slerp(Quaternion(from[3], from[0], from[1], from[2]), Quaternion(to[3], to[0], to[1], to[2]), t);
            return {blended.x, blended.y, blended.z, blended.w};
        }
        for (size_t i = 0; i < components; ++i) {
            from[i] = Lerp(from[i], to[i], t);
        }
        return from;
    }

    /// A skinned mesh carries the skin's bind poses, so each skin gets its own copy of the mesh.
    std::string BindposedMesh(const MeshInfo& mesh, int skinIndex) {
        const tinygltf::Skin& skin = model.skins[static_cast<size_t>(skinIndex)];
        // glTF takes the identity where a skin gives no inverse bind matrices. If the accessor
        // holds fewer matrices than there are joints, the remaining joints keep the identity as
        // well.
        std::vector<Matrix4x4> bindposes(skin.joints.size(), Matrix4x4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            const std::vector<float> values = ReadFloats(model, skin.inverseBindMatrices, 16);
            for (size_t joint = 0; joint < bindposes.size() && joint * 16 + 15 < values.size(); ++joint) {
                Matrix4x4 matrix;
                // Both sides hold 16 floats column by column, so a plain copy is enough. The
                // matrix is then mirrored like the vertices and the nodes, or the skin would come
                // away from its bones.
                std::memcpy(&matrix[0][0], &values[joint * 16], sizeof(matrix));
                bindposes[joint] = Mirror(matrix);
            }
        }
        // A copy of the plain mesh's document, which still refers to the blobs already added, so
        // only the bind poses are new.
        Json document = meshDocuments.at(mesh.reference);
        document["bindposes"] = import.AddBlob(MemoryOf(bindposes));
        // For skin 0 and a reference that ends in "#mesh2" the name is "skin0-mesh2". Without a
        // "#", npos + 1 wraps round to 0 and the whole reference is used.
        const std::string name =
            fmt::format("skin{}-{}", skinIndex, mesh.reference.substr(mesh.reference.find('#') + 1));
        return import.AddSubAsset(name, document);
    }

    std::map<std::string, Json> meshDocuments;
    AssetImport& import;
    tinygltf::Model& model;
    std::vector<std::string> images;
    std::vector<PixelImage> decodedImages;
    std::vector<std::string> materials;
    std::vector<MeshInfo> meshes;
    // Stays empty unless a sub-mesh names no material.
    std::string defaultMaterial;
    // Set by Node when it places a mesh, so Run can ask for it only after the scene has been
    // walked.
    bool drawsSomething = false;
};
/// Hands the encoded bytes of embedded images through; they are decoded later, by our own decoder.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // Puts the still encoded bytes where tinygltf normally keeps pixels, and ImportImage counts on
    // finding them there. Returning true tells the loader that the image is done.
    image->image.assign(bytes, bytes + size);
    return true;
}

/// The extensions that change what a model means and that the packer reads. It reads none yet: those that a model
/// only uses leave a meaning of their own that it can draw.
constexpr std::array<std::string_view, 0> kExtensionsRead = {};

/// Refuses a model that its author marked as unreadable without extensions that the packer does not read.
void CheckRequiredExtensions(const Json& root) {
    // Gathers the names before throwing, so that one message lists them together.
    std::vector<std::string> unread;
    if (const Json* required = root.Find("extensionsRequired")) {
        for (const Json& name : *required->Get<Json::Array>()) {
            if (std::ranges::find(kExtensionsRead, *name.Get<std::string>()) == kExtensionsRead.end()) {
                unread.push_back(*name.Get<std::string>());
            }
        }
    }
    if (!unread.empty()) {
        Throw("the model needs the extension{} {}, which the packer does not read", unread.size() > 1 ? "s" : "",
              fmt::join(unread, ", "));
    }
}

/// Where the loader may read a model's buffers, and why the last read failed.
struct BufferFiles {
    Path root;
    // Stays empty until a read fails. ImportModel prefers this message to the loader's own.
    std::string failure;
};

}  // namespace

// Parses the JSON with the engine's own parser first, so that a model with a bad schema or a
// required extension is refused before tinygltf sees it.
void ImportModel(AssetImport& import) {
    const Bytes source = import.ReadSource();
    const Path folder = import.SourceFile().parent_path();
    const std::string_view text = ModelJsonText(AsText(source));
    Json json;
    try {
        json = Json::Parse(text);
    } catch (const Error& error) {
        Throw("not a glTF 2.0 model: {}", error.what());
    }
    CheckModelSchema(json);
    CheckRequiredExtensions(json);

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    // External buffers only from the model's own folder and below it. Every name "exists", so that reading it
    // decides, and the failure says whether the file is missing or lies outside.
    tinygltf::FsCallbacks files{};
    files.FileExists = [](const std::string&, void*) { return true; };
    files.ExpandFilePath = [](const std::string& path, void*) { return path; };
    files.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& path,
                             void* access) {
        BufferFiles& buffers = *static_cast<BufferFiles*>(access);
        // The loader expects failure as a return value and a message, so exceptions are caught
        // here and not thrown through it.
        try {
            const Bytes bytes = ReadNamedFile(buffers.root, path);
            out->assign(bytes.begin(), bytes.end());
            return true;
        } catch (const std::exception& failure) {
            buffers.failure = failure.what();
            *error = buffers.failure;
            return false;
        }
    };
    // An import writes no files through the loader, so this reports failure.
    files.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    // The loader is given a plain pointer to this object, so it has to live until loading is over.
    BufferFiles buffers{folder, {}};
    files.user_data = &buffers;
    loader.SetFsCallbacks(files);

    tinygltf::Model model;
    std::string error;
    std::string warning;
    const std::string base = folder.string();
    // A binary glTF file begins with these four bytes, so the content decides and not the file's
    // suffix.
    const bool binary = source.size() >= 4 && std::memcmp(source.data(), "glTF", 4) == 0;
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, source.data(),
                                             static_cast<unsigned>(source.size()), base)
               : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(source.data()),
                                            static_cast<unsigned>(source.size()), base);
    if (!loaded && !buffers.failure.empty()) {
        Throw("{}", buffers.failure);
    }
    if (!loaded) {
        Throw("not a glTF 2.0 model: {}", error.empty() ? warning : error);
    }
    ModelReader reader(import, model);
    reader.Run();
}

}  // namespace Pack
