#pragma once

#include <functional>
#include <memory>

#include "game/presentation/actor/ActorRender.h"

namespace Game {

/// A short material animation that an actor plays on all of its parts, through their cloned materials.
class IActorRenderEffect {
public:
    virtual ~IActorRenderEffect() = default;
    virtual ActoRenderEffectType GetEffectType() const = 0;
    virtual void StopEffect() = 0;
    /// One frame.
    virtual void UpdateEffect() = 0;
};

/// Effects work on the parts the actor had when they were made, whatever list it is given later.
using SharedRenderList = std::shared_ptr<const ActorRender::RenderList>;

/// The cloned material of each part as the material manager last gave it, used again while the part still draws with
/// it, so that an effect's frame asks the manager nothing.
class PartClones {
public:
    /// The clone of part `index`, or null for a part without a renderer or material.
    Engine::Material* Get(size_t index, const ActorRender::RenderItem& item);

private:
    std::vector<Engine::Ref<Engine::Material>> clones;
};

/// A rim light that rises over 0.02 s, holds for 0.03 s and falls away over 0.25 s.
class ActorRenderBlinkEffect final : public IActorRenderEffect {
public:
    explicit ActorRenderBlinkEffect(SharedRenderList list) : renderList(std::move(list)) {}

    ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::BlinkEffect; }
    void PlayEffect();
    void StopEffect() override;
    void UpdateEffect() override;
    bool IsPlaying() const { return isPlaying; }

private:
    void WriteRim(float intensity) const;

    float blinkTime = -1.0f;
    float blinkHoldTime = -1.0f;
    float blinkOutTime = -1.0f;
    float blinkFadeInTotalTime = -1.0f;
    float blinkFadeOutTotalTime = -1.0f;
    bool isPlaying = false;
    SharedRenderList renderList;
    mutable PartClones clones;
};

/// An alpha fade in or out; a finished fade gives the parts their shared materials back.
class ActorRenderFadeEffect final : public IActorRenderEffect {
public:
    explicit ActorRenderFadeEffect(SharedRenderList list) : renderList(std::move(list)) {}

    ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::FadeEffect; }
    void PlayEffect(bool isFadeIn, float fadeTime, std::function<void()> callback);
    void PlayFadeIn(float time, std::function<void()> callback);
    void PlayFadeout(float time, std::function<void()> callback);
    void StopEffect() override;
    void UpdateEffect() override;
    void UpdateFadeInEffect();
    void UpdateFadeOutEffect();
    void SetAlpha(float alpha) const;
    bool IsPlaying() const { return isPlaying; }

private:
    /// Calls a one-shot callback taken out of its slot first, so that one it sets is kept.
    static void CallOnce(std::function<void()>& slot);
    /// The end of one direction: stops the effect unless the callback started another fade.
    void Finish(std::function<void()>& callback);

    float fadeout = -1.0f;
    float fadeoutTotal = -1.0f;
    float fadein = -1.0f;
    float fadeinTotal = -1.0f;
    bool isPlaying = false;
    std::function<void()> fadeoutCallback;
    std::function<void()> fadeinCallback;
    SharedRenderList renderList;
    mutable PartClones clones;
};

/// Dissolves the parts over a noise texture by a fixed step a frame, and holds the dissolved state.
class ActorRenderDissolveEffect final : public IActorRenderEffect {
public:
    explicit ActorRenderDissolveEffect(SharedRenderList list) : renderList(std::move(list)) {}

    ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::DissolveEffect; }
    /// Stops the effect and keeps the texture.
    void SetTexture(const Engine::Ref<Engine::Texture>& texture);
    void PlayEffect();
    void StopEffect() override;
    void UpdateEffect() override;
    bool IsPlaying() const { return isPlaying; }

private:
    bool isPlaying = false;
    Engine::Ref<Engine::Texture> dissolveTexture;
    SharedRenderList renderList;
    mutable PartClones clones;
};

}  // namespace Game
