#pragma once

#include <memory>

#include "engine/graphics/RenderPipeline.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine {

class ForwardRender;

/// The pipeline object that the pipeline asset makes. It draws nothing but black until the engine host runs;
/// its first frame while the host runs builds the forward renderer.
class WexRenderPipeline final : public Engine::RenderPipeline {
public:
    explicit WexRenderPipeline(WexRenderPipelineAsset* asset);
    ~WexRenderPipeline() override;

    void Render(Engine::ScriptableRenderContext& context, std::span<Engine::Camera* const> cameras) override;
    bool TryInitialize();
    void Dispose();

    ForwardRender* Renderer() const { return forwardRender.get(); }
    bool IsInitialized() const { return isInitialized; }

private:
    Engine::Ref<WexRenderPipelineAsset> pipelineAsset;
    std::unique_ptr<ForwardRender> forwardRender;
    bool isInitialized = false;
};

}  // namespace SrpEngine
