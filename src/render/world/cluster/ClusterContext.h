#pragma once

#include <memory>

#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Mesh.h"
#include "render/world/cluster/ClusterBuffers.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/ClusterMaterialBinder.h"

namespace SrpEngine {
class ClusterSetting;
}

namespace SrpEngine::Cluster {

/// The kernels of the two compute shaders of the settings, looked up once per shader.
struct ClusterKernels {
    /// Looks the kernels up again when the settings name other shaders.
    void Resolve(const ClusterSetting& setting);

    Engine::Ref<Engine::ComputeShader> cullingShader;
    Engine::Ref<Engine::ComputeShader> triangleCullingShader;
    int gpuCulling = -1;
    int statisticsDispatchCount = -1;
    int clusterClear = -1;
    int clusterBatch = -1;
    int batchCompaction = -1;
    int statisticsTriangleDispatchCount = -1;
    int triangleGPUCulling = -1;
    int triangleBatch = -1;
    int triangleRender = -1;
};

/// The GPU state of the cluster data being drawn: the shared 192-index mesh, the materials and the buffers. There is
/// one; the data it holds is the last that a scene handed over.
class ClusterContext {
public:
    ClusterContext() = default;
    ClusterContext(const ClusterContext&) = delete;
    ClusterContext& operator=(const ClusterContext&) = delete;
    ~ClusterContext() { Release(); }

    /// Stores the data and marks the context dirty; no data releases everything at once.
    void SetClusterData(const Engine::Ref<ClusterData>& data);
    /// Destroys the mesh, materials, arrays and buffers; the data stays.
    void Release();
    /// When dirty remakes the mesh; when not initialised makes a new binder and new buffers.
    void TryInitialize();

    bool isInited = false;
    bool isDirty = true;
    bool isCulled = false;  ///< The culling kernels ran for the current camera.
    ClusterSetting* setting = nullptr;
    Engine::Ref<ClusterData> clusterData;
    Engine::Ref<Engine::Mesh> clusterMesh;
    std::unique_ptr<ClusterMaterialBinder> materialBinder;
    std::unique_ptr<ClusterBuffers> buffers;
    ClusterKernels kernels;
};

}  // namespace SrpEngine::Cluster
