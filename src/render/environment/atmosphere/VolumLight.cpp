/*
 * Blends fog lit by the directional lights over the camera's picture, with one body of code for
 * two sides whose names, feature types and alpha need come from a traits struct. The startup
 * component registers the sun, builds both features once, and adds or removes them as it is
 * enabled or disabled. When the pipeline runs the fog feature, it writes the settings object's
 * values into the fog material, records the blits into a pooled command buffer and executes that.
 * The settings object's start prepares the light manager that these draws read.
 */
#include "render/environment/atmosphere/VolumLight.h"

#include <cmath>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/atmosphere/ShaderIDs.h"
#include "render/environment/atmosphere/VolumLightSys.h"

namespace SrpEngine::SrpFeatures {
namespace {

// Has no body, so using a side without a specialization below fails to compile.
template <SkySide kSide>
struct VolumLightSide;

template <>
struct VolumLightSide<SkySide::Game> {
    static constexpr const char* kObject = "QVVolumLightObject";
    static constexpr const char* kStartup = "VolumeLightStartup";
    static constexpr bool kNeedAlpha = false;
    using SunFeature = SrpEngine::Sun;
    using Feature = SrpEngine::VolumLight;
};

template <>
struct VolumLightSide<SkySide::Engine> {
    static constexpr const char* kObject = "SrpEngine.SrpFeatures.SrpVolumLightObject";
    static constexpr const char* kStartup = "SrpEngine.SrpFeatures.SrpVolumeLightStartup";
    static constexpr bool kNeedAlpha = true;
    using SunFeature = SrpFeatures::Sun;
    using Feature = SrpFeatures::VolumLight;
};

namespace Pass {
// Indices into materialFog's passes; the blur indices below start from zero again because they
// belong to materialBlur.
constexpr int kFog = 0;
constexpr int kComposite = 1;
constexpr int kBlurFirst = 0;
constexpr int kBlurSecond = 1;
}  // namespace Pass

/// The platform's blend factors.
namespace BlendFactor {
constexpr float kZero = 0.0f;
constexpr float kOne = 1.0f;
// With a source factor of one this gives source + target * (1 - alpha): fog 0.1 at alpha 0.25 over
// 0.8 yields 0.1 + 0.6 = 0.7.
constexpr float kOneMinusSrcAlpha = 10.0f;
}  // namespace BlendFactor

}  // namespace

template <SkySide kSide>
void VolumLightObjectOf<kSide>::Describe(Engine::TypeBuilder<VolumLightObjectOf>& type) {
    type.Named(VolumLightSide<kSide>::kObject).template Base<Engine::Component>();
    type.template Stored<&VolumLightObjectOf::materialFog>("materialFog");
    type.template Stored<&VolumLightObjectOf::materialBlur>("materialBlur");
    type.template Stored<&VolumLightObjectOf::fogProfile>("fogProfile");
    type.template Stored<&VolumLightObjectOf::vLLevel>("vLLevel");
    type.template Stored<&VolumLightObjectOf::FogDirectionalLightScatterIntensity>(
        "FogDirectionalLightScatterIntensity");
    type.template Stored<&VolumLightObjectOf::FogColor>("FogColor");
    type.template Stored<&VolumLightObjectOf::FogStartDepth>("FogStartDepth");
    type.template Stored<&VolumLightObjectOf::FogEndDepth>("FogEndDepth");
}

// Puts the header's default back where one of three floats was loaded as NaN or infinity. Finite
// values, negative ones too, stay as they are: an infinite FogEndDepth becomes 0, while -3 is
// kept.
template <SkySide kSide>
void VolumLightObjectOf<kSide>::OnLoaded() {
    const char* name = VolumLightSide<kSide>::kObject;
    // A freshly built object supplies the fallbacks, so a default changed in the header is
    // followed here too.
    const VolumLightObjectOf defaults;
    for (auto [field, fallback, label] :
         {std::tuple{&FogDirectionalLightScatterIntensity, defaults.FogDirectionalLightScatterIntensity,
                     "FogDirectionalLightScatterIntensity"},
          std::tuple{&FogStartDepth, defaults.FogStartDepth, "FogStartDepth"},
          std::tuple{&FogEndDepth, defaults.FogEndDepth, "FogEndDepth"}}) {
        if (!std::isfinite(*field)) {
            Engine::Log::Error("{} on '{}': {} {} is refused", name, this->Name(), label, *field);
            *field = fallback;
        }
    }
}

template <SkySide kSide>
void VolumLightObjectOf<kSide>::OnStart() {
    lightManager.OnStart();
}

template <SkySide kSide>
void VolumLightObjectOf<kSide>::UpdateShader(Engine::Material& material) const {
    material.SetFloat(ShaderIDsOf<kSide>::Get()._AtmoFogDirectionalLightScatterIntensity,
                      FogDirectionalLightScatterIntensity);
}

template <SkySide kSide>
VolumLightOf<kSide>::VolumLightOf(Engine::Ref<VolumLightObjectOf<kSide>> object)
    : volumLightObject(std::move(object)) {}

// Answers false and leaves size untouched when the settings are absent or, on the game side, of
// another type; Execute then draws nothing.
template <SkySide kSide>
bool VolumLightOf<kSide>::TargetSize(const PipelineContext& context, RtDimensionSize& size) {
    if constexpr (kSide == SkySide::Game) {
        const auto* settings = dynamic_cast<const QVFeaturesSettings*>(context.featuresSetting);
        if (settings == nullptr) {
            return false;
        }
        size = settings->volumeLight.rtSize;
    } else {
        const VolumeLightSetting* row =
            context.srpFeaturesSettings ? context.srpFeaturesSettings->GetCom<VolumeLightSetting>() : nullptr;
        if (row == nullptr) {
            return false;
        }
        size = row->rtSize.Value();
    }
    return true;
}

template <SkySide kSide>
void VolumLightOf<kSide>::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    // Not a fallback: TargetSize either overwrites this value or returns false, which ends the
    // call.
    RtDimensionSize size = RtDimensionSize::Percent50;
    if (!volumLightObject || !context.context || targets == nullptr || !TargetSize(context, size)) {
        return;
    }
    VolumLightObjectOf<kSide>& settings = *volumLightObject;
    if (!settings.materialFog || !settings.materialBlur) {
        return;
    }
    Engine::Material& fog = *settings.materialFog;
    // The profile is optional; without one, FogColor and the two depths are not passed on here.
    if (settings.fogProfile) {
        settings.fogProfile->UpdateMaterialProperties(fog, context.camera, true, settings.FogColor,
                                                      settings.FogStartDepth, settings.FogEndDepth);
    }
    settings.lightManager.UpdateShaderVariables(context.camera, fog);
    // Comes after the profile and the light manager, so its scatter intensity stands even if
    // either wrote the same property.
    settings.UpdateShader(fog);

