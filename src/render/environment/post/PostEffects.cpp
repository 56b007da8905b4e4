/*
 * Runs a camera's image-effect chain with shaders: bloom, saturation, colour curves and vignette
 * merge in one combine pass, an optional blur-and-wave stage follows, and motion blur replaces the
 * lot when it is on. Changing a feature flag through `Switch` marks the resources stale and
 * enables or disables the component; the next render rebuilds materials, keywords and the curve
 * table. Strengths are read again on each render, so tweens can write them straight into the
 * fields. Every temporary texture is released in the same render call that took it.
 * `UICameraPostEffect` is a separate, single-pass effect.
 */
#include "render/environment/post/PostEffects.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Game {
namespace {

/// The property and keyword ids of the chain's shaders, interned once.
struct PostEffectsIds {
    // Names are looked up exactly as written, so the doubled h must stay in step with the shader's
    // property name.
    int threshhold = Engine::PropertyId("_Threshhold");
    int offsets = Engine::PropertyId("_Offsets");
    int bloomTex = Engine::PropertyId("_BloomTex");
    int bloomIntensity = Engine::PropertyId("_BloomIntensity");
    int saturation = Engine::PropertyId("_Saturation");
    int curveTex = Engine::PropertyId("_CurveTex");
    int vignetteIntensity = Engine::PropertyId("_VignetteIntensity");
    int waveStrength = Engine::PropertyId("_WaveStrength");
    int motionBlurDist = Engine::PropertyId("_fSampleDist");
    int motionBlurStrength = Engine::PropertyId("_fSampleStrength");
    int bloomAdd = Engine::PropertyId("_BLOOM_ADD");
    int bloomScreen = Engine::PropertyId("_BLOOM_SCREEN");
    int colorCurve = Engine::PropertyId("_COLOR_CURVE");
    int saturationKeyword = Engine::PropertyId("_SATURATION");
    int vignette = Engine::PropertyId("_VIGNETTE_INTENSITY");
};

const PostEffectsIds& Ids() {
    return Engine::Service<PostEffectsIds>();
}

// A shader that was never assigned counts as unsupported, so callers handle both cases alike.
bool Usable(const Engine::Ref<Engine::Shader>& shader) {
    return shader && shader->IsSupported();
}

// The floor of 1 matters for tiny sources: a width of 3 divided by 4 is 0 in integer arithmetic,
// and a texture needs at least one pixel. The caller has to hand the result back with
// `ReleaseTemporary`.
Engine::Ref<Engine::RenderTexture> Temporary(int width, int height) {
    return Engine::RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0);
}

// Rejects NaN and infinity in either number. A zero or negative duration is finite and passes.
void CheckFinite(float value, float duration) {
    if (!std::isfinite(value) || !std::isfinite(duration)) {
        Engine::Throw("{} over {} seconds is not a finite tween", value, duration);
    }
}

}  // namespace

