#pragma once

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "render/core/pipeline/ClusterSetting.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Cluster {

class ClusterContext;

/// The culling kernels of the cluster renderer: whole clusters against the frustum, last frame's Hi-Z pyramid and
/// their normal cones, then, with triangle culling, their single triangles. Main thread only.
struct ClusterCulling {
    /// Records and runs the culling of the current camera.
    static void Culling(PipelineContext& context, ClusterContext& clusterContext);
    static void ClusterGPUCulling(PipelineContext& context, ClusterContext& clusterContext, Engine::CommandBuffer& cmd);
    static void TriangleGPUCulling(PipelineContext& context, ClusterContext& clusterContext,
                                   Engine::CommandBuffer& cmd);
    /// The size test of the batching kernel for a pass; whether it is on.
    static bool TryUseSizeCulling(PipelineContext& context, Engine::CommandBuffer& cmd,
                                  const Engine::Ref<Engine::ComputeShader>& shader, bool useSizeCulling,
                                  const ClusterSetting::SizeSetting& sizeSetting, ClusterContext& clusterContext,
                                  int kernel);
    /// An edit-mode camera of a playing game, while a main camera exists: it culls what the main camera sees.
    static bool IsSceneViewDebug(const PipelineContext& context);
};

}  // namespace SrpEngine::Cluster
