/*
 * Declares the settings of the post-processing effects as volume components: plain data holders
 * with a default and often a range for each value, plus a test that tells whether the effect has
 * anything to do. Each constructor hands its parameters to the base class in declaration order,
 * and a parameter's `Value()` is what `IsActive` reads. That test looks at parameters and not at
 * the base class's `active` flag, which is a separate switch. The enums come first, each with an
 * `IsKnownValue` overload that checks numbers arriving from scripts.
 */
#pragma once

#include "engine/graphics/volume/VolumeComponent.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

// The underlying type is fixed, so a cast from any 32-bit integer is well defined even when no
// member has that number; the `IsKnownValue` overloads exist to catch such values.
enum class DepthOfFieldMode : int32_t { Off = 0, Gaussian = 1, Kernels = 2 };
enum class KernelSize : int32_t { Small = 0, Medium = 1, Large = 2, VeryLarge = 3 };
enum class TonemappingMode : int32_t { None = 0, Neutral = 1 };
enum class DistortionMode : int32_t { Off = 0, Wave = 1 };

/// Whether a value that scripts give names a member.
constexpr bool IsKnownValue(DepthOfFieldMode mode) {
    return mode >= DepthOfFieldMode::Off && mode <= DepthOfFieldMode::Kernels;
}
// The range test relies on the members being numbered without gaps: 3 passes as VeryLarge, 4 and
// -1 fail. A member added after VeryLarge has to move the upper bound too.
constexpr bool IsKnownValue(KernelSize size) {
    return size >= KernelSize::Small && size <= KernelSize::VeryLarge;
}
constexpr bool IsKnownValue(TonemappingMode mode) {
    return mode == TonemappingMode::None || mode == TonemappingMode::Neutral;
}
constexpr bool IsKnownValue(DistortionMode mode) {
    return mode == DistortionMode::Off || mode == DistortionMode::Wave;
}
// The value is itself a percentage, accepted in steps of ten from 10 to 100. So 50 passes, 55
// fails on its remainder of 5, and 0 passes the remainder test but fails the lower bound.
constexpr bool IsKnownValue(RtDimensionSize size) {
    const auto percent = static_cast<int32_t>(size);
    return percent >= 10 && percent <= 100 && percent % 10 == 0;
}

using DepthOfFieldModeParameter = Engine::EnumParameter<DepthOfFieldMode>;
using KernelSizeParameter = Engine::EnumParameter<KernelSize>;
using TonemappingModeParameter = Engine::EnumParameter<TonemappingMode>;
using DistortionModeParameter = Engine::EnumParameter<DistortionMode>;
using RtDimensionSizeParameter = Engine::EnumParameter<RtDimensionSize>;

/// Glow around the bright parts of the picture, with an optional lens-dirt texture over it.
class Bloom final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<Bloom>& type);
    // Members are initialised before the constructor body runs, so the parameters handed over here
    // already carry their defaults. A parameter added to the class belongs in this list as well.
    Bloom() { Parameters(threshold, intensity, scatter, clamp, tint, dirtTexture, dirtIntensity); }
    // Intensity alone decides, and it starts at 0, so a freshly made component reports inactive
    // whatever its threshold, scatter or dirt settings are.
    bool IsActive() const override { return intensity.Value() > 0.0f; }

    Engine::MinFloatParameter threshold{0.9f, 0.0f};
    Engine::MinFloatParameter intensity{0.0f, 0.0f};
    Engine::ClampedFloatParameter scatter{0.7f, 0.0f, 1.0f};
    Engine::MinFloatParameter clamp{65472.0f, 0.0f};
    Engine::ColorParameter tint{Engine::kWhite};
    Engine::TextureParameter dirtTexture{nullptr};
    Engine::MinFloatParameter dirtIntensity{0.0f, 0.0f};
};

