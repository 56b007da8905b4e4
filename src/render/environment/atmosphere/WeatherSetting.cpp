/*
 * Plays the configured weather and draws it over the main camera's picture after the opaque
 * objects. Enabling the component builds a weather system and a render pass together and registers
 * the component as a feature; disabling undoes this. When triggered, the system advances first,
 * then the pass copies its current values into the light, the fog setting and the materials. The
 * pass next records a weather texture, optional sun shafts blurred from it, and a final composite
 * that reads both. The system and the pass exist only as a pair, and the drawing code relies on
 * the checks made before it.
 */
#include "render/environment/atmosphere/WeatherSetting.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/atmosphere/WeatherShaderID.h"

namespace SRPWeatherSystem {
namespace {

namespace Pass {
// These numbers select a pass of the weather material, so they must match the order of the passes
// in its shader. They do not give the running order: the mask (2) comes first, then the blur (1)
// if there are shafts, and the composite (0) last.
constexpr int kComposite = 0;
constexpr int kShaftBlur = 1;
constexpr int kMask = 2;
}  // namespace Pass

/// The keywords of the weather material, interned once.
struct WeatherKeywords {
    int sunShaft = Engine::PropertyId("ENABLE_SUN_SHAFT");
    int night = Engine::PropertyId("ENABLE_NIGHT");
    int rain = Engine::PropertyId("ENABLE_RAIN");
    int rainStorm = Engine::PropertyId("ENABLE_RAIN_STORM");
    int snow = Engine::PropertyId("ENABLE_SNOW");
    // Set on the rain material, while the five keywords above are set on the weather material.
    int rainHeightMask = Engine::PropertyId("ENABLE_RAIN_HEIGHTMASK");
};

const WeatherKeywords& Keywords() {
    return Engine::Service<WeatherKeywords>();
}

// The fourth component is free for an unrelated number, which saves a separate property; the cloud
// height travels this way beside the camera direction.
Engine::Vector4 ToVector(const Engine::Vector3& v, float w) {
    return {v.x, v.y, v.z, w};
}

}  // namespace

// The pass takes the weather system and the materials from its owner whenever it draws, so the
// owner must outlive it.
WeatherRenderPass::WeatherRenderPass(WeatherSetting& owner)
    : setting(owner),
      WeatherTexID(Engine::PropertyId("_WeatherTex")),
      SunTexID(Engine::PropertyId("_SunTex")),
      SunTempTexID(Engine::PropertyId("_SunTempTex")),
      RainTexID(Engine::PropertyId("_RainTex")) {}

void WeatherRenderPass::SetKeyword(Engine::Material& material, int keyword, bool enable) {
    material.SetKeyword(keyword, enable);
}

// Records one command buffer that reads the current colour target and writes the next one. If the
// targets, the weather system, the render context or the camera is absent, it returns before
// touching anything, and the picture stays as it was.
void WeatherRenderPass::Execute(SrpEngine::PipelineContext& context) {
    SrpEngine::RenderTarget* targets = SrpEngine::RenderTarget::Instance();
    WeatherSystem* system = setting.GetWeatherSystem();
    if (targets == nullptr || system == nullptr || !context.context || context.camera == nullptr ||
        targets->IntermediateIndex() == -1) {
        return;
    }
    int width = 0;
    int height = 0;
    SrpEngine::RenderTextures::GetRenderTextureSize(SrpEngine::RtDimensionSize::Full, width, height);
    // Keeps the sizes at one pixel or more, as textures are allocated from them.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Taken before the next target is requested below; the composite needs the picture as it stood
    // before that switch.
    const Engine::RenderTargetIdentifier source = targets->GetIntermediateColorRT();
    // Colour alone is cleared: what is drawn after the weather still needs the scene's depth.
    const Engine::RenderTargetIdentifier target =
        targets->NextIntermediateColorRT(context, SrpEngine::RenderBufferAction::ColorOnlyStoreClearColor());
    const auto cmd = Engine::CommandBufferPool::Get("WeatherSystem");
    // Has to come first: it fills the weather texture that the shaft blur starts from and sets the
    // material up for the later passes.
    DrawPreWeather(*cmd, context, width, height);
    // One reading decides both the drawing and the release of the sun texture, so the two cannot
    // disagree.
    const bool shafts = system->EnableSunShaft;
    if (shafts) {
        DrawSunRadial(*cmd, width, height);
    }
    // Only the scene colour is passed as the source. The weather and sun textures are bound by
    // their ids, so they may be released only after this blit.
    cmd->Blit(source, target, setting.blitMaterial, Pass::kComposite);
    cmd->ReleaseTemporaryRT(WeatherTexID);
    if (shafts) {
        cmd->ReleaseTemporaryRT(SunTexID);
    }
    // The commands are handed over before the buffer goes back to the pool, where another user may
    // take it and refill it.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

// Copies the frame's weather into the light, the fog setting and the materials, then records the
// mask. It dereferences the system, sun and weather material without testing them: Execute has
// checked the system, OnCheckTrigger the other two.
void WeatherRenderPass::DrawPreWeather(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, int width,
                                       int height) {
    WeatherSystem& system = *setting.GetWeatherSystem();
    const WeatherConfig& config = *system.Config();
    Engine::Material& material = *setting.blitMaterial;
    const WeatherShaderID& ids = WeatherShaderID::Get();
    const Engine::Camera& camera = *context.camera;

    Engine::Light& sun = *setting.sun;
    // Writes to the scene's own light, so an intensity set elsewhere is overwritten whenever the
    // weather draws.
    sun.intensity = system.mainLightIntensity;
    if (config.mainLightAngleMove) {
        // Counts half turns and keeps the fraction: an angle of 1.25 leaves 0.25 and gives 45
        // degrees, while exactly 1 starts again at 0. The sign survives fmod, so -0.25 gives -45.
        const float turns = std::fmod(system.mainLightAngle, 1.0f);
        sun.GetTransform().SetEulerAngles({turns * 180.0f, config.mainLightAngleY, 0.0f});
    }
    // This setting is shared by the whole renderer, so the weather's fog colour reaches beyond the
    // weather material.
    Engine::Service<Engine::RenderSettings>().fogColor = system.fogColor;
    // The inverse of projection times view leads from clip space back to world space. It is
    // computed once for both the rain and the weather material.
    const Engine::Matrix4x4 invVP = Engine::Inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());

    const WeatherKeywords& keywords = Keywords();
    // Every keyword is written on each draw, off as well as on; otherwise a weather that has ended
    // would leave its shader branch enabled.
    SetKeyword(material, keywords.sunShaft, system.EnableSunShaft);
    SetKeyword(material, keywords.night, system.EnableNight);
    SetKeyword(material, keywords.rain, system.EnableRain);
    SetKeyword(material, keywords.rainStorm, system.EnableRainStorm);
    SetKeyword(material, keywords.snow, system.EnableSnow);
    // Set globally and not on one material, so that other shaders can follow the same weather
    // clock.
    cmd.SetGlobalFloat(ids.WeatherSystemTimeID, system.weatherSystemTime);

    const Engine::Vector3 forward = camera.GetTransform().Forward();
    material.SetVector(ids.WeatherScreenParamsID, {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f});
    material.SetVector(ids.CloudCameraParamsID, ToVector(forward, config.cloudHeight));
    // Tells the shader which end of the depth range is far: with a reversed buffer the far plane
    // is at 0, otherwise at 1.
    material.SetFloat(ids.DepthZID, Engine::SystemInfo::UsesReversedZBuffer() ? 1.0f : 0.0f);
    material.SetVector(ids.SkyColorID, system.skyColor.ToVector());
    material.SetVector(ids.CloudColorID, system.cloudColor.ToVector());
    material.SetVector(ids.CloudBottomColorID, system.cloudBottomColor.ToVector());
    // Scales all four components: the default (0.2, 0.1, 0.1, 0.1) at speed 2 becomes (0.4, 0.2,
    // 0.2, 0.2).
    material.SetVector(ids.CloudFlowID, config.cloudFlow * system.cloudSpeed);
    material.SetVector(ids.CloudShapParamsID, config.cloudShapParams);
    material.SetVector(ids.CloudUVScaleID, config.cloudUVScale);
    // The third component carries the thickness of the current weather; the other three are fixed
    // by the configuration.
    material.SetVector(ids.CloudThicknessParamsID, {config.cloudThicknessParams.x, config.cloudThicknessParams.y,
                                                    system.cloudThickness, config.cloudThicknessParams.w});
    material.SetTexture(ids.CloudTexID, config.cloudShap);
    material.SetTexture(ids.CloudNoiseID, config.cloudNoise);
    material.SetTexture(ids.CloudNormal1ID, config.cloudNormal1);
    material.SetTexture(ids.CloudNormal2ID, config.cloudNormal2);

    // Rain has its own material, which is filled only while it rains; without one the rest of the
    // weather still draws.
    if (system.EnableRain && system.rainMaterial) {
        Engine::Material& rain = *system.rainMaterial;
        rain.SetVector(ids.RainColorID, system.rainColor.ToVector());
        rain.SetVector(ids.RainSpeedID, system.rainSpeed);
        rain.SetVector(ids.RainIntensityID, system.rainIntensity);
        rain.SetVector(ids.RainTexScaleID, system.rainTexScale);
        rain.SetVector(ids.RainDepthID, system.rainDepth);
        rain.SetVector(ids.RainTimeID, system.rainTime);
        rain.SetTexture(RainTexID, config.rainTex);
        const WeatherHeightMask* mask = config.heightMask.Get();
        // Switched off when there is no height mask, so the shader does not depend on the bounds
        // and texture that are then left unset.
        SetKeyword(rain, keywords.rainHeightMask, mask != nullptr);
        if (mask != nullptr) {
            rain.SetVector(ids.RainHeightMaskMinID, system.rainHeightMaskMinPos);
            rain.SetVector(ids.RainHeightMaskMaxID, system.rainHeightMaskMaxPos);
            rain.SetMatrix(ids.InvVPID, invVP);
            rain.SetTexture(ids.TerrainHeightTexID, mask->terrainHeightMap);
        }
    }
    // Without a storm these properties keep their former values, which is why the storm keyword
    // above has to be off.
    if (system.EnableRainStorm) {
        const WeatherRainStorm& storm = system.RainStorm();
        material.SetFloat(ids.StormIntensityID, system.stormIntensity);
        material.SetVector(ids.StormColorID, system.stormColor.ToVector());
        material.SetVectorArray(ids.StormPosArrayID, std::span<const Engine::Vector4>(storm.StormPosArray()));
        material.SetFloatArray(ids.StormBrightnessArrayID, std::span<const float>(storm.StormBrightnessArray()));
    }
    material.SetFloat(ids.StarIntensityID, system.starIntensity);
    material.SetVector(ids.StarScaleID, config.starScale);
    material.SetTexture(ids.StarTexID, config.starTex);

    // Places the sun as a point against the light's direction, measured from the world origin and
    // not from the camera: a light pointing straight down at distance 10000 gives (0, 10000, 0).
    // It must follow the rotation above to use this frame's angle.
    const Engine::Vector3 sunPoint = -sun.GetTransform().Forward() * config.sunDirDistance;
    const Engine::Vector3 viewport = camera.WorldToViewportPoint(sunPoint);
    material.SetFloat(ids.SunScatteredID, config.sunScattered);
    material.SetFloat(ids.SunIntensity, system.mainLightIntensity);
    material.SetVector(ids.CloudSphereCenterID, config.cloudSphereCenter);
    material.SetVector(ids.SunPositionID, ToVector(viewport, 0.0f));
    material.SetVector(ids.SunParamsID, {config.sunDirDistance, config.sunRange, 0.0f, 0.0f});
    material.SetVector(ids.SunWorldPosID, ToVector(sunPoint, 0.0f));
    material.SetVector(ids.RayNoiseFlowID, config.fogFlowSpeed);
    material.SetMatrix(ids.InvVPID, invVP);

    // Stays allocated beyond this method; Execute releases it after the composite.
    cmd.GetTemporaryRT(WeatherTexID, width, height, 0, Engine::FilterMode::Bilinear,
                       Engine::RenderTextureFormat::ARGB32);
    cmd.Blit({}, Engine::RenderTargetIdentifier{{}, WeatherTexID, false}, setting.blitMaterial, Pass::kMask);
    material.SetVector(ids.SunColorID, (system.sunColor * system.mainLightIntensity).ToVector());
}

// Blurs in two rounds of two blits, going back and forth between two single-channel textures, and
// leaves the result in the sun texture for Execute to release.
void WeatherRenderPass::DrawSunRadial(Engine::CommandBuffer& cmd, int width, int height) {
    const WeatherConfig& config = *setting.GetWeatherSystem()->Config();
    Engine::Material& material = *setting.blitMaterial;
    const int blurRadiusId = WeatherShaderID::Get().BlurRadius4ID;
    // An authored divisor of 0 or less is full size; the textures keep at least one pixel.
    const int divisor = std::max(static_cast<int>(config.sunLightDownSample), 1);
    // Whole-number division: 1920 by 1080 with a divisor of 7 gives 274 by 154, and a width
    // smaller than the divisor would give 0 without the lower bound.
    const int w = std::max(width / divisor, 1);
    const int h = std::max(height / divisor, 1);
    // Turns a radius in full-size pixels into a fraction of the texture's width. With radius 20,
    // width 1920 and divisor 2 this is 20 / 2 / 960, about 0.0104; the divisor cancels out apart
    // from rounding, so lowering the resolution hardly changes the reach.
    const float radius = config.sunShaftBlurRadius / static_cast<float>(divisor) / static_cast<float>(w);
    const Engine::RenderTargetIdentifier weatherTex{{}, WeatherTexID, false};
    const Engine::RenderTargetIdentifier sunTex{{}, SunTexID, false};
    const Engine::RenderTargetIdentifier sunTempTex{{}, SunTempTexID, false};
    cmd.GetTemporaryRT(SunTexID, w, h, 0, Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::R8);
    for (int i = 0; i < 2; ++i) {
        cmd.GetTemporaryRT(SunTempTexID, w, h, 0, Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::R8);
        // The first round starts from the weather texture, the second from the first round's
        // result. The temporary texture lies between because a blit should not read the texture it
        // writes.
        cmd.Blit(i == 0 ? weatherTex : sunTex, sunTempTex, setting.blitMaterial, Pass::kShaftBlur);
        const float first = radius * static_cast<float>(2 * i + 1);
        material.SetVector(blurRadiusId, {first, first, 0.0f, 0.0f});
        cmd.Blit(sunTempTex, sunTex, setting.blitMaterial, Pass::kShaftBlur);
        cmd.ReleaseTemporaryRT(SunTempTexID);
        const float second = radius * static_cast<float>(2 * i + 2);
        material.SetVector(blurRadiusId, {second, second, 0.0f, 0.0f});
    }
}

// Only the authored references are stored; the weather system and the render pass are rebuilt at
// each enabling.
void WeatherSetting::Describe(Engine::TypeBuilder<WeatherSetting>& type) {
    type.Named("SRPWeatherSystem.WeatherSetting").Base<Engine::Component>();
    type.Stored<&WeatherSetting::sun>("sun");
    type.Stored<&WeatherSetting::blitMaterial>("blitMaterial");
    type.Stored<&WeatherSetting::weatherConfig>("weatherConfig");
    type.Stored<&WeatherSetting::rainMeshRenderer>("rainMeshRenderer");
    type.Stored<&WeatherSetting::weatherSpecialAreaAgents>("weatherSpecialAreaAgents");
}

// Registers the feature even if Init gave up; the trigger then answers false for want of a render
// pass, and nothing is drawn.
void WeatherSetting::OnEnable() {
    Init();
    SrpEngine::Features::Instance().AddFeature(this, SrpEngine::CameraTagFlag::MainCamera,
                                               SrpEngine::PassEvent::AfterRenderingOpaques, true, this);
}

// Works on a local system and stores it only at the end, so every early return on a fresh enabling
// leaves both the system and the pass null. Fields corrected after a failure take effect at the
// next enabling.
void WeatherSetting::Init() {
    if (!weatherConfig || weatherConfig->weatherInfos.empty()) {
        // A configuration without weathers has nothing to play: it counts as none.
        Engine::Log::Error("请放入天气配置");
        return;
    }
    if (!rainMeshRenderer) {
        Engine::Log::Error("请放入雨的棱锥体 RainMesh");
        return;
    }
    auto system = std::make_unique<WeatherSystem>();
    if (!system->InitWeatherCycle(weatherConfig, rainMeshRenderer, 0.0f)) {
        return;
    }
    for (const Engine::Ref<WeatherSpecialAreaAgent>& agent : weatherSpecialAreaAgents) {
        // Empty slots and agents that hold no area yet are skipped.
        if (agent && agent->weatherSpecialArea) {
            system->AddWeatherSpecialArea(agent->weatherSpecialArea);
        }
    }
    weatherSystem = std::move(system);
    renderPass = std::make_unique<WeatherRenderPass>(*this);
}

// The material and the sun are tested here and not in Init, so they can be assigned while the
// component is enabled. The warning repeats at every check until they are.
bool WeatherSetting::OnCheckTrigger(SrpEngine::PipelineContext& /*context*/) {
    if (!blitMaterial) {
        Engine::Log::Warning("请放入SunShaft材质");
        return false;
    }
    if (!sun) {
        Engine::Log::Warning("请放入太阳");
        return false;
    }
    return renderPass != nullptr;
}

// Advances the weather before drawing, so the picture shows this frame's state.
void WeatherSetting::Execute(SrpEngine::PassEvent passEvent, SrpEngine::PipelineContext& context) {
    if (passEvent != SrpEngine::PassEvent::AfterRenderingOpaques || !weatherSystem || !renderPass) {
        return;
    }
    const WeatherConfig& config = *weatherSystem->Config();
    // Without autoTime the step is 0, yet Update still runs. Otherwise 0.02 seconds at speed 2
    // advance the weather by 0.04.
    const float deltaTime = config.autoTime ? Engine::Time::DeltaTime() * config.updateSpeed : 0.0f;
    weatherSystem->Update(context.camera, deltaTime);
    renderPass->Execute(context);
}

// Unregisters first, so that the pipeline no longer holds the feature while its parts are torn
// down. The system is null after a failed Init, hence the test.
void WeatherSetting::OnDisable() {
    SrpEngine::Features::Instance().RemoveFeature(this);
    if (weatherSystem) {
        weatherSystem->Clear();
    }
    weatherSystem.reset();
    renderPass.reset();
}

// Adds no stored fields of its own to the base row.
void SrpWeatherSetting::Describe(Engine::TypeBuilder<SrpWeatherSetting>& type) {
    type.Named("SRPWeatherSystem.SrpWeatherSetting").Base<SrpEngine::SrpFeaturesComponent>();
}

}  // namespace SRPWeatherSystem
