/*
 * Fills the camera's depth texture by one of two routes, and drawMode, set by CalcDepthDrawMode,
 * decides which. In PreDraw mode the CamerRender step draws it; in DelayBlit mode CopyDepthMap,
 * called once the opaques are in the intermediate depth buffer, copies it by compute or by blit.
 * Either route serves shaders under the same texture name. The flag gpuDepthMapCopied tells
 * GetDepthmapIdentifier whether the compute texture holds this frame's depth, so it is cleared at
 * the start of a frame and set only after a dispatch is submitted.
 */
#include "render/core/passes/DepthMap.h"

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/TemporaryTextures.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/quality/PipelineQualitySetting.h"
#include "render/core/quality/SystemInfos.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

// Service slot through which the static functions find the instance. It doesn't own it: the
// constructor fills the slot and the destructor empties it.
struct DepthMapInstance {
    DepthMap* impl = nullptr;
};

/// The copy kernel's work group, in pixels.
constexpr int kGroupWidth = 32;
// Dispatch sizes are rounded up to whole groups: 1920 x 1080 gives (1920 + 31) / 32 = 60 by (1080
// + 15) / 16 = 68 groups, and 68 groups cover 1088 rows.
constexpr int kGroupHeight = 16;
// Also used for the compute copy and the transparent depth; the blit copy takes its depth bits
// from the quality setting instead.
constexpr int kPreDrawDepthBits = 16;

// Needs both compute support and the GenDepthMap bit; other bits in the flag don't matter.
bool UsesGpuCopy(const PipelineContext& context) {
    return SystemInfos::IsSupportComputeShader() &&
           (static_cast<int32_t>(context.gpuDrivenFlag) & static_cast<int32_t>(GPUDrivenFlag::GenDepthMap)) != 0;
}

}  // namespace

DepthMap* DepthMap::Impl() {
    return Engine::Service<DepthMapInstance>().impl;
}

DepthMap::DepthMap()
    : shaderTagIdList{Engine::PropertyId("DepthOnly")},
      transparentDepthShaderTagIdList{Engine::PropertyId("DepthOnly")},
      destTexId(Engine::PropertyId("_DestTex")),
      sourceTexId(Engine::PropertyId("_SourceTex")) {
    rtHandle.Init("_CameraDepthTexture");
    rtHandle2.Init("_CameraDepthTexture2");
    // The instance built last takes the slot, replacing an earlier one.
    Engine::Service<DepthMapInstance>().impl = this;
}

DepthMap::~DepthMap() {
    // Also at the runtime's end, when the slot may be gone already.
    if (auto* slot = Engine::ExistingService<DepthMapInstance>(); slot && slot->impl == this) {
        slot->impl = nullptr;
    }
    ReleaseGpuDepthMap();
}

Engine::RenderTargetIdentifier DepthMap::GetDepthmapIdentifier(const PipelineContext& context) {
    const DepthMap* impl = Impl();
    // The switch is tested again here because it belongs to the context passed in: a kept texture
    // from an earlier copy isn't handed out for a context with the compute route off.
    if (impl && UsesGpuCopy(context) && impl->gpuDepthMap && impl->gpuDepthMapCopied) {
        return Engine::RenderTargetIdentifier{impl->gpuDepthMap};
    }
    return Engine::RenderTargetIdentifier::Named("_CameraDepthTexture");
}

// Only the explicit DelayBlit option requests anything here. It needs the intermediate targets
// because the copy reads the intermediate depth buffer. Auto requests nothing and reacts in
// CalcDepthDrawMode to the flags already in the context.
AttributeFlag DepthMap::GetAttributeFlag(PipelineContext& context) {
    if (context.isUIcamera || context.depthMapOption != DepthMapOption::DelayBlit) {
        return AttributeFlag::None;
    }
    return AttributeFlag::Intermediate | AttributeFlag::DepthMap;
}

// Has to run before the camera's CamerRender step and CopyDepthMap, since both act on drawMode. An
// option not listed here leaves the previous mode in place.
void DepthMap::CalcDepthDrawMode(PipelineContext& context) {
    switch (context.depthMapOption) {
        case DepthMapOption::PerDraw:
            drawMode = DrawMode::PreDraw;
            break;
        case DepthMapOption::DelayBlit:
            drawMode = DrawMode::DelayBlit;
            break;
        case DepthMapOption::Auto:
            // ExpensivePreDepthMap is tested first and wins: a camera carrying both it and
            // DepthMap gets PreDraw, one with DepthMap alone gets DelayBlit, and one with neither
            // gets no depth map.
            if (HasAny(context.curCameraAtrributeFlag, AttributeFlag::ExpensivePreDepthMap)) {
                drawMode = DrawMode::PreDraw;
            } else if (HasAny(context.curCameraAtrributeFlag, AttributeFlag::DepthMap)) {
                drawMode = DrawMode::DelayBlit;
            } else {
                drawMode = DrawMode::None;
            }
            break;
    }
}