// Holds the values for both blur styles side by side: the `gaussian` fields carry a start, an end
// and a radius, the later ones describe a lens. `mode` alone decides whether the effect counts as
// active, so changing distances while it is Off has no effect on `IsActive`.
class DepthOfField final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<DepthOfField>& type);
    DepthOfField() {
        Parameters(mode, gaussianStart, gaussianEnd, gaussianMaxRadius, focusDistance, aperture, focalLength,
                   blurFactor, kernelSize);
    }
    bool IsActive() const override { return mode.Value() != DepthOfFieldMode::Off; }

    DepthOfFieldModeParameter mode{DepthOfFieldMode::Off};
    Engine::MinFloatParameter gaussianStart{10.0f, 0.0f};
    Engine::MinFloatParameter gaussianEnd{30.0f, 0.0f};
    Engine::ClampedFloatParameter gaussianMaxRadius{1.0f, 0.5f, 1.5f};
    Engine::MinFloatParameter focusDistance{0.1f, 0.1f};
    Engine::ClampedFloatParameter aperture{1.0f, 0.05f, 32.0f};
    Engine::ClampedFloatParameter focalLength{1.0f, 1.0f, 300.0f};
    Engine::ClampedFloatParameter blurFactor{0.0f, 0.0f, 3.0f};
    KernelSizeParameter kernelSize{KernelSize::Medium};
};

// Neutral is 0 for the four numeric settings and white for the filter.
class ColorAdjustments final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<ColorAdjustments>& type);
    ColorAdjustments() { Parameters(postExposure, colorFilter, hueShift, saturation, contrast); }
    /// A colour filter alone changes nothing here.
    bool IsActive() const override {
        // Compares with zero instead of testing for a positive value, because negative settings
        // count too: a contrast of -20 makes the component active.
        return postExposure.Value() != 0.0f || contrast.Value() != 0.0f || hueShift.Value() != 0.0f ||
               saturation.Value() != 0.0f;
    }

    Engine::FloatParameter postExposure{0.0f};
    Engine::ColorParameter colorFilter{Engine::kWhite};
    Engine::ClampedFloatParameter hueShift{0.0f, -180.0f, 180.0f};
    Engine::ClampedFloatParameter saturation{0.0f, -100.0f, 100.0f};
    Engine::ClampedFloatParameter contrast{0.0f, -100.0f, 100.0f};
};

class ColorLookup final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<ColorLookup>& type);
    ColorLookup() { Parameters(texture, contribution); }
    /// A strip 32 pixels high that contributes something.
    bool ValidateLUT() const;
    // Activity is exactly the strip check. The contribution already starts at 1, so with the
    // defaults it is the absent texture that keeps the lookup out.
    bool IsActive() const override { return ValidateLUT(); }
    bool IsTileCompatible() const { return true; }

    Engine::TextureParameter texture{nullptr};
    Engine::ClampedFloatParameter contribution{1.0f, 0.0f, 1.0f};
};

