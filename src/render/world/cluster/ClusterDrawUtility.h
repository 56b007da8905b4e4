#pragma once

#include <cstdint>
#include <string_view>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Renderer.h"
#include "render/core/pipeline/ClusterSetting.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Cluster {

class ClusterContext;

/// What a cluster pass draws with: the objects' baked light and probes it binds, its shader pass, lightmaps or not.
struct ClusterDrawSetting {
    int perObjectData = 0;  ///< Engine::PerObjectData bits.
    std::string_view shaderPassName;
    bool useLightmap = false;
};

/// Which batches a cluster pass draws.
struct ClusterFilteringSetting {
    Engine::RenderQueueRange renderQueueRange = Engine::RenderQueueRange::Opaque();
    bool IgnoreAlphaTest = false;  ///< Batches of queue 2450 are left out.
    int layerMask = -1;
    uint32_t renderingLayerMask = 0xFFFFFFFFu;
};

/// The batching kernels of a pass and its draw loop: one instanced indirect draw of the cluster mesh per batch.
struct ClusterDrawUtility {
    static constexpr int kPerObjectData = Engine::kPerObjectLightProbe | Engine::kPerObjectReflectionProbes |
                                          Engine::kPerObjectLightmaps | Engine::kPerObjectLightData | 256;

    static ClusterDrawSetting CreateDrawingSetting(std::string_view passName);
    static ClusterFilteringSetting CreateFilterSetting(Engine::RenderQueueRange range, int layerMask,
                                                       uint32_t renderingLayerMask);

    /// Clears the argument records and refills them for the pass: clusters, or triangles when those are culled.
    static void BatchPass(PipelineContext& context, ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                          bool useSizeCulling, const ClusterSetting::SizeSetting& sizeSetting);
    static void CluterClearPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd);
    static void StatisticsDispatchCountPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd, bool triangles);
    static void CluterBatchPass(PipelineContext& context, ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                                bool useSizeCulling, const ClusterSetting::SizeSetting& sizeSetting);
    static void CluterBatchCompactionPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd);
    static void TriangleBatchPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd);
    static void TriangleRenderPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd);
    /// Binds the materials once, the lightmap array and the probes of the pass.
    static void UpdateDrawSetting(PipelineContext& context, ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                                  const ClusterDrawSetting& drawSetting, Engine::MaterialPropertyBlock& block);
    static void DrawPass(ClusterContext& clusterContext, Engine::CommandBuffer& cmd,
                         const ClusterDrawSetting& drawSetting, const ClusterFilteringSetting& filterSetting,
                         const Engine::MaterialPropertyBlock& block);
};

}  // namespace SrpEngine::Cluster
