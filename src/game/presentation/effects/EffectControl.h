#pragma once

#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animation;
class Animator;
class ParticleSystem;
}  // namespace Engine

namespace Corvane {

/// Gives a pooled visual effect its timed life: a start delay, a play duration and a fade-out during which the
/// particles die out, with a notice when the effect is told to stop and one when it is completely over and may go
/// back to its pool. It drives every particle system, animator and legacy animation below it. Users reset it,
/// register their finish handler, then play it.
class EffectControl final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EffectControl>& type);

    enum class PlayState { Stopping = 0, Pending = 1, Playing = 2, Pausing = 3, Fadeouting = 4 };

    void Play();
    void Stop();
    void Pause();
    void Resume();
    /// Back to idle with the timer at 0 and both notices emptied.
    void Reset();
    /// The finish notice becomes exactly `callback`.
    void WaitFinsh(std::function<void()> callback);
    /// The fade-out notice becomes exactly `callback`.
    void WaitFadout(std::function<void()> callback);

    float Duration() const { return duration; }
    void SetDuration(float value) { duration = value; }
    float Fadeout() const { return fadeout; }
    void SetFadeout(float value) { fadeout = value; }
    bool IsLooping() const { return looping; }
    void SetIsLooping(bool value) { looping = value; }
    float PlaybackSpeed() const { return playbackSpeed; }
    /// Applies at once to every driven component.
    void SetPlaybackSpeed(float value);
    bool IsNoScalable() const { return noScalable; }
    bool IsPaused() const { return state == PlayState::Pausing; }
    bool IsStopped() const { return state == PlayState::Stopping; }
    PlayState State() const { return state; }
    /// Seconds of effect time since the last reset.
    float Timer() const { return timer; }

    Engine::Event<> FadeoutEvent;  ///< Raised at most once, then emptied.
    Engine::Event<> FinishEvent;   ///< Raised at most once, then emptied.

    bool looping = false;
    bool noScalable = false;  ///< Tells the scripts not to scale the effect with its owner.
    float delay = 0.0f;       ///< Seconds from the reset to the start.
    float duration = 5.0f;    ///< Seconds from the reset to the stop, unless looping.
    float fadeout = 1.0f;     ///< Seconds from the stop to the finish.

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    void Start();
    /// Takes the handlers out before calling them, so that one a handler registers is kept.
    static void RaiseOnce(Engine::Event<>& event);
    const std::vector<Engine::Ref<Engine::ParticleSystem>>& ParticleSystems();
    const std::vector<Engine::Ref<Engine::Animator>>& Animators();
    const std::vector<Engine::Ref<Engine::Animation>>& Animations();
    void ApplySpeed(float speed);
    static void SetDefaultStateSpeed(Engine::Animation& animation, float speed);

    float playbackSpeed = 1.0f;
    PlayState state = PlayState::Stopping;
    float timer = 0.0f;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    std::vector<Engine::Ref<Engine::Animator>> animators;
    std::vector<Engine::Ref<Engine::Animation>> animations;
    bool particleSystemsFound = false;
    bool animatorsFound = false;
    bool animationsFound = false;
};

}  // namespace Corvane
