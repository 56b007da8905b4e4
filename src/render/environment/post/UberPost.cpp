/*
 * Draws the combined post effects as one full-screen blit at the CamerRender step, reading its
 * switches and parameters from an UberData that it does not own. Execute either blits between two
 * intermediates itself or registers this object as the final blit, whose drawing is done by
 * BlitToBackBuffer. Both routes take their material from SetupMaterial, which also records the
 * bloom binding into the command buffer that blits. The bloom target is released last, after the
 * composite has been dealt with.
 */
#include "render/environment/post/UberPost.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Texture.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/targets/RenderBufferAction.h"
#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine {

// Shader ids shared by all instances; they stay -1 until the first UberPost is constructed.
int UberConstantBuffer::bloomParams = -1;
int UberConstantBuffer::bloomTexture = -1;
int UberConstantBuffer::lensDirtTexture = -1;
int UberConstantBuffer::lensDirtParams = -1;
int UberConstantBuffer::lensDirtIntensity = -1;
int UberConstantBuffer::lutParams = -1;
int UberConstantBuffer::distortionParams = -1;
int UberConstantBuffer::bloomKeyword = -1;
int UberConstantBuffer::colorLutKeyword = -1;
int UberConstantBuffer::userColorLutKeyword = -1;
int UberConstantBuffer::distortionWaveKeyword = -1;

void UberConstantBuffer::Fill() {
    bloomParams = Engine::PropertyId("_Bloom_Params");
    bloomTexture = Engine::PropertyId("_Bloom_Texture");
    lensDirtTexture = Engine::PropertyId("_LensDirt_Texture");
    lensDirtParams = Engine::PropertyId("_LensDirt_Params");
    lensDirtIntensity = Engine::PropertyId("_LensDirt_Intensity");
    lutParams = Engine::PropertyId("_Lut_Params");
    distortionParams = Engine::PropertyId("_Distortion_Params");
    // Keywords are looked up in the same id table as properties, because SetKeyword is called with
    // these ids.
    bloomKeyword = Engine::PropertyId("_BLOOM");
    colorLutKeyword = Engine::PropertyId("_COLOR_LUT");
    userColorLutKeyword = Engine::PropertyId("_USER_COLOR_LUT");
    distortionWaveKeyword = Engine::PropertyId("_DISTORTION_WAVE");
}

// Only a reference is kept, so the data must outlive this object; changes made to it between
// frames show up at the next Execute.
UberPost::UberPost(UberData& data) : uberData(data) {
    UberConstantBuffer::Fill();
}

// Returns null when the pipeline has no resources or no material can be had for the shader;
// nothing is recorded into the command buffer then, so callers must cope with a null result.
Engine::Ref<Engine::Material> UberPost::SetupMaterial(PipelineContext& context, Engine::CommandBuffer& cmd) {
    Engine::Ref<Engine::Material> material =
        context.resources ? context.TryGetSharedMaterial(context.resources->postShaders.uber) : nullptr;
    if (!material) {
        return material;
    }
    using Ids = UberConstantBuffer;
    const bool wave = uberData.distortionIsActed && uberData.distortionMode == DistortionMode::Wave;
    // The material is shared and keeps its keywords from one call to the next, so each is written
    // on or off every time. The two LUT keywords exclude each other: an active LUT with
    // isUserColorLut set turns _COLOR_LUT off and _USER_COLOR_LUT on, and an inactive LUT turns
    // both off.
    material->SetKeyword(Ids::bloomKeyword, uberData.bloomIsActed);
    material->SetKeyword(Ids::colorLutKeyword, uberData.colorLutIsActed && !uberData.isUserColorLut);
    material->SetKeyword(Ids::userColorLutKeyword, uberData.colorLutIsActed && uberData.isUserColorLut);
    material->SetKeyword(Ids::distortionWaveKeyword, wave);
    if (uberData.bloomIsActed) {
        material->SetVector(UberConstantBuffer::bloomParams, uberData.bloomParams);
        material->SetVector(UberConstantBuffer::lensDirtParams, uberData.bloomDirtScaleOffset);
        material->SetFloat(UberConstantBuffer::lensDirtIntensity, uberData.bloomDirtIntensity);
        material->SetTexture(UberConstantBuffer::lensDirtTexture, uberData.bloomDirtTexture);
        // Bloom is a temporary target known only by its name id, so it is bound through the
        // command buffer, ahead of the blit recorded after it, and not on the material like the
        // dirt texture.
        cmd.SetGlobalTexture(UberConstantBuffer::bloomTexture, {{}, uberData.bloomTexture, false});
    }
    if (uberData.colorLutIsActed) {
        material->SetVector(UberConstantBuffer::lutParams, uberData.lutParams);
    }
    if (wave) {
        material->SetVector(UberConstantBuffer::distortionParams, uberData.distortionParams);
    }
    return material;
}

void UberPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !uberData.IsActive()) {
        return;
    }
    RenderTarget& targets = *RenderTarget::Instance();
    // A following camera that needs the intermediate gets the composite there; otherwise this is
    // the last chance to draw it and it goes out with the final blit.
    if (HasAny(context.nextCamerasAttributeFlag, AttributeFlag::Intermediate)) {
        const Engine::RenderTargetIdentifier source = targets.GetIntermediateColorRT();
        const Engine::RenderTargetIdentifier destination =
            targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
        const auto cmd = Engine::CommandBufferPool::Get("UberPost");
        const Engine::Ref<Engine::Material> material = SetupMaterial(context, *cmd);
        cmd->Blit(source, destination, material, -1);
        context.context->ExecuteCommandBuffer(*cmd);
        Engine::CommandBufferPool::Release(cmd);
        targets.RevertRenderTarget(context);
    } else {
        // Must be set before TryFinalBlit, which has no other way here to learn that this object
        // does the drawing.
        targets.SetFinalBlit(this);
        targets.TryFinalBlit(context);
    }
    // Comes last on both routes: the composite samples the bloom texture, and an earlier release
    // would take it away.
    ReleaseBloom(context);
}

void UberPost::BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) {
    const auto cmd = Engine::CommandBufferPool::Get("UberPost");
    const Engine::Ref<Engine::Material> material = SetupMaterial(context, *cmd);
    if (material) {
        RenderPipelineUtil::BlitToBackBuffer(context, *cmd, colorRT, material);
    } else {
        // Without the material the picture is still copied to the camera's target, just without
        // the effects.
        cmd->Blit(colorRT, Engine::RenderTargetIdentifier::CameraTarget());
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void UberPost::ReleaseBloom(PipelineContext& context) {
    // Uses the same flag as the binding in SetupMaterial, so the flag must not change between the
    // two.
    if (!uberData.bloomIsActed) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("UberPost");
    cmd->ReleaseTemporaryRT(uberData.bloomTexture);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace SrpEngine
