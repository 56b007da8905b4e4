/*
 * Declares two image-effect components for cameras: each takes a picture in OnRenderImage and has
 * a destination target for its result. The larger one holds six private on/off switches, changed
 * through setters that share one helper, beside public tuning values that callers write directly.
 * Its shaders are public references while the materials stay private, with a flag that tells
 * whether a rebuild is pending. Changes over time go through tweens whose handles the component
 * keeps in a list. The smaller one has a single shader and a single material.
 */
#pragma once

#include <memory>

#include "engine/base/Curve.h"
#include "engine/graphics/ImageEffect.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {
// A forward declaration is enough here because tweens are held only through std::shared_ptr, which
// can be copied and destroyed while the type is incomplete. A std::unique_ptr member would need
// the full type wherever it is destroyed.
class Tween;
}

namespace Game {

// The numbers are written out, so reordering the names does not change the values.
enum class BloomBlendMode : int32_t { Screen = 0, Add = 1 };

/// The camera's older image-effect chain: a quarter-size bloom, colour curves, saturation, vignette, a blur with a
/// wave, and a motion blur that replaces the rest. It switches itself off while no effect is on.
class PostEffects final : public Engine::ImageEffect {
public:
    static void Describe(Engine::TypeBuilder<PostEffects>& type);

    // PostProcessing::RunImageEffects calls this with two intermediate targets, and the next
    // effect of the camera reads this destination as its source. The result must therefore be
    // written even when there is nothing to change, or the picture is lost to the effects that
    // follow.
    void OnRenderImage(const Engine::Ref<Engine::RenderTexture>& source,
                       const Engine::Ref<Engine::RenderTexture>& destination) override;

    bool EnableBloom() const { return enableBloom; }
    // The setters hand their own field to Switch by reference rather than assigning it.
    // QualityControlPostEffects calls four of them whenever the quality level changes, so a value
    // set by hand for one of those four lasts until the next change.
    void SetEnableBloom(bool value) { Switch(enableBloom, value); }
    bool EnableColorCurve() const { return enableColorCurve; }
    void SetEnableColorCurve(bool value) { Switch(enableColorCurve, value); }
    bool EnableSaturation() const { return enableSaturation; }
    void SetEnableSaturation(bool value) { Switch(enableSaturation, value); }
    bool EnableVignette() const { return enableVignette; }
    void SetEnableVignette(bool value) { Switch(enableVignette, value); }
    bool EnableBlur() const { return enableBlur; }
    void SetEnableBlur(bool value) { Switch(enableBlur, value); }
    bool EnableMotionBlur() const { return enableMotionBlur; }
    void SetEnableMotionBlur(bool value) { Switch(enableMotionBlur, value); }

    // Plain writes that bypass Switch: a new distance or strength does not turn motion blur on.
    void SetMotionBlurDist(float value) { motionBlurDist = value; }
    void SetMotionBlurStrength(float value) { motionBlurStrength = value; }

    /// Tweens of a value to `endValue` over `duration` seconds; they end with the component.
    void DoBlurSpread(float endValue, float duration);
    void DoWave(float endValue, float duration);
    void DoMotionBlurStrength(float endValue, float duration);

    /// Enabled exactly while at least one effect is on.
    void CheckEnabled();
    bool RebuildPending() const { return rebuildResource; }
    // Both accessors return a reference to the field itself, so a caller that wants to keep the
    // object must copy the handle.
    const Engine::Ref<Engine::Texture2D>& CurveTexture() const { return curveTex; }
    const Engine::Ref<Engine::Material>& CombineMaterial() const { return combinePassMaterial; }

    // The six shaders pair by name with the six private materials below; Ensure takes one of each.
    Engine::Ref<Engine::Shader> downSampleShader;
    Engine::Ref<Engine::Shader> brightPassShader;
    Engine::Ref<Engine::Shader> blurPassShader;
    Engine::Ref<Engine::Shader> combinePassShader;
    Engine::Ref<Engine::Shader> wavePassShader;
    Engine::Ref<Engine::Shader> motionBlurPassShader;
    BloomBlendMode bloomBlendMode = BloomBlendMode::Add;
    float bloomIntensity = 0.5f;
    float bloomThreshold = 0.5f;
    Engine::Color bloomThresholdColor = Engine::kWhite;
    float bloomBlurSpread = 2.5f;
    // The straight line from (0, 0) to (1, 1) maps an input to itself, 0.25 to 0.25, so the
    // default curves stand for an unchanged channel.
    Engine::Curve redChannelCurve = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve greenChannelCurve = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve blueChannelCurve = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float saturation = 1.0f;
    float vignetteIntensity = 0.375f;
    float motionBlurDist = 0.3f;
    float motionBlurStrength = 3.5f;
    float blurSpread = 2.5f;
    float waveStrength = 0.02f;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Switch(bool& field, bool value);
    void SetupResources();
    // The material comes in by non-const reference, so the field itself can be filled as well as
    // returned.
    Engine::Ref<Engine::Material> Ensure(Engine::Ref<Engine::Material>& material,
                                         const Engine::Ref<Engine::Shader>& shader);
    // The pointer to member names the float to drive, so one helper can serve several fields, such
    // as &PostEffects::blurSpread. A bool switch does not fit the parameter type and is refused at
    // compile time.
    std::shared_ptr<Engine::Tween> Tween(float PostEffects::*field, float endValue, float duration);
    /// Draws with the material, or copies where the step has none.
    static void Draw(const Engine::Ref<Engine::Texture>& source, const Engine::Ref<Engine::RenderTexture>& destination,
                     const Engine::Ref<Engine::Material>& material);

    bool enableBloom = false;
    bool enableColorCurve = false;
    bool enableSaturation = false;
    bool enableVignette = false;
    bool enableBlur = false;
    bool enableMotionBlur = false;
    // Starts true, so RebuildPending reports work to do on a newly constructed component.
    bool rebuildResource = true;
    Engine::Ref<Engine::Texture2D> curveTex;
    Engine::Ref<Engine::Material> downSampleMaterial;
    Engine::Ref<Engine::Material> brightPassMaterial;
    Engine::Ref<Engine::Material> blurPassMaterial;
    Engine::Ref<Engine::Material> combinePassMaterial;
    Engine::Ref<Engine::Material> wavePassMaterial;
    Engine::Ref<Engine::Material> motionBlurPassMaterial;
    std::vector<std::shared_ptr<Engine::Tween>> tweens;
};

/// A full-screen pass for a UI camera, with the camera's background colour.
class UICameraPostEffect final : public Engine::ImageEffect {
public:
    static void Describe(Engine::TypeBuilder<UICameraPostEffect>& type);

    void OnRenderImage(const Engine::Ref<Engine::RenderTexture>& source,
                       const Engine::Ref<Engine::RenderTexture>& destination) override;

    Engine::Ref<Engine::Shader> shader;
    const Engine::Ref<Engine::Material>& Material() const { return material; }

private:
    void OnEnable() override;
    Engine::Ref<Engine::Material> material;
};

}  // namespace Game
