#pragma once

#include <memory>

#include "render/core/pipeline/PipelineTypes.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterPasses.h"

namespace SrpEngine::Cluster {

/// The cluster renderer, a service and a pipeline step: draws the baked static geometry of the scene's `SRPCluster`
/// entirely from GPU buffers in the main opaque stage of the main and edit-mode cameras. Compute kernels cull whole
/// clusters (and, when asked, single triangles) against the frustum, last frame's Hi-Z pyramid and their normal
/// cones, gather the survivors per material batch and write the draws' instance counts; the CPU issues one indirect
/// instanced draw per batch and reads nothing back. It needs compute and storage buffers in vertex shaders: without
/// them nothing is drawn and that is logged once.
class Clusters final : public IExecute {
public:
    /// Made and initialised on first use.
    static Clusters& Instance();

    Clusters() = default;
    Clusters(const Clusters&) = delete;
    Clusters& operator=(const Clusters&) = delete;
    ~Clusters() override;

    /// Makes the context and the passes and joins the step registry (also in edit mode), once.
    void Initialize();
    /// Releases every GPU object and leaves the registry.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    /// Releases the GPU state when the pipeline goes; lets the next camera cull again.
    void Execute(ProcessStep step, PipelineContext& context) override;

    /// The data to draw; none releases the GPU state.
    void SetClusterData(const Engine::Ref<ClusterData>& data);
    /// Rebuilds the buffers at the next draw.
    void SetDirty();
    /// The main or an edit-mode camera, clusters on in the settings, valid data and a device that can draw them.
    bool IsCanUseCluster(PipelineContext& context);
    /// The depth map's pre-draw draws no clusters.
    void PreDrawDepthMap(PipelineContext& /*context*/) {}
    /// Builds what the data needs and runs the culling kernels once per camera.
    void TryCulling(PipelineContext& context);
    void DrawOpaque(PipelineContext& context);

    ClusterContext* Context() const { return clusterContext.get(); }

private:
    bool isInitialized = false;
    bool reportedUnsupported = false;
    std::unique_ptr<ClusterContext> clusterContext;
    std::unique_ptr<ClusterDepthPass> depthPass;
    std::unique_ptr<ClusterDrawPass> drawPass;
};

}  // namespace SrpEngine::Cluster
