/*
 * Records the GPU work that turns the culled cluster list into indirect draws of one shared
 * cluster mesh. BatchPass comes first: it clears the argument records, then runs either the
 * cluster kernels or the triangle kernels, each handing its result to the next through the buffers
 * in ClusterContext. UpdateDrawSetting then makes sure that the materials exist and fills the
 * property block, and DrawPass binds the results as globals and walks the batch list. Visible
 * counts stay on the GPU throughout, so the CPU side works with totals and batch indices.
 */
#include "render/world/cluster/ClusterDrawUtility.h"

#include "engine/base/Service.h"
#include "render/core/passes/LightProbeUtility.h"
#include "render/core/passes/ReflectionProbeUtility.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterCulling.h"
#include "render/world/cluster/ClusterShaderID.h"

namespace SrpEngine::Cluster {

namespace {

/// The keyword and engine property ids of the draws, interned once.
struct DrawIds {
    // The first two name shader keywords and the last two name properties; both kinds get their
    // ids from the same function.
    int lightmapOn = Engine::PropertyId("LIGHTMAP_ON");
    int triangleCulling = Engine::PropertyId("_CLUSTER_TRIANGLE_CULLING_ON");
    int lightmap = Engine::PropertyId("_Lightmap");
    int lightmapDecode = Engine::PropertyId("_LightmapDecode");
};

// Compared for equality, so a batch in queue 2451 does not count as alpha-tested.
constexpr int kAlphaTestQueue = 2450;
// Size of one counter or argument; turns word positions into the byte offsets that the copy and
// draw commands take.
constexpr int kWordBytes = 4;

// Rounds up to groups of 64 items: 0 gives 0, 64 gives 1 and 65 gives 2. The sum is done in 64
// bits, so adding 63 cannot overflow for an int count.
int Groups(int64_t items) {
    return static_cast<int>((items + 63) / 64);
}

// The total before culling. clusterData is dereferenced unchecked, so it must be set before a pass
// is recorded.
int ClusterCount(const ClusterContext& clusterContext) {
    return static_cast<int>(clusterContext.clusterData->clusterDataCSList.size());
}

}  // namespace

// The setting keeps a view of passName, not a copy, so the characters must outlive it; the pass
// name constants of ClusterCore do. The final true turns lightmaps on.
ClusterDrawSetting ClusterDrawUtility::CreateDrawingSetting(std::string_view passName) {
    return {kPerObjectData, passName, true};
}

// The false is IgnoreAlphaTest, so a filter made here keeps the alpha-tested batches.
ClusterFilteringSetting ClusterDrawUtility::CreateFilterSetting(Engine::RenderQueueRange range, int layerMask,
                                                                uint32_t renderingLayerMask) {
    return {range, false, layerMask, renderingLayerMask};
}

// The order of the calls is the order in which the GPU runs them. The clear must come first
// because the later kernels write into the same argument records, and the count pass must precede
// the batching that reads its counters. Size culling applies to the cluster path only; the
// triangle path returns before those parameters are used.
void ClusterDrawUtility::BatchPass(PipelineContext& context, ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                                   bool useSizeCulling, const ClusterSetting::SizeSetting& sizeSetting) {
    CluterClearPass(clusterContext, cmd);
    if (clusterContext.setting->useTriangleCulling) {
        StatisticsDispatchCountPass(clusterContext, cmd, true);
        TriangleBatchPass(clusterContext, cmd);
        TriangleRenderPass(clusterContext, cmd);
        return;
    }
    StatisticsDispatchCountPass(clusterContext, cmd, false);
    CluterBatchPass(context, clusterContext, cmd, useSizeCulling, sizeSetting);
    CluterBatchCompactionPass(clusterContext, cmd);
}

// Dispatches one group per batch, with both the cluster and the triangle argument buffers bound,
// so the same clear serves either path.
void ClusterDrawUtility::CluterClearPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const Engine::Ref<Engine::ComputeShader>& cs = clusterContext.kernels.cullingShader;
    const int kernel = clusterContext.kernels.clusterClear;
    cmd.SetComputeIntParam(cs, ids.ClusterBatchCount, buffers.batchCount);
    cmd.SetComputeBufferParam(cs, kernel, ids.IndirectBufferWithArgs, buffers.indirectBufferWithArgs);
    cmd.SetComputeBufferParam(cs, kernel, ids.TriangleIndirectBufferWithArgs, buffers.triangleIndirectBufferWithArgs);
    cmd.DispatchCompute(cs, kernel, buffers.batchCount, 1, 1);
}

