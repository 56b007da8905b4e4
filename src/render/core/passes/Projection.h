#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/RenderContext.h"
#include "render/core/pipeline/Features.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// A projector drawn as a render feature: culls the scene with the projector's own frustum, gives the projector's
/// material the world-to-projector-texture matrix "_ProjectionMatrix", and draws the receivers again with it. Its
/// user registers it for a camera kind and a pass event.
class Projection : public IFeature {
public:
    Projection();

    void SetIsDraw(bool value) { isDraw = value; }
    void SetIsInTransparent(bool value) { isTransparent = value; }
    /// Takes the projector's shape now; its position and rotation are read at every cull.
    void SetProjector(const Engine::Ref<Engine::Projector>& newProjector);

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::None; }

    /// The camera's culling parameters with the projector's six planes; false when the camera cannot cull.
    bool GetCullingParameters(PipelineContext& context, Engine::ScriptableCullingParameters& parameters);
    void RenderInCullingResults(PipelineContext& context, const Engine::CullingResults& results);
    Engine::Vector3 LocalToWorld(const Engine::Vector3& point) const;

    /// Projector space to texture space: x and y over w run 0 to 1 across, z runs 0 to 1 from near to far.
    const Engine::Matrix4x4& ProjectionMatrix() const { return projectionMatrix; }
    const std::array<Engine::Vector3, 8>& VerticesVS() const { return verticesVS; }
    const std::array<Engine::Plane, 6>& ClipPlanes() const { return clipPlanes; }

protected:
    /// Every layer that the projector does not ignore.
    int ReceiverLayerMask() const;
    Engine::RenderQueueRange QueueRange() const;
    Engine::SortingCriteria Sorting() const;
    /// The projector's position and rotation, without scale.
    Engine::Matrix4x4 PoseMatrix() const;

    Engine::Ref<Engine::Projector> projector;
    std::vector<int> shaderTagIdList;  ///< "Forward" and "SRPDefaultUnlit", interned.
    Engine::Matrix4x4 projectionMatrix{1.0f};
    std::array<Engine::Vector3, 8> verticesVS{};
    std::array<Engine::Vector3, 8> verticesWS{};
    std::array<Engine::Plane, 6> clipPlanes{};
    int projectionMatrixID;
    bool isDraw = true;
    bool isTransparent = false;
    Engine::Matrix4x4 localToWorldMatrix{1.0f};

private:
    void UpdateProjectionMatrix();
    void UpdateFrustumCorners();
};

/// A projected blob shadow: renders the chosen casters, seen from the projector, into the one-channel texture
/// "_ProjectionShadowTexture", which the projector's material reads on the receivers.
class ShadowProject final : public Projection {
public:
    ShadowProject();

    void SetProjector(const Engine::Ref<Engine::Projector>& newProjector, int newCastShadowLayerMask,
                      const Engine::Ref<Engine::Material>& newOverrideMaterial, RtDimensionSize newRtDimensionSize);
    void SetRtDimensionSize(RtDimensionSize size) { rtDimensionSize = size; }

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}

    int CastShadowLayerMask() const { return castShadowLayerMask; }

private:
    void RenderCasterShadow(PipelineContext& context, const Engine::CullingResults& results);

    RenderTargetHandle rtHandle;
    int castShadowLayerMask = 0;
    Engine::Ref<Engine::Material> overrideMaterial;
    RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
};

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

/// The quality switch of the scene's shadow projector, registered as "SceneShadowProjector".
struct SceneShadowProjectorSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<SceneShadowProjectorSetting>& type);

    RtDimensionSize rtSize = RtDimensionSize::Percent50;  ///< The caster texture's size.
};

}  // namespace SrpEngine::SrpFeatures
