/*
 * Loads a cluster asset's geometry and proves that it fits the records stored beside it.
 * UnSerialize drives the load: it frees the old arrays, has the mesh file unpacked into indices
 * and vertex words, and lets FindFault compare these with the object, batch and cluster lists. A
 * fault empties the arrays again, which is how IsValid later knows of it. Missing atlas textures
 * are filled in last, whatever became of the geometry.
 */
#include "render/world/cluster/ClusterData.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/Log.h"

namespace SrpEngine::Cluster {

// Counts and floats are copied without swapping bytes: the bytes 01 00 00 00 have to read as 1.
static_assert(std::endian::native == std::endian::little, "the mesh file is read as it lies");

namespace {

// Copies the bytes out instead of casting the pointer, so the offset needs no alignment. Nothing
// is bounds-checked here: the caller makes sure that offset + sizeof(T) lies within the bytes.
template <class T>
T ReadAt(const Engine::Bytes& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace

// The layout the GPU sees comes from the order of the members in the struct, not from the order of
// these calls: 4 integers, 3 vectors and a float make 16 + 36 + 4 = 56 bytes.
void ClusterPerClusterDataCS::Describe(Engine::TypeBuilder<ClusterPerClusterDataCS>& type) {
    type.Named("SrpEngine.Cluster.ClusterPerClusterDataCS");
    type.Stored<&ClusterPerClusterDataCS::id>("id");
    type.Stored<&ClusterPerClusterDataCS::objectIndex>("objectIndex");
    type.Stored<&ClusterPerClusterDataCS::batchIndex>("batchIndex");
    type.Stored<&ClusterPerClusterDataCS::batchSlot>("batchSlot");
    type.Stored<&ClusterPerClusterDataCS::center>("center");
    type.Stored<&ClusterPerClusterDataCS::extents>("extents");
    type.Stored<&ClusterPerClusterDataCS::coneNormal>("coneNormal");
    type.Stored<&ClusterPerClusterDataCS::sinConeAngle>("sinConeAngle");
}

void ClusterPerObjectDataCS::Describe(Engine::TypeBuilder<ClusterPerObjectDataCS>& type) {
    type.Named("SrpEngine.Cluster.ClusterPerObjectDataCS");
    type.Stored<&ClusterPerObjectDataCS::matrics>("matrics");
    type.Stored<&ClusterPerObjectDataCS::vertexBufferOffset>("vertexBufferOffset");
    type.Stored<&ClusterPerObjectDataCS::indicesBufferOffset>("indicesBufferOffset");
    type.Stored<&ClusterPerObjectDataCS::clusterBufferOffset>("clusterBufferOffset");
}

// Carries the same three offsets as the kernels' record of the object; FindFault rejects the asset
// if the two differ. The matrix, 4 integers and the lightmap vector make 64 + 16 + 16 = 96 bytes.
void ClusterPerObjectDataVS::Describe(Engine::TypeBuilder<ClusterPerObjectDataVS>& type) {
    type.Named("SrpEngine.Cluster.ClusterPerObjectDataVS");
    type.Stored<&ClusterPerObjectDataVS::matrics>("matrics");
    type.Stored<&ClusterPerObjectDataVS::vertexBufferOffset>("vertexBufferOffset");
    type.Stored<&ClusterPerObjectDataVS::indicesBufferOffset>("indicesBufferOffset");
    type.Stored<&ClusterPerObjectDataVS::clusterBufferOffset>("clusterBufferOffset");
    type.Stored<&ClusterPerObjectDataVS::lightmapIndex>("lightmapIndex");
    type.Stored<&ClusterPerObjectDataVS::lightmapST>("lightmapST");
}

void ClusterBatchItemData::Describe(Engine::TypeBuilder<ClusterBatchItemData>& type) {
    type.Named("SrpEngine.Cluster.ClusterBatchItemData");
    type.Stored<&ClusterBatchItemData::batchIndex>("batchIndex");
    type.Stored<&ClusterBatchItemData::batchClusterCount>("batchClusterCount");
    type.Stored<&ClusterBatchItemData::bufferOffset>("bufferOffset");
    type.Stored<&ClusterBatchItemData::isLightmapOn>("isLightmapOn");
    type.Stored<&ClusterBatchItemData::renderQueue>("renderQueue");
    type.Stored<&ClusterBatchItemData::oddNegativeScaling>("oddNegativeScaling");
    type.Stored<&ClusterBatchItemData::shader>("shader");
    type.Stored<&ClusterBatchItemData::keywords>("keywords");
    type.Stored<&ClusterBatchItemData::textureNames>("textureNames");
    type.Stored<&ClusterBatchItemData::texturePositions>("texturePositions");
    type.Stored<&ClusterBatchItemData::materialStateNames>("materialStateNames");
    type.Stored<&ClusterBatchItemData::materialStateList>("materialStateList");
    type.Stored<&ClusterBatchItemData::materialProperties>("materialProperties");
    type.Stored<&ClusterBatchItemData::objectIndexList>("objectIndexList");
}

// Default names and sub-textures are matched by position, so both lists have to keep their order.
void ClusterTextureAtlas::Describe(Engine::TypeBuilder<ClusterTextureAtlas>& type) {
    type.Named("SrpEngine.Cluster.ClusterTextureAtlas");
    type.Stored<&ClusterTextureAtlas::wrapMode>("wrapMode");
    type.Stored<&ClusterTextureAtlas::filterMode>("filterMode");
    type.Stored<&ClusterTextureAtlas::mipmapCount>("mipmapCount");
    type.Stored<&ClusterTextureAtlas::defaultTextureNames>("defaultTextureNames");
    type.Stored<&ClusterTextureAtlas::subTextures>("subTextures");
}

bool ClusterFileStreamReader::ReadStaticMeshAsset(const Engine::TextAsset* textAsset, std::vector<int32_t>& indices,
                                                  std::vector<uint32_t>& vertices, uint32_t& verticesCount,
                                                  float& verticesScale, float& verticesUVScale) {
    // The outputs are reset before anything can fail, so no early return leaves the values of a
    // previous load behind.
    indices.clear();
    vertices.clear();
    verticesCount = 0;
    verticesScale = 1.0f;
    verticesUVScale = 1.0f;
    // Having no file counts as success with empty geometry; the asset is then not valid, but no
    // error is logged.
    if (!textAsset) {
        return true;
    }
    constexpr size_t kHeader = 20;
    const Engine::Bytes& bytes = textAsset->bytes;
    // The header has to be there in full before its counts can be read at bytes 12 and 16.
    if (bytes.size() < kHeader) {
        return false;
    }
    const auto indexCount = ReadAt<int32_t>(bytes, 12);
    const auto wordCount = ReadAt<int32_t>(bytes, 16);
    // The sum is taken in 64 bits because two large counts times 4 would overflow 32. With 192
    // indices and 20 words the file needs 20 + 4 * 212 = 868 bytes; extra bytes at the end are
    // ignored.
    if (indexCount < 0 || wordCount < 0 ||
        bytes.size() < kHeader + 4 * (static_cast<uint64_t>(indexCount) + static_cast<uint64_t>(wordCount))) {
        return false;
    }
    verticesCount = ReadAt<uint32_t>(bytes, 0);
    verticesScale = ReadAt<float>(bytes, 4);
    verticesUVScale = ReadAt<float>(bytes, 8);
    const auto* words = bytes.data() + kHeader;
    indices.resize(static_cast<size_t>(indexCount));
    vertices.resize(static_cast<size_t>(wordCount));
    // The vertex words follow directly after the indices: with 192 indices they begin at byte 20 +
    // 768 = 788.
    std::copy_n(words, indices.size() * 4, reinterpret_cast<uint8_t*>(indices.data()));
    std::copy_n(words + indices.size() * 4, vertices.size() * 4, reinterpret_cast<uint8_t*>(vertices.data()));
    return true;
}

// The vertex and index arrays, the vertex count and the scales are not listed, since UnSerialize
// reads them from the mesh file on each load.
void ClusterData::Describe(Engine::TypeBuilder<ClusterData>& type) {
    type.Named("SrpEngine.Cluster.ClusterData").Base<Engine::SettingsAsset>();
    type.Stored<&ClusterData::textAsset>("textAsset");
    type.Stored<&ClusterData::clusterTextureAtlas>("clusterTextureAtlas");
    type.Stored<&ClusterData::lightmapAtlas>("lightmapAtlas");
    type.Stored<&ClusterData::clusterDataCSList>("clusterDataCSList");
    type.Stored<&ClusterData::clusterBatchList>("clusterBatchList");
    type.Stored<&ClusterData::clusterPerObjectDataCSList>("clusterPerObjectDataCSList");
    type.Stored<&ClusterData::clusterPerObjectDataVSList>("clusterPerObjectDataVSList");
}

ClusterData::~ClusterData() {
    ReleaseNativeArray();
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity. The
// vertex count and scales stay as they were, so they alone do not tell whether geometry is loaded.
void ClusterData::ReleaseNativeArray() {
    std::vector<int32_t>().swap(indices);
    std::vector<uint32_t>().swap(vertices);
}

// Repeats none of the checks in FindFault; it relies on UnSerialize having emptied the arrays
// after a fault. A scale that is not a number fails the comparison too.
bool ClusterData::IsValid() const {
    return !indices.empty() && !vertices.empty() && !clusterBatchList.empty() && verticesCount != 0 &&
           verticesScale > 0.0f;
}

void ClusterData::UnSerialize() {
    // The old arrays go first, so a reload does not hold two copies of the geometry at once.
    ReleaseNativeArray();
    if (!ClusterFileStreamReader::ReadStaticMeshAsset(textAsset.Get(), indices, vertices, verticesCount, verticesScale,
                                                      verticesUVScale)) {
        Engine::Log::Error("[ClusterData] {0}: the mesh file is shorter than its header says", Name());
    } else if (std::string fault = FindFault(); !fault.empty()) {
        Engine::Log::Error("[ClusterData] {0}: {1}", Name(), fault);
        ReleaseNativeArray();
        // Freeing the arrays leaves the count alone, so it is cleared here to agree with them.
        verticesCount = 0;
    }
    for (ClusterTextureAtlas& atlas : clusterTextureAtlas) {
        // The lists may differ in length, and only the places both have are looked at: with 3
        // sub-textures and 2 names, the third is left as it is.
        const size_t count = std::min(atlas.subTextures.size(), atlas.defaultTextureNames.size());
        for (size_t index = 0; index < count; ++index) {
            // A texture that is present is kept, and an empty name leaves the gap open.
            if (!atlas.subTextures[index] && !atlas.defaultTextureNames[index].empty()) {
                atlas.subTextures[index] = ClusterCore::GetDefaultTexture(atlas.defaultTextureNames[index]);
            }
        }
    }
}

// Works from the outside in, and the order matters: sizes, then objects, then batches, then
// clusters. The cluster loop subscripts the object and batch lists with values that are only sound
// because the earlier loops have passed. It stops at the first fault.
std::string ClusterData::FindFault() const {
    // Nothing of an empty mesh is drawn, so nothing of it is read.
    if (indices.empty() || vertices.empty()) {
        return {};
    }
    // Counts are widened to 64 bits so that the sums and products below cannot overflow.
    const int64_t indexCount = static_cast<int64_t>(indices.size());
    const int64_t clusterCount = static_cast<int64_t>(clusterDataCSList.size());
    const int64_t batchCount = static_cast<int64_t>(clusterBatchList.size());
    const int64_t objectCount = static_cast<int64_t>(clusterPerObjectDataCSList.size());
    // A vertex takes 5 words, so 100 vertices need at least 500; surplus words are accepted.
    if (static_cast<uint64_t>(verticesCount) * ClusterCore::VertexWordCount > vertices.size()) {
        return fmt::format("{0} vertices need more than its {1} vertex words", verticesCount, vertices.size());
    }
    // The loop below walks both lists with one index, so their lengths have to agree first.
    if (clusterPerObjectDataVSList.size() != clusterPerObjectDataCSList.size()) {
        return fmt::format("{0} objects for the kernels but {1} for the shaders", objectCount,
                           clusterPerObjectDataVSList.size());
    }
    // Each object's vertices run up to the next object's first vertex, the last object's to the end.
    std::vector<int32_t> vertexStarts;
    vertexStarts.reserve(clusterPerObjectDataCSList.size());
    for (size_t index = 0; index < clusterPerObjectDataCSList.size(); ++index) {
        const ClusterPerObjectDataCS& object = clusterPerObjectDataCSList[index];
        const ClusterPerObjectDataVS& drawn = clusterPerObjectDataVSList[index];
        // The first vertex has to exist, while the index and cluster starts may equal the count:
        // an object without clusters can sit at the very end.
        if (object.vertexBufferOffset < 0 || static_cast<uint32_t>(object.vertexBufferOffset) >= verticesCount ||
            object.indicesBufferOffset < 0 || object.indicesBufferOffset > indexCount ||
            object.clusterBufferOffset < 0 || object.clusterBufferOffset > clusterCount) {
            return fmt::format("object {0} starts outside the vertices, indices or clusters", index);
        }
        if (drawn.vertexBufferOffset != object.vertexBufferOffset ||
            drawn.indicesBufferOffset != object.indicesBufferOffset ||
            drawn.clusterBufferOffset != object.clusterBufferOffset) {
            return fmt::format("object {0} starts elsewhere for the shaders than for the kernels", index);
        }
        vertexStarts.push_back(object.vertexBufferOffset);
    }
    // Objects need not come in vertex order, but the binary search further down needs sorted
    // starts.
    std::sort(vertexStarts.begin(), vertexStarts.end());
    // The kernels find a batch's range by its slot and the draws by the running sum of the counts before it, so a
    // batch sits in its own slot, right after the batches before it.
    int64_t runningOffset = 0;
    for (size_t index = 0; index < clusterBatchList.size(); ++index) {
        const ClusterBatchItemData& batch = clusterBatchList[index];
        // Batches with 10, 0 and 5 clusters must start at 10 less than nothing skipped, that is at
        // 0, 10 and 10.
        if (batch.batchIndex != static_cast<int64_t>(index) || batch.batchClusterCount < 0 ||
            batch.bufferOffset != runningOffset || runningOffset + batch.batchClusterCount > clusterCount) {
            return fmt::format("batch {0} lies outside the batches or clusters", index);
        }
        runningOffset += batch.batchClusterCount;
    }
    // Each place of a batch's range holds one cluster, or the draw counts one that compaction never wrote.
    std::vector<bool> placeTaken(static_cast<size_t>(clusterCount), false);
    for (int64_t index = 0; index < clusterCount; ++index) {
        const ClusterPerClusterDataCS& cluster = clusterDataCSList[static_cast<size_t>(index)];
        if (cluster.id < 0 || cluster.id >= clusterCount || cluster.objectIndex < 0 ||
            cluster.objectIndex >= objectCount) {
            return fmt::format("cluster {0} has an id or object outside the lists", index);
        }
        // The batch index is tested first, because the last condition already uses it as a
        // subscript.
        if (cluster.batchIndex < 0 || cluster.batchIndex >= batchCount || cluster.batchSlot < 0 ||
            cluster.batchSlot >= clusterBatchList[static_cast<size_t>(cluster.batchIndex)].batchClusterCount) {
            return fmt::format("cluster {0} has a batch or slot outside the batches", index);
        }
        const auto place = static_cast<size_t>(clusterBatchList[static_cast<size_t>(cluster.batchIndex)].bufferOffset +
                                               cluster.batchSlot);
        // Rejecting duplicates also rules out gaps. The batches have no more places than there are
        // clusters, so if each cluster takes a place of its own, none is left empty.
        if (placeTaken[place]) {
            return fmt::format("cluster {0} shares its batch slot with another", index);
        }
        placeTaken[place] = true;
        const ClusterPerObjectDataCS& object = clusterPerObjectDataCSList[static_cast<size_t>(cluster.objectIndex)];
        // An object's clusters follow one another, each with a full 192 indices. If the object
        // starts at cluster 2 and index 384, cluster 5 starts at 384 + 3 * 192 = 960 and needs an
        // index list of at least 1152.
        const int64_t first =
            object.indicesBufferOffset + (index - object.clusterBufferOffset) * ClusterCore::ClusterIndicesCount;
        // A cluster placed before its object's first one would give a wrong, possibly negative
        // start, so this is settled before any index is read.
        if (index < object.clusterBufferOffset || first + ClusterCore::ClusterIndicesCount > indexCount) {
            return fmt::format("cluster {0} has indices outside the index list", index);
        }
        // Finds the first start greater than the object's own, so objects that share a start get
        // the same range. With starts 0, 0 and 100 and 250 vertices, the first two objects have
        // 100 vertices and the last has 150.
        const auto next = std::upper_bound(vertexStarts.begin(), vertexStarts.end(), object.vertexBufferOffset);
        const int64_t objectVertices =
            (next == vertexStarts.end() ? static_cast<int64_t>(verticesCount) : *next) - object.vertexBufferOffset;
        for (int64_t at = first; at < first + ClusterCore::ClusterIndicesCount; ++at) {
            const int32_t vertex = indices[static_cast<size_t>(at)];
            // Indices count from the object's first vertex, so the limit is the object's own
            // vertex count: with 100 vertices, 99 passes and 100 does not.
            if (vertex < 0 || vertex >= objectVertices) {
                return fmt::format("cluster {0} has index {1} beyond its object's {2} vertices", index, vertex,
                                   objectVertices);
            }
        }
    }
    return {};
}

}  // namespace SrpEngine::Cluster
