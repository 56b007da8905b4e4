/*
 * Drives a frame: makes sure the forward renderer exists, then brackets the whole camera list and
 * each camera in it with begin and end calls. The renderer is built on demand by TryInitialize and
 * torn down by Dispose, with isInitialized telling the two states apart. A teardown service
 * remembers the pipeline that rendered last, so that it can be disposed at shutdown before the
 * services it uses.
 */
#include "render/core/pipeline/WexRenderPipeline.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/QualitySettings.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/ForwardRender.h"
#include "render/core/pipeline/Profilings.h"

namespace SrpEngine {
namespace {

/// Disposes the running pipeline while the services that its steps use still exist. The engine's pipeline hook
/// is made before all of them and so goes after them; this is made after the first frame has touched them all,
/// and so goes before them.
struct PipelineTeardown {
    ~PipelineTeardown() {
        if (pipeline) {
            pipeline->Dispose();
        }
    }
    // Not owned; the pipeline's destructor clears it, so it doesn't dangle.
    WexRenderPipeline* pipeline = nullptr;
};

}  // namespace

WexRenderPipeline::WexRenderPipeline(WexRenderPipelineAsset* asset) : pipelineAsset(asset) {}

WexRenderPipeline::~WexRenderPipeline() {
    // The comparison matters when another pipeline has rendered since: its entry must stay.
    if (auto* teardown = Engine::ExistingService<PipelineTeardown>(); teardown && teardown->pipeline == this) {
        teardown->pipeline = nullptr;
    }
    Dispose();
}

void WexRenderPipeline::Dispose() {
    if (!isInitialized) {
        return;
    }
    Engine::Log::Info("[WexRenderPipeline] Dispose");
    // Cleared first, so a second call, such as the destructor's after the teardown's, returns at
    // once.
    isInitialized = false;
    if (forwardRender) {
        // The guard keeps a failure in the renderer's Dispose from skipping the reset below.
        Engine::Guarded([&] { forwardRender->Dispose(); });
    }
    forwardRender.reset();
}

bool WexRenderPipeline::TryInitialize() {
    // Checked before isInitialized, so a pipeline that is already built also answers false once
    // the engine stops running, and Render only clears.
    if (!SRPEngine::IsEngineRunning() || !pipelineAsset) {
        return false;
    }
    if (isInitialized) {
        return true;
    }
    Engine::Log::Info("[WexRenderPipeline] Initialize");
    isInitialized = true;
    forwardRender = std::make_unique<ForwardRender>(pipelineAsset.Get());
    Engine::Service<Engine::QualitySettings>().SetMasterTextureLimit(
        static_cast<int>(pipelineAsset->quality.masterTextureLimit));
    return true;
}

void WexRenderPipeline::Render(Engine::ScriptableRenderContext& context, std::span<Engine::Camera* const> cameras) {
    if (!TryInitialize()) {
        SRPEngine::ClearColor();
        return;
    }
    ForwardRender& renderer = *forwardRender;
    {
        ProfilingScope sample("MonitorRenderBegin", ProfilingLevel::Level1);
        renderer.MonitorRenderBegin(context, cameras);
    }
    for (Engine::Camera* camera : cameras) {
        Engine::RenderPipelines::BeginCameraRendering(context, *camera);
        // Only chooses the profiling labels: a camera with any tag but MainCamera is sampled under
        // the UI names.
        const bool main = Cameras::GetCameraTag(camera) == CameraTag::MainCamera;
        {
            ProfilingScope sample(main ? "MainCameraRenderBegin" : "UICameraRenderBegin", ProfilingLevel::Level1);
            renderer.CameraRenderBegin(*camera);
        }
        {
            ProfilingScope sample(main ? "MainCameraRender" : "UICameraRender", ProfilingLevel::Level1);
            renderer.CameraRender(*camera);
        }
        // Sends off this camera's recorded work before its end step and before the next camera
        // starts.
        context.Submit();
        {
            ProfilingScope sample(main ? "MainCameraRenderEnd" : "UICameraRenderEnd", ProfilingLevel::Level1);
            renderer.CameraRenderEnd(*camera);
        }
        Engine::RenderPipelines::EndCameraRendering(context, *camera);
    }
    {
        ProfilingScope sample("MonitorRenderEnd", ProfilingLevel::Level1);
        renderer.MonitorRenderEnd();
    }
    // Must stay the last step: the first call creates the service, and its place in the creation
    // order decides when it is destroyed. Later frames only update the pointer.
    Engine::Service<PipelineTeardown>().pipeline = this;
}

}  // namespace SrpEngine
