/*
 * Records the compute work that decides which clusters and triangles of a view remain. Whole
 * clusters are tested first and the survivors appended to a list; the triangle step, when the
 * setting asks for it, reads that list and appends to one of its own, so it has to come second in
 * the same command buffer. The size test stands apart and only sets parameters for a kernel its
 * caller passes in. In a scene-view debug, the main camera takes the place of the drawn one
 * throughout.
 */
#include "render/world/cluster/ClusterCulling.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterDrawUtility.h"
#include "render/world/cluster/ClusterShaderID.h"
#include "render/world/culling/GPUCullingUtility.h"

namespace SrpEngine::Cluster {

namespace {

using Culling::GPUCullingUtility;

// Rounds up so that a partly filled last group still runs: 0 items give 0 groups, 64 give 1, and
// 65 give (65 + 63) / 64 = 2. The 64 has to match the thread count of the kernel being dispatched.
int Groups(int64_t items) {
    return static_cast<int>((items + 63) / 64);
}

/// The camera whose view the kernels test: the main one for a scene-view debug, else the one drawn.
Engine::Camera* CullingCamera(const PipelineContext& context, bool isSceneViewDebug) {
    // Null when the context carries no camera, so callers test the result before use.
    return isSceneViewDebug ? Cameras::mainCamera() : context.camera;
}

Engine::Vector4 CameraPosition(const PipelineContext& context, bool isSceneViewDebug) {
    const Engine::Camera* camera = CullingCamera(context, isSceneViewDebug);
    // Without a camera this is the world origin; w stays 0 either way.
    return {camera ? camera->GetTransform().Position() : Engine::Vector3(0.0f), 0.0f};
}

}  // namespace

bool ClusterCulling::IsSceneViewDebug(const PipelineContext& context) {
    // The null test belongs to the rule: whoever gets true here uses the main camera without
    // testing it again.
    return context.isEditModeCamera && Engine::Runtime::IsPlaying() && Cameras::mainCamera() != nullptr;
}

void ClusterCulling::Culling(PipelineContext& context, ClusterContext& clusterContext) {
    const auto cmd = Engine::CommandBufferPool::Get("CSCulster Culling(GPUDriven)");
    ClusterGPUCulling(context, clusterContext, *cmd);
    if (clusterContext.setting->useTriangleCulling) {
        TriangleGPUCulling(context, clusterContext, *cmd);
    }
    // The commands are handed over before the buffer returns to the pool, where its next user may
    // record over them.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void ClusterCulling::ClusterGPUCulling(PipelineContext& context, ClusterContext& clusterContext,
                                       Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterKernels& kernels = clusterContext.kernels;
    const Engine::Ref<Engine::ComputeShader>& cs = kernels.cullingShader;
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const auto clusters = static_cast<int>(clusterContext.clusterData->clusterDataCSList.size());
    const int kernel = kernels.gpuCulling;
    const bool debug = IsSceneViewDebug(context);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterPerObjectDatasCS, buffers.clusterPerObjectDataCSBuffer);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterClusterDataArray, buffers.clusterDataBuffer);
    // The groups round up, so the kernel also gets the exact count: 65 clusters take 2 groups with
    // room for 128.
    cmd.SetComputeIntParam(cs, ids.ClusterMaxCount, clusters);
    GPUCullingUtility::UseFrustumCulling(context, cmd, cs, debug);
    GPUCullingUtility::UseHizCulling(context, cmd, cs, kernel, debug);
    GPUCullingUtility::UseBackfaceCulling(context, cmd, cs, debug);
    // Appending goes on from the counter, so without this reset the survivors of an earlier
    // culling would stay in the list.
    cmd.SetBufferCounterValue(buffers.clusterGPUCulingAppendBuffer, 0);
    cmd.SetComputeBufferParam(cs, kernel, ids.ClusterVisibleList_OUT, buffers.clusterGPUCulingAppendBuffer);
    cmd.DispatchCompute(cs, kernel, Groups(clusters), 1, 1);
}

