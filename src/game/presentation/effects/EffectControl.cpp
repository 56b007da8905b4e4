/*
 * Runs an effect as a small state machine driven by one timer. Play only marks the effect as
 * pending; OnLateUpdate advances the timer and takes the effect through Start, Stop and the finish
 * as the timer passes delay, duration, and duration plus fadeout. These limits count from the last
 * Reset, so the order is Reset, then the handlers, which Reset would drop, then Play. The particle
 * systems, animators and animations below the object are looked up on first use and kept.
 */
#include "game/presentation/effects/EffectControl.h"

#include "core/logging/LogSystem.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

const Logger& TheLogger() {
    return LogSystem::GetLogger("EffectControl");
}

}  // namespace

void EffectControl::Describe(Engine::TypeBuilder<EffectControl>& type) {
    type.Named("Corvane.EffectControl").Base<Engine::Component>();
    type.Stored<&EffectControl::looping>("looping");
    type.Stored<&EffectControl::noScalable>("noScalable");
    type.Stored<&EffectControl::delay>("delay");
    type.Stored<&EffectControl::duration>("duration");
    type.Stored<&EffectControl::fadeout>("fadeout");
    type.Stored<&EffectControl::playbackSpeed>("playbackSpeed");
    type.Method<&EffectControl::Play>("Play");
    type.Method<&EffectControl::Stop>("Stop");
    type.Method<&EffectControl::Pause>("Pause");
    type.Method<&EffectControl::Resume>("Resume");
    type.Method<&EffectControl::Reset>("Reset");
    type.Method<&EffectControl::WaitFinsh>("WaitFinsh");
    type.Method<&EffectControl::WaitFadout>("WaitFadout");
    type.Property<&EffectControl::Duration, &EffectControl::SetDuration>("Duration");
    type.Property<&EffectControl::Fadeout, &EffectControl::SetFadeout>("Fadeout");
    type.Property<&EffectControl::IsLooping, &EffectControl::SetIsLooping>("IsLooping");
    type.Property<&EffectControl::PlaybackSpeed, &EffectControl::SetPlaybackSpeed>("PlaybackSpeed");
    type.Property<&EffectControl::IsNoScalable>("IsNoScalable");
    type.Property<&EffectControl::IsPaused>("IsPaused");
    type.Property<&EffectControl::IsStopped>("IsStopped");
    type.Event<&EffectControl::FadeoutEvent>("FadeoutEvent");
    type.Event<&EffectControl::FinishEvent>("FinishEvent");
}

void EffectControl::OnCreate() {
    Reset();
}

void EffectControl::OnDestroy() {
    FadeoutEvent.Clear();
    FinishEvent.Clear();
}

void EffectControl::Reset() {
    state = PlayState::Stopping;
    timer = 0.0f;
    FadeoutEvent.Clear();
    FinishEvent.Clear();
}

// Leaves the timer alone. Played again without Reset at timer 6, with the default delay 0,
// duration 5 and fadeout 1, the effect would start, stop and finish within the next update.
void EffectControl::Play() {
    if (state == PlayState::Playing) {
        Stop();
    }
    state = PlayState::Pending;
}

void EffectControl::Stop() {
    if (state == PlayState::Stopping) {
        return;
    }
    // Set before the handlers run, so that they see the effect fading. A second call during the
    // fade-out repeats the stops, but handlers already raised are gone from the event.
    state = PlayState::Fadeouting;
    for (const auto& system : ParticleSystems()) {
        if (system) {
            system->Stop();
        }
    }
    for (const auto& animator : Animators()) {
        if (animator) {
            animator->SetEnabled(false);
        }
    }
    for (const auto& animation : Animations()) {
        if (!animation) {
            continue;
        }
        // Mirrors Start: a component that plays automatically is switched by its enabled flag, the
        // others by Stop and Play.
        if (animation->playAutomatically) {
            animation->SetEnabled(false);
        } else {
            animation->Stop();
        }
    }
    RaiseOnce(FadeoutEvent);
}

void EffectControl::Pause() {
    if (state != PlayState::Playing) {
        return;
    }
    for (const auto& system : ParticleSystems()) {
        if (system) {
            system->Pause();
        }
    }
    // Passes 0 without storing it, so playbackSpeed keeps the value that Resume brings back. The
    // timer stands still too, as OnLateUpdate returns early in this state.
    ApplySpeed(0.0f);
    state = PlayState::Pausing;
}

void EffectControl::Resume() {
    if (state != PlayState::Pausing) {
        return;
    }
    for (const auto& system : ParticleSystems()) {
        if (system) {
            system->Play();
        }
    }
    for (const auto& animator : Animators()) {
        if (animator) {
            animator->speed = playbackSpeed;
        }
    }
    for (const auto& animation : Animations()) {
        if (animation) {
            SetDefaultStateSpeed(*animation, playbackSpeed);
        }
    }
    state = PlayState::Playing;
}

