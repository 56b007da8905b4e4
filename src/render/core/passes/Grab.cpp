/*
 * Two features that read the camera's active colour target at a pass event: one copies it, the
 * other blurs it. Each records its blits in a pooled command buffer, runs it and gives it back.
 * When the result went to a target other than the active one, the camera's target is bound again,
 * so that later draws do not land in the copy.
 */
#include "render/core/passes/Grab.h"

#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

Grab::Grab() {
    rtHandle.Init("_GrabTexture");
}

// Grabs with an override may each write to a different target, so they are not limited to one per
// pass event.
AttributeFlag Grab::GetAttributeFlag(PipelineContext& /*context*/) {
    if (!RenderTarget::IsNone(overrideDestRt)) {
        return AttributeFlag::Intermediate;
    }
    return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
}

void Grab::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget& targets = *RenderTarget::Instance();
    const auto buffer = Engine::CommandBufferPool::Get("GrabFeature");
    Engine::RenderTargetIdentifier destination;
    if (!RenderTarget::IsNone(overrideDestRt)) {
        destination = RenderTarget::WrapperTarget(*buffer, overrideDestRt, RenderBufferAction::ColorOnlyStore());
    } else {
        Engine::RenderTextureDescriptor descriptor =
            RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
        descriptor.colorFormat = colorRtForamt == ColorRtForamt{0}
                                     ? Engine::RenderTextureFormat::ARGB32
                                     : static_cast<Engine::RenderTextureFormat>(
                                           RenderTextures::GetRenderTextureFormat(colorRtForamt, false));
        // The texture is not released in this method, because later draws sample it by its name.
        buffer->GetTemporaryRT(rtHandle.id, descriptor);
        destination = rtHandle.Identifier();
    }
    buffer->Blit(targets.GetActiveColorRT(), destination);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    targets.RevertRenderTarget(context);
}

Blur::Blur() : offsetsID(Engine::PropertyId("_Offsets")) {
    rtHandle.Init("_BlurTexture");
}

AttributeFlag Blur::GetAttributeFlag(PipelineContext& /*context*/) {
    if (!RenderTarget::IsNone(overrideDestRt)) {
        return AttributeFlag::Intermediate;
    }
    return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
}

// The first blit writes the vertical step to a temporary texture and the second reads only that,
// which is why source and destination may be the same target.
void Blur::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget& targets = *RenderTarget::Instance();
    const Engine::Ref<Engine::Material>& material = context.resources->featureMaterials.blur;
    const auto width = static_cast<float>(Cameras::cameraWidth());
    const auto height = static_cast<float>(Cameras::camerHeight());
    // The height check also protects the aspect ratio below from a division by zero.
    if (!material || width <= 0.0f || height <= 0.0f) {
        return;
    }
    const bool hasOverride = !RenderTarget::IsNone(overrideDestRt);
    const Engine::RenderTargetIdentifier source = targets.GetActiveColorRT();
    const Engine::RenderTargetIdentifier destination = hasOverride ? overrideDestRt : source;
    const auto buffer = Engine::CommandBufferPool::Get("BlurFeature");
    buffer->GetTemporaryRT(rtHandle.id, RenderTextures::GetColorRtDescriptor(context, RtDimensionSize::Full, false));
    // The material's values travel with each blit, so each pass carries its own step.
    material->SetVector(offsetsID, Engine::Vector4(0.0f, blurFactor / 512.0f, 0.0f, 0.0f));
    buffer->Blit(source, rtHandle.Identifier(), material);
    // Dividing by the aspect ratio makes both steps equally long in pixels. At 1920 by 1080 with a
    // factor of 3, the vertical step is 3/512 of 1080 and the horizontal one 3/512/1.78 of 1920,
    // about 6.3 pixels each.
    material->SetVector(offsetsID, Engine::Vector4(blurFactor / (width / height) / 512.0f, 0.0f, 0.0f, 0.0f));
    buffer->Blit(rtHandle.Identifier(), destination, material);
    buffer->ReleaseTemporaryRT(rtHandle.id);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    if (hasOverride) {
        targets.RevertRenderTarget(context);
    }
}

}  // namespace SrpEngine
