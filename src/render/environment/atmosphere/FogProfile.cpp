/*
 * Turns fog settings and the registered sun's angle into shader values on a material. UpdateFog
 * samples two gradients through the sun, one for density and one for colour, combines them with
 * the caller's colour and depths, and writes the results. The full-screen profile runs that base
 * step first and then adds the packed sun-shaft parameters. Some results are also kept in stored
 * members, so an update changes the profile as well as the material.
 */
#include "render/environment/atmosphere/FogProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/ShaderIDs.h"
#include "render/environment/atmosphere/VolumLightSys.h"

namespace SrpEngine::SrpFeatures {
namespace {

// Left undefined on purpose of the lookup: a side with no specialisation below fails to compile
// instead of getting a wrong name.
template <SkySide kSide>
struct FogNames;

template <>
struct FogNames<SkySide::Game> {
    static constexpr const char* kFog = "QVFogProfile";
    static constexpr const char* kFullScreen = "QVFullScreenFogProfile";
};

template <>
struct FogNames<SkySide::Engine> {
    static constexpr const char* kFog = "SrpEngine.SrpFeatures.SrpFogProfile";
    static constexpr const char* kFullScreen = "SrpEngine.SrpFeatures.SrpFullScreenFogProfile";
};

/// A stored float that is not finite goes back to its default, with a message naming the asset and the field.
void Finite(float& value, float fallback, const char* asset, const char* field) {
    // Catches NaN and both infinities; finite values pass whatever their size.
    if (!std::isfinite(value)) {
        Engine::Log::Error("{}: {} {} is refused; it stays {}", asset, field, value, fallback);
        value = fallback;
    }
}

}  // namespace

// FogDensity and fogDensity are separate fields that differ only in case. The first is the
// setting; the second is the result UpdateFog computes from it, as is fogScatterReduction. Both
// results are overwritten on each update that finds a sun.
template <SkySide kSide>
void FogProfileOf<kSide>::Describe(Engine::TypeBuilder<FogProfileOf>& type) {
    type.Named(FogNames<kSide>::kFog).template Base<Engine::SettingsAsset>();
    type.template Stored<&FogProfileOf::FogGradientColor>("FogGradientColor");
    type.template Stored<&FogProfileOf::FogDensity>("FogDensity");
    type.template Stored<&FogProfileOf::fogDensity>("fogDensity");
    type.template Stored<&FogProfileOf::FogFactorMultiplier>("FogFactorMultiplier");
    type.template Stored<&FogProfileOf::MaxFogFactor>("MaxFogFactor");
    type.template Stored<&FogProfileOf::FogDensityGradient>("FogDensityGradient");
    type.template Stored<&FogProfileOf::FogLightAbsorption>("FogLightAbsorption");
    type.template Stored<&FogProfileOf::FogCloudShadowStrength>("FogCloudShadowStrength");
    type.template Stored<&FogProfileOf::fogScatterReduction>("fogScatterReduction");
}

// The fallbacks are given here as numbers, so a changed default has to be changed here too.
template <SkySide kSide>
void FogProfileOf<kSide>::OnLoaded() {
    const char* name = FogNames<kSide>::kFog;
    Finite(FogDensity, 0.0f, name, "FogDensity");
    Finite(fogDensity, 0.0f, name, "fogDensity");
    Finite(FogFactorMultiplier, 1.0f, name, "FogFactorMultiplier");
    Finite(MaxFogFactor, 1.0f, name, "MaxFogFactor");
    Finite(FogLightAbsorption, 1.0f, name, "FogLightAbsorption");
    Finite(FogCloudShadowStrength, 1.0f, name, "FogCloudShadowStrength");
    Finite(fogScatterReduction, 1.0f, name, "fogScatterReduction");
}

template <SkySide kSide>
bool FogProfileOf<kSide>::UpdateFog(Engine::Material& material, const Engine::Color& C, float S, float E) {
    // Holding a Ref by value keeps its own handle on the sun for the length of the call.
    const Engine::Ref<SunObjectOf<kSide>> sun = VolumLightSysOf<kSide>::Instance().sunObject;
    if (!sun) {
        Engine::Log::Info("sun == null");
        return false;
    }
    // The gradient's alpha scales the density by the sun's height: a FogDensity of 2 with alpha
    // 0.5 gives 1. This must come first, because the linear factor, the density and the scatter
    // reduction below all use it.
    fogDensity = FogDensity * sun->GetGradientColor(&FogDensityGradient).a;
    // An empty or reversed depth range is opened to 5000 units from the start, so 100 to 100
    // becomes 100 to 5100.
    if (S >= E) {
        E = S + 5000.0f;
    }
    // The floor keeps the reciprocal below finite for a very narrow range.
    const float range = std::max(0.0001f, E - S);
    const Engine::Color gradient = sun->GetGradientColor(&FogGradientColor);
    // The gradient's colour channels already carry its alpha: (1, 0.5, 0) at alpha 0.5 arrives as
    // (0.5, 0.25, 0). The caller's colour then tints each channel, alpha included.
    const Engine::Color color{gradient.r * C.r, gradient.g * C.g, gradient.b * C.b, gradient.a * C.a};

    const ShaderIDsOf<kSide>& ids = ShaderIDsOf<kSide>::Get();
    material.SetVector(ids._AtmoFogColor, color.ToVector());
    material.SetFloat(ids._AtmoFogStartDepth, S);
    material.SetFloat(ids._AtmoFogEndDepth, E);
    // The depth span cancels against its reciprocal, so for any span of at least 0.0001 the factor
    // is a tenth of the density: 2 gives 0.2.
    material.SetFloat(ids._AtmoFogLinearFogFactor, (E - S) * (fogDensity * ((1.0f / range) * 0.1f)));
    material.SetFloat(ids._AtmoFogFactorMax, MaxFogFactor);
    material.SetFloat(ids._AtmoFogFactorMultiplier, FogFactorMultiplier);
    material.SetFloat(ids._AtmoFogLightAbsorption, FogLightAbsorption);
    material.SetFloat(ids._AtmoFogDensity, fogDensity);
    // Denser fog lowers this value in a straight line: density 0 gives 1, 2 gives 0.5, and from
    // 3.4 upward it stays at 0.15.
    fogScatterReduction = std::clamp(1.0f - 0.25f * fogDensity, 0.15f, 1.0f);
    material.SetFloat(ids._AtmoFogDensityScatter, fogScatterReduction);
    material.SetFloat(ids._AtmoFogCloudShadowStrength, FogCloudShadowStrength);
    return true;
}

template <SkySide kSide>
void FogProfileOf<kSide>::UpdateMaterialProperties(Engine::Material& material, const Engine::Camera* /*camera*/,
                                                   bool /*global*/, const Engine::Color& FogColor, float FogStartDepth,
                                                   float FogEndDepth) {
    // The result is dropped here. Without a registered sun UpdateFog writes nothing, and the
    // material keeps its earlier fog values.
    UpdateFog(material, FogColor, FogStartDepth, FogEndDepth);
}

template <SkySide kSide>
void FullScreenFogProfileOf<kSide>::Describe(Engine::TypeBuilder<FullScreenFogProfileOf>& type) {
    type.Named(FogNames<kSide>::kFullScreen).template Base<FogProfileOf<kSide>>();
    type.template Stored<&FullScreenFogProfileOf::FogHeight>("FogHeight");
    type.template Stored<&FullScreenFogProfileOf::SunShaftSampleCount>("SunShaftSampleCount");
    type.template Stored<&FullScreenFogProfileOf::SunShaftSpread>("SunShaftSpread");
    type.template Stored<&FullScreenFogProfileOf::SunShaftBrightness>("SunShaftBrightness");
    type.template Stored<&FullScreenFogProfileOf::SunShaftStepMultiplier>("SunShaftStepMultiplier");
    type.template Stored<&FullScreenFogProfileOf::SunShaftDecay>("SunShaftDecay");
    type.template Stored<&FullScreenFogProfileOf::SunShaftDither>("SunShaftDither");
    type.template Stored<&FullScreenFogProfileOf::SunShaftTintColor>("SunShaftTintColor");
}

// The base checks its own fields first and reports them under the plain fog profile's name. The
// sample count is not checked here; UpdateMaterialProperties deals with counts below one.
template <SkySide kSide>
void FullScreenFogProfileOf<kSide>::OnLoaded() {
    FogProfileOf<kSide>::OnLoaded();
    const char* name = FogNames<kSide>::kFullScreen;
    Finite(FogHeight, 0.0f, name, "FogHeight");
    Finite(SunShaftSpread, 0.65f, name, "SunShaftSpread");
    Finite(SunShaftBrightness, 0.075f, name, "SunShaftBrightness");
    Finite(SunShaftStepMultiplier, 21.0f, name, "SunShaftStepMultiplier");
    Finite(SunShaftDecay, 0.97f, name, "SunShaftDecay");
    Finite(SunShaftDither, 0.4f, name, "SunShaftDither");
}

template <SkySide kSide>
void FullScreenFogProfileOf<kSide>::UpdateMaterialProperties(Engine::Material& material, const Engine::Camera* camera,
                                                             bool global, const Engine::Color& FogColor,
                                                             float FogStartDepth, float FogEndDepth) {
    // The shared fog values go in first. The shaft values below do not depend on the sun, so they
    // are written even when the base finds none.
    FogProfileOf<kSide>::UpdateMaterialProperties(material, camera, global, FogColor, FogStartDepth, FogEndDepth);
    // The targets and the back buffer share one encoding, so the shafts' brightness needs no gamma correction.
    constexpr float k = 1.0f;
    const float n = static_cast<float>(SunShaftSampleCount);
    // Fewer than one sample marches no shafts; the reciprocals stay finite.
    const float perSample = SunShaftSampleCount >= 1 ? 1.0f / n : 0.0f;
    const ShaderIDsOf<kSide>& ids = ShaderIDsOf<kSide>::Get();
    // Packs the spread per sample, the count, the brightness and the reciprocal of the count. A
    // spread of 0.65 over 20 samples gives 0.0325, 20, the brightness and 0.05; a count of 0 gives
    // zero for both the first and the last.
    material.SetVector(ids._AtmoFogSunShaftsParam1, {SunShaftSpread * perSample, n, SunShaftBrightness * k, perSample});
    material.SetVector(ids._AtmoFogSunShaftsParam2, {SunShaftStepMultiplier, SunShaftDecay, SunShaftDither, 0.0f});
    const Engine::Color& tint = SunShaftTintColor;
    // The colour channels are multiplied by alpha before upload, and alpha itself goes along
    // unchanged: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
    material.SetVector(ids._AtmoFogSunShaftsTintColor, {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a});
}

// Both profile templates are instantiated for both sides, since their bodies are visible only in
// this source file.
template class FogProfileOf<SkySide::Game>;
template class FogProfileOf<SkySide::Engine>;
template class FullScreenFogProfileOf<SkySide::Game>;
template class FullScreenFogProfileOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
