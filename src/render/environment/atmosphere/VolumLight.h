#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/volume/VolumeParameter.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/pipeline/SrpFeatureRows.h"
#include "render/core/targets/RtDimensionSize.h"
#include "render/environment/atmosphere/FogProfile.h"
#include "render/environment/atmosphere/LightManager.h"
#include "render/environment/atmosphere/SunDisc.h"

namespace SrpEngine::SrpFeatures {

/// The settings of a volumetric light: its fog and blur materials, its fog profile and the table of the scene's
/// directional lights, gathered when it starts.
template <SkySide kSide>
class VolumLightObjectOf final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VolumLightObjectOf>& type);

    /// "_AtmoFogDirectionalLightScatterIntensity" on the material.
    void UpdateShader(Engine::Material& material) const;

    Engine::Ref<Engine::Material> materialFog;
    Engine::Ref<Engine::Material> materialBlur;
    Engine::Ref<FogProfileOf<kSide>> fogProfile;
    int32_t vLLevel = 0;  ///< 1 lays the fog on without blurring it first.
    float FogDirectionalLightScatterIntensity = 2.0f;
    LightManagerOf<kSide> lightManager;
    Engine::Color FogColor = Engine::kWhite;
    float FogStartDepth = 0.0f;
    float FogEndDepth = 0.0f;

private:
    void OnStart() override;
    void OnLoaded() override;
};

/// Light shafts and fog lit by the scene's directional lights, laid over the camera's picture before
/// post-processing: the fog pass into a temporary target, blurred unless `vLLevel` is 1, and blended on.
template <SkySide kSide>
class VolumLightOf : public IFeature {
public:
    explicit VolumLightOf(Engine::Ref<VolumLightObjectOf<kSide>> volumLightObject);

    void Execute(PassEvent passEvent, PipelineContext& pipelineContext) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*pipelineContext*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*pipelineContext*/) override { return AttributeFlag::DepthMap; }

    const Engine::Ref<VolumLightObjectOf<kSide>>& VolumLightObject() const { return volumLightObject; }

private:
    /// The size of the temporary targets, or false when the pipeline's settings have no row for it.
    static bool TargetSize(const PipelineContext& context, RtDimensionSize& size);

    Engine::Ref<VolumLightObjectOf<kSide>> volumLightObject;
};

/// The render engine's volumetric light.
class VolumLight final : public VolumLightOf<SkySide::Engine> {
public:
    using VolumLightOf::VolumLightOf;
};

/// Ties a sun object and volumetric-light settings together: names the sun in its side's registry, makes the sun
/// disc and the volumetric light, and registers both for the main camera before post-processing while enabled.
template <SkySide kSide>
class VolumeLightStartupOf final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VolumeLightStartupOf>& type);

    std::shared_ptr<IFeature> sun;
    Engine::Ref<SunObjectOf<kSide>> sunObject;
    std::shared_ptr<IFeature> volumLight;
    Engine::Ref<VolumLightObjectOf<kSide>> volumLightObject;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

using SrpVolumLightObject = VolumLightObjectOf<SkySide::Engine>;
using SrpVolumeLightStartup = VolumeLightStartupOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine {

/// The game's volumetric light.
class VolumLight final : public SrpFeatures::VolumLightOf<SrpFeatures::SkySide::Game> {
public:
    using VolumLightOf::VolumLightOf;
};

using VolumeLightStartup = SrpFeatures::VolumeLightStartupOf<SrpFeatures::SkySide::Game>;

}  // namespace SrpEngine

namespace Game {
using QVVolumLightObject = SrpEngine::SrpFeatures::VolumLightObjectOf<SrpEngine::SrpFeatures::SkySide::Game>;
}
