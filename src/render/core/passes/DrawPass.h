#pragma once

#include <span>
#include <vector>

#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {

/// The step that draws a camera's renderers: the opaque stage (depth pre-pass, opaque queues with and without alpha
/// test, sky, world draws, depth copy, screen-space shadow), then the transparent stage (at low resolution when the
/// quality asks for it), with the pass events between. It is also the plain final copy to the screen.
class DrawPass final : public IExecute, public IBlit {
public:
    /// A draw's pass-name list: the base names, then the extra names of the registry; the UI list adds the extra
    /// UI names that it lacks.
    class ShaderTagItem {
    public:
        explicit ShaderTagItem(std::span<const int> names);
        void UpdateExtraShaderTag(std::span<const int> extra, std::span<const int> extraUI);
        const std::vector<int>& TagIdList() const { return tagIdList; }
        const std::vector<int>& UITagIdList() const { return uiTagIdList; }

    private:
        std::vector<int> tagIdList;
        std::vector<int> uiTagIdList;
        size_t originalTagCount;
    };

    /// The depth-map step of the same renderer, or none when the engine has no such step.
    explicit DrawPass(IDepthMapStep* depthMap, IShadowStep* mainShadowmap, ICullingStep* cullings);

    void Execute(ProcessStep processStep, PipelineContext& context) override;
    void BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context);

    const ShaderTagItem& ShaderTags() const { return shaderTagTagItem; }

private:
    void UpdateExtraShaderTag();
    void DrawCamera(PipelineContext& context);
    void DrawFullOpaque(PipelineContext& context);
    void DrawTransparentStage(PipelineContext& context);
    bool TryDrawLowResolutionTransparent(PipelineContext& context);
    void DrawSkybox(PipelineContext& context);
    void Draw(PipelineContext& context, std::span<const int> tags, Engine::SortingCriteria sort,
              const Engine::RenderQueueRange& queues, uint32_t renderingLayers,
              const Engine::RenderStateBlock* state = nullptr, bool noPerObjectData = false);
    const Engine::RenderStateBlock* OpaqueState(const PipelineContext& context, bool alphaTest) const;

    ShaderTagItem depthOnlyTagItem;
    ShaderTagItem depthOnlyMidTagItem;
    ShaderTagItem shaderTagTagItem;
    ShaderTagItem shaderMidTagTagItem;
    int extraShaderTagSession = -1;
    IDepthMapStep* depthMap;
    IShadowStep* mainShadowmap;
    ICullingStep* cullings;
    RenderTargetHandle rtColorHandle;
    RenderTargetHandle rtDepthHandle;
    Engine::RenderStateBlock defaultRenderStateBlock;
    Engine::RenderStateBlock preZStateBlock;
    Engine::RenderQueueRange opaqueNoAlpahTestQueue;  ///< 1000 to 2449.
    Engine::RenderQueueRange alphaTestQueue;          ///< 2450 to 2500.
};

}  // namespace SrpEngine
