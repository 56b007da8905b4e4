/*
 * Registers the post-processing volume components with the type system: each Describe gives the
 * type its name and base and binds every listed parameter to a stored name. The post steps later
 * fetch these components from the volume stack and read the values. The strings are separate from
 * the C++ member names, so a member can be renamed alone, while a changed string no longer matches
 * data stored under the old one. ColorLookup also decides here whether its strip can be used.
 */
#include "render/environment/post/PostComponents.h"

#include "engine/graphics/Texture.h"

namespace SrpEngine {

void Bloom::Describe(Engine::TypeBuilder<Bloom>& type) {
    type.Named("SrpEngine.Bloom").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&Bloom::threshold>(type, "threshold");
    Engine::StoredParameter<&Bloom::intensity>(type, "intensity");
    Engine::StoredParameter<&Bloom::scatter>(type, "scatter");
    Engine::StoredParameter<&Bloom::clamp>(type, "clamp");
    Engine::StoredParameter<&Bloom::tint>(type, "tint");
    Engine::StoredParameter<&Bloom::dirtTexture>(type, "dirtTexture");
    Engine::StoredParameter<&Bloom::dirtIntensity>(type, "dirtIntensity");
}

// One component holds the values of both blur modes. The gaussian parameters serve only the
// Gaussian path; focus distance, aperture, focal length (in millimetres), blur factor and kernel
// size serve only the Kernels path.
void DepthOfField::Describe(Engine::TypeBuilder<DepthOfField>& type) {
    type.Named("SrpEngine.DepthOfField").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&DepthOfField::mode>(type, "mode");
    Engine::StoredParameter<&DepthOfField::gaussianStart>(type, "gaussianStart");
    Engine::StoredParameter<&DepthOfField::gaussianEnd>(type, "gaussianEnd");
    Engine::StoredParameter<&DepthOfField::gaussianMaxRadius>(type, "gaussianMaxRadius");
    Engine::StoredParameter<&DepthOfField::focusDistance>(type, "focusDistance");
    Engine::StoredParameter<&DepthOfField::aperture>(type, "aperture");
    Engine::StoredParameter<&DepthOfField::focalLength>(type, "focalLength");
    Engine::StoredParameter<&DepthOfField::blurFactor>(type, "blurFactor");
    Engine::StoredParameter<&DepthOfField::kernelSize>(type, "kernelSize");
}

// These values go into the generated grading table, not straight into the picture, so a change
// shows only once that table is built again.
void ColorAdjustments::Describe(Engine::TypeBuilder<ColorAdjustments>& type) {
    type.Named("SrpEngine.ColorAdjustments").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&ColorAdjustments::postExposure>(type, "postExposure");
    Engine::StoredParameter<&ColorAdjustments::colorFilter>(type, "colorFilter");
    Engine::StoredParameter<&ColorAdjustments::hueShift>(type, "hueShift");
    Engine::StoredParameter<&ColorAdjustments::saturation>(type, "saturation");
    Engine::StoredParameter<&ColorAdjustments::contrast>(type, "contrast");
}

void ColorLookup::Describe(Engine::TypeBuilder<ColorLookup>& type) {
    type.Named("SrpEngine.ColorLookup").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&ColorLookup::texture>(type, "texture");
    Engine::StoredParameter<&ColorLookup::contribution>(type, "contribution");
}

// The mode is stored beside the curve's numbers, so switching it leaves them untouched.
void Tonemapping::Describe(Engine::TypeBuilder<Tonemapping>& type) {
    type.Named("SrpEngine.Tonemapping").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&Tonemapping::mode>(type, "mode");
    Engine::StoredParameter<&Tonemapping::factorA>(type, "factorA");
    Engine::StoredParameter<&Tonemapping::factorB>(type, "factorB");
    Engine::StoredParameter<&Tonemapping::factorC>(type, "factorC");
    Engine::StoredParameter<&Tonemapping::factorD>(type, "factorD");
    Engine::StoredParameter<&Tonemapping::factorE>(type, "factorE");
    Engine::StoredParameter<&Tonemapping::factorF>(type, "factorF");
    Engine::StoredParameter<&Tonemapping::whiteLevel>(type, "whiteLevel");
    Engine::StoredParameter<&Tonemapping::whiteClip>(type, "whiteClip");
}

// Both values run from -100 to 100; 0 and 0 give the coefficients (1, 1, 1), which change nothing.
void WhiteBalance::Describe(Engine::TypeBuilder<WhiteBalance>& type) {
    type.Named("SrpEngine.WhiteBalance").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&WhiteBalance::temperature>(type, "temperature");
    Engine::StoredParameter<&WhiteBalance::tint>(type, "tint");
}

void AmbientOcclusion::Describe(Engine::TypeBuilder<AmbientOcclusion>& type) {
    type.Named("SrpEngine.AmbientOcclusion").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&AmbientOcclusion::openSSAO>(type, "openSSAO");
    Engine::StoredParameter<&AmbientOcclusion::mode>(type, "mode");
    Engine::StoredParameter<&AmbientOcclusion::radius>(type, "radius");
    // The spelling of this string is part of the stored format and has to stay as it is, like
    // "RadiaBlur" and "waveWith" in the types below.
    Engine::StoredParameter<&AmbientOcclusion::quaility>(type, "quaility");
    Engine::StoredParameter<&AmbientOcclusion::intensity>(type, "intensity");
    Engine::StoredParameter<&AmbientOcclusion::color>(type, "color");
}

void RadiaBlur::Describe(Engine::TypeBuilder<RadiaBlur>& type) {
    type.Named("SrpEngine.RadiaBlur").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&RadiaBlur::blurFactor>(type, "blurFactor");
    Engine::StoredParameter<&RadiaBlur::blurCenter>(type, "blurCenter");
    Engine::StoredParameter<&RadiaBlur::shakeStrength>(type, "shakeStrength");
    Engine::StoredParameter<&RadiaBlur::distortSpeed>(type, "distortSpeed");
    Engine::StoredParameter<&RadiaBlur::distortStrength>(type, "distortStrength");
    Engine::StoredParameter<&RadiaBlur::additionalColor>(type, "additionalColor");
}

void MotionBlur::Describe(Engine::TypeBuilder<MotionBlur>& type) {
    type.Named("SrpEngine.MotionBlur").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&MotionBlur::blurSpread>(type, "blurSpread");
    // MotionBlurPost opens only while this is above 0, so it is both the amount and the switch.
    Engine::StoredParameter<&MotionBlur::waveStrength>(type, "waveStrength");
}

void Distortion::Describe(Engine::TypeBuilder<Distortion>& type) {
    type.Named("SrpEngine.Distortion").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&Distortion::mode>(type, "mode");
    // This and the next two become x, y and z of the uber composite's distortion parameters, in
    // this order.
    Engine::StoredParameter<&Distortion::waveStrength>(type, "waveStrength");
    Engine::StoredParameter<&Distortion::totalFactor>(type, "totalFactor");
    Engine::StoredParameter<&Distortion::waveWith>(type, "waveWith");
}

void TemporalAntiAliasing::Describe(Engine::TypeBuilder<TemporalAntiAliasing>& type) {
    type.Named("SrpEngine.TemporalAntiAliasing").Base<Engine::VolumeComponent>();
    Engine::StoredParameter<&TemporalAntiAliasing::quality>(type, "quality");
    Engine::StoredParameter<&TemporalAntiAliasing::spread>(type, "spread");
    Engine::StoredParameter<&TemporalAntiAliasing::feedback>(type, "feedback");
}

bool ColorLookup::ValidateLUT() const {
    // The strip must be 32 rows high to match the 32 tiles of 32 x 32 that the grading uses. A
    // 1024 x 32 strip at contribution 0.5 passes; a 256 x 16 strip, an unset texture or a
    // contribution of 0 is refused. The texture is tested first, so its height is never asked of
    // an empty reference.
    const Engine::Ref<Engine::Texture>& strip = texture.Value();
    return strip && strip->Height() == 32 && contribution.Value() > 0.0f;
}

}  // namespace SrpEngine
