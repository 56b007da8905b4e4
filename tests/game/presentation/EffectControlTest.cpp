/*
 * Drives an effect with four animated children through its life: waiting for its delay, playing,
 * fading out and finishing. Handlers are registered before Play, frames are stepped, and the tests
 * compare the effect's own timer with its settings and look at whether the children follow its
 * speed, pauses and stops. The timer runs on from where it stands until a Reset, which decides how
 * a second Play behaves.
 */
#include "PresentationTest.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "game/presentation/effects/EffectControl.h"

namespace Testing {
namespace {

using Corvane::EffectControl;
using PlayState = EffectControl::PlayState;

/// An effect of two particle systems, an animator and a legacy animation, as the pool hands it out.
class EffectControlTest : public PresentationTest {
protected:
    EffectControlTest() {
        Engine::RegisterAnimationTypes(types);
        Engine::RegisterParticleTypes(types);
        const auto root = Engine::GameObject::Create("spark");
        for (const char* name : {"sparks", "smoke"}) {
            const auto child = Engine::GameObject::Create(name, root->GetTransform());
            auto system = child->AddComponent<Engine::ParticleSystem>();
            // Both systems start out idle, so a system seen playing later was started by the
            // effect.
            system->main.playOnAwake = false;
            system->Stop();
            systems.push_back(system);
        }
        animator = Engine::GameObject::Create("ring", root->GetTransform())->AddComponent<Engine::Animator>();
        clip = Engine::Create<Engine::AnimationClip>();
        clip->SetName("swell");
        // Two scale keys at one frame per second make a clip of one second, growing from 1 to 3.
        clip->bones.push_back({.path = "", .scales = {{1, 1, 1}, {3, 3, 3}}});
        clip->frameRate = 1.0f;
        const auto legacyObject = Engine::GameObject::Create("flash", root->GetTransform());
        legacy = legacyObject->AddComponent<Engine::Animation>([&](Engine::Animation& added) {
            added.playAutomatically = false;
            added.SetClip(clip);
        });
        effect = root->AddComponent<EffectControl>();
        // Delay and duration both count from time 0: the systems start at 1 s, the fade-out begins
        // at 2 s and the finish comes at 1 + 2 = 3 s, the fade-out being added to the duration.
        effect->delay = 1.0f;
        effect->duration = 2.0f;
        effect->fadeout = 1.0f;
    }

    /// Steps until the effect is idle again, noting the effect time of each notice.
    void RunToTheEnd() {
        effect->WaitFadout([this] { fadedAt = effect->Timer(); });
        effect->WaitFinsh([this] { finishedAt = effect->Timer(); });
        effect->Play();
        // The limit of 400 steps is 8 s, far above the 3 s of a run, and keeps an effect that
        // doesn't end from hanging the test.
        for (int frame = 0; frame < 400 && !effect->IsStopped(); ++frame) {
            runtime.StepFrame();
            // The effect gives no notice of its start, so the first step that finds a system
            // playing is taken for it; the other two moments are read inside the handlers.
            if (startedAt < 0.0f && systems[0]->IsPlaying()) {
                startedAt = effect->Timer();
            }
        }
    }

