/*
 * Compares EffectControl components with timers kept in flat arrays, both over the same population
 * of particle systems and animators built by Pool::Make. Each of the two staggers its first spawns
 * over untimed frames, then repeats one cycle: step the runtime, let finish handlers record the
 * indexes of ended effects, spawn those again and clear the record. The handlers only note an
 * index, so an effect is never restarted from inside its own finish call. FrameWithoutTimers steps
 * the same objects with no timers, to show how much of a frame belongs to them.
 */
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/effects/EffectControl.h"
#include "support/Goal.h"

namespace Corvane {
namespace {

constexpr int kEffects = 300;
constexpr int kTurnover = 10;  ///< Spawned and freed each frame.
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDelay = 0.1f;
constexpr float kDuration = 0.6f;
constexpr float kFadeout = 0.3f;  ///< With the delay, a life of 30 frames: 10 of 300 end each frame.

/// An effect's object: two small particle systems and an animator below it.
struct Effect {
    Engine::Ref<Engine::GameObject> root;
    std::vector<Engine::Ref<Engine::ParticleSystem>> systems;
    Engine::Ref<Engine::Animator> animator;
};

struct Pool {
    // Make creates objects of the types registered here, so a Pool has to exist before Make is
    // called, even though Make is static.
    Pool() : runtime({.frameStep = kFrame}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterParticleTypes(types);
        Engine::RegisterAnimationTypes(types);
        Game::RegisterPresentationTypes(types);
    }

    static Effect Make(int index) {
        Effect effect;
        effect.root = Engine::GameObject::Create("spark");
        // A grid twenty wide: index 47 goes to x = 7, z = 2, and the last one, 299, to x = 19, z =
        // 14.
        effect.root->GetTransform().SetPosition({static_cast<float>(index % 20), 0, static_cast<float>(index / 20)});
        for (int part = 0; part < 2; ++part) {
            const auto child = Engine::GameObject::Create("burst", Engine::Ref(&effect.root->GetTransform()));
            effect.systems.push_back(child->AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& system) {
                // Nothing plays until Play is called, so the start is left to the control or the
                // hand-written timers.
                system.main.playOnAwake = false;
                system.main.maxParticles = 8;
            }));
        }
        effect.animator = effect.root->AddComponent<Engine::Animator>();
        return effect;
    }

    Engine::Runtime runtime;
};

void EffectControls(benchmark::State& state) {
    Pool pool;
    std::vector<Engine::Ref<EffectControl>> controls;
    std::vector<int> freed;
    // Handlers capture this vector by reference, so it has to stay alive through each step that
    // can finish an effect. Room for 300 indexes is reserved up front, which keeps growth out of
    // the timed loop.
    freed.reserve(kEffects);
    // Serves first starts and restarts alike. Reset comes first, and the finish handler is in
    // place before Play.
    const auto spawn = [&](int index) {
        EffectControl& control = *controls[static_cast<size_t>(index)];
        control.Reset();
        control.WaitFinsh([&freed, index] { freed.push_back(index); });
        control.Play();
    };
    for (int index = 0; index < kEffects; ++index) {
        Effect effect = Pool::Make(index);
        // The control is added after Make has built the children and the animator, so it joins a
        // complete hierarchy. Only its ref is kept; the local Effect goes out of scope with each
        // pass.
        controls.push_back(effect.root->AddComponent<EffectControl>([](EffectControl& control) {
            control.delay = kDelay;
            control.duration = kDuration;
            control.fadeout = kFadeout;
        }));
    }
    // Each group of 10 starts a frame after the one before, so that their ends fall on successive frames.
    for (int frame = 0; frame < kEffects / kTurnover; ++frame) {
        for (int index = frame * kTurnover; index < (frame + 1) * kTurnover; ++index) {
            spawn(index);
        }
        pool.runtime.StepFrame();
    }
    for (auto _ : state) {
        pool.runtime.StepFrame();
        for (const int index : freed) {
            spawn(index);
        }
        freed.clear();
    }
}