void DepthMap::Execute(ProcessStep processStep, PipelineContext& context) {
    switch (processStep) {
        case ProcessStep::MonitorRenderBegin:
            // Only the flag is reset. The texture stays allocated for the next copy, but its old
            // content no longer counts as current.
            gpuDepthMapCopied = false;
            break;
        case ProcessStep::PipelineDispose:
            ReleaseGpuDepthMap();
            break;
        case ProcessStep::CamerRender:
            // An edit-mode camera passes this filter, but the pre-draw itself is for the main camera.
            if ((context.isMainCamera || context.isEditModeCamera) && context.isMainCamera &&
                drawMode == DrawMode::PreDraw) {
                PreDraw(context);
            }
            break;
        default:
            break;
    }
}

void DepthMap::PreDraw(PipelineContext& context) {
    if (!context.cullingResults) {
        return;
    }
    const auto buffer = Engine::CommandBufferPool::Get("PerDrawDepthmap");
    buffer->GetTemporaryRT(rtHandle.id, RenderTextures::GetDepthRtDescriptor(context, kPreDrawDepthBits),
                           Engine::FilterMode::Point);
    // Submitted before the target is pushed, because the push refers to the temporary texture by
    // its identifier and the texture must exist by then.
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);

    RenderTarget& targets = *RenderTarget::Instance();
    targets.PushColorRt(context, rtHandle.Identifier(), RenderBufferAction::ColorOnlyStoreClearAll());
    const Engine::DrawingSettings drawing =
        RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Engine::SortingCriteria::CommonOpaque);
    // The layer mask of -1 has all bits set, so this pass filters by queue and rendering layer but
    // not by object layer.
    const Engine::FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
        context, RenderQueues::kOpaque, -1, RenderingLayerMasks::DefaultMask);
    RenderPipelineUtil::DrawRenderers(context, drawing, filtering);
    // Gives the camera back the targets it had before the pre-draw; every push here needs its pop.
    targets.Pop(context, false);
}

void DepthMap::CopyDepthMap(PipelineContext& context) {
    // Callers may call this in any mode; in PreDraw mode the depth has already been drawn, and
    // copying would overwrite it.
    if (drawMode != DrawMode::DelayBlit) {
        return;
    }
    const Engine::RenderTargetIdentifier source = RenderTarget::Instance()->GetIntermediateDepthRT();
    // Without an intermediate depth buffer there is nothing to read, so no copy is made.
    if (RenderTarget::IsNone(source)) {
        return;
    }
    if (UsesGpuCopy(context)) {
        CopyDepthMapInGPU(context, source);
    } else {
        CopyDepthMapInCPU(context, source);
    }
}

void DepthMap::CopyDepthMapInGPU(PipelineContext& context, const Engine::RenderTargetIdentifier& source) {
    const int width = Cameras::cameraWidth();
    const int height = Cameras::camerHeight();
    const Engine::Ref<Engine::ComputeShader>& shader = context.resources->builtinShaders.copyDepthCS;
    if (!shader || width <= 0 || height <= 0) {
        return;
    }
    // The texture is kept from frame to frame and replaced only when the camera size changes, for
    // example from 1920 x 1080 to 1280 x 720.
    if (gpuDepthMap && (gpuDepthMap->Width() != width || gpuDepthMap->Height() != height)) {
        ReleaseGpuDepthMap();
    }
    if (!gpuDepthMap) {
        gpuDepthMap = Engine::RenderTexture::GetTemporary(
            RenderTextures::GetGPUDepthRtDescriptor(context, width, height, kPreDrawDepthBits));
        gpuDepthMap->SetName("_CameraDepthTexture");
        gpuDepthMap->SetWrapMode(Engine::TextureWrapMode::Clamp);
        gpuDepthMap->SetFilter(Engine::FilterMode::Point);
        gpuDepthMap->Create();
    }
    const int kernel = shader->FindKernel("CopyDepth");
    // Returning here leaves gpuDepthMapCopied as it was, so a texture that has been allocated but
    // not filled isn't reported as this frame's depth.
    if (kernel < 0) {
        return;
    }
    const auto buffer = Engine::CommandBufferPool::Get("CopyDetphMap(GPUDriven)");
    const Engine::RenderTargetIdentifier destination{gpuDepthMap};
    buffer->SetComputeTextureParam(shader, kernel, destTexId, destination);
    buffer->SetComputeTextureParam(shader, kernel, sourceTexId, source);
    // Rounded up: the edge groups reach past the texture, and the kernel writes nothing out there.
    buffer->DispatchCompute(shader, kernel, (gpuDepthMap->Width() + kGroupWidth - 1) / kGroupWidth,
                            (gpuDepthMap->Height() + kGroupHeight - 1) / kGroupHeight, 1);
    // Publishes the texture under the name that the blit copy uses, so shaders sample the depth
    // the same way on both routes.
    buffer->SetGlobalTexture(rtHandle.id, destination);
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    gpuDepthMapCopied = true;
}