// Needs ClusterGPUCulling recorded before it: the visible list written there is the input here,
// and the number of its entries sets the number of groups.
void ClusterCulling::TriangleGPUCulling(PipelineContext& context, ClusterContext& clusterContext,
                                        Engine::CommandBuffer& cmd) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const ClusterKernels& kernels = clusterContext.kernels;
    const Engine::Ref<Engine::ComputeShader>& ts = kernels.triangleCullingShader;
    const ClusterBuffers& buffers = *clusterContext.buffers;
    const ClusterData& data = *clusterContext.clusterData;
    const int kernel = kernels.triangleGPUCulling;
    const bool debug = IsSceneViewDebug(context);
    // One group per visible cluster, counted on the GPU.
    ClusterDrawUtility::StatisticsDispatchCountPass(clusterContext, cmd, true);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterVertices, buffers.verticesBuffer);
    cmd.SetComputeIntParam(ts, ids.ClusterVerticesCount, static_cast<int>(data.verticesCount));
    cmd.SetComputeFloatParam(ts, ids.ClusterVerticesScale, data.verticesScale);
    cmd.SetComputeFloatParam(ts, ids.ClusterVerticesUVScale, data.verticesUVScale);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterIndices, buffers.indicesBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterPerObjectDatasCS, buffers.clusterPerObjectDataCSBuffer);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterClusterDataArray, buffers.clusterDataBuffer);
    cmd.SetComputeIntParam(ts, ids.ClusterMaxCount, static_cast<int>(data.clusterDataCSList.size()));
    // 32 quads of 2 triangles with 3 corners each make 192 indices per cluster.
    cmd.SetComputeIntParam(ts, ids.ClusterPerIndicesCount, ClusterCore::ClusterIndicesCount);
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterCounters, buffers.countersBuffer);
    GPUCullingUtility::UseFrustumCulling(context, cmd, ts, debug);
    GPUCullingUtility::UseHizCulling(context, cmd, ts, kernel, debug);
    // The facing test of single triangles looks from the camera's own position.
    GPUCullingUtility::UseBackfaceCulling(context, cmd, ts, debug);
    cmd.SetComputeVectorParam(ts, ids.CameraPos, CameraPosition(context, debug));
    cmd.SetComputeBufferParam(ts, kernel, ids.ClusterVisibleList_IN, buffers.clusterGPUCulingAppendBuffer);
    // Only the triangle list starts over; resetting the cluster list here would throw away the
    // input of this dispatch.
    cmd.SetBufferCounterValue(buffers.triangleGPUCulingAppendBuffer, 0);
    cmd.SetComputeBufferParam(ts, kernel, ids.TriangleVisibleList_OUT, buffers.triangleGPUCulingAppendBuffer);
    // The number of surviving clusters is not known while this is recorded, so the GPU reads the
    // group count from the arguments at offset 0 of the buffer.
    cmd.DispatchCompute(ts, kernel, buffers.dispatchIndirectBufferWithArgs, 0);
}

bool ClusterCulling::TryUseSizeCulling(PipelineContext& context, Engine::CommandBuffer& cmd,
                                       const Engine::Ref<Engine::ComputeShader>& shader, bool useSizeCulling,
                                       const ClusterSetting::SizeSetting& sizeSetting, ClusterContext& clusterContext,
                                       int kernel) {
    const ClusterShaderID& ids = ClusterShaderID::Get();
    const bool debug = IsSceneViewDebug(context);
    Engine::Camera* camera = CullingCamera(context, debug);
    // A camera that is neither the main one nor a debug view goes without the size test even if
    // the pass asks for it. The camera test also guards the dereferences below.
    const bool enabled = useSizeCulling && (context.isMainCamera || debug) && camera;
    if (enabled) {
        cmd.SetComputeVectorParam(shader, ids.CameraPos, CameraPosition(context, debug));
        const Engine::Vector4 pixels = debug
                                           ? Engine::Vector4(static_cast<float>(Cameras::mainCameraWidth()),
                                                             static_cast<float>(Cameras::mainCamerHeight()), 0.0f, 0.0f)
                                           : Engine::Vector4(static_cast<float>(camera->PixelWidth()),
                                                             static_cast<float>(camera->PixelHeight()), 0.0f, 0.0f);
        // This vector and the next are set globally, not on the shader, so they outlast this
        // kernel until something overwrites them.
        cmd.SetGlobalVector(ids.CameraParams, pixels);
        cmd.SetGlobalVector(ids.SizeCullingParams, {sizeSetting.nearDistance, sizeSetting.farDistance,
                                                    sizeSetting.nearSize, sizeSetting.farSize});
        // Position, pixel size and matrix all follow the same debug choice, so that together they
        // describe one view.
        cmd.SetComputeMatrixParam(shader, Culling::CullingShaderID::Get().CameraVPMatrix,
                                  debug ? CameraUtility::GetGpuVpMatrix(*camera) : Cameras::GetGpuVpMatrix(context));
        cmd.SetComputeBufferParam(shader, kernel, ids.ClusterCounters, clusterContext.buffers->countersBuffer);
    }
    // Written in both cases, or a disabled pass could run with the flag an enabled one left on the
    // same shader.
    cmd.SetComputeIntParam(shader, ids.IsUseSizeCulling, enabled ? 1 : 0);
    return enabled;
}

}  // namespace SrpEngine::Cluster