    const bool needAlpha = VolumLightSide<kSide>::kNeedAlpha;
    // Both descriptors share size and alpha need; the HDR one holds the raw fog, the plain one is
    // used only on the blurred path.
    const Engine::RenderTextureDescriptor hdr = RenderTextures::GetHDRColorRtDescriptor(context, size, needAlpha);
    const Engine::RenderTextureDescriptor plain = RenderTextures::GetColorRtDescriptor(context, size, needAlpha);
    const ShaderIDsOf<kSide>& ids = ShaderIDsOf<kSide>::Get();
    const Engine::RenderTargetIdentifier mainTex3{{}, ids._MainTex3, false};
    const Engine::RenderTargetIdentifier mainTex4{{}, ids._MainTex4, false};
    const auto cmd = Engine::CommandBufferPool::Get("VolumLight");
    const Engine::RenderTargetIdentifier target = targets->GetIntermediateColorRT();
    if (context.camera != nullptr) {
        SetAtmosphereViewGlobals(*cmd, *context.camera);
    }
    cmd->GetTemporaryRT(ids._MainTex3, hdr, Engine::FilterMode::Bilinear);
    cmd->Blit(mainTex4, mainTex3, settings.materialFog, Pass::kFog);
    if (settings.vLLevel == 1) {
        fog.SetFloat(ids._SrcBlendMode, BlendFactor::kOne);
        fog.SetFloat(ids._DstBlendMode, BlendFactor::kOneMinusSrcAlpha);
        cmd->Blit(mainTex3, target, settings.materialFog, Pass::kComposite);
    } else {
        // A blit needs distinct source and destination, so the fog goes from _MainTex3 to
        // _MainTex4, back to _MainTex3 and then to the target.
        cmd->GetTemporaryRT(ids._MainTex4, plain, Engine::FilterMode::Bilinear);
        fog.SetFloat(ids._SrcBlendMode, BlendFactor::kOne);
        // One and zero overwrite the fresh temporary, whose earlier contents must not show
        // through.
        fog.SetFloat(ids._DstBlendMode, BlendFactor::kZero);
        cmd->Blit(mainTex3, mainTex4, settings.materialFog, Pass::kComposite);
        cmd->Blit(mainTex4, mainTex3, settings.materialBlur, Pass::kBlurFirst);
        // The factors set above belong to materialFog, so how this blit meets the picture is up to
        // materialBlur's own pass.
        cmd->Blit(mainTex3, target, settings.materialBlur, Pass::kBlurSecond);
        cmd->ReleaseTemporaryRT(ids._MainTex4);
    }
    // The temporaries are done with once the fog is on the picture.
    cmd->ReleaseTemporaryRT(ids._MainTex3);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    targets->RevertRenderTarget(context);
}

