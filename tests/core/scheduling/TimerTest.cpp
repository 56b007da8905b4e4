/*
 * Tests the repeating and the one-shot timers, which count down game time, scaled by their own
 * speed, while the scheduler runs. The fixture creates the scheduler and makes a frame 0.4 s long,
 * and the tests compare the numbers of the frames in which tasks ran.
 */
#include "core/scheduling/RepeatedTimer.h"
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TimerTest : public Testing::EngineTest {
protected:
    TimerTest() {
        Scheduler::Instance();
        runtime.StepFrame();
        Engine::Service<Engine::Time>().SetFrameStep(0.4);
    }

    /// A task that notes the frame, counted from the test's start, in which it ran.
    Task Note(std::vector<int>& frames) {
        // The start frame is taken when the task is made, so the next frame counts as 1. The list
        // is held by reference and must outlive the timer.
        return [&frames, start = Engine::Time::FrameCount()] { frames.push_back(Engine::Time::FrameCount() - start); };
    }

    std::vector<int> frames;
};

TEST_F(TimerTest, ARepeatedTimerRunsOnceEachIntervalAndDropsTheOvershoot) {
    const auto timer = RepeatedTimer::Repeat(1.0f, Note(frames));
    runtime.StepFrames(7);

    // One second is passed in frame 3, at 1.2 s. The extra 0.2 s is dropped, so the next run comes
    // in frame 6, and frame 7 leaves 1.0 - 0.4 = 0.6 s.
    EXPECT_THAT(frames, ElementsAre(3, 6));
    EXPECT_FLOAT_EQ(timer->RepeatTime(), 1.0f);
    EXPECT_NEAR(timer->LeftTime(), 0.6f, 1e-5f);
}

TEST_F(TimerTest, SpeedAndTimeScaleChangeTheCountdown) {
    std::vector<int> fast;
    std::vector<int> stopped;
    std::vector<int> delayed;
    // At speed 2 a frame counts as 0.8 s, so every second frame passes 1 s.
    RepeatedTimer::Repeat(1.0f, Note(fast))->SetSpeed(2.0f);
    RepeatedTimer::Repeat(1.0f, Note(stopped))->SetSpeed(0.0f);
    // The first wait is 0.1 s and later ones 1.8 s: frame 1, then five frames on, frame 6.
    RepeatedTimer::Repeat(0.1f, 1.8f, Note(frames));
    runtime.StepFrames(6);
    Engine::Time::SetTimeScale(0.0f);
    DelayTimer::Delay(0.1f, Note(delayed));
    runtime.StepFrames(10);

    EXPECT_THAT(fast, ElementsAre(2, 4, 6));
    EXPECT_THAT(stopped, IsEmpty());
    EXPECT_THAT(frames, ElementsAre(1, 6));
    EXPECT_THAT(delayed, IsEmpty());
}

TEST_F(TimerTest, ADelayTimerRunsOnceAndCanBeArmedAgain) {
    const auto timer = DelayTimer::Delay(1.0f, Note(frames));
    // Zero and negative delays both run in the next frame.
    DelayTimer::Delay(0.0f, Note(frames));
    DelayTimer::Delay(-1.0f, Note(frames));
    runtime.StepFrames(5);
    EXPECT_THAT(frames, ElementsAre(1, 1, 3));

    // A timer that has run starts its full second again, from frame 5 to frame 8.
    timer->Start();
    runtime.StepFrames(5);
    EXPECT_THAT(frames, ElementsAre(1, 1, 3, 8));
}

TEST_F(TimerTest, AFailingTaskIsLoggedAndTheScheduleHolds) {
    int runs = 0;
    RepeatedTimer::Repeat(0.8f, [&] {
        ++runs;
        throw Engine::Error("repeated task failed");
    });
    DelayTimer::Delay(0.4f, [] { throw Engine::Error("delayed task failed"); });
    runtime.StepFrames(4);

    EXPECT_EQ(runs, 2);
    EXPECT_EQ(TakeLogs("Engine::Error: repeated task failed"), 2);
    EXPECT_EQ(TakeLogs("Engine::Error: delayed task failed"), 1);
}

TEST_F(TimerTest, DisposedOrClearedTimersNeverRunAgain) {
    const auto disposed = RepeatedTimer::Repeat(0.4f, Note(frames));
    runtime.StepFrame();
    disposed->Dispose();
    disposed->Dispose();
    const auto cleared = RepeatedTimer::Repeat(0.4f, Note(frames));
    const auto delay = DelayTimer::Delay(0.4f, Note(frames));
    Scheduler::Clear();
    // Disposing a timer after the clear, like disposing one twice, must be harmless.
    cleared->Dispose();
    delay->Dispose();
    runtime.StepFrames(3);

    EXPECT_THAT(frames, ElementsAre(1));
}

}  // namespace
}  // namespace Corvane
