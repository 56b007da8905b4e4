/*
 * Draws the radial blur step over the current intermediate picture. IsOpening fetches the blended
 * settings and decides whether there is anything to draw; Execute then copies those settings into
 * a shared material and blits from the current intermediate target to the next.
 */
#include "render/environment/post/RadiaBlurPost.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

// The ids are static, so all instances share them, and they stay at -1 until Fill has run. Fill
// must come before the first Execute.
int RadiaBlurPost::RadiaBlurConstantBuffer::mainTex = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::blurFactor = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::blurCenter = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::shakeStrength = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::additionalColor = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::distortSpeed = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::distortStrength = -1;
int RadiaBlurPost::RadiaBlurConstantBuffer::distortionKeyword = -1;

void RadiaBlurPost::RadiaBlurConstantBuffer::Fill() {
    mainTex = Engine::PropertyId("_MainTex");
    blurFactor = Engine::PropertyId("_BlurFactor");
    blurCenter = Engine::PropertyId("_BlurCenter");
    shakeStrength = Engine::PropertyId("_ShakeStrength");
    additionalColor = Engine::PropertyId("_AdditionalColor");
    distortSpeed = Engine::PropertyId("_DistortSpeed");
    distortStrength = Engine::PropertyId("_DistortStrength");
    // The keyword gets its id from the same lookup as the properties, and SetKeyword takes it in
    // that form.
    distortionKeyword = Engine::PropertyId("_DISTORTION");
}

bool RadiaBlurPost::IsOpening(PipelineContext& context) {
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::RadiaBlur)) {
        return false;
    }
    blur = PostStack().GetComponent<RadiaBlur>();
    // A factor of 0 closes the step, which spares a blit; the shake and distortion settings alone
    // do not open it.
    return blur && blur->blurFactor.Value() > 0.0f;
}

void RadiaBlurPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !blur || !context.resources || !context.context) {
        return;
    }
    const Engine::Ref<Engine::Material>& material = context.resources->postMaterials.radiaBlurMat;
    RenderTarget& targets = *RenderTarget::Instance();
    // These checks come before the switch to the next target. Leaving after the switch would make
    // a target without the picture the current one.
    if (!material || targets.IntermediateIndex() == -1) {
        return;
    }
    using Ids = RadiaBlurConstantBuffer;
    const auto cmd = Engine::CommandBufferPool::Get("PostPosing RadiaBlur");
    // The source must be taken first: once NextIntermediateColorRT has moved on, the same call
    // would return the destination.
    const Engine::RenderTargetIdentifier source = targets.GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier destination =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    material->SetFloat(Ids::blurFactor, blur->blurFactor.Value());
    const Engine::Vector2 center = blur->blurCenter.Value();
    material->SetVector(Ids::blurCenter, Engine::Vector4(center.x, center.y, 0.0f, 0.0f));
    material->SetFloat(Ids::shakeStrength, blur->shakeStrength.Value());
    // Switched off explicitly too: the material is shared, and another camera may have switched it on.
    if (blur->distortSpeed.Value() > 0.0f || blur->distortStrength.Value() > 0.0f) {
        // One positive value is enough: speed 0 with strength 0.5 still turns the distortion on.
        // The additional colour is passed on only in this branch, so it has no say while both
        // values are 0.
        material->SetKeyword(Ids::distortionKeyword, true);
        material->SetFloat(Ids::distortSpeed, blur->distortSpeed.Value());
        material->SetFloat(Ids::distortStrength, blur->distortStrength.Value());
        material->SetVector(Ids::additionalColor, blur->additionalColor.Value().ToVector());
    } else {
        // The speed, strength and colour from an earlier camera stay in the material; only the
        // keyword changes.
        material->SetKeyword(Ids::distortionKeyword, false);
    }
    cmd->Blit(source, destination, material, 0);
    context.context->ExecuteCommandBuffer(*cmd);
    // Goes back to the pool only after it has been executed, since the pool may hand it to another
    // user.
    Engine::CommandBufferPool::Release(cmd);
    targets.RevertRenderTarget(context);
}

}  // namespace SrpEngine
