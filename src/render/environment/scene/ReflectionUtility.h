#pragma once

#include <optional>
#include <utility>

#include "engine/base/Math.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RtDimensionSize.h"

namespace Engine {
class Camera;
}

namespace SrpEngine {

/// The mathematics of a mirrored camera.
struct ReflectionUtility {
    /// The reflection in the plane through `point` with the unit normal `normal`.
    static Engine::Matrix4x4 CaculateReflectMatrix(const Engine::Vector3& normal, const Engine::Vector3& point);
    /// The camera's view mirrored in the plane, and its projection with the near plane moved onto the plane,
    /// `clipPlaneOffset` further along the normal.
    static std::pair<Engine::Matrix4x4, Engine::Matrix4x4> GetMatrixs(const Engine::Camera& camera,
                                                                      const Engine::Vector3& normal,
                                                                      const Engine::Vector3& point,
                                                                      float clipPlaneOffset);
};

/// What a mirrored draw draws; a flag set.
enum class ReflectionDrawTag : int32_t { Opaque = 1, Skybox = 2, Transparent = 4 };

constexpr bool HasTag(ReflectionDrawTag tags, ReflectionDrawTag tag) {
    return (static_cast<int32_t>(tags) & static_cast<int32_t>(tag)) != 0;
}

/// One draw of the scene seen through a camera mirrored in a plane, into a texture that a reflective surface
/// samples: the owner's destination, or the camera temporary "_ReflectTexture".
class MirrorReflection : public RenderObjects {
public:
    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return attributeFlag; }

    void SetPlane(Engine::Transform* mirror, float offset, std::optional<Engine::Vector3> normal = std::nullopt);
    void SetAttributeFlag(AttributeFlag flag) { attributeFlag = flag; }
    void SetOverrideDestRt(const Engine::RenderTargetIdentifier& target) { overrideDestRt = target; }
    void SetRtDimensionSize(RtDimensionSize size) { rtDimensionSize = size; }
    /// Draws only the pass of that name, with no per-object data.
    void ImprovePerformance(std::string_view passName);
    /// The mirror's plane as it stands now: its position, and `normalDir` or else its up vector.
    std::pair<Engine::Matrix4x4, Engine::Matrix4x4> GetMatrixs(const Engine::Camera& camera) const;

    RenderTargetHandle rtHandle;
    float clipPlaneOffset = 0.07f;
    std::optional<Engine::Vector3> normalDir;
    AttributeFlag attributeFlag = AttributeFlag::Intermediate | AttributeFlag::DepthMap;
    Engine::Ref<Engine::Transform> transform;
    RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
    Engine::RenderTargetIdentifier overrideDestRt = RenderTarget::None();
    bool isPerformance = false;

protected:
    MirrorReflection();
    /// Whether this member draws for the context's camera.
    virtual bool RunsFor(const PipelineContext& context) const = 0;
    /// Culls again through the mirror; the results go into the context for the draw.
    virtual bool CullsAgain() const { return false; }
    void DrawLayers(PipelineContext& context, const Engine::RenderQueueRange& queues, int layerMask,
                    uint32_t renderingLayerMask, Engine::SortingCriteria sorting);
};

/// The water's and the UI mirrors' reflection: every camera but the UI camera, from its own culling results.
class QVReflection : public MirrorReflection {
public:
    QVReflection(ReflectionDrawTag drawTag, uint32_t renderMask);

    void Render(PipelineContext& context) override;
    void DrawOpaque(PipelineContext& context) override;
    void DrawTransparent(PipelineContext& context) override;
    void SetRenderingLayerMask(uint32_t mask) { _renderMask = mask; }

    uint32_t _renderMask;
    ReflectionDrawTag _drawTag;

protected:
    bool RunsFor(const PipelineContext& context) const override;
};

/// The UI camera's reflection of its own layers, culled again through the mirror.
class UICloneReflection final : public QVReflection {
public:
    UICloneReflection(int layerMask, ReflectionDrawTag drawTag, uint32_t renderMask);

    void DrawOpaque(PipelineContext& context) override;
    void DrawTransparent(PipelineContext& context) override;

protected:
    bool RunsFor(const PipelineContext& context) const override;
    bool CullsAgain() const override { return true; }
};

/// The render engine's own reflection: every camera, all layers of the Reflection rendering layer.
class Reflection final : public MirrorReflection {
public:
    Reflection();

    void Render(PipelineContext& context) override;
    void DrawOpaque(PipelineContext& context) override;

protected:
    bool RunsFor(const PipelineContext& /*context*/) const override { return true; }
    bool CullsAgain() const override { return true; }
};

}  // namespace SrpEngine