// Brings the number of visible clusters from the append buffer's hidden counter into word 0 of
// countersBuffer, where a kernel can read it, and runs a single group with the indirect dispatch
// arguments bound. TriangleBatchPass takes its group count from those arguments.
void ClusterDrawUtility::StatisticsDispatchCountPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                                                     bool triangles) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const ClusterKernels& kernels = clusterContext.kernels;
    // Shader and kernel are chosen by the same flag because a kernel index belongs to the shader
    // it was looked up in.
    const Engine::Ref<Engine::ComputeShader>& cs = triangles ? kernels.triangleCullingShader : kernels.cullingShader;
    const int kernel = triangles ? kernels.statisticsTriangleDispatchCount : kernels.statisticsDispatchCount;
    cmd.CopyCounterValue(buffers.clusterGPUCulingAppendBuffer, buffers.countersBuffer, 0);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterCounters, buffers.countersBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.DispatchIndirectBufferWithArgs, buffers.dispatchIndirectBufferWithArgs);
    cmd.SetGlobalFloat(ids.ClusterPerTriangleCount, static_cast<float>(ClusterCore::ClusterTriangleCount));
    cmd.DispatchCompute(cs, kernel, 1, 1, 1);
}

// Sorts the visible clusters into their batches: reads the list that culling appended, writes
// clustertResultVisibleBuffer and has the draw arguments bound for update.
// CluterBatchCompactionPass reads that result next.
void ClusterDrawUtility::CluterBatchPass(PipelineContext& context, ClusterContext& clusterContext,
                                         Engine::CommandBuffer& cmd, bool useSizeCulling,
                                         const ClusterSetting::SizeSetting& sizeSetting) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const Engine::Ref<Engine::ComputeShader>& cs = clusterContext.kernels.cullingShader;
    const int kernel = clusterContext.kernels.clusterBatch;
    // Passes this kernel along, since buffer and texture bindings are made per kernel and those of
    // another kernel would not reach it.
    ClusterCulling::TryUseSizeCulling(context, cmd, cs, useSizeCulling, sizeSetting, clusterContext, kernel);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterClusterDataArray, buffers.clusterDataBuffer);
    cmd.CopyCounterValue(buffers.clusterGPUCulingAppendBuffer, buffers.countersBuffer, 0);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterCounters, buffers.countersBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterBatchArray, buffers.batchBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterPerObjectDatasCS, buffers.clusterPerObjectDataCSBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterVisibleList_IN, buffers.clusterGPUCulingAppendBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterBatchVisible_OUT, buffers.clustertResultVisibleBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.IndirectBufferWithArgs, buffers.indirectBufferWithArgs);
    cmd.SetComputeIntParam(cs, ids.ClusterMaxCount, ClusterCount(clusterContext));
    // The visible count is known only on the GPU, so the dispatch is sized for the case that all
    // clusters are visible. With 1000 clusters it is (1000 + 63) / 64 = 16 groups, room for 1024.
    cmd.DispatchCompute(cs, kernel, Groups(ClusterCount(clusterContext)), 1, 1);
}

// Takes the batch pass's output as input and writes the buffer that DrawPass binds as
// ClusterVisibleArrayVS, one group per batch.
void ClusterDrawUtility::CluterBatchCompactionPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const Engine::Ref<Engine::ComputeShader>& cs = clusterContext.kernels.cullingShader;
    const int kernel = clusterContext.kernels.batchCompaction;
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterBatchArray, buffers.batchBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterBatchVisible_IN, buffers.clustertResultVisibleBuffer);
    // The same OUT id as in CluterBatchPass, but with another buffer; the binding belongs to this
    // kernel and leaves the batch kernel's alone.
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterBatchVisible_OUT, buffers.clustertResultVisibleCompactionBuffer);
    cmd.DispatchCompute(cs, kernel, buffers.batchCount, 1, 1);
}