void PostEffects::Describe(Engine::TypeBuilder<PostEffects>& type) {
    type.Named("PostEffects").Base<Engine::ImageEffect>();
    type.Stored<&PostEffects::downSampleShader>("downSampleShader");
    type.Stored<&PostEffects::brightPassShader>("brightPassShader");
    type.Stored<&PostEffects::blurPassShader>("blurPassShader");
    type.Stored<&PostEffects::combinePassShader>("combinePassShader");
    type.Stored<&PostEffects::wavePassShader>("wavePassShader");
    type.Stored<&PostEffects::motionBlurPassShader>("motionBlurPassShader");
    type.Stored<&PostEffects::enableBloom>("enableBloom");
    type.Stored<&PostEffects::bloomBlendMode>("bloomBlendMode");
    type.Stored<&PostEffects::bloomIntensity>("bloomIntensity");
    type.Stored<&PostEffects::bloomThreshold>("bloomThreshold");
    type.Stored<&PostEffects::bloomThresholdColor>("bloomThresholdColor");
    type.Stored<&PostEffects::bloomBlurSpread>("bloomBlurSpread");
    type.Stored<&PostEffects::enableColorCurve>("enableColorCurve");
    type.Stored<&PostEffects::redChannelCurve>("redChannelCurve");
    type.Stored<&PostEffects::greenChannelCurve>("greenChannelCurve");
    type.Stored<&PostEffects::blueChannelCurve>("blueChannelCurve");
    type.Stored<&PostEffects::enableSaturation>("enableSaturation");
    type.Stored<&PostEffects::saturation>("saturation");
    type.Stored<&PostEffects::enableVignette>("enableVignette");
    type.Stored<&PostEffects::vignetteIntensity>("vignetteIntensity");
    type.Stored<&PostEffects::enableBlur>("enableBlur");
    type.Stored<&PostEffects::enableMotionBlur>("enableMotionBlur");
    type.Stored<&PostEffects::motionBlurDist>("motionBlurDist");
    type.Stored<&PostEffects::motionBlurStrength>("motionBlurStrength");
    type.Stored<&PostEffects::blurSpread>("blurSpread");
    type.Stored<&PostEffects::waveStrength>("waveStrength");
    type.Property<&PostEffects::EnableBloom, &PostEffects::SetEnableBloom>("EnableBloom");
    type.Property<&PostEffects::EnableColorCurve, &PostEffects::SetEnableColorCurve>("EnableColorCurve");
    type.Property<&PostEffects::EnableSaturation, &PostEffects::SetEnableSaturation>("EnableSaturation");
    type.Property<&PostEffects::EnableVignette, &PostEffects::SetEnableVignette>("EnableVignette");
    type.Property<&PostEffects::EnableBlur, &PostEffects::SetEnableBlur>("EnableBlur");
    type.Property<&PostEffects::EnableMotionBlur, &PostEffects::SetEnableMotionBlur>("EnableMotionBlur");
    // Written straight to the field without a rebuild, since `OnRenderImage` reads the spread anew
    // each time.
    type.Property(
        "BlurSpread", [](const PostEffects& self) { return self.blurSpread; },
        [](PostEffects& self, float value) { self.blurSpread = value; });
    type.Property(
        "WaveStrength", [](const PostEffects& self) { return self.waveStrength; },
        [](PostEffects& self, float value) { self.waveStrength = value; });
    // The null getter makes these two write-only for scripts.
    type.Property<nullptr, &PostEffects::SetMotionBlurDist>("MotionBlurDist");
    type.Property<nullptr, &PostEffects::SetMotionBlurStrength>("MotionBlurStrength");
    type.Method<&PostEffects::DoBlurSpread>("DoBlurSpread");
    type.Method<&PostEffects::DoWave>("DoWave");
    type.Method<&PostEffects::DoMotionBlurStrength>("DoMotionBlurStrength");
}

void PostEffects::OnCreate() {
    CheckEnabled();
}

// Setting a flag to the value it already has returns early and so costs no rebuild. The field has
// to be stored before `CheckEnabled`, which reads all the flags.
void PostEffects::Switch(bool& field, bool value) {
    if (field == value) {
        return;
    }
    field = value;
    // Only marks the work: several flags switched between two renders lead to one rebuild, not one
    // each.
    rebuildResource = true;
    CheckEnabled();
}

// The component is enabled exactly while at least one feature is on. Turning off the vignette when
// it is the last one left disables the component, and turning a feature on enables it again.
void PostEffects::CheckEnabled() {
    SetEnabled(enableBloom || enableColorCurve || enableSaturation || enableVignette || enableBlur || enableMotionBlur);
}

void PostEffects::OnEnable() {
    // The combine shader is required whichever feature is on, so without it the component disables
    // itself even if only blur or motion blur was asked for.
    if (!Usable(combinePassShader)) {
        Engine::Log::Warning("The system does not support the combine pass shader.");
        SetEnabled(false);
        return;
    }
    // Bloom needs three shaders of its own, and the first unusable one clears the flag itself. The
    // other features go on without it.
    if (enableBloom) {
        if (!Usable(downSampleShader)) {
            Engine::Log::Warning("The system does not support the down sample shader, turn off the bloom.");
            enableBloom = false;
        } else if (!Usable(brightPassShader)) {
            Engine::Log::Warning("The system does not support the bright pass shader, turn off the bloom.");
            enableBloom = false;
        } else if (!Usable(blurPassShader)) {
            Engine::Log::Warning("The system does not support the blur pass shader, turn off the bloom.");
            enableBloom = false;
        }
    }
    SetupResources();
    rebuildResource = false;
    // Bloom may just have been turned off above; if it was the only feature, this disables the
    // component.
    CheckEnabled();
}

void PostEffects::OnDestroy() {
    // Stops tweens that are still running, so they do not go on working for a component that is
    // gone.
    for (const auto& tween : tweens) {
        tween->Kill();
    }
    tweens.clear();
}

