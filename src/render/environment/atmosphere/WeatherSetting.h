#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/environment/atmosphere/WeatherSystem.h"

namespace Engine {
class CommandBuffer;
}

namespace SRPWeatherSystem {

class WeatherSetting;

/// The drawing half of the weather: pushes the weather's values to the sun, the fog and the materials, draws a
/// full-screen weather mask, blurs sun shafts out of it by day, and paints sky, clouds, stars, lightning and shafts
/// over the opaque scene into the next intermediate target.
class WeatherRenderPass {
public:
    explicit WeatherRenderPass(WeatherSetting& setting);

    void Execute(SrpEngine::PipelineContext& context);
    static void SetKeyword(Engine::Material& material, int keyword, bool enable);

private:
    void DrawPreWeather(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, int width, int height);
    void DrawSunRadial(Engine::CommandBuffer& cmd, int width, int height);

    WeatherSetting& setting;
    int WeatherTexID;
    int SunTexID;
    int SunTempTexID;
    int RainTexID;
};

/// The scene's weather, as a render feature of the main camera after its opaque geometry: each frame it advances
/// the weather system and draws it.
class WeatherSetting final : public Engine::Component, public SrpEngine::IFeature, public SrpEngine::IFeatureTrigger {
public:
    static void Describe(Engine::TypeBuilder<WeatherSetting>& type);

    bool OnCheckTrigger(SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::ProcessStep /*processStep*/, SrpEngine::PipelineContext& /*context*/) override {}
    SrpEngine::AttributeFlag GetAttributeFlag(SrpEngine::PipelineContext& /*context*/) override {
        return SrpEngine::AttributeFlag::DepthMap | SrpEngine::AttributeFlag::SingleInPassEvent;
    }

    /// None while the component is disabled or without a configuration that plays.
    WeatherSystem* GetWeatherSystem() const { return weatherSystem.get(); }

    Engine::Ref<Engine::Light> sun;
    Engine::Ref<Engine::Material> blitMaterial;
    Engine::Ref<WeatherConfig> weatherConfig;
    Engine::Ref<Engine::Renderer> rainMeshRenderer;
    std::vector<Engine::Ref<WeatherSpecialAreaAgent>> weatherSpecialAreaAgents;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Init();

    std::unique_ptr<WeatherRenderPass> renderPass;
    std::unique_ptr<WeatherSystem> weatherSystem;
};

/// The features-profile row that switches the weather by quality level.
class SrpWeatherSetting final : public SrpEngine::SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpWeatherSetting>& type);
};

}  // namespace SRPWeatherSystem