// The lettered factors and the two white values are plain inputs that stay stored while `mode` is
// None; only `mode` turns the component on.
class Tonemapping final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<Tonemapping>& type);
    Tonemapping() { Parameters(mode, factorA, factorB, factorC, factorD, factorE, factorF, whiteLevel, whiteClip); }
    bool IsActive() const override { return mode.Value() != TonemappingMode::None; }

    TonemappingModeParameter mode{TonemappingMode::None};
    Engine::ClampedFloatParameter factorA{0.2f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter factorB{0.29f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter factorC{0.24f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter factorD{0.272f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter factorE{0.02f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter factorF{0.3f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter whiteLevel{5.3f, 0.0f, 20.0f};
    Engine::ClampedFloatParameter whiteClip{1.0f, 0.0f, 5.0f};
};

// Both axes are centred on 0, and moving either one in either direction makes the component
// active.
class WhiteBalance final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<WhiteBalance>& type);
    WhiteBalance() { Parameters(temperature, tint); }
    bool IsActive() const override { return temperature.Value() != 0.0f || tint.Value() != 0.0f; }

    Engine::ClampedFloatParameter temperature{0.0f, -100.0f, 100.0f};
    Engine::ClampedFloatParameter tint{0.0f, -100.0f, 100.0f};
};

// Switched by an explicit boolean rather than by a strength, so an intensity of 0 with `openSSAO`
// set still reports active.
class AmbientOcclusion final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<AmbientOcclusion>& type);
    AmbientOcclusion() { Parameters(openSSAO, mode, radius, quaility, intensity, color); }
    bool IsActive() const override { return openSSAO.Value(); }

    Engine::BoolParameter openSSAO{false};
    RtDimensionSizeParameter mode{RtDimensionSize::Full};
    Engine::FloatParameter radius{0.25f};
    Engine::ClampedIntParameter quaility{4, 1, 12};  ///< The sample count.
    Engine::ClampedFloatParameter intensity{0.25f, 0.0f, 1.0f};
    Engine::ColorParameter color{Engine::kBlack};
};

// Only `blurFactor` switches the effect on, and its range is narrow: 0 to 0.1. Shake and
// distortion strengths above 0 leave the component inactive while the factor is 0.
class RadiaBlur final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<RadiaBlur>& type);
    RadiaBlur() { Parameters(blurFactor, blurCenter, shakeStrength, distortSpeed, distortStrength, additionalColor); }
    bool IsActive() const override { return blurFactor.Value() > 0.0f; }

    Engine::ClampedFloatParameter blurFactor{0.0f, 0.0f, 0.1f};
    Engine::Vector2Parameter blurCenter{Engine::Vector2(0.5f, 0.5f)};  ///< A fraction of the screen.
    Engine::ClampedFloatParameter shakeStrength{0.0f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter distortSpeed{0.0f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter distortStrength{0.0f, 0.0f, 1.0f};
    Engine::ColorParameter additionalColor{Engine::kBlack};
};

// `waveStrength` is the switch here, not `blurSpread`: a spread of 0.5 with a wave strength of 0
// reports inactive.
class MotionBlur final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<MotionBlur>& type);
    MotionBlur() { Parameters(blurSpread, waveStrength); }
    bool IsActive() const override { return waveStrength.Value() > 0.0f; }

    Engine::ClampedFloatParameter blurSpread{0.0f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter waveStrength{0.0f, 0.0f, 10.0f};
};

class Distortion final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<Distortion>& type);
    Distortion() { Parameters(mode, waveStrength, totalFactor, waveWith); }
    // Both conditions must hold. The strength starts at 1, so on a new component it is the mode
    // that keeps the effect off; a wave that fades down to 0 reports inactive once it gets there.
    bool IsActive() const override { return mode.Value() != DistortionMode::Off && waveStrength.Value() > 0.0f; }

    DistortionModeParameter mode{DistortionMode::Off};
    Engine::FloatParameter waveStrength{1.0f};
    Engine::FloatParameter totalFactor{20.0f};
    Engine::FloatParameter waveWith{20.0f};
};

/// Kept for profiles that carry it; the anti-aliasing pass reads its own feature settings instead.
class TemporalAntiAliasing final : public Engine::VolumeComponent {
public:
    static void Describe(Engine::TypeBuilder<TemporalAntiAliasing>& type);
    TemporalAntiAliasing() { Parameters(quality, spread, feedback); }
    // A positive feedback is not enough: the parameter must also be marked as overridden, so a
    // value of 0.5 without its override flag leaves the component inactive.
    bool IsActive() const override { return feedback.Value() > 0.0f && feedback.overrideState; }
    bool IsTileCompatible() const { return false; }

    Engine::IntParameter quality{0};  ///< 0 high, 1 middle, 2 low.
    Engine::ClampedFloatParameter spread{1.0f, 0.0f, 1.0f};
    Engine::ClampedFloatParameter feedback{0.0f, 0.0f, 1.0f};
};

}  // namespace SrpEngine
