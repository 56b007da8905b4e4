#pragma once

#include <memory>

#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/environment/atmosphere/WeatherConfig.h"

namespace Engine {
class Camera;
class CommandBuffer;
}  // namespace Engine

namespace SRPWeatherSystem {

class RadialLightSetting;

/// Draws a sun mask at a fraction of the screen, smears it toward the sun's screen point and lays the shafts over
/// the picture; every value goes to the shaders as a global.
class RadialLightRenderPass {
public:
    explicit RadialLightRenderPass(RadialLightSetting& setting);
    void Execute(SrpEngine::PipelineContext& context);

private:
    void DrawPreWeather(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, int width, int height);
    void DrawSunRadial(Engine::CommandBuffer& cmd, int width, int height);

    RadialLightSetting& setting;
    int WeatherTexID;
    int SunTexID;
    int SunTempTexID;
    int dayNightKeyword;
    float time = 0.0f;
};

/// Sun shafts over the main camera's picture without the rest of the weather, drawn only while the sun's square
/// overlaps the screen.
class RadialLightSetting final : public Engine::Component,
                                 public SrpEngine::IFeature,
                                 public SrpEngine::IFeatureTrigger {
public:
    static void Describe(Engine::TypeBuilder<RadialLightSetting>& type);

    bool OnCheckTrigger(SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) override;
    void Execute(SrpEngine::ProcessStep processStep, SrpEngine::PipelineContext& context) override;
    /// Asks for the depth map only while the sun is in view of the camera being drawn, tested now.
    SrpEngine::AttributeFlag GetAttributeFlag(SrpEngine::PipelineContext& context) override;

    /// Whether the square of the sun's range around its point overlaps the camera's viewport.
    bool SunInViewOf(const Engine::Camera& camera, Engine::Vector3& worldPos, Engine::Vector3& viewport) const;

    bool enableDayNight = false;
    Engine::Ref<Engine::Light> sun;
    Engine::Color sunColor = Engine::kWhite;
    float sunScale = 0.1f;
    Engine::Color sunRadialColor{0.0f, 0.0f, 0.0f, 0.0f};
    float sunColorIntensity = 1.0f;
    float mainLightIntensity = 0.0f;
    DownSample sunLightDownSample = DownSample::Down_2;
    DownSample radialDownSample = DownSample::Down_8;
    float sunDirDistance = 1000000.0f;
    float sunRange = 500000.0f;
    float sunScattered = 3.49f;
    float sunShaftBlurRadius = 5.0f;
    int32_t radialCount = 2;
    Engine::Vector4 fogFlowSpeed{0.0f, -0.2f, 1.0f, 0.0f};
    Engine::Ref<Engine::Texture> fogTex;
    float cloudHeight = 1000.0f;
    Engine::Vector4 cloudSphereCenter{0.0f, -7000.0f, 0.0f, 10000.0f};
    Engine::Ref<Engine::Material> blitMaterial;
    SrpEngine::PassEvent passEvent = SrpEngine::PassEvent::AfterRenderingTransparents;

    Engine::Vector3 sunWorldPos{0.0f};
    Engine::Vector3 viewportPos{0.0f};
    bool isSunInView = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLoaded() override;

    std::unique_ptr<RadialLightRenderPass> renderPass;
};

/// The features-profile row that switches the radial light by quality level.
class SrpRadialLightSetting final : public SrpEngine::SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpRadialLightSetting>& type);
};

}  // namespace SRPWeatherSystem
