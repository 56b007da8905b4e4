/*
 * Turns a set of meshes into fixed-size triangle clusters, giving a JSON document and a binary
 * mesh file. A first pass over the sources finds the shared quantisation steps; a second packs
 * vertices, sorts each sub-mesh's triangles by place, cuts them into clusters and assigns these to
 * batches. The cluster and batch records come last, as they need the final cluster count of each
 * batch. Records refer to each other by position, so the orders of objects, clusters, batches and
 * atlases must stay in step. Callers filter materials with ClusterRefusal first, as the bake
 * relies on each having a shader.
 */
#include "pack/ClusterBake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/base/Error.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterVertex.h"

namespace Pack {

using namespace Engine;
using SrpEngine::Cluster::ClusterCore;
using SrpEngine::Cluster::ClusterVertex;

namespace {

constexpr int kTriangles = ClusterCore::ClusterTriangleCount;
constexpr int kIndices = ClusterCore::ClusterIndicesCount;
/// The lit cluster shader's textures, in the order of their layers in its block.
constexpr const char* kTextures[] = {"_MainTex", "_MetallicGlossMap", "_BumpMap", "_OcclusionMap", "_EmissionMap"};

Json Numbers(std::initializer_list<float> values) {
    Json array = Json::Array();
    for (const float value : values) {
        array.Append(Json(static_cast<double>(value)));
    }
    return array;
}

Json Vector(const Vector3& value) {
    return Numbers({value.x, value.y, value.z});
}

// Writes the sixteen numbers column by column, so a translation lands in elements 12 to 14.
Json MatrixJson(const Matrix4x4& matrix) {
    Json array = Json::Array();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            array.Append(Json(static_cast<double>(matrix[column][row])));
        }
    }
    return array;
}

/// The built-in texture's name, or empty for another texture.
std::string BuiltinName(const Texture* texture) {
    return ClusterCore::GetDefualtTextureName(texture);
}

/// A position along a Z-order curve over the box, for sorting triangles into compact runs.
uint64_t Morton(const Vector3& point, const Vector3& low, const Vector3& size) {
    uint64_t code = 0;
    // The floor on the size keeps a flat mesh from dividing by zero on its thin axis. The clamp
    // keeps each cell within 0 to 1023, which fits the ten bits read below.
    const Vector3 unit = glm::clamp((point - low) / glm::max(size, Vector3(1e-6f)), Vector3(0.0f), Vector3(1.0f));
    const auto cell = [](float value) { return static_cast<uint64_t>(value * 1023.0f); };
    const uint64_t axes[3] = {cell(unit.x), cell(unit.y), cell(unit.z)};
    // Interleaves the axes from the highest bit down, x first, into 30 bits. Cells (1, 0, 0), (0,
    // 1, 0) and (0, 0, 1) give codes 4, 2 and 1, and (2, 0, 0) gives 32.
    for (int bit = 9; bit >= 0; --bit) {
        for (const uint64_t axis : axes) {
            code = (code << 1) | ((axis >> bit) & 1u);
        }
    }
    return code;
}

// Materials are told apart by address, so two equal copies make two batches. Address order doesn't
// reach the output: the map serves for lookup, and batch numbers follow first use.
struct BatchKey {
    const Material* material;
    bool mirrored;
    bool operator<(const BatchKey& other) const {
        return std::tie(material, mirrored) < std::tie(other.material, other.mirrored);
    }
};

struct Batch {
    const Material* material = nullptr;
    bool mirrored = false;
    bool lightmapped = false;
    int clusters = 0;
};

// Object, batch and slot are positions in the lists being built; the box and the cone are in the
// mesh's own space, before objectToWorld.
struct Cluster {
    int object;
    int batch;
    int slot;
    Vector3 center;
    Vector3 extents;
    Vector3 cone;
    float sinCone;
};

// Any cull state other than 2 counts as two-sided, and a material that stores none is taken as 2.
bool IsTwoSided(const Material& material) {
    const int id = PropertyId(material.HasProperty("_CullMode") ? "_CullMode" : "_Cull");
    return material.StateFloat(id, 2.0f) != 2.0f;
}