/// The same delay, play and fade-out timers in one flat array, ticked after each frame, making the same calls on the
/// same particle systems and animators, and calling the same kind of finish handler.
void HandWrittenTimers(benchmark::State& state) {
    Pool pool;
    // A slot moves from Idle to Pending on spawn, then through Playing and Fading back to Idle,
    // where tick skips it.
    enum class Phase : uint8_t { Idle, Pending, Playing, Fading };
    std::vector<Effect> effects;
    // This array, phases and finishes run parallel to effects: one index means the same effect in
    // all four, so their sizes have to agree.
    std::vector<float> timers(kEffects, 0.0f);
    std::vector<Phase> phases(kEffects, Phase::Idle);
    std::vector<std::function<void()>> finishes(kEffects);
    std::vector<int> freed;
    freed.reserve(kEffects);
    for (int index = 0; index < kEffects; ++index) {
        effects.push_back(Pool::Make(index));
    }
    // Only rewinds the slot; the particle systems and the animator are left alone until tick finds
    // that the delay has passed.
    const auto spawn = [&](int index) {
        timers[static_cast<size_t>(index)] = 0.0f;
        phases[static_cast<size_t>(index)] = Phase::Pending;
        finishes[static_cast<size_t>(index)] = [&freed, index] { freed.push_back(index); };
    };
    const auto tick = [&] {
        for (size_t i = 0; i < effects.size(); ++i) {
            if (phases[i] == Phase::Idle) {
                continue;
            }
            // Counts from the spawn and is not reset between phases, so the limits below are 0.1,
            // 0.6 and 0.6 + 0.3 = 0.9 seconds on one clock.
            timers[i] += kFrame;
            Effect& effect = effects[i];
            // The three phase tests are separate and in order, not an else chain, so a step longer
            // than a phase could pass through several of them in one tick.
            if (phases[i] == Phase::Pending && timers[i] >= kDelay) {
                for (const auto& system : effect.systems) {
                    system->Play();
                }
                // An animator is still enabled on its first spawn but disabled after a fade-out.
                // Turning it off and then on gives both cases the same fresh enable.
                effect.animator->SetEnabled(false);
                effect.animator->SetEnabled(true);
                phases[i] = Phase::Playing;
            }
            if (phases[i] == Phase::Playing && timers[i] >= kDuration) {
                for (const auto& system : effect.systems) {
                    system->Stop();
                }
                effect.animator->SetEnabled(false);
                phases[i] = Phase::Fading;
            }
            if (phases[i] == Phase::Fading && timers[i] >= kDuration + kFadeout) {
                phases[i] = Phase::Idle;
                // The slot is idle and its handler moved out before the call, so the handler runs
                // once, and one that refilled this slot would not have its new state overwritten.
                std::function<void()> finish = std::move(finishes[i]);
                finishes[i] = nullptr;
                finish();
            }
        }
    };
    for (int frame = 0; frame < kEffects / kTurnover; ++frame) {
        for (int index = frame * kTurnover; index < (frame + 1) * kTurnover; ++index) {
            spawn(index);
        }
        pool.runtime.StepFrame();
        // Ticks after the step, so a group spawned at the top of this loop gets its first 1/30 s
        // in the same pass.
        tick();
    }
    for (auto _ : state) {
        pool.runtime.StepFrame();
        tick();
        // Spawning does not append to freed, so the vector stays unchanged while it is walked. The
        // respawned slots get their first tick in the next iteration.
        for (const int index : freed) {
            spawn(index);
        }
        freed.clear();
    }
}

/// What the effects' own work costs, without the frame of particles and animators that both carry.
void FrameWithoutTimers(benchmark::State& state) {
    Pool pool;
    std::vector<Effect> effects;
    for (int index = 0; index < kEffects; ++index) {
        effects.push_back(Pool::Make(index));
        for (const auto& system : effects.back().systems) {
            // Played once and never stopped, with the animators left as Make created them; the
            // timed loop holds nothing but the step.
            system->Play();
        }
    }
    for (auto _ : state) {
        pool.runtime.StepFrame();
    }
}

// Both functions include the cost of the particle and animator frame, so the ratio between them
// understates the difference in timer work alone; the measurement below gives the size of that
// shared part.
const Bench::Goal kTimers("300 effect controls, 10 spawned and 10 freed a frame, against hand-written timers",
                          EffectControls, HandWrittenTimers, 1.5);
const Bench::Measured kFrameAlone("The frame of 300 effects' particle systems and animators alone", FrameWithoutTimers);

}  // namespace
}  // namespace Corvane