void EffectControl::WaitFinsh(std::function<void()> callback) {
    FinishEvent.Clear();
    FinishEvent.Add(std::move(callback));
    // The timer does not stop a looping effect, so its callback comes only after a call to Stop.
    // The callback is registered all the same.
    if (looping) {
        TheLogger().LogError("该特效已设置循环，Finsh不会回调。可能造成内存泄露 {0}", GetGameObject().Name());
    }
}

void EffectControl::WaitFadout(std::function<void()> callback) {
    FadeoutEvent.Clear();
    FadeoutEvent.Add(std::move(callback));
}

void EffectControl::SetPlaybackSpeed(float value) {
    playbackSpeed = value;
    ApplySpeed(value);
}

void EffectControl::ApplySpeed(float speed) {
    // The simulation speed follows the playback speed; a pause freezes the particles instead.
    if (speed != 0.0f) {
        for (const auto& system : ParticleSystems()) {
            if (system) {
                system->main.simulationSpeed = speed;
            }
        }
    }
    for (const auto& animator : Animators()) {
        if (animator) {
            animator->speed = speed;
        }
    }
    for (const auto& animation : Animations()) {
        if (animation) {
            SetDefaultStateSpeed(*animation, speed);
        }
    }
}

void EffectControl::SetDefaultStateSpeed(Engine::Animation& animation, float speed) {
    if (const auto state = animation.DefaultState()) {
        state->speed = speed;
    }
}

const std::vector<Engine::Ref<Engine::ParticleSystem>>& EffectControl::ParticleSystems() {
    // A flag rather than an empty list marks the search as done, so an effect without particle
    // systems is not searched again at every call. Components added below later are not picked up.
    if (!std::exchange(particleSystemsFound, true)) {
        particleSystems = GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(Engine::Inactive::Include);
        // Brings a playbackSpeed stored with the component to the systems even when
        // SetPlaybackSpeed is not called.
        for (const auto& system : particleSystems) {
            system->main.simulationSpeed = playbackSpeed;
        }
    }
    return particleSystems;
}

const std::vector<Engine::Ref<Engine::Animator>>& EffectControl::Animators() {
    if (!std::exchange(animatorsFound, true)) {
        animators = GetGameObject().GetComponentsInChildren<Engine::Animator>(Engine::Inactive::Include);
        for (const auto& animator : animators) {
            animator->speed = playbackSpeed;
        }
    }
    return animators;
}

const std::vector<Engine::Ref<Engine::Animation>>& EffectControl::Animations() {
    if (!std::exchange(animationsFound, true)) {
        animations = GetGameObject().GetComponentsInChildren<Engine::Animation>(Engine::Inactive::Include);
        for (const auto& animation : animations) {
            SetDefaultStateSpeed(*animation, playbackSpeed);
        }
    }
    return animations;
}

void EffectControl::Start() {
    for (const auto& system : ParticleSystems()) {
        if (system) {
            system->Play();
        }
    }
    for (const auto& animator : Animators()) {
        if (animator) {
            // Off and on again restarts it from its entry state.
            animator->SetEnabled(false);
            animator->SetEnabled(true);
        }
    }
    for (const auto& animation : Animations()) {
        if (!animation) {
            continue;
        }
        if (animation->playAutomatically) {
            animation->SetEnabled(false);
            animation->SetEnabled(true);
        } else {
            animation->Stop();
            animation->Play();
        }
    }
    state = PlayState::Playing;
}

// The event is replaced before the call, because a moved-from object has no promised content and
// because a handler may call Reset or register again; that then touches the new event, not the one
// being raised.
void EffectControl::RaiseOnce(Engine::Event<>& event) {
    Engine::Event<> taken = std::move(event);
    event = Engine::Event<>();
    taken.Raise();
}

void EffectControl::OnLateUpdate() {
    if (state == PlayState::Pausing || state == PlayState::Stopping) {
        return;
    }
    // Effect time runs at the playback speed: at 2, the default duration of 5 passes in 2.5
    // seconds of frame time. The delay and the fade-out shrink likewise.
    timer += Engine::Time::DeltaTime() * playbackSpeed;
    // The three checks are separate and in state order, so one long frame can carry the effect
    // through several stages without leaving out the work of any.
    if (state == PlayState::Pending && timer >= delay) {
        Start();
    }
    if (!looping && state == PlayState::Playing && timer >= duration) {
        Stop();
    }
    if (state == PlayState::Fadeouting && timer >= duration + fadeout) {
        // Set before the finish handlers run; set afterwards, it would undo a Play called from one
        // of them.
        state = PlayState::Stopping;
        if (FinishEvent.IsEmpty()) {
            TheLogger().LogError(
                "没有设置WaitFinsh回调将会很容易导致内存泄露，请添加回调并主动删除。不然就不要添加EffecControl, {0}",
                GetGameObject().Name());
            return;
        }
        RaiseOnce(FinishEvent);
    }
}

}  // namespace Corvane