// Fills the member passed by reference the first time and returns the existing material
// afterwards, so repeated rebuilds are cheap. A later change of shader does not replace a material
// already made.
Engine::Ref<Engine::Material> PostEffects::Ensure(Engine::Ref<Engine::Material>& material,
                                                  const Engine::Ref<Engine::Shader>& shader) {
    // No material from a missing shader: its step copies instead.
    if (!material && shader) {
        material = Engine::Create<Engine::Material>(shader);
    }
    return material;
}

void PostEffects::SetupResources() {
    const PostEffectsIds& ids = Ids();
    if (enableBloom) {
        Ensure(downSampleMaterial, downSampleShader);
        Ensure(brightPassMaterial, brightPassShader);
        Ensure(blurPassMaterial, blurPassShader);
    }
    if (enableBlur) {
        // Bloom and blur share this one material, which is why its offsets are set again before
        // each draw that uses it.
        Ensure(blurPassMaterial, blurPassShader);
        Ensure(wavePassMaterial, wavePassShader);
    }
    // Without a combine material the rest is skipped, including the curve table and the motion
    // blur material.
    if (!Ensure(combinePassMaterial, combinePassShader)) {
        return;
    }
    Engine::Material& combine = *combinePassMaterial;
    // Tying both keywords to the bloom flag leaves at most one of them set, and neither when bloom
    // is off. The blend mode is read here and not during rendering, so a new mode shows after the
    // next rebuild.
    combine.SetKeyword(ids.bloomAdd, enableBloom && bloomBlendMode == BloomBlendMode::Add);
    combine.SetKeyword(ids.bloomScreen, enableBloom && bloomBlendMode == BloomBlendMode::Screen);
    if (enableColorCurve) {
        // The texture is created once and refilled on later rebuilds. Three of its four rows are
        // used: 0 for red, 1 for green, 2 for blue.
        if (!curveTex) {
            curveTex = Engine::Create<Engine::Texture2D>(256, 4, Engine::TextureFormat::RGBA32, false);
            curveTex->SetName("PostEffectsCurves");
            curveTex->SetWrapMode(Engine::TextureWrapMode::Clamp);
            curveTex->SetFilter(Engine::FilterMode::Bilinear);
        }
        const Engine::Curve* curves[3] = {&redChannelCurve, &greenChannelCurve, &blueChannelCurve};
        for (int x = 0; x < 256; ++x) {
            // Column 128 samples the curve at 0.5 and the last column, 255, at about 0.996, so the
            // curve's value at exactly 1 is not stored.
            const float t = static_cast<float>(x) / 256.0f;
            for (int row = 0; row < 3; ++row) {
                // A curve may overshoot between its keys; a result of 1.2 is stored as 1.
                const float value = Engine::Clamp01(curves[row]->Evaluate(t));
                curveTex->SetPixel(x, row, Engine::Color(value, value, value, value));
            }
        }
        // Called once after all 768 pixels are set, not per pixel.
        curveTex->Apply(false);
    }
    combine.SetKeyword(ids.colorCurve, enableColorCurve);
    combine.SetKeyword(ids.saturationKeyword, enableSaturation);
    combine.SetKeyword(ids.vignette, enableVignette);
    if (enableMotionBlur) {
        Ensure(motionBlurPassMaterial, motionBlurPassShader);
    }
}

void PostEffects::Draw(const Engine::Ref<Engine::Texture>& source,
                       const Engine::Ref<Engine::RenderTexture>& destination,
                       const Engine::Ref<Engine::Material>& material) {
    Engine::Graphics::Blit(source, destination, material.Get());
}

