#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSteps.h"

namespace Engine {
class Camera;
class ScriptableRenderContext;
}  // namespace Engine

namespace SrpEngine {

class DrawPass;
class EarlyDrawPass;
class RenderTarget;
class ShaderConstants;

/// The forward renderer: owns the fixed list of eleven steps and the frame's context, and runs the whole list at
/// every moment of the frame. Steps that other parts of the engine supply (lights, shadows, depth map, culling,
/// post-processing) come from PipelineStepProviders when the renderer is made.
class ForwardRender {
public:
    struct PipelineExecuteItem {
        IExecute* execute;
        std::string name;  ///< The step's class name; its profiling name.
    };

    explicit ForwardRender(WexRenderPipelineAsset* asset);
    ~ForwardRender();
    ForwardRender(const ForwardRender&) = delete;
    ForwardRender& operator=(const ForwardRender&) = delete;

    void MonitorRenderBegin(Engine::ScriptableRenderContext& context, std::span<Engine::Camera* const> cameras);
    void CameraRenderBegin(Engine::Camera& camera);
    void CameraRender(Engine::Camera& camera);
    void CameraRenderEnd(Engine::Camera& camera);
    void MonitorRenderEnd();
    void Dispose();

    PipelineContext& Context() { return pipelineContext; }
    const std::vector<PipelineExecuteItem>& Steps() const { return executeList; }
    const std::vector<AttributeFlag>& AttributeFlags() const { return attributeFlags; }

private:
    void Run(ProcessStep step);
    void CollectAttributeFlags(std::span<Engine::Camera* const> cameras);

    std::vector<AttributeFlag> attributeFlags;
    PipelineContext pipelineContext;
    std::unique_ptr<ShaderConstants> shaderConstants;
    std::unique_ptr<RenderTarget> renderTarget;
    std::unique_ptr<IExecute> forwardLight;
    std::unique_ptr<IShadowStep> mainShadowmap;
    std::unique_ptr<EarlyDrawPass> earlyDrawPass;
    std::unique_ptr<IDepthMapStep> depthMap;
    std::unique_ptr<DrawPass> drawPass;
    std::unique_ptr<IPostProcessingStep> postProcessing;
    ICullingStep* cullings = nullptr;
    std::function<AttributeFlag(PipelineContext&)> effectsAttributeFlag;
    std::vector<PipelineExecuteItem> executeList;
    bool disposed = false;
};

}  // namespace SrpEngine
