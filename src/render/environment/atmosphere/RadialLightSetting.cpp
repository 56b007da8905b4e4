/*
 * Tests whether the sun is near enough to the screen and, if so, records a sun mask, a repeated
 * blur of it and a composite over the camera's colour. The component does the test at
 * CameraRenderBegin and keeps the sun's position and the verdict in its own fields. The later pass
 * event reads that verdict and hands over to the render pass, which takes its settings from the
 * component by reference. The step must therefore run before the pass event of the same camera.
 * Inside the pass the order is fixed too: the blur reads the mask, and the composite follows both.
 */
#include "render/environment/atmosphere/RadialLightSetting.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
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
// These are pass indices into the shader of blitMaterial, so they have to change together with the
// order of its passes.
constexpr int kComposite = 0;
constexpr int kRadialBlur = 1;
constexpr int kSunMask = 2;
}  // namespace Pass

/// An authored divisor of 0 or less is full size.
int Divisor(DownSample sample) {
    // The floor of 1 also keeps the size divisions below from dividing by zero.
    return std::max(static_cast<int>(sample), 1);
}

}  // namespace

// Keeps a reference to its owner, which must outlive it; the component guarantees this by holding
// the pass in a unique_ptr.
RadialLightRenderPass::RadialLightRenderPass(RadialLightSetting& owner)
    : setting(owner),
      WeatherTexID(Engine::PropertyId("_WeatherTex")),
      SunTexID(Engine::PropertyId("_SunTex")),
      SunTempTexID(Engine::PropertyId("_SunTempTex")),
      dayNightKeyword(Engine::PropertyId("DAYNIGHT_ON")) {}

