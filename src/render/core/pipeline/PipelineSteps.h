#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// The depth-map step of the forward renderer, as the draw pass calls it.
class IDepthMapStep : public IExecute {
public:
    virtual AttributeFlag GetAttributeFlag(PipelineContext& context) = 0;
    /// Chooses, before the camera's steps run, how this camera's depth map is produced.
    virtual void CalcDepthDrawMode(PipelineContext& context) = 0;
    /// After the opaque stage: copies the camera's depth into the depth map when that is the chosen way.
    virtual void CopyDepthMap(PipelineContext& context) = 0;
    /// After the transparent renderers: adds transparent depth when a camera asked for it.
    virtual void DrawTransparentDepth(PipelineContext& context) = 0;
};

/// The main-light shadow step, as the draw pass and the frame road call it.
class IShadowStep : public IExecute {
public:
    virtual AttributeFlag GetAttributeFlag(PipelineContext& context) = 0;
    /// After the opaque stage: resolves the screen-space shadow for the camera that drew the shadows.
    virtual void ResolveScreenSpaceShadow(PipelineContext& context) = 0;
};

/// The culling module as a step: its attribute flags and the Hi-Z pyramid after the transparent stage.
class ICullingStep : public IExecute {
public:
    virtual AttributeFlag GetAttributeFlag(PipelineContext& context) = 0;
    virtual void TryGenHizMipmap(PipelineContext& context) = 0;
};

/// The post-processing step: the last of the list, raising the two post-processing pass events.
class IPostProcessingStep : public IExecute {
public:
    virtual AttributeFlag GetAttributeFlag(PipelineContext& context) = 0;
};

/// The world's draws inside the main opaque stage: terrain, GPU-instanced groups and clusters.
class IWorldDrawing {
public:
    virtual ~IWorldDrawing() = default;
    virtual void PreDrawTerrain(PipelineContext& context) = 0;
    virtual void DrawInstances(PipelineContext& context) = 0;
    virtual void DrawClusters(PipelineContext& context) = 0;
    virtual void DrawTerrain(PipelineContext& context) = 0;
    /// Inside each shadow cascade, after the renderers cast: the world's own casters, with the cascade's view and
    /// biases already set; `viewProjection` is that view's, for the casters to leave out what cannot reach it.
    virtual void DrawShadowCasters(PipelineContext& /*context*/, const Engine::Matrix4x4& /*viewProjection*/) {}
};

/// Pass names that the draw passes add to their own lists, as interned tags; `session` changes with every edit.
struct ExtraPassNames {
    int session = 0;
    std::vector<int> extra;
    std::vector<int> extraUI;  ///< Added for the UI camera only.
};

/// Where the steps of the forward renderer that other parts of the render engine build are supplied, a service. The
/// forward renderer asks each factory once, when it is made; a slot left empty is a step that is not there, and the
/// calls into it are skipped.
struct PipelineStepProviders {
    std::function<std::unique_ptr<IExecute>()> forwardLight;
    std::function<std::unique_ptr<IShadowStep>()> mainShadowmap;
    std::function<std::unique_ptr<IDepthMapStep>()> depthMap;
    std::function<std::unique_ptr<IPostProcessingStep>()> postProcessing;
    /// The culling module lives for the process; the forward renderer only borrows it.
    std::function<ICullingStep*()> cullings;
    /// The effect module's contribution to a camera's attribute flags.
    std::function<AttributeFlag(PipelineContext&)> effectsAttributeFlag;
    /// The world modules' draws; empty until the world is built.
    IWorldDrawing* worldDrawing = nullptr;
    /// The registry of extra pass names, when there is one.
    const ExtraPassNames* extraShaderTags = nullptr;
};

}  // namespace SrpEngine