template <SkySide kSide>
void VolumeLightStartupOf<kSide>::Describe(Engine::TypeBuilder<VolumeLightStartupOf>& type) {
    type.Named(VolumLightSide<kSide>::kStartup).template Base<Engine::Component>();
    type.template Stored<&VolumeLightStartupOf::sunObject>("sunObject");
    type.template Stored<&VolumeLightStartupOf::volumLightObject>("volumLightObject");
}

// Makes both features once; they outlast disabling, so enabling again registers the same objects.
// The registry learns of the sun here, not in OnEnable.
template <SkySide kSide>
void VolumeLightStartupOf<kSide>::OnCreate() {
    VolumLightSysOf<kSide>::Instance().Init(sunObject);
    sun = std::make_shared<typename VolumLightSide<kSide>::SunFeature>(sunObject);
    volumLight = std::make_shared<typename VolumLightSide<kSide>::Feature>(volumLightObject);
}

// Features gets raw pointers, so the shared pointers must stay alive until OnDisable has removed
// them.
template <SkySide kSide>
void VolumeLightStartupOf<kSide>::OnEnable() {
    // Only the game side registers under the volume-light feature name.
    const std::string key = kSide == SkySide::Game ? QVFeaturesName::VolumeLight : "";
    Features& features = Features::Instance();
    features.AddFeature(sun.get(), CameraTagFlag::MainCamera, PassEvent::BeforeRenderingPostProcessing, true, nullptr,
                        key);
    features.AddFeature(volumLight.get(), CameraTagFlag::MainCamera, PassEvent::BeforeRenderingPostProcessing, true,
                        nullptr, key);
}

template <SkySide kSide>
void VolumeLightStartupOf<kSide>::OnDisable() {
    Features& features = Features::Instance();
    features.RemoveFeature(volumLight.get());
    features.RemoveFeature(sun.get());
}

// The template bodies live in this source, so others can link only to the sides instantiated here.
// A further side needs a traits specialization and its own three lines.
template class VolumLightObjectOf<SkySide::Game>;
template class VolumLightObjectOf<SkySide::Engine>;
template class VolumLightOf<SkySide::Game>;
template class VolumLightOf<SkySide::Engine>;
template class VolumeLightStartupOf<SkySide::Game>;
template class VolumeLightStartupOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