/// The axis of the normals and the sine of the widest angle from it; 1 when they span a half space or more.
std::pair<Vector3, float> ConeOf(const std::vector<Vector3>& normals) {
    Vector3 sum(0.0f);
    for (const Vector3& normal : normals) {
        sum += normal;
    }
    // Opposite normals cancel out and an empty list sums to zero; neither leaves an axis to
    // normalise, so the widest cone is given.
    if (glm::length(sum) < 1e-6f) {
        return {Vector3(0.0f), 1.0f};
    }
    const Vector3 axis = glm::normalize(sum);
    float lowest = 1.0f;
    for (const Vector3& normal : normals) {
        lowest = std::min(lowest, glm::dot(axis, normal));
    }
    // Past a right angle the sine would fall again and make a wide cone look narrow, so it stays
    // at 1. Below that, two normals 60 degrees apart lie 30 degrees from their axis, giving a
    // lowest cosine of 0.866 and a sine of 0.5.
    if (lowest <= 0.0f) {
        return {axis, 1.0f};
    }
    return {axis, std::sqrt(std::max(0.0f, 1.0f - lowest * lowest))};
}

}  // namespace

std::string ClusterRefusal(const Material& material) {
    const Ref<Shader>& shader = material.GetShader();
    if (!shader || !ClusterCore::GetClusterShader(shader)) {
        return fmt::format("its shader \"{}\" has no cluster form", shader ? shader->Name() : "");
    }
    for (const char* name : kTextures) {
        const Ref<Texture> texture = material.GetTexture(name);
        // An unset texture passes, since the bake then uses the shader's default for that name.
        if (texture && BuiltinName(texture.Get()).empty()) {
            return fmt::format("its texture {} is not a built-in one", name);
        }
    }
    return {};
}

