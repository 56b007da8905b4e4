/*
 * Gives scripts a way to drive a camera's post effects at run time. `PostEffectHelper` checks the
 * numbers it receives and passes each call to a small effect object, which finds its component in
 * the camera's volume profile and writes the values as overrides. The distortion wave is the one
 * effect that lasts over several frames, so the helper's update advances it. Two further
 * components, `RadiaBlurHelper` and `MotionBlurHelper`, work without scripts' calls: they look
 * their target up at start and push their own fields into it on each update.
 */
#include "render/environment/post/PostEffectHelper.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/environment/post/ColorLutPost.h"
#include "render/environment/post/PostProcessing.h"

namespace Game {
namespace {

// Throws on the first NaN or infinity. The public methods call it before they touch an effect, so
// a rejected call leaves the profile as it was.
void CheckFinite(std::initializer_list<float> values) {
    for (const float value : values) {
        if (!std::isfinite(value)) {
            Engine::Throw("{} is not a finite number", value);
        }
    }
}

}  // namespace

// Returns an empty reference when there is no camera, so callers need a single check that covers
// both a missing camera and a missing component. The template body lives here, which limits its
// use to this source file.
template <class T>
Engine::Ref<T> IPostEffect::Find() const {
    return camera ? SrpEngine::PostProcessing::GetProfileComponent<T>(camera.Get()) : Engine::Ref<T>();
}

// Flips only the `active` flag; the intensity in the profile stays as it is, and a profile without
// bloom is passed over silently.
void PostEffectBloom::Actice(bool active) {
    if (const auto bloom = Find<SrpEngine::Bloom>()) {
        bloom->active = active;
    }
}

// The request is a static call that does not involve the camera this object holds.
void PostEffectColorLut::ApplySetting() {
    SrpEngine::ColorLutPost::RequestRebuild();
}

void PostEffectDepthOfField::Actice(bool active) {
    if (const auto depth = Find<SrpEngine::DepthOfField>()) {
        depth->active = active;
    }
}

// The three values are written even when `active` is false. The mode is left alone, so the
// component's own `IsActive` still follows the mode set in the profile.
void PostEffectDepthOfField::Actice(bool active, float start, float end, float radius) {
    if (const auto depth = Find<SrpEngine::DepthOfField>()) {
        depth->active = active;
        depth->gaussianStart.Override(start);
        depth->gaussianEnd.Override(end);
        depth->gaussianMaxRadius.Override(radius);
    }
}

void PostEffectDistortion::StartDistortion(float start, float end, float time) {
    // Looked up before any state changes: without a distortion component the call does nothing,
    // and the timer does not start.
    const auto wave = Find<SrpEngine::Distortion>();
    if (!wave) {
        return;
    }
    startStrength = start;
    endStrength = end;
    totalTime = time;
    // Resetting the timer lets a call made during a running wave start over with the new values.
    timer = 0.0f;
    isActive = true;
    wave->active = true;
    // Written at once so that the wave does not show a strength left from an earlier run until the
    // next update.
    wave->waveStrength.Override(start);
}

void PostEffectDistortion::UpdatePostEffect() {
    if (!isActive) {
        return;
    }
    // Time advances before the component is checked, so the run also ends on schedule if the
    // profile loses its distortion meanwhile.
    timer += Engine::Time::DeltaTime();
    const auto wave = Find<SrpEngine::Distortion>();
    // Going past the end switches the wave off without writing a last strength; the end value
    // itself is written only if the timer lands exactly on `totalTime`.
    if (timer > totalTime) {
        isActive = false;
        if (wave) {
            wave->active = false;
        }
        return;
    }
    if (wave) {
        // From 1 to 0 over 2 seconds, a timer at 0.5 gives a fraction of 0.25 and a strength of
        // 0.75. The check above keeps the fraction from passing 1, which matters because this
        // interpolation does not clamp.
        wave->waveStrength.Override(Engine::LerpUnclamped(startStrength, endStrength, timer / totalTime));
    }
}

void PostEffectDistortion::StopPostEffect() {
    isActive = false;
    if (const auto wave = Find<SrpEngine::Distortion>()) {
        wave->active = false;
    }
}

void PostEffectMotionBlur::OpenMotionBlur(bool active, float blurSpread, float waveStrength) {
    const auto blur = Find<SrpEngine::MotionBlur>();
    if (!blur) {
        // Only switching on is worth an error; switching off an effect that is absent already has
        // the wanted result. The message says that the Volume lacks MotionBlur and that the lead
        // artist or technical staff should add it.
        if (active) {
            Engine::Log::Error("该Volume缺少添加MotionBlur，请找主美或者技术添加");
        }
        return;
    }
    blur->active = active;
    blur->blurSpread.Override(blurSpread);
    blur->waveStrength.Override(waveStrength);
}

void PostEffectRadiaBlur::OpenRadiaBlur(bool active, const Engine::Color& maskColor, const Engine::Vector2& blurCenter,
                                        float blurFactor, float distortSpeed, float distortStrength,
                                        float shakeStrength) {
    const auto blur = Find<SrpEngine::RadiaBlur>();
    if (!blur) {
        if (active) {
            Engine::Log::Error("该Volume缺少添加RadiaBlur，请找主美或者技术添加");
        }
        return;
    }
    blur->active = active;
    blur->additionalColor.Override(maskColor);
    blur->blurCenter.Override(blurCenter);
    blur->blurFactor.Override(blurFactor);
    blur->distortSpeed.Override(distortSpeed);
    blur->distortStrength.Override(distortStrength);
    blur->shakeStrength.Override(shakeStrength);
}

// Toggles the blur while keeping the values from the last `OpenRadiaBlur`, with the same error
// rule as there.
void PostEffectRadiaBlur::Actice(bool active) {
    const auto blur = Find<SrpEngine::RadiaBlur>();
    if (!blur) {
        if (active) {
            Engine::Log::Error("该Volume缺少添加RadiaBlur，请找主美或者技术添加");
        }
        return;
    }
    blur->active = active;
}

void PostEffectHelper::Describe(Engine::TypeBuilder<PostEffectHelper>& type) {
    type.Named("PostEffectHelper").Base<Engine::Component>();
    type.Method<&PostEffectHelper::StartDistortion>("StartDistortion");
    type.Method<&PostEffectHelper::OpenDepthOfField>("OpenDepthOfField");
    // Shares its script name with the method above; the two differ in their parameters, one flag
    // here against a flag and three numbers there.
    type.Method<&PostEffectHelper::SwitchDepthOfField>("OpenDepthOfField");
    type.Method<&PostEffectHelper::OpenMotionBlur>("OpenMotionBlur");
    type.Method<&PostEffectHelper::OpenRadiaBlur>("OpenRadiaBlur");
    type.Method<&PostEffectHelper::ActiveRadiaBlur>("ActiveRadiaBlur");
    type.Method<&PostEffectHelper::OpenBloom>("OpenBloom");
    type.Method<&PostEffectHelper::EnablePostEffect>("EnablePostEffect");
    type.Method<&PostEffectHelper::ApplySetting>("ApplySetting");
}

void PostEffectHelper::OnCreate() {
    volumeRef = GetGameObject().GetComponent<Engine::Volume>();
    // Must be found before the effects are made, since each one receives the camera in its
    // constructor.
    mCamera = GetGameObject().GetComponent<Engine::Camera>();
    distortion = std::make_unique<PostEffectDistortion>(mCamera);
    depthOfField = std::make_unique<PostEffectDepthOfField>(mCamera);
    motionBlur = std::make_unique<PostEffectMotionBlur>(mCamera);
    radiaBlur = std::make_unique<PostEffectRadiaBlur>(mCamera);
    bloom = std::make_unique<PostEffectBloom>(mCamera);
    postEffectColorLut = std::make_unique<PostEffectColorLut>(mCamera);
    // Holds plain pointers to objects owned by the unique pointers, so the distortion must not be
    // replaced without refreshing this list. It is the only effect that overrides
    // `UpdatePostEffect`; another timed effect would have to be added here to advance.
    postEffects = {distortion.get()};
}

void PostEffectHelper::OnUpdate() {
    for (IPostEffect* effect : postEffects) {
        effect->UpdatePostEffect();
    }
}

void PostEffectHelper::StartDistortion(float startStrength, float endStrength, float time) {
    CheckFinite({startStrength, endStrength, time});
    // The effects exist only after `OnCreate`; an earlier call is ignored, though bad numbers
    // throw even then.
    if (distortion) {
        distortion->StartDistortion(startStrength, endStrength, time);
    }
}

void PostEffectHelper::OpenDepthOfField(bool active, float start, float end, float radius) {
    CheckFinite({start, end, radius});
    if (depthOfField) {
        depthOfField->Actice(active, start, end, radius);
    }
}

void PostEffectHelper::SwitchDepthOfField(bool active) {
    if (depthOfField) {
        depthOfField->Actice(active);
    }
}

void PostEffectHelper::OpenMotionBlur(bool active, float spread, float strength) {
    CheckFinite({spread, strength});
    if (motionBlur) {
        motionBlur->OpenMotionBlur(active, spread, strength);
    }
}

void PostEffectHelper::OpenRadiaBlur(bool active, const Engine::Color& maskColor, const Engine::Vector2& blurCenter,
                                     float blurFactor, float distortSpeed, float distortStrength, float shakeStrength) {
    CheckFinite({maskColor.r, maskColor.g, maskColor.b, maskColor.a, blurCenter.x, blurCenter.y, blurFactor,
                 distortSpeed, distortStrength, shakeStrength});
    if (radiaBlur) {
        radiaBlur->OpenRadiaBlur(active, maskColor, blurCenter, blurFactor, distortSpeed, distortStrength,
                                 shakeStrength);
    }
}

void PostEffectHelper::ActiveRadiaBlur(bool active) {
    if (radiaBlur) {
        radiaBlur->Actice(active);
    }
}

void PostEffectHelper::OpenBloom(bool active) {
    if (bloom) {
        bloom->Actice(active);
    }
}

// Acts on the volume as a whole and leaves the `active` flags of single effects alone. A
// distortion wave keeps counting meanwhile, because its timer runs in this component's update.
void PostEffectHelper::EnablePostEffect(bool enable) {
    if (volumeRef) {
        volumeRef->SetEnabled(enable);
    }
}

void PostEffectHelper::ApplySetting() {
    if (postEffectColorLut) {
        postEffectColorLut->ApplySetting();
    }
}

void RadiaBlurHelper::Describe(Engine::TypeBuilder<RadiaBlurHelper>& type) {
    type.Named("RadiaBlurHelper").Base<Engine::Component>();
    type.Stored<&RadiaBlurHelper::blurFactor>("blurFactor");
    type.Stored<&RadiaBlurHelper::blurCenter>("blurCenter");
}

// The lookup happens once and the result is kept, in contrast to the effect classes above, which
// search on each call.
void RadiaBlurHelper::OnStart() {
    const Engine::Ref<Engine::Camera> camera = GetGameObject().GetComponent<Engine::Camera>();
    radiaBlur = camera ? SrpEngine::PostProcessing::GetProfileComponent<SrpEngine::RadiaBlur>(camera.Get())
                       : Engine::Ref<SrpEngine::RadiaBlur>();
}

void RadiaBlurHelper::OnUpdate() {
    if (radiaBlur) {
        // Repeated on each update, so a factor or centre that `OpenRadiaBlur` writes to the same
        // component lasts only until this runs again. The `active` flag is not touched.
        radiaBlur->blurFactor.Override(blurFactor);
        radiaBlur->blurCenter.Override(blurCenter);
    }
}

void MotionBlurHelper::Describe(Engine::TypeBuilder<MotionBlurHelper>& type) {
    type.Named("MotionBlurHelper").Base<Engine::Component>();
    type.Stored<&MotionBlurHelper::blurSpread>("blurSpread");
    type.Stored<&MotionBlurHelper::waveStrength>("waveStrength");
}

void MotionBlurHelper::OnStart() {
    const Engine::Ref<Engine::Camera> camera = GetGameObject().GetComponent<Engine::Camera>();
    motionBlur = camera ? SrpEngine::PostProcessing::GetProfileComponent<SrpEngine::MotionBlur>(camera.Get())
                        : Engine::Ref<SrpEngine::MotionBlur>();
}

// The fields default to 0, and a wave strength of 0 makes the motion blur report inactive, so the
// effect stays off until this field is raised.
void MotionBlurHelper::OnUpdate() {
    if (motionBlur) {
        motionBlur->blurSpread.Override(blurSpread);
        motionBlur->waveStrength.Override(waveStrength);
    }
}

}  // namespace Game