// The triangle counterpart of CluterBatchPass: reads the appended visible triangles and writes
// triangleResultVisibleBuffer, which DrawPass binds for the vertex stage.
void ClusterDrawUtility::TriangleBatchPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const Engine::Ref<Engine::ComputeShader>& ts = clusterContext.kernels.triangleCullingShader;
    const int kernel = clusterContext.kernels.triangleBatch;
    cmd.SetComputeIntParam(ts, ids.ClusterPerTriangleCount, ClusterCore::ClusterTriangleCount);
    // Goes to word 1, byte 4, so that the cluster count which StatisticsDispatchCountPass put in
    // word 0 survives beside it.
    cmd.CopyCounterValue(buffers.triangleGPUCulingAppendBuffer, buffers.countersBuffer, kWordBytes);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterCounters, buffers.countersBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterBatchArray, buffers.batchBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleVisibleList_IN, buffers.triangleGPUCulingAppendBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleBatchVisible_OUT, buffers.triangleResultVisibleBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleIndirectBufferWithArgs, buffers.triangleIndirectBufferWithArgs);
    cmd.SetComputeIntParam(ts, ids.ClusterBatchCount, buffers.batchCount);
    cmd.SetComputeIntParam(ts, ids.ClusterMaxCount, ClusterCount(clusterContext));
    // The group count comes from the indirect buffer at byte 0, so StatisticsDispatchCountPass
    // must have run with triangles set earlier in the same command buffer.
    cmd.DispatchCompute(ts, kernel, buffers.dispatchIndirectBufferWithArgs, 0);
}

void ClusterDrawUtility::TriangleRenderPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const Engine::Ref<Engine::ComputeShader>& ts = clusterContext.kernels.triangleCullingShader;
    const int kernel = clusterContext.kernels.triangleRender;
    cmd.SetComputeIntParam(ts, ids.ClusterBatchCount, buffers.batchCount);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterBatchArray, buffers.batchBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleBatchVisible_OUT, buffers.triangleResultVisibleBuffer);
    // DrawPass draws from indirectBufferWithArgs in both modes, which is why this kernel gets that
    // buffer as well as the triangle arguments.
    cmd.SetComputeBufferParam(ts, kernel, ids.IndirectBufferWithArgs, buffers.indirectBufferWithArgs);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleIndirectBufferWithArgs, buffers.triangleIndirectBufferWithArgs);
    cmd.DispatchCompute(ts, kernel, 1, 1, 1);
}

// Must run before DrawPass: without materials PassOf answers -1 for each batch and nothing is
// drawn.
void ClusterDrawUtility::UpdateDrawSetting(PipelineContext& context, ClusterContext& clusterContext,
                                           Engine::CommandBuffer& cmd, const ClusterDrawSetting& drawSetting,
                                           Engine::MaterialPropertyBlock& block) {
    const DrawIds& ids = Engine::Service<DrawIds>();
    ClusterMaterialBinder& binder = *clusterContext.materialBinder;
    // Returns at once when the materials already exist, so calling it for each pass costs little.
    binder.BindAllMaterials(clusterContext);
    if ((drawSetting.perObjectData & Engine::kPerObjectLightmaps) != 0) {
        // A null result means that the data has no lightmaps; the two globals are then left as
        // they were.
        if (const Engine::Ref<Engine::Texture> lightmaps = binder.GetLightmapAtlas(clusterContext)) {
            cmd.SetGlobalTexture(ids.lightmap, lightmaps);
            cmd.SetGlobalVector(ids.lightmapDecode, {2.0f, 1.0f, 0.0f, 0.0f});
        }
    }
    // The passes keep their block from one call to the next, so probe values of the previous call
    // would linger without this.
    block.Clear();
    if ((drawSetting.perObjectData & Engine::kPerObjectLightProbe) != 0) {
        // One probe for all: the clusters' own positions are not known on the CPU.
        LightProbeUtility::SampleLightProbe(Engine::Vector3(0.0f), block.sheet);
    }
    if ((drawSetting.perObjectData & Engine::kPerObjectReflectionProbes) != 0) {
        ReflectionProbeUtility::SampleReflectionProbe(context, block.sheet);
    }
}