void DepthMap::CopyDepthMapInCPU(PipelineContext& context, const Engine::RenderTargetIdentifier& source) {
    // This route doesn't use the compute texture. Releasing it frees the memory and clears the
    // flag, so lookups resolve to the temporary texture filled below.
    ReleaseGpuDepthMap();
    const auto buffer = Engine::CommandBufferPool::Get("CopyDetphMap");
    buffer->GetTemporaryRT(
        rtHandle.id, RenderTextures::GetDepthRtDescriptor(context, static_cast<int>(context.quality->copyDepthBit)),
        Engine::FilterMode::Point);
    buffer->Blit(source, rtHandle.Identifier(),
                 context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth));
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    // Transparent depth is added to the buffer later when asked for, so then it must be kept.
    const bool keepDepth = HasAny(context.curCameraAtrributeFlag, AttributeFlag::IncludeTransparentDepthMap);
    // The blit has bound its own destination, so the camera's targets are bound again. Colour is
    // loaded because the opaque image is already in it; depth is loaded for testing, and stored
    // only if later drawing has to survive in it.
    RenderTarget::Instance()->RevertRenderTarget(
        context, RenderBufferAction::ColorLoadStore(),
        keepDepth ? RenderBufferAction::DepthLoadStore() : RenderBufferAction::DepthOnlyLoad());
}

// Draws the transparent queue's depth passes into the bound depth buffer, then copies the result
// into the second texture. The first texture isn't touched, so a copy made earlier still holds the
// depth without transparents.
void DepthMap::DrawTransparentDepth(PipelineContext& context) {
    if (!HasAny(context.curCameraAtrributeFlag, AttributeFlag::IncludeTransparentDepthMap) || !context.camera) {
        return;
    }
    RenderTarget& targets = *RenderTarget::Instance();
    const Engine::RenderTargetIdentifier depth = targets.GetIntermediateDepthRT();
    if (RenderTarget::IsNone(depth)) {
        return;
    }
    Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
        context, transparentDepthShaderTagIdList, Engine::SortingCriteria::CommonTransparent);
    // Depth needs no per-object lighting data, so none is set up.
    drawing.perObjectData = 0;
    const Engine::FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
        context, RenderQueues::kTransparent, context.camera->cullingMask, RenderingLayerMasks::DefaultMask);
    RenderPipelineUtil::DrawRenderers(context, drawing, filtering);

    const auto buffer = Engine::CommandBufferPool::Get("CopyDetphMap2 (Include Transparent)");
    buffer->GetTemporaryRT(rtHandle2.id, RenderTextures::GetDepthRtDescriptor(context, kPreDrawDepthBits),
                           Engine::FilterMode::Point);
    buffer->Blit(depth, rtHandle2.Identifier(),
                 context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth));
    context.context->ExecuteCommandBuffer(*buffer);
    Engine::CommandBufferPool::Release(buffer);
    // The blit changed the bound target; the steps that follow draw into the camera's own again.
    targets.RevertRenderTarget(context);
}

// Can be called with no texture held. The reference and the flag are cleared together, so the flag
// never claims a copy in a texture that has been let go.
void DepthMap::ReleaseGpuDepthMap() {
    // At the runtime's end the pool may be gone before the pipeline; the texture goes with it then.
    if (gpuDepthMap && Engine::ExistingService<Engine::TemporaryTextures>()) {
        Engine::RenderTexture::ReleaseTemporary(gpuDepthMap);
    }
    gpuDepthMap = {};
    gpuDepthMapCopied = false;
}

}  // namespace SrpEngine