void PostEffects::OnRenderImage(const Engine::Ref<Engine::RenderTexture>& source,
                                const Engine::Ref<Engine::RenderTexture>& destination) {
    const Engine::Ref<Engine::Texture> from(source.Get());
    // These four features share the combine pass; blur and motion blur have passes of their own.
    const bool anyColour = enableBloom || enableSaturation || enableColorCurve || enableVignette;
    if (!anyColour && !enableBlur && !enableMotionBlur) {
        // The destination still has to be filled when nothing is on, so the picture is copied
        // unchanged.
        Draw(from, destination, {});
        return;
    }
    // Must come before any drawing, because the materials and keywords used below may still
    // reflect the old flags.
    if (rebuildResource) {
        SetupResources();
        rebuildResource = false;
    }
    const PostEffectsIds& ids = Ids();
    const int width = source->Width();
    const int height = source->Height();
    // The lower bound on the height avoids a division by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Engine::Ref<Engine::RenderTexture> bloom;
    if (enableBloom && combinePassMaterial) {
        // Shrinks in two steps: a 1920 by 1080 source is copied to 960 by 540, then drawn to 480
        // by 270, where the remaining bloom passes run. Each texture is released as soon as the
        // next one has been drawn from it.
        const auto half = Temporary(width / 2, height / 2);
        Draw(from, half, {});
        const auto quarter = Temporary(width / 4, height / 4);
        Draw(Engine::Ref<Engine::Texture>(half.Get()), quarter, downSampleMaterial);
        Engine::RenderTexture::ReleaseTemporary(half);
        const auto bright = Temporary(width / 4, height / 4);
        if (brightPassMaterial) {
            // The colour weights the threshold per channel: 0.4 with a colour of (1, 0.5, 0.5)
            // gives 0.4, 0.2 and 0.2.
            brightPassMaterial->SetVector(ids.threshhold, (bloomThresholdColor * bloomThreshold).ToVector());
        }
        Draw(Engine::Ref<Engine::Texture>(quarter.Get()), bright, brightPassMaterial);
        Engine::RenderTexture::ReleaseTemporary(quarter);
        const auto vertical = Temporary(width / 4, height / 4);
        if (blurPassMaterial) {
            // The blur is split into two passes with one material: this one offsets vertically,
            // the next horizontally. The offset has to be set between the draws, or both would run
            // in the same direction.
            blurPassMaterial->SetVector(ids.offsets, {0.0f, bloomBlurSpread / 512.0f, 0.0f, 0.0f});
        }
        Draw(Engine::Ref<Engine::Texture>(bright.Get()), vertical, blurPassMaterial);
        Engine::RenderTexture::ReleaseTemporary(bright);
        bloom = Temporary(width / 4, height / 4);
        if (blurPassMaterial) {
            // Dividing by the aspect evens out the two directions. With a spread of 1 at 1920 by
            // 1080 the vertical offset is about 0.00195 and this one about 0.0011; taken as
            // fractions of height and width, both come to roughly 2.1 pixels.
            blurPassMaterial->SetVector(ids.offsets, {bloomBlurSpread / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
        }
        Draw(Engine::Ref<Engine::Texture>(vertical.Get()), bloom, blurPassMaterial);
        Engine::RenderTexture::ReleaseTemporary(vertical);
        // The combine pass reads this texture later, so unlike the other bloom textures it is kept
        // until that draw is done.
        combinePassMaterial->SetTexture(ids.bloomTex, Engine::Ref<Engine::Texture>(bloom.Get()));
        combinePassMaterial->SetFloat(ids.bloomIntensity, bloomIntensity);
    }
    // Set on each render, which lets a changed saturation or vignette strength show without a
    // rebuild.
    if (combinePassMaterial) {
        if (enableSaturation) {
            combinePassMaterial->SetFloat(ids.saturation, saturation);
        }
        if (enableColorCurve && curveTex) {
            combinePassMaterial->SetTexture(ids.curveTex, Engine::Ref<Engine::Texture>(curveTex.Get()));
        }
        if (enableVignette) {
            combinePassMaterial->SetFloat(ids.vignetteIntensity, vignetteIntensity);
        }
    }
    // Blurs vertically into a temporary texture, then lets the wave material apply the horizontal
    // offset and the wave in a single draw to the destination. If a material is absent, its draw
    // becomes a plain copy, so the picture still arrives.
    auto blurAndWave = [&](const Engine::Ref<Engine::Texture>& input) {
        const auto blurred = Temporary(width, height);
        if (blurPassMaterial) {
            blurPassMaterial->SetVector(ids.offsets, {0.0f, blurSpread / 512.0f, 0.0f, 0.0f});
        }
        Draw(input, blurred, blurPassMaterial);
        if (wavePassMaterial) {
            wavePassMaterial->SetVector(ids.offsets, {blurSpread / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
            wavePassMaterial->SetVector(ids.waveStrength, {waveStrength, waveStrength, 0.0f, 0.0f});
        }
        Draw(Engine::Ref<Engine::Texture>(blurred.Get()), destination, wavePassMaterial);
        Engine::RenderTexture::ReleaseTemporary(blurred);
    };
    if (anyColour) {
        // Combining goes straight to the destination unless a blur follows. With motion blur on,
        // the blur stage is skipped, as its result would be overwritten below.
        if (!enableBlur || enableMotionBlur) {
            Draw(from, destination, combinePassMaterial);
        } else {
            // The blur needs the combined picture as its input, so that goes through a full-size
            // temporary texture first.
            const auto combined = Temporary(width, height);
            Draw(from, combined, combinePassMaterial);
            blurAndWave(Engine::Ref<Engine::Texture>(combined.Get()));
            Engine::RenderTexture::ReleaseTemporary(combined);
        }
    } else if (!enableMotionBlur) {
        // Only blur is on: the source goes in directly, without a combine pass.
        blurAndWave(from);
    }
    // Safe to give back only now, after the combine draw that samples it. It is empty when bloom
    // did not run.
    if (bloom) {
        Engine::RenderTexture::ReleaseTemporary(bloom);
    }
    if (enableMotionBlur) {
        // The motion blur of the source takes the place of everything above.
        if (motionBlurPassMaterial) {
            motionBlurPassMaterial->SetFloat(ids.motionBlurDist, motionBlurDist);
            motionBlurPassMaterial->SetFloat(ids.motionBlurStrength, motionBlurStrength);
        }
        Draw(from, destination, motionBlurPassMaterial);
    }
}

// Serves several float fields through a pointer to member. The tween starts from the field's
// current value, and the numbers are checked first, so a rejected call creates nothing.
std::shared_ptr<Engine::Tween> PostEffects::Tween(float PostEffects::*field, float endValue, float duration) {
    CheckFinite(endValue, duration);
    auto tween = Engine::Tweens::To(
        [self = Engine::Ref<PostEffects>(this), field](float value) {
            // The tween can outlive the component, so the reference is tested before each write.
            if (self) {
                self.Get()->*field = value;
            }
        },
        this->*field, endValue, duration);
    // Finished tweens are dropped here, whenever a new one starts, which keeps the list from
    // growing; what remains is what `OnDestroy` has to kill.
    std::erase_if(tweens, [](const auto& running) { return !running->IsActive(); });
    tweens.push_back(tween);
    return tween;
}

// Changes only the spread. It does not turn the blur on, so the movement is visible only while
// `enableBlur` is set and motion blur is off.
void PostEffects::DoBlurSpread(float endValue, float duration) {
    Tween(&PostEffects::blurSpread, endValue, duration);
}

// The wave is drawn as the second half of the blur stage, so this too shows only when that stage
// runs.
void PostEffects::DoWave(float endValue, float duration) {
    Tween(&PostEffects::waveStrength, endValue, duration);
}

// Takes effect on screen only while `enableMotionBlur` is set.
void PostEffects::DoMotionBlurStrength(float endValue, float duration) {
    Tween(&PostEffects::motionBlurStrength, endValue, duration);
}

void UICameraPostEffect::Describe(Engine::TypeBuilder<UICameraPostEffect>& type) {
    type.Named("UICameraPostEffect").Base<Engine::ImageEffect>();
    type.Stored<&UICameraPostEffect::shader>("shader");
}

// Builds the material anew each time the component is enabled, which picks up a changed shader or
// camera background. The colour is read only here, so a later change of the background waits for
// the next enabling.
void UICameraPostEffect::OnEnable() {
    const Engine::Ref<Engine::Camera> camera = GetGameObject().GetComponent<Engine::Camera>();
    if (material) {
        Engine::DestroyImmediate(material);
        // Cleared as well as destroyed: if no shader is set, rendering must find an empty
        // reference and not the destroyed material.
        material = {};
    }
    if (shader) {
        material = Engine::Create<Engine::Material>(shader);
        // Black stands in when the object has no camera.
        material->SetColor("_CameraColor", camera ? camera->backgroundColor : Engine::kBlack);
    }
}

void UICameraPostEffect::OnRenderImage(const Engine::Ref<Engine::RenderTexture>& source,
                                       const Engine::Ref<Engine::RenderTexture>& destination) {
    // Without a shader the material is empty and the source is copied as it is.
    Engine::Graphics::Blit(Engine::Ref<Engine::Texture>(source.Get()), destination, material.Get());
}

}  // namespace Game