// Needs a blitMaterial, which the drawing steps use without a test; OnCheckTrigger returns false
// while there is none. The early return comes before a command buffer is taken from the pool, so
// nothing has to be given back on that path.
void RadialLightRenderPass::Execute(SrpEngine::PipelineContext& context) {
    SrpEngine::RenderTarget* targets = SrpEngine::RenderTarget::Instance();
    if (targets == nullptr || !context.context || context.camera == nullptr || targets->IntermediateIndex() == -1) {
        return;
    }
    int width = 0;
    int height = 0;
    SrpEngine::RenderTextures::GetRenderTextureSize(SrpEngine::RtDimensionSize::Full, width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The source is fetched before the call for the next intermediate target, because the
    // composite reads the picture drawn so far and writes into another target.
    const Engine::RenderTargetIdentifier source = targets->GetIntermediateColorRT();
    const Engine::RenderTargetIdentifier target =
        targets->NextIntermediateColorRT(context, SrpEngine::RenderBufferAction::ColorOnlyStore());
    const auto cmd = Engine::CommandBufferPool::Get("Radial Light");
    DrawPreWeather(*cmd, context, width, height);
    DrawSunRadial(*cmd, width, height);
    cmd->Blit(source, target, setting.blitMaterial, Pass::kComposite);
    // The releases are recorded after the composite, so the mask and the blurred texture still
    // exist when it runs. The second temporary texture is already released inside the blur loop.
    cmd->ReleaseTemporaryRT(WeatherTexID);
    cmd->ReleaseTemporaryRT(SunTexID);
    // The buffer goes back to the pool only after its commands have been handed to the context.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

// Publishes the settings as shader globals first and then draws the mask, since commands run in
// the order they are recorded and the mask pass must see this frame's values.
void RadialLightRenderPass::DrawPreWeather(Engine::CommandBuffer& cmd, SrpEngine::PipelineContext& context, int width,
                                           int height) {
    const RadialLightSetting& light = setting;
    const WeatherShaderID& ids = WeatherShaderID::Get();
    const Engine::Camera& camera = *context.camera;
    const int divisor = Divisor(light.sunLightDownSample);
    // Inverse of projection times view, which takes clip space positions back to world space.
    const Engine::Matrix4x4 invVP = Engine::Inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    // The clock advances only when the pass draws, so it stands still while the sun is out of
    // view. It starts again from zero after a disable, because OnDisable destroys the pass.
    time += Engine::Time::DeltaTime();
    // This changes the material at once instead of being recorded in the command buffer like the
    // values below.
    setting.blitMaterial->SetKeyword(dayNightKeyword, light.enableDayNight);

    cmd.SetGlobalFloat(ids.WeatherSystemTimeID, time);
    cmd.SetGlobalVector(ids.WeatherScreenParamsID, {static_cast<float>(width), static_cast<float>(height), 0, 0});
    // Two values share one vector: the camera's forward direction in xyz and the cloud height in
    // w.
    cmd.SetGlobalVector(ids.CloudCameraParamsID, Engine::Vector4(camera.GetTransform().Forward(), light.cloudHeight));
    cmd.SetGlobalFloat(ids.DepthZID, Engine::SystemInfo::UsesReversedZBuffer() ? 1.0f : 0.0f);
    cmd.SetGlobalFloat(ids.SunScatteredID, light.sunScattered);
    cmd.SetGlobalFloat(ids.SunIntensity, light.mainLightIntensity);
    cmd.SetGlobalVector(ids.CloudSphereCenterID, light.cloudSphereCenter);
    cmd.SetGlobalVector(ids.SunPositionID, Engine::Vector4(light.viewportPos, 0.0f));
    cmd.SetGlobalVector(ids.SunParamsID, {light.sunDirDistance, light.sunRange, 0.0f, 0.0f});
    cmd.SetGlobalVector(ids.SunWorldPosID, Engine::Vector4(light.sunWorldPos, 0.0f));
    cmd.SetGlobalTexture(ids.RayNoiseID, light.fogTex);
    cmd.SetGlobalVector(ids.RayNoiseFlowID, light.fogFlowSpeed);
    cmd.SetGlobalMatrix(ids.InvVPID, invVP);
    cmd.SetGlobalColor(ids.SunRadialColorID, light.sunRadialColor * light.mainLightIntensity);
    cmd.SetGlobalFloat(ids.SunColorIntensityID, light.sunColorIntensity);
    cmd.SetGlobalFloat(ids.SunScaleID, light.sunScale);
    // With day and night enabled the sun colour global is not written here and keeps the value it
    // already has.
    if (!light.enableDayNight) {
        cmd.SetGlobalColor(ids.SunColorID, light.sunColor);
    }
    // Integer division rounds down, so a divisor of 2 turns 1921 by 1080 into 960 by 540. The
    // floor of 1 prevents a size of zero when the divisor exceeds the screen size.
    cmd.GetTemporaryRT(WeatherTexID, std::max(width / divisor, 1), std::max(height / divisor, 1), 0,
                       Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::RG16);
    cmd.Blit({}, Engine::RenderTargetIdentifier{{}, WeatherTexID, false}, setting.blitMaterial, Pass::kSunMask);
}

// Bounces the picture between two textures of equal size, two blits a round, so that each round
// ends in SunTexID. The radius grows with the rounds, which widens the blur without more samples
// per blit.
void RadialLightRenderPass::DrawSunRadial(Engine::CommandBuffer& cmd, int width, int height) {
    const RadialLightSetting& light = setting;
    const int blurRadiusId = WeatherShaderID::Get().BlurRadius4ID;
    const int divisor = Divisor(light.radialDownSample);
    const int w = std::max(width / divisor, 1);
    const int h = std::max(height / divisor, 1);
    const float smaller = static_cast<float>(std::min(w, h));
    // The smaller side cancels out, leaving sunShaftBlurRadius / (720 * divisor), so the radius in
    // texture coordinates does not depend on the resolution. A radius of 5 with a divisor of 8
    // gives 5 / 5760, about 0.00087.
    const float radius = (smaller / 720.0f * light.sunShaftBlurRadius / static_cast<float>(divisor)) / smaller;
    const Engine::RenderTargetIdentifier weatherTex{{}, WeatherTexID, false};
    const Engine::RenderTargetIdentifier sunTex{{}, SunTexID, false};
    const Engine::RenderTargetIdentifier sunTempTex{{}, SunTempTexID, false};
    cmd.GetTemporaryRT(SunTexID, w, h, 0, Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::R8);
    for (int i = 0; i < light.radialCount; ++i) {
        cmd.GetTemporaryRT(SunTempTexID, w, h, 0, Engine::FilterMode::Bilinear, Engine::RenderTextureFormat::R8);
        // Only the first round reads the mask; later rounds go on from the result of the round
        // before.
        cmd.Blit(i == 0 ? weatherTex : sunTex, sunTempTex, setting.blitMaterial, Pass::kRadialBlur);
        // The multiples run on across rounds: round 0 sets 1 and 2 times the radius, round 1 sets
        // 3 and 4 times. The second value of a round is the one that the first blit of the next
        // round uses.
        const float first = radius * static_cast<float>(2 * i + 1);
        cmd.SetGlobalVector(blurRadiusId, {first, first, 0.0f, 0.0f});
        cmd.Blit(sunTempTex, sunTex, setting.blitMaterial, Pass::kRadialBlur);
        cmd.ReleaseTemporaryRT(SunTempTexID);
        const float second = radius * static_cast<float>(2 * i + 2);
        cmd.SetGlobalVector(blurRadiusId, {second, second, 0.0f, 0.0f});
    }
}

// Lists the authored settings only; sunWorldPos, viewportPos and isSunInView are left out because
// the CameraRenderBegin step computes them anew.
void RadialLightSetting::Describe(Engine::TypeBuilder<RadialLightSetting>& type) {
    type.Named("SRPWeatherSystem.RadialLightSetting").Base<Engine::Component>();
    type.Stored<&RadialLightSetting::enableDayNight>("enableDayNight");
    type.Stored<&RadialLightSetting::sun>("sun");
    type.Stored<&RadialLightSetting::sunColor>("sunColor");
    type.Stored<&RadialLightSetting::sunScale>("sunScale");
    type.Stored<&RadialLightSetting::sunRadialColor>("sunRadialColor");
    type.Stored<&RadialLightSetting::sunColorIntensity>("sunColorIntensity");
    type.Stored<&RadialLightSetting::mainLightIntensity>("mainLightIntensity");
    type.Stored<&RadialLightSetting::sunLightDownSample>("sunLightDownSample");
    type.Stored<&RadialLightSetting::radialDownSample>("radialDownSample");
    type.Stored<&RadialLightSetting::sunDirDistance>("sunDirDistance");
    type.Stored<&RadialLightSetting::sunRange>("sunRange");
    type.Stored<&RadialLightSetting::sunScattered>("sunScattered");
    type.Stored<&RadialLightSetting::sunShaftBlurRadius>("sunShaftBlurRadius");
    type.Stored<&RadialLightSetting::radialCount>("radialCount");
    type.Stored<&RadialLightSetting::fogFlowSpeed>("fogFlowSpeed");
    type.Stored<&RadialLightSetting::fogTex>("fogTex");
    type.Stored<&RadialLightSetting::cloudHeight>("cloudHeight");
    type.Stored<&RadialLightSetting::cloudSphereCenter>("cloudSphereCenter");
    type.Stored<&RadialLightSetting::blitMaterial>("blitMaterial");
    type.Stored<&RadialLightSetting::passEvent>("passEvent");
}

void RadialLightSetting::OnLoaded() {
    // A default-constructed component supplies the fallbacks, so they follow the initialisers in
    // the class without a second copy here.
    const RadialLightSetting defaults;
    if (!IsKnownValue(sunLightDownSample)) {
        Engine::Log::Error("RadialLightSetting: a sun down-sample of {} is refused",
                           static_cast<int32_t>(sunLightDownSample));
        sunLightDownSample = defaults.sunLightDownSample;
    }
    if (!IsKnownValue(radialDownSample)) {
        Engine::Log::Error("RadialLightSetting: a radial down-sample of {} is refused",
                           static_cast<int32_t>(radialDownSample));
        radialDownSample = defaults.radialDownSample;
    }
    // A count out of range goes back to the default and is not clamped: 17 becomes 2, not 16. Zero
    // is accepted.
    if (radialCount < 0 || radialCount > 16) {
        Engine::Log::Error("RadialLightSetting: {} blur iterations are refused", radialCount);
        radialCount = defaults.radialCount;
    }
}

// The pass is created before the feature is registered, so it is ready when the pipeline first
// calls in.
void RadialLightSetting::OnEnable() {
    if (!renderPass) {
        renderPass = std::make_unique<RadialLightRenderPass>(*this);
    }
    SrpEngine::Features::Instance().AddFeature(this, SrpEngine::CameraTagFlag::MainCamera, passEvent, true, this);
}

// Unregisters first, then destroys the pass, the reverse of OnEnable.
void RadialLightSetting::OnDisable() {
    SrpEngine::Features::Instance().RemoveFeature(this);
    renderPass.reset();
}

// The material is tested before the light, so when both are missing only the material is reported.
bool RadialLightSetting::OnCheckTrigger(SrpEngine::PipelineContext& /*context*/) {
    if (!blitMaterial) {
        Engine::Log::Error("请放入SunShaft材质");
        return false;
    }
    if (!sun) {
        Engine::Log::Error("请放入主光源");
        return false;
    }
    return renderPass != nullptr;
}

// Dereferences the sun without a test, so callers check it first. Both output positions are
// written even when the result is false.
bool RadialLightSetting::SunInViewOf(const Engine::Camera& camera, Engine::Vector3& worldPos,
                                     Engine::Vector3& viewport) const {
    // The point lies against the light's direction, measured from the world origin and not from
    // the camera: a light pointing straight down with a distance of 1000000 gives (0, 1000000, 0).
    worldPos = -sun->GetTransform().Forward() * sunDirDistance;
    viewport = camera.WorldToViewportPoint(worldPos);
    // The factor is slightly above the square root of 2, because the offsets below run along a
    // normalised diagonal. A range of 500000 gives a reach of 710000, or about 502000 along each
    // of the camera's right and up axes.
    const float reach = sunRange * 1.42f;
    const Engine::Transform& view = camera.GetTransform();
    const Engine::Vector3 lower =
        camera.WorldToViewportPoint(worldPos + reach * Engine::Normalized(-view.Right() - view.Up()));
    const Engine::Vector3 upper =
        camera.WorldToViewportPoint(worldPos + reach * Engine::Normalized(view.Right() + view.Up()));
    // Rejects the square only when it lies wholly beyond one screen edge; touching an edge still
    // counts as in view. A lower x of 0.9 with an upper x of 1.3 passes that axis, a lower x of
    // 1.1 does not.
    return !(upper.y < 0.0f || lower.x > 1.0f || lower.y > 1.0f || upper.x < 0.0f);
}

// For other steps and cameras, or without a light, the fields keep the values of the last test.
void RadialLightSetting::Execute(SrpEngine::ProcessStep processStep, SrpEngine::PipelineContext& context) {
    if (processStep != SrpEngine::ProcessStep::CameraRenderBegin || context.camera == nullptr || !sun ||
        !(context.isMainCamera || context.isEditModeCamera)) {
        return;
    }
    isSunInView = SunInViewOf(*context.camera, sunWorldPos, viewportPos);
}

// Works on local positions, so a query for another camera does not disturb the values that the
// render pass will publish.
SrpEngine::AttributeFlag RadialLightSetting::GetAttributeFlag(SrpEngine::PipelineContext& context) {
    Engine::Vector3 worldPos;
    Engine::Vector3 viewport;
    if (context.camera == nullptr || !sun || !SunInViewOf(*context.camera, worldPos, viewport)) {
        return SrpEngine::AttributeFlag::None;
    }
    return SrpEngine::AttributeFlag::DepthMap | SrpEngine::AttributeFlag::SingleInPassEvent;
}

void RadialLightSetting::Execute(SrpEngine::PassEvent /*event*/, SrpEngine::PipelineContext& context) {
    if (isSunInView && renderPass) {
        renderPass->Execute(context);
    }
}

void SrpRadialLightSetting::Describe(Engine::TypeBuilder<SrpRadialLightSetting>& type) {
    type.Named("SRPWeatherSystem.SrpRadialLightSetting").Base<SrpEngine::SrpFeaturesComponent>();
}

}  // namespace SRPWeatherSystem
