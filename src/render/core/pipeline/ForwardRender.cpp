/*
 * Drives a frame through one ordered list of steps. The constructor builds the list, and each
 * frame method readies the shared context before Run passes its moment to the steps. The expected
 * order is MonitorRenderBegin, then CameraRenderBegin, CameraRender and CameraRenderEnd for each
 * camera, then MonitorRenderEnd. Cameras must come in the order of the span given to
 * MonitorRenderBegin, because the attribute flags gathered there are looked up by a running index.
 * Dispose sends the last moment and then clears the context.
 */
#include "render/core/pipeline/ForwardRender.h"

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/passes/DrawPass.h"
#include "render/core/passes/EarlyDrawPass.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/ShaderConstants.h"

namespace SrpEngine {
namespace {

// An unset factory gives null instead of being called. Later code tests for that null, and the
// step stays out of the list.
template <class Made, class Factory>
std::unique_ptr<Made> Make(const Factory& factory) {
    return factory ? factory() : nullptr;
}

}  // namespace

ForwardRender::ForwardRender(WexRenderPipelineAsset* asset) : pipelineContext(asset) {
    const PipelineStepProviders& providers = Engine::Service<PipelineStepProviders>();
    shaderConstants = std::make_unique<ShaderConstants>();
    renderTarget = std::make_unique<RenderTarget>();
    // Kept as a plain pointer, so the renderer does not delete the culling step.
    cullings = providers.cullings ? providers.cullings() : nullptr;
    forwardLight = Make<IExecute>(providers.forwardLight);
    mainShadowmap = Make<IShadowStep>(providers.mainShadowmap);
    earlyDrawPass = std::make_unique<EarlyDrawPass>();
    depthMap = Make<IDepthMapStep>(providers.depthMap);
    // Built after the depth map, shadow and culling steps because it takes their pointers, each of
    // which may be null.
    drawPass = std::make_unique<DrawPass>(depthMap.get(), mainShadowmap.get(), cullings);
    postProcessing = Make<IPostProcessingStep>(providers.postProcessing);
    effectsAttributeFlag = providers.effectsAttributeFlag;
    attributeFlags.reserve(8);

    // Skips missing steps, so Run and Dispose can call every entry without a null test. The list
    // owns nothing.
    const auto add = [this](IExecute* step, const char* name) {
        if (step) {
            executeList.push_back({step, name});
        }
    };
    // This order is the run order at every moment, disposal included: MainShadowmap and DepthMap
    // handle a moment before DrawPass, which was given both.
    add(&Executers::Instance(), "Executers");
    add(&Features::Instance(), "Features");
    add(shaderConstants.get(), "ShaderConstants");
    add(renderTarget.get(), "RenderTarget");
    add(cullings, "Cullings");
    add(forwardLight.get(), "ForwardLight");
    add(mainShadowmap.get(), "MainShadowmap");
    add(earlyDrawPass.get(), "EarlyDrawPass");
    add(depthMap.get(), "DepthMap");
    add(drawPass.get(), "DrawPass");
    add(postProcessing.get(), "PostProcessing");
}

ForwardRender::~ForwardRender() {
    Dispose();
}

void ForwardRender::Run(ProcessStep step) {
    for (const PipelineExecuteItem& item : executeList) {
        ProfilingScope sample(item.name, ProfilingLevel::Level2);
        item.execute->Execute(step, pipelineContext);
        // Only the camera draw resets the blit source between steps, so that no step starts with
        // the one its predecessor left.
        if (step == ProcessStep::CamerRender) {
            RenderPipelineUtil::ResetBlitSource();
        }
    }
}

void ForwardRender::MonitorRenderBegin(Engine::ScriptableRenderContext& context,
                                       std::span<Engine::Camera* const> cameras) {
    // A frame that threw leaves samples open; this one starts balanced.
    Profilings::CloseOpenSamples();
    Cameras::SetCameras(cameras);
    pipelineContext.OnMonitorRenderBegin();
    pipelineContext.context = &context;
    // Must precede Run, so that the steps meet the frame start with this frame's settings.
    pipelineContext.AssemblySetting();
    Run(ProcessStep::MonitorRenderBegin);
    CollectAttributeFlags(cameras);
}

// Asks for every camera's needs before the first is drawn, which lets CameraRender know what later
// cameras want. Entries follow the span's order. The context is left on the last camera until
// CameraRenderBegin sets it again.
void ForwardRender::CollectAttributeFlags(std::span<Engine::Camera* const> cameras) {
    attributeFlags.clear();
    for (Engine::Camera* camera : cameras) {
        pipelineContext.SetCamera(camera);
        AttributeFlag flags = AttributeFlag::None;
        if (postProcessing) {
            flags |= postProcessing->GetAttributeFlag(pipelineContext);
        }
        if (depthMap) {
            flags |= depthMap->GetAttributeFlag(pipelineContext);
        }
        if (mainShadowmap) {
            flags |= mainShadowmap->GetAttributeFlag(pipelineContext);
        }
        flags |= drawPass->GetAttributeFlag(pipelineContext);
        flags |= Features::Instance().GetAttributeFlag(pipelineContext);
        if (cullings) {
            flags |= cullings->GetAttributeFlag(pipelineContext);
        }
        if (effectsAttributeFlag) {
            flags |= effectsAttributeFlag(pipelineContext);
        }
        // Tested after all contributors have answered, so a request from any of them counts:
        // DepthMap alone becomes DepthMap | Intermediate.
        if (HasAny(flags, AttributeFlag::DepthMap | AttributeFlag::IncludeTransparentDepthMap)) {
            flags |= AttributeFlag::Intermediate;
        }
        attributeFlags.push_back(flags);
    }
}

void ForwardRender::CameraRenderBegin(Engine::Camera& camera) {
    // Comes before SetCamera because it clears the camera.
    pipelineContext.OnCameraRenderBegin();
    pipelineContext.SetCamera(&camera);
    // The frame start left -1, so the first camera gets index 0, its place in attributeFlags.
    ++pipelineContext.cameraRenderIndex;
    Cameras::SetCurrentCamera(pipelineContext);
    Run(ProcessStep::CameraRenderBegin);
}

void ForwardRender::CameraRender(Engine::Camera& camera) {
    Engine::ScriptableRenderContext& context = *pipelineContext.context;
    context.SetupCameraProperties(camera);
    pipelineContext.cullingResults = RenderPipelineUtil::GetCullingResults(pipelineContext, false);
    pipelineContext.visibleLights =
        pipelineContext.cullingResults ? &pipelineContext.cullingResults->VisibleLights() : nullptr;
    const auto index = static_cast<size_t>(std::max(pipelineContext.cameraRenderIndex, 0));
    AttributeFlag own = AttributeFlag::None;
    AttributeFlag later = AttributeFlag::None;
    // With three cameras and index 1, own is entry 1 and later is entry 2. For the last camera,
    // later stays None.
    if (index < attributeFlags.size()) {
        own = attributeFlags[index];
        for (size_t next = index + 1; next < attributeFlags.size(); ++next) {
            later |= attributeFlags[next];
        }
    }
    pipelineContext.curCameraAtrributeFlag = own;
    pipelineContext.nextCamerasAttributeFlag = later;
    pipelineContext.camerasAttributeFlag = own | later;
    // Without culling results no step receives the camera draw, and the completion call below is
    // skipped too.
    if (!pipelineContext.cullingResults) {
        return;
    }
    // Runs once the camera's flags are in the context and before any step draws.
    if (depthMap) {
        depthMap->CalcDepthDrawMode(pipelineContext);
    }
    RenderPipelineUtil::ResetBlitSource();
    // The target that the early draw pass pushed comes off however the steps end, so the stack stays balanced.
    // Not from a scope guard: the pop may run the final copy, and a copy that throws must fail the frame, which
    // an exception leaving a destructor would not.
    try {
        Run(ProcessStep::CamerRender);
    } catch (...) {
        earlyDrawPass->OnCameraRenderExecuteComplete(pipelineContext);
        throw;
    }
    // Outside the try block, so a throw from this call does not make it run a second time.
    earlyDrawPass->OnCameraRenderExecuteComplete(pipelineContext);
}

void ForwardRender::CameraRenderEnd(Engine::Camera& /*camera*/) {
    Run(ProcessStep::CamerRenderEnd);
}

void ForwardRender::MonitorRenderEnd() {
    Run(ProcessStep::MonitorRenderEnd);
}

void ForwardRender::Dispose() {
    if (disposed) {
        return;
    }
    // Set before the steps run, so the destructor does nothing after an explicit Dispose.
    disposed = true;
    for (const PipelineExecuteItem& item : executeList) {
        item.execute->Execute(ProcessStep::PipelineDispose, pipelineContext);
    }
    // Comes last, so the shared materials still exist while the steps dispose.
    pipelineContext.OnPipelineDispose();
}

}  // namespace SrpEngine
