// Reads the input as a cluster asset's JSON document, a zero byte, and its mesh file, loads the asset from a bundle,
// and, when it holds as valid, walks every cluster's triangles to their vertex words as the shaders do.
#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "render/world/cluster/ClusterData.h"

namespace {

using SrpEngine::Cluster::ClusterCore;
using SrpEngine::Cluster::ClusterData;

/// Every word a draw of every cluster would read; stops the run at the first outside the arrays.
void ReadLikeTheShaders(const ClusterData& data) {
    // The sum gives each vertex read a result that the end of the function uses.
    uint64_t sum = 0;
    for (size_t cluster = 0; cluster < data.clusterDataCSList.size(); ++cluster) {
        const auto& record = data.clusterDataCSList[cluster];
        // A negative objectIndex becomes a huge size_t here, so at() throws for it just as for one
        // past the end. Nothing on the way up catches that, so it stops the run.
        const auto& object = data.clusterPerObjectDataVSList.at(static_cast<size_t>(record.objectIndex));
        // An object's clusters own equal blocks of indices laid end to end. With a
        // clusterBufferOffset of 10, cluster 12 starts two blocks after indicesBufferOffset. The
        // 64-bit cast keeps the product from overflowing.
        const int64_t first =
            object.indicesBufferOffset +
            (static_cast<int64_t>(cluster) - object.clusterBufferOffset) * ClusterCore::ClusterIndicesCount;
        for (int64_t at = first; at < first + ClusterCore::ClusterIndicesCount; ++at) {
            // Widened before the addition, so that a large offset and index cannot wrap round to a
            // vertex that looks valid.
            const int64_t vertex =
                static_cast<int64_t>(object.vertexBufferOffset) + data.indices.at(static_cast<size_t>(at));
            if (vertex < 0 || vertex >= static_cast<int64_t>(data.verticesCount)) {
                std::abort();
            }
            // The check above trusts verticesCount; this at() also proves that the array holds the
            // words which that count promises.
            sum += data.vertices.at(static_cast<size_t>(vertex * ClusterCore::VertexWordCount + 4));
        }
        // A record needs a batch with its own batchIndex and room for its slot: a batch of three
        // clusters takes slots up to 2.
        const bool batched =
            std::any_of(data.clusterBatchList.begin(), data.clusterBatchList.end(), [&](const auto& batch) {
                return batch.batchIndex == record.batchIndex && record.batchSlot < batch.batchClusterCount;
            });
        if (!batched || record.id < 0 || static_cast<size_t>(record.id) >= data.clusterDataCSList.size()) {
            std::abort();
        }
    }
    for (const auto& batch : data.clusterBatchList) {
        if (batch.batchIndex < 0 || static_cast<size_t>(batch.batchIndex) >= data.clusterBatchList.size() ||
            static_cast<size_t>(batch.bufferOffset) + static_cast<size_t>(batch.batchClusterCount) >
                data.clusterDataCSList.size()) {
            std::abort();
        }
    }
    // A volatile write must be kept by the compiler, and with it the sum and the reads that feed
    // it.
    static volatile uint64_t sink = 0;
    sink = sink + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const auto* end = data + size;
    // Without a zero byte, split equals end: the whole input is the document and the mesh file is
    // empty.
    const auto* split = std::find(data, end, uint8_t{0});
    const Engine::Path file =
        std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-cluster-data-{}", getpid());
    try {
        Engine::Json document = Engine::Json::Parse(
            std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(split - data)));
        if (!document.Get<Engine::Json::Members>()) {
            return 0;
        }
        // Set after parsing, so they replace whatever the input gave for these two keys.
        document["type"] = "SrpEngine.Cluster.ClusterData";
        document["textAsset"] = "mesh.bytes";
        Engine::BundleWriter writer("fuzz");
        writer.AddDocument("assets/fuzz/walls.asset", document);
        writer.AddTextAsset("assets/fuzz/mesh.bytes", Engine::Bytes(split == end ? end : split + 1, end));
        std::move(writer).Write(file);
    } catch (const std::exception&) {
        return 0;
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    std::filesystem::remove(file);
    if (!bundle) {
        return 0;
    }
    const Engine::Ref<ClusterData> cluster = bundle->LoadAsset<ClusterData>("walls.asset");
    // IsValid() is the promise under test: once it accepts the data, any index that the walk finds
    // out of range ends the run.
    if (cluster && cluster->IsValid()) {
        ReadLikeTheShaders(*cluster);
    }
    bundle->Unload(true);
    return 0;
}
