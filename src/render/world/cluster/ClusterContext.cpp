/*
 * Holds what is needed to draw one set of cluster data and remakes it when the data changes.
 * SetClusterData only stores the data and marks the context dirty; the next TryInitialize drops
 * the old mesh, binder and buffers and makes new ones. The new ClusterBuffers starts dirty itself,
 * so its first TryUpdateBuffer uploads the new data. ClusterKernels looks its kernel indices up
 * again only when a shader reference changes.
 */
#include "render/world/cluster/ClusterContext.h"

#include <numeric>

#include "engine/object/ObjectStore.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/world/cluster/ClusterCore.h"

namespace SrpEngine::Cluster {

namespace {

int KernelOf(const Engine::Ref<Engine::ComputeShader>& shader, std::string_view name) {
    // A missing shader gives -1 for its kernels, the same value they have before the first
    // Resolve.
    return shader ? shader->FindKernel(name) : -1;
}

/// 192 vertices at the origin drawn as one list of 64 triangles; the shaders find the real ones.
Engine::Ref<Engine::Mesh> MakeClusterMesh() {
    auto mesh = Engine::Create<Engine::Mesh>();
    mesh->SetName("ClusterMesh");
    mesh->SetVertices(std::vector<Engine::Vector3>(ClusterCore::ClusterIndicesCount, Engine::Vector3(0.0f)));
    std::vector<int> indices(ClusterCore::ClusterIndicesCount);
    // Indices run 0 to 191, so no two triangles share a vertex and each corner keeps its own
    // number: index 130 is corner 1 of triangle 43.
    std::iota(indices.begin(), indices.end(), 0);
    mesh->SetTriangles(indices, 0, false);
    mesh->UploadMeshData(true);
    return mesh;
}

}  // namespace

void ClusterKernels::Resolve(const ClusterSetting& setting) {
    // The two shaders are compared separately, so replacing one leaves the other's indices alone.
    if (setting.cullingShader != cullingShader) {
        cullingShader = setting.cullingShader;
        gpuCulling = KernelOf(cullingShader, "CSCulsterGPUCulling");
        statisticsDispatchCount = KernelOf(cullingShader, "CSStatisticsDispatchCount");
        clusterClear = KernelOf(cullingShader, "CSClusterClear");
        clusterBatch = KernelOf(cullingShader, "CSCulsterBatch");
        batchCompaction = KernelOf(cullingShader, "CSClusterBatchCompaction");
    }
    if (setting.triangleCullingShader != triangleCullingShader) {
        triangleCullingShader = setting.triangleCullingShader;
        statisticsTriangleDispatchCount = KernelOf(triangleCullingShader, "CSStatisticsTraingleDispatchCount");
        triangleGPUCulling = KernelOf(triangleCullingShader, "CSTriangleGPUCulling");
        triangleBatch = KernelOf(triangleCullingShader, "CSTriangleBatch");
        triangleRender = KernelOf(triangleCullingShader, "CSTriangleRender");
    }
}

void ClusterContext::SetClusterData(const Engine::Ref<ClusterData>& data) {
    clusterData = data;
    isDirty = true;
    // With new data the old mesh and buffers live on until TryInitialize; with none they go now,
    // as there is nothing left to draw.
    if (!data) {
        Release();
    }
}

void ClusterContext::Release() {
    if (clusterMesh) {
        Engine::DestroyImmediate(clusterMesh);
    }
    clusterMesh = nullptr;
    materialBinder.reset();
    buffers.reset();
    isInited = false;
    isDirty = true;
    isCulled = false;
}

void ClusterContext::TryInitialize() {
    if (isDirty) {
        // Release sets isDirty again and clears isInited. The flag must therefore be cleared after
        // it, and the block below then always runs for a dirty context.
        Release();
        clusterMesh = MakeClusterMesh();
        isDirty = false;
    }
    if (!isInited) {
        materialBinder = std::make_unique<ClusterMaterialBinder>();
        buffers = std::make_unique<ClusterBuffers>();
        isInited = true;
    }
}

}  // namespace SrpEngine::Cluster
