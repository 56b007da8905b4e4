#pragma once

#include <cstdint>

namespace SrpEngine {

class PipelineContext;

/// The moments of a frame at which every pipeline step is called.
enum class ProcessStep : int32_t {
    MonitorRenderBegin = 0,  ///< Once per frame, before any camera.
    CameraRenderBegin = 1,   ///< Per camera, first.
    CamerRender = 2,         ///< Per camera, the drawing.
    CamerRenderEnd = 3,      ///< Per camera, after the context was submitted.
    MonitorRenderEnd = 4,    ///< Once per frame, after the last camera.
    PipelineDispose = 5,     ///< Once, when the pipeline goes.
};

/// What a camera needs from the frame; a flag set.
enum class AttributeFlag : int32_t {
    None = 0,
    Intermediate = 1,                ///< Drawn into the intermediate colour and depth targets.
    DepthMap = 2,                    ///< A depth map of the camera is read.
    SingleInPassEvent = 4,           ///< Features only: one feature of this class per pass event.
    IncludeTransparentDepthMap = 8,  ///< The depth map holds transparent depth too.
    ExpensivePreDepthMap = 16,       ///< An expensive depth pre-pass is asked for.
};

constexpr AttributeFlag operator|(AttributeFlag a, AttributeFlag b) {
    return static_cast<AttributeFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AttributeFlag operator&(AttributeFlag a, AttributeFlag b) {
    return static_cast<AttributeFlag>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr AttributeFlag& operator|=(AttributeFlag& a, AttributeFlag b) {
    return a = a | b;
}
/// Whether any bit of `bits` is set in `flags`.
constexpr bool HasAny(AttributeFlag flags, AttributeFlag bits) {
    return (flags & bits) != AttributeFlag::None;
}

/// The kind of a camera, from its scene tag.
enum class CameraTag : int32_t {
    Untagged = 0,
    SceneCamera = 1,
    PreviewCamera = 2,
    MainCamera = 3,
    UICamera = 4,
    UISceneCamera = 5,
};

/// A set of camera kinds: bit n is kind n.
enum class CameraTagFlag : int32_t {
    None = 0,
    Untagged = 1,
    SceneCamera = 2,
    PreviewCamera = 4,
    MainCamera = 8,
    UICamera = 16,
    UISceneCamera = 32,
};

constexpr CameraTagFlag operator|(CameraTagFlag a, CameraTagFlag b) {
    return static_cast<CameraTagFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasTag(CameraTagFlag flags, CameraTag tag) {
    return (static_cast<int32_t>(flags) & (1 << static_cast<int32_t>(tag))) != 0;
}

/// Which per-camera values the camera registry has computed for the camera being drawn.
enum class CameraCalcedFlag : int32_t {
    None = 0,
    FrustumPlanes = 2,
    FrustumCorners = 4,
    FrustumBounds = 8,
    GPUVpMatrix = 16,
    CPUVpMatrix = 32,
};

/// The fixed points inside one camera's drawing at which features run, in drawing order.
enum class PassEvent : int32_t {
    BeforeEarlyDrawPass = 0,
    AfterRenderingOpaques = 1,
    BeforeRenderingTransparents = 2,
    AfterRenderingTransparents = 3,
    BeforeRenderingPostProcessing = 4,
    AfterRenderingPostProcessing = 5,
};

/// GPU-driven switches of the pipeline asset; a flag set.
enum class GPUDrivenFlag : int32_t { None = 0, GenDepthMap = 1, Revrse = 2 };

/// How the depth map is produced.
enum class DepthMapOption : int32_t { Auto = 0, PerDraw = 1, DelayBlit = 2 };

/// The one way to take part in the frame road: called with every process step of the frame.
class IExecute {
public:
    virtual ~IExecute() = default;
    virtual void Execute(ProcessStep processStep, PipelineContext& pipelineContext) = 0;
};

/// Something that draws or prepares at a pass event of a camera's drawing.
class IFeature : public IExecute {
public:
    using IExecute::Execute;
    virtual void Execute(PassEvent passEvent, PipelineContext& pipelineContext) = 0;
    virtual AttributeFlag GetAttributeFlag(PipelineContext& pipelineContext) = 0;
};

/// Decides, each time it is asked, whether a feature runs for this context.
class IFeatureTrigger {
public:
    virtual ~IFeatureTrigger() = default;
    virtual bool OnCheckTrigger(PipelineContext& pipelineContext) = 0;
};

/// A replacement for the engine's sky box.
class ISkybox {
public:
    virtual ~ISkybox() = default;
    virtual void Draw(PipelineContext& pipelineContext) = 0;
};

}  // namespace SrpEngine