// Issues at most one indirect draw per batch. The buffers and scales are shared by all batches and
// set once as globals; only the cluster offset, the lightmap keyword, the material and the
// argument record change inside the loop.
void ClusterDrawUtility::DrawPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                                  const ClusterDrawSetting& drawSetting, const ClusterFilteringSetting& filterSetting,
                                  const Engine::MaterialPropertyBlock& block) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const DrawIds& drawIds = Engine::Service<DrawIds>();
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const ClusterData& data = *clusterContext.clusterData;
    const bool triangles = clusterContext.setting->useTriangleCulling;
    cmd.SetGlobalFloat(ids.ClusterPerTriangleCount, static_cast<float>(ClusterCore::ClusterTriangleCount));
    cmd.SetGlobalBuffer(ids.ClusterVertices, buffers.verticesBuffer);
    cmd.SetGlobalBuffer(ids.ClusterIndices, buffers.indicesBuffer);
    cmd.SetGlobalBuffer(ids.ClusterClusterDataArray, buffers.clusterDataBuffer);
    cmd.SetGlobalBuffer(ids.ClusterVisibleArrayVS, buffers.clustertResultVisibleCompactionBuffer);
    if (triangles) {
        cmd.SetGlobalBuffer(ids.TriangleVisibleArrayVS, buffers.triangleResultVisibleBuffer);
    }
    cmd.SetGlobalBuffer(ids.ClusterPerObjectDatasVS, buffers.clusterPerObjectDataVSBuffer);
    cmd.SetGlobalFloat(ids.ClusterVerticesCount, static_cast<float>(data.verticesCount));
    cmd.SetGlobalFloat(ids.ClusterVerticesScale, data.verticesScale);
    cmd.SetGlobalFloat(ids.ClusterVerticesUVScale, data.verticesUVScale);
    cmd.SetShaderKeyword(drawIds.triangleCulling, triangles);

    const ClusterMaterialBinder& binder = *clusterContext.materialBinder;
    // Index of the batch's first cluster, the running sum of the counts before it: batches of 10,
    // 6 and 4 clusters start at 0, 10 and 16. The order of clusterBatchList must therefore match
    // the order of the clusters.
    int32_t offset = 0;
    for (const ClusterBatchItemData& batch : data.clusterBatchList) {
        const Engine::Ref<Engine::Material> material = binder.GetMaterial(batch.batchIndex);
        const int pass = binder.PassOf(batch.batchIndex, drawSetting.shaderPassName);
        cmd.SetGlobalFloat(ids.ClusterDataIndicesOffset, static_cast<float>(offset));
        cmd.SetShaderKeyword(drawIds.lightmapOn, batch.isLightmapOn && drawSetting.useLightmap);
        // A pass of -1 covers both a missing material and a shader without that pass. With
        // IgnoreAlphaTest set, a batch of queue 2450 is skipped and one of queue 2000 is still
        // drawn.
        if (pass >= 0 && (batch.renderQueue != kAlphaTestQueue || !filterSetting.IgnoreAlphaTest)) {
            // argsStride counts words, so the product is a byte offset. The record is found by
            // batchIndex, not by the position in the loop: with a stride of 5 words, index 2 would
            // start at byte 40.
            cmd.DrawMeshInstancedIndirect(clusterContext.clusterMesh, 0, material, pass, buffers.indirectBufferWithArgs,
                                          batch.batchIndex * ClusterBuffers::argsStride * kWordBytes, &block.sheet);
        }
        // Advances for skipped batches too; otherwise the batches after a skipped one would read
        // its clusters.
        offset += batch.batchClusterCount;
    }
    // What follows draws with the keywords of its own.
    cmd.SetShaderKeyword(drawIds.lightmapOn, false);
    // Keywords set on the command buffer are global state, so this one would stay on for later
    // draws if triangle culling was in use.
    cmd.SetShaderKeyword(drawIds.triangleCulling, false);
}

}  // namespace SrpEngine::Cluster
