#pragma once

#include "render/core/pipeline/Features.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// The scene-reflection switch of the render engine's own features settings.
struct SRPSceneReflectionSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<SRPSceneReflectionSetting>& type);

    bool useReflectionTex = false;
    bool useRefractionTex = false;
    bool useDepthTex = false;
    RtDimensionSize skyReflectionRtSize = RtDimensionSize::Percent50;
    RtDimensionSize reflectionRtSize = RtDimensionSize::Percent50;
    RtDimensionSize refractionRtSize = RtDimensionSize::Percent50;
};

/// The render engine's names of its switches.
struct SRPFeaturesName {
    static constexpr const char* SRPSceneReflection = "SRSceneReflection";
};

/// The render engine's features settings: registers its switch rows under their names when enabled.
class SRPFeaturesSettings final : public FeaturesSettings {
public:
    static void Describe(Engine::TypeBuilder<SRPFeaturesSettings>& type);

    /// Every registered row counts as changed.
    void MarkDirty();

    SRPSceneReflectionSetting sceneReflection;

private:
    void OnEnable() override;
};

}  // namespace SrpEngine
