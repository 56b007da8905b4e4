/*
 * Bends the picture where distorting renderers stand, in two features that share one mask texture.
 * The first draws those renderers into the mask; the second draws the picture into the next
 * intermediate target with a material that reads it. Both must be given the same target through
 * SetRT, and the mask must be drawn before it is read.
 */
#include "render/environment/post/SceneDistort.h"

#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {

namespace {

/// The rendering-layer bit of renderers that distort the picture behind them.
constexpr uint32_t kDistortRenderingLayer = 16;

}  // namespace

void SrpFeatures::SceneDistortSetting::Describe(Engine::TypeBuilder<SceneDistortSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SceneDistortSetting").Base<BaseFeatureSetting>();
    type.Stored<&SceneDistortSetting::rtSize>("rtSize");
}

DistortMask::DistortMask() : shaderTagIdList{ShaderTagIds::Get().BaseOnly} {}

void DistortMask::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    // Without a target or culling results the mask keeps whatever it held before.
    if (RenderTarget::IsNone(rt) || !context.cullingResults) {
        return;
    }
    RenderTarget& targets = *RenderTarget::Instance();
    // The colour is cleared on each run, so no distortion of an earlier frame stays in the mask.
    targets.PushColorRt(context, rt, RenderBufferAction::ColorOnlyStoreClearColor(),
                        RenderBufferAction::DepthOnlyLoad());
    Engine::DrawingSettings drawing =
        RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Engine::SortingCriteria::CommonTransparent);
    drawing.perObjectData = 0;
    // The layer mask of -1 lets all object layers through; the rendering-layer bit alone picks the
    // distorting renderers.
    const Engine::FilteringSettings filtering =
        RenderPipelineUtil::CreateFilteringSettings(context, RenderQueues::kTransparent, -1, kDistortRenderingLayer);
    RenderPipelineUtil::DrawRenderers(context, drawing, filtering);
    // Pairs with the push above, so the target stack ends as it began.
    targets.Pop(context, false);
}

SceneDistort::SceneDistort(const Engine::Ref<Engine::Material>& distortMaterial)
    : material(distortMaterial), distortMaskId(Engine::PropertyId("_DistortMask")) {}

void SceneDistort::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget& targets = *RenderTarget::Instance();
    if (!material || targets.IntermediateIndex() == -1 || !context.context) {
        return;
    }
    material->SetTexture(distortMaskId, Engine::Ref<Engine::Texture>(rt.Get()));
    // Must be read before the next call, which moves on to another intermediate target; the blit
    // then never reads the texture it draws to.
    const Engine::RenderTargetIdentifier source = targets.GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    const auto cmd = Engine::CommandBufferPool::Get("Distort Post Effect");
    cmd->Blit(source, destination, material, 0);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets.RevertRenderTarget(context);
}

}  // namespace SrpEngine
