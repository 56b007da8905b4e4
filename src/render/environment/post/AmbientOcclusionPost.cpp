/*
 * Darkens the camera's picture where the depth map shows nearby geometry covering a point.
 * IsOpening fetches the volume settings and keeps them in m_Settings; Execute relies on them, so
 * it has to come second. Execute then records one command buffer: a reduced copy of the picture,
 * the occlusion, three blur passes and a composite back over the source. The property ids are
 * static, shared by all instances, and hold -1 until the constructor fills them.
 */
#include "render/environment/post/AmbientOcclusionPost.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {

int AmbientOcclusionConstantBuffer::paramsId = -1;
int AmbientOcclusionConstantBuffer::rtHandle0 = -1;
int AmbientOcclusionConstantBuffer::rtHandle1 = -1;
int AmbientOcclusionConstantBuffer::rtHandle2 = -1;
int AmbientOcclusionConstantBuffer::occlusionTexture = -1;
int AmbientOcclusionConstantBuffer::occlusionColor = -1;
int AmbientOcclusionConstantBuffer::depthProjectionParams = -1;

void AmbientOcclusionConstantBuffer::Fill() {
    paramsId = Engine::PropertyId("_ScreenSpaceOcclusionParams");
    rtHandle0 = Engine::PropertyId("_SSAO_SrcTexture");
    rtHandle1 = Engine::PropertyId("_SSAO_Tex1");
    rtHandle2 = Engine::PropertyId("_SSAO_Tex2");
    occlusionTexture = Engine::PropertyId("_ScreenSpaceOcclusionTexture");
    occlusionColor = Engine::PropertyId("_ScreenSpaceOcclusionColor");
    depthProjectionParams = Engine::PropertyId("_DepthProjectionParams");
}

namespace {

namespace Pass {
constexpr int kOcclusion = 0;
constexpr int kBlurHorizontal = 1;
constexpr int kBlurVertical = 2;
constexpr int kBlurFinal = 3;
constexpr int kComposite = 4;
}  // namespace Pass

// Names a temporary target by property id alone, with no texture object, so it resolves to
// whatever GetTemporaryRT allocated under that id.
Engine::RenderTargetIdentifier Target(int id) {
    return {{}, id, false};
}

}  // namespace

bool AmbientOcclusionPost::IsOpening(PipelineContext& context) {
    if (!context.postProcessing ||
        !context.postProcessing->IsOpenPostComponent(context, PipelinePostProcessingSetting::AmbientOcclusion)) {
        return false;
    }
    m_Settings = PostStack().GetComponent<AmbientOcclusion>();
    return m_Settings && m_Settings->openSSAO.Value();
}

void AmbientOcclusionPost::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !m_Settings || !context.resources || !context.context ||
        !context.camera) {
        return;
    }
    const Engine::Ref<Engine::Material> material =
        context.TryGetSharedMaterial(context.resources->postShaders.ambientOcclusion);
    RenderTarget& targets = *RenderTarget::Instance();
    // Checked before the command buffer is borrowed and targets are allocated, so an early return
    // leaves nothing to give back.
    if (!material || targets.IntermediateIndex() == -1) {
        return;
    }
    using Ids = AmbientOcclusionConstantBuffer;
    const auto cmd = Engine::CommandBufferPool::Get("AmbientOcclusion");
    // The size is a percentage that also goes to the shader as a fraction: a value of 50 arrives
    // as 0.5.
    const RtDimensionSize size = ValidSize(m_Settings->mode.Value());
    material->SetVector(Ids::paramsId, Engine::Vector4(m_Settings->intensity.Value(), m_Settings->radius.Value(),
                                                       static_cast<float>(size) / 100.0f,
                                                       static_cast<float>(m_Settings->quaility.Value())));
    material->SetVector(Ids::depthProjectionParams, DepthProjectionParams(*context.camera));

    const Engine::RenderTextureDescriptor descriptor = RenderTextures::GetColorRtDescriptor(context, size, false);
    const Engine::RenderTargetIdentifier source = targets.GetIntermediateColorRT();
    for (const int id : {Ids::rtHandle0, Ids::rtHandle1, Ids::rtHandle2}) {
        cmd->GetTemporaryRT(id, descriptor, Engine::FilterMode::Bilinear);
    }
    // The composite writes into the source, so it needs a separate copy to read from; a draw must
    // not sample its own target.
    cmd->Blit(source, Target(Ids::rtHandle0));
    cmd->Blit(Target(Ids::rtHandle0), Target(Ids::rtHandle1), material, Pass::kOcclusion);
    // The blur bounces between two targets: Tex1 to Tex2, back to Tex1, then to Tex2. The result
    // therefore ends in rtHandle2, and adding or dropping one pass would move it to rtHandle1.
    cmd->Blit(Target(Ids::rtHandle1), Target(Ids::rtHandle2), material, Pass::kBlurHorizontal);
    cmd->Blit(Target(Ids::rtHandle2), Target(Ids::rtHandle1), material, Pass::kBlurVertical);
    cmd->Blit(Target(Ids::rtHandle1), Target(Ids::rtHandle2), material, Pass::kBlurFinal);
    // The composite's source slot is taken by the picture copy, so the occlusion is handed over by
    // global name, recorded ahead of that draw.
    cmd->SetGlobalTexture(Ids::occlusionTexture, Target(Ids::rtHandle2));
    cmd->SetGlobalVector(Ids::occlusionColor, m_Settings->color.Value().ToVector());
    cmd->Blit(Target(Ids::rtHandle0), source, material, Pass::kComposite);
    for (const int id : {Ids::rtHandle0, Ids::rtHandle1, Ids::rtHandle2}) {
        cmd->ReleaseTemporaryRT(id);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    // The blits left other targets bound, so the camera's own target is restored for what draws
    // next.
    targets.RevertRenderTarget(context);
}

}  // namespace SrpEngine
