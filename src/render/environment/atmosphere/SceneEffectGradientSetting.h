#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// A colour wave through the scene from the component's position: an edge moves out, faster and faster, leaving
/// the scene tinted and greyed behind it; `isReverse` pulls it back in. The scene shaders do the colouring from four
/// globals that this feature publishes before the main camera's early draw pass.
class SceneEffectGradientSetting final : public Engine::Component, public IFeature, public IFeatureTrigger {
public:
    static void Describe(Engine::TypeBuilder<SceneEffectGradientSetting>& type);

    static constexpr float MAX_DISTANCE = 10000000.0f;

    bool OnCheckTrigger(PipelineContext& /*context*/) override { return true; }
    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::SingleInPassEvent; }
    static float GetTime();

    float grayScale = 1.0f;
    Engine::Color sceneColor{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Color edgeColor = Engine::kWhite;
    float edgePow = 2.0f;
    float edgeWidth = 10.0f;
    float edgeMoveSpeed = 1.0f;
    bool isReverse = false;
    float reverseSpeed = 1.0f;
    float reverseDistance = 2000.0f;
    float edgeMoveDistance = 0.0f;

private:
    void OnEnable() override;
    void OnDisable() override;

    int sceneGradRangeDataID = -1;
    int sceneGradEdgeColorID = -1;
    int sceneGradColorID = -1;
    int sceneGradCenterID = -1;
    int keywordID = -1;
    float startTime = 0.0f;
    float lastTime = 0.0f;
    bool lastDir = false;
};

/// The features-profile row that switches the scene gradient by quality level.
class SrpSceneEffectGradientSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpSceneEffectGradientSetting>& type);
};

}  // namespace SrpEngine
