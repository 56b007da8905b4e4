/*
 * Blurs the picture with one full-screen blit from the current intermediate colour target into the
 * next. IsOpening fetches the volume component that Execute takes its two shader values from, so
 * it has to come first for a camera.
 */
#include "render/environment/post/MotionBlurPost.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

int MotionBlurPost::MotionBlurConstantBuffer::mainTex = -1;
int MotionBlurPost::MotionBlurConstantBuffer::blurDist = -1;
int MotionBlurPost::MotionBlurConstantBuffer::blurStrength = -1;

void MotionBlurPost::MotionBlurConstantBuffer::Fill() {
    mainTex = Engine::PropertyId("_MainTex");
    blurDist = Engine::PropertyId("_fSampleDist");
    blurStrength = Engine::PropertyId("_fSampleStrength");
}

bool MotionBlurPost::IsOpening(PipelineContext& context) {
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::MotionBlur)) {
        return false;
    }
    blur = PostStack().GetComponent<MotionBlur>();
    // The strength doubles as the switch: at 0 the step stays closed and costs no blit.
    return blur && blur->waveStrength.Value() > 0.0f;
}

void MotionBlurPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !blur || !context.resources || !context.context) {
        return;
    }
    const Engine::Ref<Engine::Material> material =
        context.TryGetSharedMaterial(context.resources->postShaders.motionBlur);
    RenderTarget& targets = *RenderTarget::Instance();
    // This check stands before the next target is requested, so without a material or an
    // intermediate target the picture stays where it is.
    if (!material || targets.IntermediateIndex() == -1) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing MotionBlur");
    // The source is taken before the next target is requested, while the current intermediate is
    // still the picture to blur. Two targets are needed because a blit should not read the one it
    // writes.
    const Engine::RenderTargetIdentifier source = targets.GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    material->SetFloat(MotionBlurConstantBuffer::blurDist, blur->blurSpread.Value());
    material->SetFloat(MotionBlurConstantBuffer::blurStrength, blur->waveStrength.Value());
    cmd->Blit(source, destination, material, 0);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets.RevertRenderTarget(context);
}

}  // namespace SrpEngine
