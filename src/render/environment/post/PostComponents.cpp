#include "render/environment/post/PostComponents.h"

#include "engine/graphics/Texture.h"

namespace SrpEngine {

void Bloom::Describe(Engine::TypeBuilder<Bloom>& type) {
    type.Named("SrpEngine.Bloom").Base<Engine::VolumeComponent>();
    type.Stored<&Bloom::threshold>("threshold");
    type.Stored<&Bloom::intensity>("intensity");
    type.Stored<&Bloom::scatter>("scatter");
    type.Stored<&Bloom::clamp>("clamp");
    type.Stored<&Bloom::tint>("tint");
    type.Stored<&Bloom::dirtTexture>("dirtTexture");
    type.Stored<&Bloom::dirtIntensity>("dirtIntensity");
}

void DepthOfField::Describe(Engine::TypeBuilder<DepthOfField>& type) {
    type.Named("SrpEngine.DepthOfField").Base<Engine::VolumeComponent>();
    type.Stored<&DepthOfField::mode>("mode");
    type.Stored<&DepthOfField::gaussianStart>("gaussianStart");
    type.Stored<&DepthOfField::gaussianEnd>("gaussianEnd");
    type.Stored<&DepthOfField::gaussianMaxRadius>("gaussianMaxRadius");
    type.Stored<&DepthOfField::focusDistance>("focusDistance");
    type.Stored<&DepthOfField::aperture>("aperture");
    type.Stored<&DepthOfField::focalLength>("focalLength");
    type.Stored<&DepthOfField::blurFactor>("blurFactor");
    type.Stored<&DepthOfField::kernelSize>("kernelSize");
}

void ColorAdjustments::Describe(Engine::TypeBuilder<ColorAdjustments>& type) {
    type.Named("SrpEngine.ColorAdjustments").Base<Engine::VolumeComponent>();
    type.Stored<&ColorAdjustments::postExposure>("postExposure");
    type.Stored<&ColorAdjustments::colorFilter>("colorFilter");
    type.Stored<&ColorAdjustments::hueShift>("hueShift");
    type.Stored<&ColorAdjustments::saturation>("saturation");
    type.Stored<&ColorAdjustments::contrast>("contrast");
}

void ColorLookup::Describe(Engine::TypeBuilder<ColorLookup>& type) {
    type.Named("SrpEngine.ColorLookup").Base<Engine::VolumeComponent>();
    type.Stored<&ColorLookup::texture>("texture");
    type.Stored<&ColorLookup::contribution>("contribution");
}

void Tonemapping::Describe(Engine::TypeBuilder<Tonemapping>& type) {
    type.Named("SrpEngine.Tonemapping").Base<Engine::VolumeComponent>();
    type.Stored<&Tonemapping::mode>("mode");
    type.Stored<&Tonemapping::factorA>("factorA");
    type.Stored<&Tonemapping::factorB>("factorB");
    type.Stored<&Tonemapping::factorC>("factorC");
    type.Stored<&Tonemapping::factorD>("factorD");
    type.Stored<&Tonemapping::factorE>("factorE");
    type.Stored<&Tonemapping::factorF>("factorF");
    type.Stored<&Tonemapping::whiteLevel>("whiteLevel");
    type.Stored<&Tonemapping::whiteClip>("whiteClip");
}

void WhiteBalance::Describe(Engine::TypeBuilder<WhiteBalance>& type) {
    type.Named("SrpEngine.WhiteBalance").Base<Engine::VolumeComponent>();
    type.Stored<&WhiteBalance::temperature>("temperature");
    type.Stored<&WhiteBalance::tint>("tint");
}

void AmbientOcclusion::Describe(Engine::TypeBuilder<AmbientOcclusion>& type) {
    type.Named("SrpEngine.AmbientOcclusion").Base<Engine::VolumeComponent>();
    type.Stored<&AmbientOcclusion::openSSAO>("openSSAO");
    type.Stored<&AmbientOcclusion::mode>("mode");
    type.Stored<&AmbientOcclusion::radius>("radius");
    type.Stored<&AmbientOcclusion::quaility>("quaility");
    type.Stored<&AmbientOcclusion::intensity>("intensity");
    type.Stored<&AmbientOcclusion::color>("color");
}

void RadiaBlur::Describe(Engine::TypeBuilder<RadiaBlur>& type) {
    type.Named("SrpEngine.RadiaBlur").Base<Engine::VolumeComponent>();
    type.Stored<&RadiaBlur::blurFactor>("blurFactor");
    type.Stored<&RadiaBlur::blurCenter>("blurCenter");
    type.Stored<&RadiaBlur::shakeStrength>("shakeStrength");
    type.Stored<&RadiaBlur::distortSpeed>("distortSpeed");
    type.Stored<&RadiaBlur::distortStrength>("distortStrength");
    type.Stored<&RadiaBlur::additionalColor>("additionalColor");
}

void MotionBlur::Describe(Engine::TypeBuilder<MotionBlur>& type) {
    type.Named("SrpEngine.MotionBlur").Base<Engine::VolumeComponent>();
    type.Stored<&MotionBlur::blurSpread>("blurSpread");
    type.Stored<&MotionBlur::waveStrength>("waveStrength");
}

void Distortion::Describe(Engine::TypeBuilder<Distortion>& type) {
    type.Named("SrpEngine.Distortion").Base<Engine::VolumeComponent>();
    type.Stored<&Distortion::mode>("mode");
    type.Stored<&Distortion::waveStrength>("waveStrength");
    type.Stored<&Distortion::totalFactor>("totalFactor");
    type.Stored<&Distortion::waveWith>("waveWith");
}

void TemporalAntiAliasing::Describe(Engine::TypeBuilder<TemporalAntiAliasing>& type) {
    type.Named("SrpEngine.TemporalAntiAliasing").Base<Engine::VolumeComponent>();
    type.Stored<&TemporalAntiAliasing::quality>("quality");
    type.Stored<&TemporalAntiAliasing::spread>("spread");
    type.Stored<&TemporalAntiAliasing::feedback>("feedback");
}

bool ColorLookup::ValidateLUT() const {
    const Engine::Ref<Engine::Texture>& strip = texture.Value();
    return strip && strip->Height() == 32 && contribution.Value() > 0.0f;
}

}  // namespace SrpEngine
