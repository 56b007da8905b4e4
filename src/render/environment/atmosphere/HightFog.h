#pragma once

#include "engine/base/Color.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// Copies the camera's picture through a height-fog material into the next intermediate target.
class HightFog final : public IFeature {
public:
    explicit HightFog(Engine::Ref<Engine::Material> material) : m_material(std::move(material)) {}

    void Execute(PassEvent passEvent, PipelineContext& pipelineContext) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*pipelineContext*/) override {}
    /// The depth map with the transparent objects in it.
    AttributeFlag GetAttributeFlag(PipelineContext& /*pipelineContext*/) override {
        return AttributeFlag::DepthMap | AttributeFlag::IncludeTransparentDepthMap;
    }

    /// The copy itself, shared with the render engine's twin.
    static void Draw(const Engine::Ref<Engine::Material>& material, PipelineContext& context);

    Engine::Ref<Engine::Material> m_material;
};

/// Makes two screen height fogs from its materials and registers them for the main camera before and after the
/// transparent objects, under the quality switch "HightFog", while enabled.
class HightFogStartup final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<HightFogStartup>& type);

    std::shared_ptr<HightFog> hightFog1;
    std::shared_ptr<HightFog> hightFog2;
    Engine::Ref<Engine::Material> material1;
    Engine::Ref<Engine::Material> material2;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Publishes height-fog values as global shader values and switches "ENABLE_HEIGHT_FOG" on between the begin and
/// the end of each main camera, so that the scene's own materials fog themselves. Values are pushed only once
/// marked dirty.
class SrpMatHeightFog final : public Engine::Component, public IFeature {
public:
    static void Describe(Engine::TypeBuilder<SrpMatHeightFog>& type);

    static constexpr const char* kKeyword = "ENABLE_HEIGHT_FOG";

    void SetDirt() { isDirt = true; }
    void Execute(PassEvent /*passEvent*/, PipelineContext& /*pipelineContext*/) override {}
    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*pipelineContext*/) override {
        return AttributeFlag::SingleInPassEvent;
    }
    void UpdateProperties(PipelineContext& pipelineContext);
    void SetProperties(PipelineContext& pipelineContext);
    bool IsDirt() const { return isDirt; }

    Engine::Color heightColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fogDensity = 1.0f;
    float fogRate = 0.5f;
    float heightStart = 212.5f;
    float heightEnd = 360.9f;
    float heightRate = 1.8f;
    float depthStart = 50.0f;
    float depthEnd = 473.13f;
    float depthRate = 2.36f;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLoaded() override;

    static inline int heightColorId = -1;
    static inline int fogDensityId = -1;
    static inline int fogRateId = -1;
    static inline int heightStartId = -1;
    static inline int heightEndId = -1;
    static inline int heightRateId = -1;
    static inline int depthStartId = -1;
    static inline int depthEndId = -1;
    static inline int depthRateId = -1;
    bool isDirt = true;
};

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

/// The render engine's screen height fog: a component that is itself the feature, at its own pass event.
class SrpHightFog final : public Engine::Component, public IFeature {
public:
    static void Describe(Engine::TypeBuilder<SrpHightFog>& type);

    void Execute(PassEvent passEvent, PipelineContext& pipelineContext) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*pipelineContext*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*pipelineContext*/) override { return AttributeFlag::DepthMap; }

    Engine::Ref<Engine::Material> material;
    PassEvent passEvent = PassEvent::AfterRenderingTransparents;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLoaded() override;
};

}  // namespace SrpEngine::SrpFeatures
