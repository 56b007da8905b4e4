/*
 * Checks tween timing by stepping the fixture's runtime frame by frame and reading back what the
 * setter and completion callbacks recorded. The callbacks capture locals by reference, so each
 * test runs its tweens out or kills them before its body ends. The easing curves are checked
 * apart, as plain function calls that need no runtime.
 */
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

class TweenTest : public Testing::EngineTest {};

TEST_F(TweenTest, AValueMovesOverItsDurationAndCompletesOnce) {
    std::vector<float> seen;
    int completions = 0;
    Tweens::To([&](float v) { seen.push_back(v); }, 10.0f, 20.0f, 0.1f)->SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });

    runtime.StepFrames(8);

    // Five steps of 0.02 s reach the end: 12, 14, 16, 18, 20.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 12.0f, 1e-4f);
    EXPECT_NEAR(seen[3], 18.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 20.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelaysAndLoopsStretchTheRun) {
    int steps = 0;
    int completions = 0;
    Tweens::Run([&](float) { ++steps; }, 0.04f)->SetDelay(0.04f).SetLoops(2).OnComplete([&] { ++completions; });

    runtime.StepFrames(2);
    EXPECT_EQ(steps, 0);
    // The first two frames of 0.02 s used up the delay. Each loop then takes 0.04 / 0.02 = 2
    // steps, so two loops make 4, and the completion comes once, after the last loop.
    runtime.StepFrames(10);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingAllStopsThemWithOrWithoutTheirEnd) {
    float a = 0;
    float b = 0;
    int completions = 0;
    Tweens::To([&](float v) { a = v; }, 0.0f, 1.0f, 1.0f)->OnComplete([&] { ++completions; });
    runtime.StepFrame();
    Tweens::KillAll();
    runtime.StepFrames(3);
    EXPECT_LT(a, 0.1f);
    EXPECT_EQ(completions, 0);

    Tweens::To([&](float v) { b = v; }, 0.0f, 1.0f, 1.0f)->OnComplete([&] { ++completions; });
    // With true, the setter gets the end value and the completion runs inside this call: no frame
    // is stepped before the checks.
    Tweens::KillAll(true);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    for (const Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                            Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
        // Input past the end is held at 1.
        EXPECT_NEAR(Evaluate(ease, 2.0f), 1.0f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

}  // namespace
}  // namespace Engine
