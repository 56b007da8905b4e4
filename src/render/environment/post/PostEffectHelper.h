#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/volume/Volume.h"
#include "engine/scene/Component.h"
#include "render/environment/post/PostComponents.h"

namespace Game {

/// Switches one kind of post effect on the profile of a camera's volume; the component is looked up again on every
/// call, so a profile changed meanwhile is followed.
class IPostEffect {
public:
    explicit IPostEffect(const Engine::Ref<Engine::Camera>& camera) : camera(camera) {}
    virtual ~IPostEffect() = default;
    virtual void UpdatePostEffect() {}
    virtual void StopPostEffect() {}

protected:
    template <class T>
    Engine::Ref<T> Find() const;

    Engine::Ref<Engine::Camera> camera;
};

class PostEffectBloom final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void Actice(bool active);
};

/// Asks the colour-grading step to build its generated table again.
class PostEffectColorLut final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void ApplySetting();
};

class PostEffectDepthOfField final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void Actice(bool active);
    void Actice(bool active, float start, float end, float radius);
};

/// A distortion wave whose strength runs from `startStrength` to `endStrength` over `totalTime` seconds.
class PostEffectDistortion final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void StartDistortion(float start, float end, float time);
    void UpdatePostEffect() override;
    void StopPostEffect() override;
    bool IsActive() const { return isActive; }

private:
    float startStrength = 0.0f;
    float endStrength = 0.0f;
    float totalTime = 0.0f;
    float timer = 0.0f;
    bool isActive = false;
};

class PostEffectMotionBlur final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void OpenMotionBlur(bool active, float blurSpread, float waveStrength);
};

class PostEffectRadiaBlur final : public IPostEffect {
public:
    using IPostEffect::IPostEffect;
    void OpenRadiaBlur(bool active, const Engine::Color& maskColor, const Engine::Vector2& blurCenter, float blurFactor,
                       float distortSpeed, float distortStrength, float shakeStrength);
    void Actice(bool active);
};

/// Lets scripts switch the post effects of the camera it sits beside: bloom, depth of field, motion blur, radial
/// blur, a timed distortion wave, and the whole volume.
class PostEffectHelper final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PostEffectHelper>& type);

    /// Throws for a strength or a time that is not finite.
    void StartDistortion(float startStrength, float endStrength, float time);
    void OpenDepthOfField(bool active, float start, float end, float radius);
    void SwitchDepthOfField(bool active);
    void OpenMotionBlur(bool active, float spread, float strength);
    void OpenRadiaBlur(bool active, const Engine::Color& maskColor, const Engine::Vector2& blurCenter, float blurFactor,
                       float distortSpeed, float distortStrength, float shakeStrength);
    void ActiveRadiaBlur(bool active);
    void OpenBloom(bool active);
    void EnablePostEffect(bool enable);
    void ApplySetting();

    const Engine::Ref<Engine::Volume>& volume() const { return volumeRef; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Ref<Engine::Volume> volumeRef;
    std::vector<IPostEffect*> postEffects;
    Engine::Ref<Engine::Camera> mCamera;
    std::unique_ptr<PostEffectDistortion> distortion;
    std::unique_ptr<PostEffectDepthOfField> depthOfField;
    std::unique_ptr<PostEffectMotionBlur> motionBlur;
    std::unique_ptr<PostEffectRadiaBlur> radiaBlur;
    std::unique_ptr<PostEffectBloom> bloom;
    std::unique_ptr<PostEffectColorLut> postEffectColorLut;
};

/// Copies its own blur values into the camera's radial blur every frame.
class RadiaBlurHelper final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RadiaBlurHelper>& type);

    float blurFactor = 0.0f;
    Engine::Vector2 blurCenter{0.5f, 0.5f};

private:
    void OnStart() override;
    void OnUpdate() override;

    Engine::Ref<SrpEngine::RadiaBlur> radiaBlur;
};

/// Copies its own blur values into the camera's motion blur every frame.
class MotionBlurHelper final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MotionBlurHelper>& type);

    float blurSpread = 0.0f;
    float waveStrength = 0.0f;

private:
    void OnStart() override;
    void OnUpdate() override;

    Engine::Ref<SrpEngine::MotionBlur> motionBlur;
};

}  // namespace Game
