/*
 * Turns the current cluster data into the set of GPU buffers that culling and drawing share.
 * TryUpdateBuffer does nothing until the dirty flag is set; then it releases the old set, sizes a
 * new one from the counts of clusters, objects and batches, uploads the records and writes the
 * starting values of counters and argument records. Sizes are fixed at that moment, so changed
 * data needs SetDirty before the next call. The rebuild and the destructor both release through
 * ClearCpBuffers.
 */
#include "render/world/cluster/ClusterBuffers.h"

#include <algorithm>

#include "engine/object/ObjectStore.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterData.h"

namespace SrpEngine::Cluster {

namespace {

using Engine::GraphicsBuffer;

/// A buffer of at least one element, as the device needs.
Engine::Ref<GraphicsBuffer> Make(int target, int64_t count, int stride) {
    return Engine::Create<GraphicsBuffer>(target, static_cast<int>(std::max<int64_t>(count, 1)), stride);
}

template <class T>
void Fill(GraphicsBuffer& buffer, const std::vector<T>& values) {
    // For an empty list the buffer still has the one element Make gave it; its content is left
    // unset and must not be read as a record.
    if (!values.empty()) {
        buffer.SetElements(values);
    }
}

}  // namespace

void ClusterBuffers::TryUpdateBuffer(PipelineContext& context, ClusterContext& clusterContext) {
    if (!isDirty) {
        return;
    }
    ClearCpBuffers();
    // Cleared before the data is checked: with no data the buffers stay null, batchCount stays 0,
    // and nothing is tried again until SetDirty.
    isDirty = false;
    const ClusterData* data = clusterContext.clusterData.Get();
    if (!data) {
        return;
    }
    const auto clusters = static_cast<int64_t>(data->clusterDataCSList.size());
    // This count, taken from the CS list, also sizes the VS buffer below, so the two per-object
    // lists must be equally long.
    const auto objects = static_cast<int64_t>(data->clusterPerObjectDataCSList.size());
    batchCount = static_cast<int32_t>(data->clusterBatchList.size());
    // Read only during a rebuild, so switching triangle culling on later gives no triangle lists
    // until SetDirty is called.
    const bool triangles = context.clusterSetting && context.clusterSetting->useTriangleCulling;
    constexpr int kWord = 4;
    constexpr int kTriangleCS = 20;  // Three vertices, object, batch.
    constexpr int kTriangleVS = 16;  // Three vertices, object.

    verticesBuffer = Make(GraphicsBuffer::kStructured, static_cast<int64_t>(data->vertices.size()), kWord);
    Fill(*verticesBuffer, data->vertices);
    indicesBuffer = Make(GraphicsBuffer::kStructured, static_cast<int64_t>(data->indices.size()), kWord);
    Fill(*indicesBuffer, data->indices);
    clusterDataBuffer = Make(GraphicsBuffer::kStructured, clusters, sizeof(ClusterPerClusterDataCS));
    Fill(*clusterDataBuffer, data->clusterDataCSList);
    countersBuffer = Make(GraphicsBuffer::kIndirectArguments | GraphicsBuffer::kStructured, 2, kWord);
    countersBuffer->SetElements(std::vector<uint32_t>{0, 0});
    // Room for every cluster, the most that can survive culling if each is appended once.
    clusterGPUCulingAppendBuffer = Make(GraphicsBuffer::kAppend, clusters, kWord);
    clustertResultVisibleBuffer = Make(GraphicsBuffer::kStructured, clusters, kWord);
    // Empty slots are marked -1 because 0 could be taken for an index. The vector has at least one
    // entry to match the minimum size that Make gives the buffer.
    clustertResultVisibleBuffer->SetElements(
        std::vector<int32_t>(static_cast<size_t>(std::max<int64_t>(clusters, 1)), -1));
    clustertResultVisibleCompactionBuffer = Make(GraphicsBuffer::kStructured, clusters, kWord);
    // Room for every triangle of every cluster: at 64 a cluster, 1000 clusters take 64,000
    // entries, which is 1,280,000 bytes for the append list and 1,024,000 for the visible one.
    // Without triangle culling both references stay null.
    if (triangles) {
        triangleGPUCulingAppendBuffer =
            Make(GraphicsBuffer::kAppend, clusters * ClusterCore::ClusterTriangleCount, kTriangleCS);
        triangleResultVisibleBuffer =
            Make(GraphicsBuffer::kStructured, clusters * ClusterCore::ClusterTriangleCount, kTriangleVS);
    }
    clusterPerObjectDataVSBuffer = Make(GraphicsBuffer::kStructured, objects, sizeof(ClusterPerObjectDataVS));
    Fill(*clusterPerObjectDataVSBuffer, data->clusterPerObjectDataVSList);
    clusterPerObjectDataCSBuffer = Make(GraphicsBuffer::kStructured, objects, sizeof(ClusterPerObjectDataCS));
    Fill(*clusterPerObjectDataCSBuffer, data->clusterPerObjectDataCSList);

    // Two words a batch: batch b has its offset at word 2b and its cluster count at 2b + 1, so
    // batch 3 uses words 6 and 7.
    std::vector<int32_t> batches;
    batches.reserve(static_cast<size_t>(batchCount) * 2);
    bufferWithArgsData.assign(static_cast<size_t>(batchCount) * argsStride, 0u);
    for (int32_t batch = 0; batch < batchCount; ++batch) {
        const ClusterBatchItemData& item = data->clusterBatchList[static_cast<size_t>(batch)];
        batches.push_back(item.bufferOffset);
        batches.push_back(item.batchClusterCount);
        // Only the first word of a record, the index count, is set; batch 2 has it at word 10,
        // byte 40. The other four stay 0, the instance count among them, so a draw shows nothing
        // until that count is raised.
        bufferWithArgsData[static_cast<size_t>(batch) * argsStride] = ClusterCore::ClusterIndicesCount;
    }
    batchBuffer = Make(GraphicsBuffer::kStructured, batchCount * 2, kWord);
    Fill(*batchBuffer, batches);
    const int argsTarget = GraphicsBuffer::kIndirectArguments | GraphicsBuffer::kStructured;
    indirectBufferWithArgs = Make(argsTarget, static_cast<int64_t>(batchCount) * argsStride, kWord);
    Fill(*indirectBufferWithArgs, bufferWithArgsData);
    // Starts from the same records as the cluster draws but in its own buffer, so the two sets of
    // counts can differ.
    triangleIndirectBufferWithArgs = Make(argsTarget, static_cast<int64_t>(batchCount) * argsStride, kWord);
    Fill(*triangleIndirectBufferWithArgs, bufferWithArgsData);
    // One group in each dimension until the record is overwritten.
    bufferWithArgsDataCS.assign({1u, 1u, 1u});
    dispatchIndirectBufferWithArgs = Make(argsTarget, argsStrideCS, kWord);
    dispatchIndirectBufferWithArgs->SetElements(bufferWithArgsDataCS);
}

void ClusterBuffers::ClearCpBuffers() {
    // The list holds the addresses of the members, so each reference itself is nulled and a second
    // call finds nothing to destroy. A buffer added to the class must be added here as well, or a
    // rebuild will not release it.
    for (Engine::Ref<GraphicsBuffer>* buffer :
         {&verticesBuffer, &indicesBuffer, &clusterDataBuffer, &countersBuffer, &clusterGPUCulingAppendBuffer,
          &triangleGPUCulingAppendBuffer, &clustertResultVisibleBuffer, &clustertResultVisibleCompactionBuffer,
          &triangleResultVisibleBuffer, &clusterPerObjectDataVSBuffer, &clusterPerObjectDataCSBuffer, &batchBuffer,
          &indirectBufferWithArgs, &triangleIndirectBufferWithArgs, &dispatchIndirectBufferWithArgs}) {
        if (*buffer) {
            Engine::DestroyImmediate(*buffer);
        }
        *buffer = nullptr;
    }
    batchCount = 0;
}

}  // namespace SrpEngine::Cluster
