/*
 * Records and submits the two cluster passes, depth and colour. Both follow the same path through
 * ClusterDrawUtility: batch, update the settings, draw, all in one pooled command buffer that is
 * executed and then released. They differ in size culling, shader pass, baked light and alpha-test
 * filter.
 */
#include "render/world/cluster/ClusterPasses.h"

#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterDrawUtility.h"

namespace SrpEngine::Cluster {

void ClusterDepthPass::Draw(PipelineContext& context, ClusterContext& clusterContext, bool isEarlyZ) {
    const ClusterSetting::EarlyZSetting& earlyZ = clusterContext.setting->earlyZ;
    const auto cmd = Engine::CommandBufferPool::Get("CSCulster DepthPass(GPUDriven)");
    ClusterDrawUtility::BatchPass(context, clusterContext, *cmd, earlyZ.useSizeCulling, earlyZ.sizeSetting);
    // No per-object bits, so UpdateDrawSetting binds neither lightmaps nor probes and only clears
    // the block.
    const ClusterDrawSetting drawSetting{0, ClusterCore::PassNameDepthOnly, false};
    ClusterFilteringSetting filterSetting;
    // Alpha-tested batches are left out only when isEarlyZ is true and includeAlphaTest is false;
    // with isEarlyZ false they are drawn whatever the setting says.
    filterSetting.IgnoreAlphaTest = isEarlyZ && !earlyZ.includeAlphaTest;
    ClusterDrawUtility::UpdateDrawSetting(context, clusterContext, *cmd, drawSetting, propertyBlock);
    ClusterDrawUtility::DrawPass(clusterContext, *cmd, drawSetting, filterSetting, propertyBlock);
    context.context->ExecuteCommandBuffer(*cmd);
    // Released only after execution, since the pool may hand the buffer out again.
    Engine::CommandBufferPool::Release(cmd);
}

void ClusterDrawPass::DrawOpaque(PipelineContext& context, ClusterContext& clusterContext) {
    const ClusterSetting::CullingSizeSetting& cullingSize = clusterContext.setting->cullingSize;
    const auto cmd = Engine::CommandBufferPool::Get("CSCulster(GPUDriven)");
    // Batches anew with the colour pass's own size limits, because BatchPass clears and refills
    // the argument records that the depth pass also uses.
    ClusterDrawUtility::BatchPass(context, clusterContext, *cmd, cullingSize.useSizeCulling, cullingSize.sizeSetting);
    const ClusterDrawSetting drawSetting = ClusterDrawUtility::CreateDrawingSetting(ClusterCore::PassNameForward);
    const ClusterFilteringSetting filterSetting =
        ClusterDrawUtility::CreateFilterSetting(Engine::RenderQueueRange::Opaque(), -1, 0xFFFFFFFFu);
    ClusterDrawUtility::UpdateDrawSetting(context, clusterContext, *cmd, drawSetting, propertyBlock);
    ClusterDrawUtility::DrawPass(clusterContext, *cmd, drawSetting, filterSetting, propertyBlock);
    isDirty = false;
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace SrpEngine::Cluster