BakedClusters BakeClusters(std::span<const ClusterSource> sources, const std::string& fileReference) {
    // The quantisation steps: the largest coordinate and texture coordinate fill the 16 bits.
    float largest = 1e-3f;
    // The small starting values keep both steps above zero when every coordinate is zero. Both
    // maxima must cover all sources before any vertex is packed, because the file stores one pair
    // of steps for the lot.
    float largestUV = 1e-3f;
    for (const ClusterSource& source : sources) {
        for (const Vector3& p : source.mesh->Vertices()) {
            largest = std::max({largest, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
        for (const Vector2& uv : source.mesh->GetUVs(0)) {
            largestUV = std::max({largestUV, std::abs(uv.x), std::abs(uv.y)});
        }
    }
    // A largest coordinate of 32.767 gives a step of 0.001.
    const float scale = largest / 32767.0f;
    const float uvScale = largestUV / 32767.0f;

    std::vector<int32_t> indices;
    std::vector<uint32_t> words;
    std::vector<Cluster> clusters;
    std::map<BatchKey, int> batchOf;
    std::vector<Batch> batches;
    Json objects = Json::Array();
    Json drawn = Json::Array();
    uint32_t vertexCount = 0;

    for (size_t objectIndex = 0; objectIndex < sources.size(); ++objectIndex) {
        const ClusterSource& source = sources[objectIndex];
        const Mesh& mesh = *source.mesh;
        const std::vector<Vector3>& positions = mesh.Vertices();
        const std::vector<Vector3>& normals = mesh.Normals();
        const std::vector<Vector4>& tangents = mesh.Tangents();
        const std::vector<Vector2>& uvs = mesh.GetUVs(0);
        const std::vector<Vector2>& lightmapUVs = mesh.GetUVs(1);
        const auto firstVertex = static_cast<int32_t>(vertexCount);
        const auto firstCluster = static_cast<int32_t>(clusters.size());
        for (size_t vertex = 0; vertex < positions.size(); ++vertex) {
            ClusterVertex packed;
            packed.position = positions[vertex];
            // Each attribute list may be shorter than the positions or empty; the gaps take
            // defaults, which keeps one packed vertex per position. The lightmap coordinates fall
            // back to the main ones, so packed.uv has to be set before them.
            packed.normal = vertex < normals.size() ? normals[vertex] : Vector3(0, 0, 1);
            packed.tangent = vertex < tangents.size() ? tangents[vertex] : Vector4(1, 0, 0, 1);
            packed.uv = vertex < uvs.size() ? uvs[vertex] : Vector2(0.0f);
            packed.lightmapUV = vertex < lightmapUVs.size() ? lightmapUVs[vertex] : packed.uv;
            const ClusterVertex::Words w = ClusterVertex::Pack(packed, scale, uvScale);
            words.insert(words.end(), w.begin(), w.end());
        }
        vertexCount += static_cast<uint32_t>(positions.size());
        // A negative determinant means that the transform mirrors the mesh and flips its winding,
        // so such objects can't share a batch with unmirrored ones.
        const bool mirrored = glm::determinant(glm::mat3(source.objectToWorld)) < 0.0f;
        const Vector3 low = mesh.GetBounds().Min();
        const Vector3 size = mesh.GetBounds().Size();

        for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
            // Sub-meshes beyond the material list share its last entry: with two materials,
            // sub-mesh 2 takes material 1. The list must hold at least one material.
            const auto materialIndex = std::min(static_cast<size_t>(subMesh), source.materials.size() - 1);
            const Material& material = *source.materials[materialIndex];
            const std::vector<int> corners = mesh.GetIndices(subMesh);
            const size_t triangleCount = corners.size() / 3;
            // Skipped before the batch lookup, so that no batch is made without a cluster.
            if (triangleCount == 0) {
                continue;
            }
            const BatchKey key{&material, mirrored};
            // The number offered for a new key is the size of the list before the push below,
            // hence the index that the new batch gets. For a known key it is ignored.
            auto [found, added] = batchOf.try_emplace(key, static_cast<int>(batches.size()));
            if (added) {
                batches.push_back({&material, mirrored, source.lightmapIndex >= 0, 0});
            }
            const int batch = found->second;
            const bool twoSided = IsTwoSided(material);

            // Neighbouring triangles together, so that the clusters' boxes and cones stay tight.
            std::vector<uint32_t> order(triangleCount);
            std::iota(order.begin(), order.end(), 0u);
            std::vector<uint64_t> codes(triangleCount);
            for (size_t triangle = 0; triangle < triangleCount; ++triangle) {
                const Vector3 centre = (positions[static_cast<size_t>(corners[triangle * 3])] +
                                        positions[static_cast<size_t>(corners[triangle * 3 + 1])] +
                                        positions[static_cast<size_t>(corners[triangle * 3 + 2])]) /
                                       3.0f;
                codes[triangle] = Morton(centre, low, size);
            }
            // Sorts triangle numbers and leaves the corners where they are. Stability keeps
            // triangles of equal code in mesh order, so the same mesh bakes to the same clusters.
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return codes[a] < codes[b]; });

            for (size_t first = 0; first < triangleCount; first += kTriangles) {
                const size_t last = std::min(first + kTriangles, triangleCount);
                Vector3 boxLow(std::numeric_limits<float>::max());
                Vector3 boxHigh(std::numeric_limits<float>::lowest());
                std::vector<Vector3> faceNormals;
                for (size_t at = first; at < last; ++at) {
                    const size_t triangle = order[at];
                    Vector3 corner[3];
                    for (int k = 0; k < 3; ++k) {
                        const int vertex = corners[triangle * 3 + static_cast<size_t>(k)];
                        // Indices stay relative to this mesh; the object's vertexBufferOffset says
                        // where its vertices start in the shared list.
                        indices.push_back(vertex);
                        corner[k] = positions[static_cast<size_t>(vertex)];
                        boxLow = glm::min(boxLow, corner[k]);
                        boxHigh = glm::max(boxHigh, corner[k]);
                    }
                    const Vector3 face = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
                    // A triangle without area has no direction, and normalising it would divide by
                    // zero. It still counts for the box and keeps its place in the cluster.
                    if (glm::length(face) > 0.0f) {
                        faceNormals.push_back(glm::normalize(face));
                    }
                }
                // The rest of the cluster: empty triangles on its first corner.
                const int32_t filler = indices[indices.size() - (last - first) * 3];
                // With 64 triangles a cluster, 150 triangles make runs of 64, 64 and 22, and the
                // last gets 42 more, which are 126 copies of one index. They leave box and cone
                // alone and make each cluster equally long.
                indices.insert(indices.end(), (kTriangles - (last - first)) * 3, filler);
                auto [axis, sine] = ConeOf(faceNormals);
                // Faces seen from both sides can't be ruled out by where their normals point, so
                // the cone is opened fully.
                if (twoSided) {
                    sine = 1.0f;
                }
                // The batch's count before the increment becomes the slot, so slots in a batch run
                // from 0 without gaps, even across objects.
                clusters.push_back({static_cast<int>(objectIndex), batch,
                                    batches[static_cast<size_t>(batch)].clusters++, (boxLow + boxHigh) * 0.5f,
                                    (boxHigh - boxLow) * 0.5f, axis, sine});
            }
        }
        // Holds because each earlier cluster was filled up and kIndices is three times kTriangles:
        // after 3 clusters of 192 indices the object starts at 576.
        const int32_t firstIndex = firstCluster * kIndices;
        Json object = Json::Object();
        object["matrics"] = MatrixJson(source.objectToWorld);
        object["vertexBufferOffset"] = Json(firstVertex);
        object["indicesBufferOffset"] = Json(firstIndex);
        object["clusterBufferOffset"] = Json(firstCluster);
        objects.Append(object);
        Json shaderObject = object;
        // An index of -1, for no lightmap, is written as 0.
        shaderObject["lightmapIndex"] = Json(std::max(source.lightmapIndex, 0));
        const Vector4& st = source.lightmapScaleOffset;
        shaderObject["lightmapST"] = Numbers({st.x, st.y, st.z, st.w});
        drawn.Append(shaderObject);
    }

    // Clusters of a batch lie side by side in its range of the visible lists.
    std::vector<int> bufferOffsets(batches.size(), 0);
    for (size_t batch = 1; batch < batches.size(); ++batch) {
        // A running sum: batches of 5, 3 and 4 clusters start at 0, 5 and 8. A cluster's place is
        // its batch's offset plus its slot, so the counts must be final here.
        bufferOffsets[batch] = bufferOffsets[batch - 1] + batches[batch - 1].clusters;
    }
    Json clusterList = Json::Array();
    for (size_t index = 0; index < clusters.size(); ++index) {
        const Cluster& cluster = clusters[index];
        Json record = Json::Object();
        record["id"] = Json(static_cast<int>(index));
        record["objectIndex"] = Json(cluster.object);
        record["batchIndex"] = Json(cluster.batch);
        record["batchSlot"] = Json(cluster.slot);
        record["center"] = Vector(cluster.center);
        record["extents"] = Vector(cluster.extents);
        record["coneNormal"] = Vector(cluster.cone);
        record["sinConeAngle"] = Json(static_cast<double>(cluster.sinCone));
        clusterList.Append(record);
    }

    // One atlas per built-in texture that a batch reads, each holding that one texture.
    std::vector<std::string> atlasNames;
    // Numbers atlases by first use and gives a name seen before its old number. The atlas list is
    // written from atlasNames afterwards, so these numbers are positions in it.
    const auto AtlasOf = [&](const std::string& name) {
        const auto found = std::find(atlasNames.begin(), atlasNames.end(), name);
        if (found != atlasNames.end()) {
            return static_cast<int>(found - atlasNames.begin());
        }
        atlasNames.push_back(name);
        return static_cast<int>(atlasNames.size() - 1);
    };
    Json batchList = Json::Array();
    for (size_t index = 0; index < batches.size(); ++index) {
        const Batch& batch = batches[index];
        const Material& material = *batch.material;
        const Shader& shader = *material.GetShader();
        Json item = Json::Object();
        item["batchIndex"] = Json(static_cast<int>(index));
        item["batchClusterCount"] = Json(batch.clusters);
        item["bufferOffset"] = Json(bufferOffsets[index]);
        item["isLightmapOn"] = Json(batch.lightmapped);
        item["renderQueue"] = Json(material.RenderQueue());
        item["oddNegativeScaling"] = Json(batch.mirrored);
        item["shader"] = Json(fmt::format("builtin:{}{}", shader.Name(), ClusterCore::ShanderNameSuffix));
        Json keywords = Json::Array();
        for (const std::string& keyword : material.ShaderKeywords()) {
            keywords.Append(Json(keyword));
        }
        item["keywords"] = std::move(keywords);
        Json stateNames = Json::Array();
        Json states = Json::Array();
        for (const std::string_view name : SrpEngine::Cluster::ClusterShaderAtrribute::StateNames) {
            // The renderer form names its cull state "_Cull".
            const std::string_view source = name == "_CullMode" && !material.HasProperty("_CullMode") ? "_Cull" : name;
            // Used where the material stores no such state. The 2 for culling agrees with the
            // fallback in IsTwoSided, so both treat such a material as one-sided.
            const float fallback = name == "_CullMode"   ? 2.0f
                                   : name == "_ZTest"    ? 4.0f
                                   : name == "_DstBlend" ? 0.0f
                                                         : 1.0f;
            // The record keeps the name "_CullMode" even when the value came from "_Cull".
            stateNames.Append(Json(std::string(name)));
            states.Append(Json(static_cast<double>(material.StateFloat(PropertyId(source), fallback))));
        }
        item["materialStateNames"] = std::move(stateNames);
        item["materialStateList"] = std::move(states);
        Json textureNames = Json::Array();
        Json positions = Json::Array();
        for (const char* name : kTextures) {
            const Ref<Texture> texture = material.GetTexture(name);
            const std::string builtin =
                texture ? BuiltinName(texture.Get()) : std::string(shader.DefaultTexture(PropertyId(name)));
            textureNames.Append(Json(std::string(name)));
            positions.Append(Numbers({static_cast<float>(AtlasOf(builtin.empty() ? "white" : builtin)), 0.0f}));
        }
        item["textureNames"] = std::move(textureNames);
        item["texturePositions"] = std::move(positions);
        const Color color = material.GetColor("_Color");
        const Color emission = material.GetColor("_EmissionColor");
        const Vector4 mainST(material.GetTextureScale("_MainTex"), material.GetTextureOffset("_MainTex"));
        // Laid out in rows of four: colour, emission, five scalars with three zeros that fill up
        // their second row, then the main texture's scale and offset. That makes 20 numbers, and
        // the loop below adds four for each of the five textures, 40 in all. A scalar added here
        // has to replace a zero, or everything after it shifts.
        Json block = Numbers({color.r,
                              color.g,
                              color.b,
                              color.a,
                              emission.r,
                              emission.g,
                              emission.b,
                              emission.a,
                              material.GetFloat("_Cutoff"),
                              material.GetFloat("_Metallic"),
                              material.GetFloat("_Smoothness"),
                              material.GetFloat("_BumpScale"),
                              material.GetFloat("_OcclusionStrength"),
                              0,
                              0,
                              0,
                              mainST.x,
                              mainST.y,
                              mainST.z,
                              mainST.w});
        // Each texture reads the only layer of its atlas.
        for (size_t texture = 0; texture < std::size(kTextures); ++texture) {
            for (const float value : {0.0f, 0.0f, 0.0f, 0.0f}) {
                block.Append(Json(static_cast<double>(value)));
            }
        }
        item["materialProperties"] = std::move(block);
        batchList.Append(item);
    }
    Json atlases = Json::Array();
    for (const std::string& name : atlasNames) {
        Json atlas = Json::Object();
        Json defaults = Json::Array();
        defaults.Append(Json(name));
        atlas["defaultTextureNames"] = std::move(defaults);
        atlas["subTextures"] = Json::Array();
        atlas["subTextures"].Append(Json());
        atlases.Append(atlas);
    }

    BakedClusters baked;
    baked.clusterCount = static_cast<int>(clusters.size());
    baked.batchCount = static_cast<int>(batches.size());
    baked.asset = Json::Object();
    baked.asset["type"] = Json(std::string("SrpEngine.Cluster.ClusterData"));
    baked.asset["textAsset"] = Json(fileReference);
    baked.asset["clusterTextureAtlas"] = std::move(atlases);
    baked.asset["clusterDataCSList"] = std::move(clusterList);
    baked.asset["clusterBatchList"] = std::move(batchList);
    baked.asset["clusterPerObjectDataCSList"] = std::move(objects);
    baked.asset["clusterPerObjectDataVSList"] = std::move(drawn);

    const auto indexCount = static_cast<int32_t>(indices.size());
    const auto wordCount = static_cast<int32_t>(words.size());
    // Five 4-byte values come first: vertex count, position step, texture coordinate step, index
    // count and word count. The indices follow at byte 20 and the vertex words right after them,
    // at byte 788 for a single cluster of 192 indices. Values are copied in the byte order of the
    // machine that packs.
    baked.file.resize(20 + 4 * (indices.size() + words.size()));
    uint8_t* out = baked.file.data();
    std::memcpy(out, &vertexCount, 4);
    std::memcpy(out + 4, &scale, 4);
    std::memcpy(out + 8, &uvScale, 4);
    std::memcpy(out + 12, &indexCount, 4);
    std::memcpy(out + 16, &wordCount, 4);
    std::memcpy(out + 20, indices.data(), indices.size() * 4);
    std::memcpy(out + 20 + indices.size() * 4, words.data(), words.size() * 4);
    return baked;
}

}  // namespace Pack