    std::vector<Engine::Ref<Engine::ParticleSystem>> systems;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::AnimationClip> clip;
    Engine::Ref<Engine::Animation> legacy;
    Engine::Ref<EffectControl> effect;
    // The moments start at -1, so one that doesn't come fails its lower bound.
    float startedAt = -1.0f;
    float fadedAt = -1.0f;
    float finishedAt = -1.0f;
};

TEST_F(EffectControlTest, StartsAtItsDelayStopsAtItsDurationAndFinishesAfterTheFadeOut) {
    RunToTheEnd();
    // Effect time counts from the reset in steps of 0.02 s, so each moment falls in the step that reaches it.
    EXPECT_GE(startedAt, 1.0f - 1e-4f);
    EXPECT_LT(startedAt, 1.02f);
    EXPECT_GE(fadedAt, 2.0f - 1e-4f);
    EXPECT_LT(fadedAt, 2.02f);
    EXPECT_GE(finishedAt, 3.0f - 1e-4f);
    EXPECT_LT(finishedAt, 3.02f);
    EXPECT_FALSE(systems[1]->IsEmitting());
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(legacy->IsPlaying());
}

TEST_F(EffectControlTest, TwiceThePlaybackSpeedHalvesTheTimesAndDrivesEveryComponent) {
    effect->SetPlaybackSpeed(2.0f);
    EXPECT_EQ(systems[0]->main.simulationSpeed, 2.0f);
    EXPECT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(legacy->DefaultState()->speed, 2.0f);
    const int64_t before = Engine::Time::FrameCount();
    RunToTheEnd();
    // Three seconds of effect time at double speed take 1.5 s, or 75 frames of 0.02 s.
    EXPECT_NEAR(static_cast<float>(Engine::Time::FrameCount() - before) * 0.02f, 1.5f, 0.03f);
    EXPECT_GE(startedAt, 1.0f - 1e-4f);
    // Each frame now adds 0.04 s of effect time, so the start may come that much after the delay.
    EXPECT_LT(startedAt, 1.04f);
    EXPECT_GE(finishedAt, 3.0f - 1e-4f);
}

TEST_F(EffectControlTest, APauseFreezesTheTimerAndTheComponents) {
    // An empty handler is enough to avoid the report about a missing one.
    effect->WaitFinsh([] {});
    effect->Play();
    // 60 steps are 1.2 s: past the delay of 1 s and short of the fade-out at 2 s.
    runtime.StepFrames(60);
    ASSERT_EQ(effect->State(), PlayState::Playing);
    effect->Pause();
    const float frozen = effect->Timer();
    // Without the pause these 2 s would carry the timer from 1.2 s past the finish at 3 s.
    runtime.StepFrames(100);
    EXPECT_EQ(effect->Timer(), frozen);
    EXPECT_TRUE(systems[0]->IsPaused());
    EXPECT_EQ(animator->speed, 0.0f);
    EXPECT_EQ(legacy->DefaultState()->speed, 0.0f);

    effect->Resume();
    EXPECT_EQ(effect->State(), PlayState::Playing);
    EXPECT_EQ(animator->speed, 1.0f);
    EXPECT_TRUE(systems[0]->IsPlaying());
    runtime.StepFrame();
    EXPECT_GT(effect->Timer(), frozen);
}

TEST_F(EffectControlTest, StoppingWhilePendingFadesOutWithoutEverStarting) {
    int fades = 0;
    effect->WaitFadout([&] { ++fades; });
    effect->WaitFinsh([] {});
    effect->Play();
    // After 0.2 s the effect is still waiting for its delay of 1 s, so nothing has started yet.
    runtime.StepFrames(10);
    effect->Stop();
    // The second call must not restart the fade-out or repeat its notice.
    effect->Stop();
    runtime.StepFrames(200);
    EXPECT_EQ(fades, 1);
    EXPECT_FALSE(systems[0]->IsPlaying());
    EXPECT_TRUE(effect->IsStopped());
}

TEST_F(EffectControlTest, PlayingAFinishedEffectAgainWithoutAResetIsOverWithinAFrame) {
    RunToTheEnd();
    int finishes = 0;
    // The first run left the timer past 3 s and nothing resets it, so the new run is over as soon
    // as it is stepped.
    effect->WaitFinsh([&] { ++finishes; });
    effect->Play();
    runtime.StepFrame();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(effect->IsStopped());
}

TEST_F(EffectControlTest, ALoopingEffectEndsOnlyWhenStoppedAndWarnsOfAFinishHandler) {
    effect->looping = true;
    int finishes = 0;
    // The warning comes on registering, and only because looping was set before. The handler is
    // kept all the same: it runs once after the Stop below.
    effect->WaitFinsh([&] { ++finishes; });
    EXPECT_EQ(TakeLogs("该特效已设置循环，Finsh不会回调"), 1);
    effect->Play();
    // 300 steps are 6 s, twice the length of a run that doesn't loop.
    runtime.StepFrames(300);
    EXPECT_EQ(effect->State(), PlayState::Playing);
    effect->Stop();
    // The timer is already far past the end of the fade-out, so one step is enough to finish.
    runtime.StepFrame();
    EXPECT_EQ(finishes, 1);
}

TEST_F(EffectControlTest, AnEffectWithoutAFinishHandlerIsReportedAndStillEnds) {
    effect->Play();
    runtime.StepFrames(200);
    EXPECT_TRUE(effect->IsStopped());
    EXPECT_EQ(TakeLogs("没有设置WaitFinsh回调将会很容易导致内存泄露"), 1);
}

TEST_F(EffectControlTest, AFinishHandlerThatHandsTheEffectStraightOutAgainKeepsTheNewHandler) {
    int plays = 0;
    // The handler registers itself again, so it needs a named std::function to refer to, which has
    // to outlive the runs.
    std::function<void()> replay = [&] {
        ++plays;
        if (plays < 3) {
            // Reset comes first; without it the new run would end within a frame. The handler set
            // here, during the finish notice, must survive the end of that notice.
            effect->Reset();
            effect->WaitFinsh(replay);
            effect->Play();
        }
    };
    effect->WaitFinsh(replay);
    effect->Play();
    // A run takes 150 steps, so 160 for each of the three leave some slack.
    runtime.StepFrames(3 * 160);
    EXPECT_EQ(plays, 3);
}

TEST_F(EffectControlTest, AddedHandlersJoinAndRemovedOnesLeave) {
    int first = 0;
    int second = 0;
    effect->WaitFinsh([&] { ++first; });
    const Engine::EventHandle extra = effect->FinishEvent.Add([&] { ++second; });
    extra.Remove();
    effect->FinishEvent.Add([&] { second += 10; });
    effect->Play();
    runtime.StepFrames(200);
    EXPECT_EQ(first, 1);
    // The removed handler would have made this 11.
    EXPECT_EQ(second, 10);
}

TEST_F(EffectControlTest, TheLegacyAnimationPlaysItsClipOnTheTransformsBelow) {
    effect->WaitFinsh([] {});
    effect->Play();
    // 51 steps are 1.02 s, just past the delay, so the clip has only begun; 25 more add 0.5 s.
    runtime.StepFrames(51);
    ASSERT_TRUE(legacy->IsPlaying());
    runtime.StepFrames(25);
    // Half way through the one-second clip the scale is half way from 1 to 3.
    EXPECT_NEAR(legacy->GetTransform().LocalScale().x, 2.0f, 0.05f);
}

}  // namespace
}  // namespace Testing
