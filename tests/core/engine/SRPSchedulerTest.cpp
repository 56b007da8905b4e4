/*
 * Drives SRPScheduler tick by tick and compares the order in which work ran. Work made by Note
 * appends its text to trace, so the vector holds the run order across listeners, posted tasks and
 * delayed actions. Most tests call Update by hand; the last one starts SRPEngine and lets stepped
 * frames do the ticking. The scheduler is a shared instance, so all tests act on the same object.
 */
#include <thread>

#include "core/engine/SRPEngine.h"
#include "core/engine/SRPScheduler.h"
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

using testing::ElementsAre;

class SRPSchedulerTest : public Testing::EngineTest {
protected:
    SRPScheduler& scheduler = SRPScheduler::Instance();
    std::vector<std::string> trace;

    // The text is captured by value and the fixture by pointer, so the action may run long after
    // the call but not after the fixture is gone.
    SRPScheduler::Action Note(std::string text) {
        return [this, text] { trace.push_back(text); };
    }
};

TEST_F(SRPSchedulerTest, ATickRunsListenersThenPostedThenQueuedThenDueWork) {
    // Work is registered in the reverse of its expected order, so the result must come from the
    // phases of a tick. Delay without a time runs ahead of Delay with 0.0f although it was queued
    // second.
    scheduler.Delay(Note("delayed"), 0.0f);
    scheduler.Delay(Note("next"));
    scheduler.PostTask(Note("posted"));
    scheduler.AddFrameListener(Note("listener"));

    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("listener", "posted", "next", "delayed"));

    trace.clear();
    scheduler.Update();
    // Posted and delayed work runs once; a listener stays until it is removed.
    EXPECT_THAT(trace, ElementsAre("listener"));
}

TEST_F(SRPSchedulerTest, AFailingListenerOrTaskIsLoggedAndTheRestStillRun) {
    scheduler.AddFrameListener([] { throw Engine::Error("listener broke"); });
    scheduler.AddFrameListener(Note("second listener"));
    scheduler.PostTask([] { throw Engine::Error("task broke"); });
    scheduler.PostTask(Note("second task"));

    scheduler.Update();

    EXPECT_THAT(trace, ElementsAre("second listener", "second task"));
    EXPECT_EQ(TakeLogs("listener broke"), 1);
    EXPECT_EQ(TakeLogs("task broke"), 1);
}

TEST_F(SRPSchedulerTest, WorkQueuedByAListenerRunsInTheSameTickAndByATaskInTheNext) {
    scheduler.AddFrameListener([this] {
        // The trace is empty in the first tick only, so the listener queues its work a single
        // time.
        if (trace.empty()) {
            scheduler.Delay(Note("from listener"));
            scheduler.PostTask(Note("posted from listener"));
        }
    });
    // Posted tasks run after the listeners, and what they add waits a tick, even the Delay whose
    // phase would still be to come. In that next tick the usual order holds: posted before queued.
    scheduler.PostTask([this] {
        scheduler.Delay(Note("from task"));
        scheduler.PostTask(Note("posted from task"));
    });

    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("posted from listener", "from listener"));
    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("posted from listener", "from listener", "posted from task", "from task"));
}

TEST_F(SRPSchedulerTest, ListenersMayRemoveThemselvesOrAddOthersDuringTheWalk) {
    // Declared first and captured by reference, because the handle is assigned only after the
    // lambda has been built.
    SRPScheduler::ListenerHandle self;
    self = scheduler.AddFrameListener([&] {
        trace.push_back("once");
        scheduler.RemoveFrameListener(self);
        scheduler.AddFrameListener(Note("added"));
    });
    const auto last = scheduler.AddFrameListener(Note("last"));

    scheduler.Update();
    // A listener added during the walk is still reached in the same tick, behind those already
    // registered.
    EXPECT_THAT(trace, ElementsAre("once", "last", "added"));
    EXPECT_FALSE(self);

    trace.clear();
    scheduler.RemoveFrameListener(last);
    // Removing a listener a second time through the same handle does nothing.
    scheduler.RemoveFrameListener(last);
    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("added"));
}

TEST_F(SRPSchedulerTest, AListenerRemovedByAnEarlierOneInTheSameWalkIsNotCalled) {
    SRPScheduler::ListenerHandle second;
    scheduler.AddFrameListener([&] {
        trace.push_back("first");
        scheduler.RemoveFrameListener(second);
    });
    second = scheduler.AddFrameListener(Note("second"));
    scheduler.AddFrameListener(Note("third"));

    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("first", "third"));
}

TEST_F(SRPSchedulerTest, TasksPostedFromAnotherThreadRunInOrderBeforeQueuedWork) {
    scheduler.Delay(Note("next"));
    std::thread poster([this] {
        for (int i = 0; i < 100; ++i) {
            scheduler.PostTask(Note(std::to_string(i)));
        }
    });
    // Joining before Update makes sure that all 100 tasks are in the queue; with the one delayed
    // action the trace gets 101 entries.
    poster.join();

    scheduler.Update();

    ASSERT_EQ(trace.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(trace[i], std::to_string(i));
    }
    EXPECT_EQ(trace.back(), "next");
}

TEST_F(SRPSchedulerTest, ADelayCountsRealTimeEvenWhenTheGameIsPaused) {
    Engine::Time::SetTimeScale(0.0f);
    scheduler.Delay(Note("half a second"), 0.5f);

    int ticks = 0;
    // The bound of 100 ends the loop if the delay never comes due.
    while (trace.empty() && ticks < 100) {
        runtime.StepFrame();
        scheduler.Update();
        ++ticks;
    }
    // Frames step 0.02 s of real time each: the task is due in the 25th.
    EXPECT_EQ(ticks, 25);
}

TEST_F(SRPSchedulerTest, DisposeDropsEverythingQueuedAndVoidsTheHandles) {
    const auto handle = scheduler.AddFrameListener(Note("listener"));
    scheduler.PostTask(Note("posted"));
    scheduler.Delay(Note("next"));
    scheduler.Delay(Note("later"), 0.0f);

    scheduler.Dispose();
    scheduler.Update();

    EXPECT_TRUE(trace.empty());
    // The handle is const and was never passed to a remove call, so it turns false by following
    // the state of its listener.
    EXPECT_FALSE(handle);
    scheduler.Initialize();
    scheduler.AddFrameListener(Note("after"));
    scheduler.Update();
    EXPECT_THAT(trace, ElementsAre("after"));
}

// Counts one step at the start and one more per resumed frame. It never ends by itself, so the
// counter must outlive the routine.
Engine::Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await Engine::NextFrame();
    }
}

TEST_F(SRPSchedulerTest, TheHostTicksTheSchedulerWhileTheEngineRunsAndHostsRoutines) {
    int ticks = 0;
    scheduler.AddFrameListener([&] { ++ticks; });
    // The routine is refused while the engine is not started. It is given the tick counter on
    // purpose: a single step of it would spoil the count of 3 checked below.
    EXPECT_FALSE(scheduler.RunCoroutine(Forever(&ticks)).IsRunning());

    SRPEngine::StartUpEngine();
    SRPEngine::CheckRuntimeInstance();
    int steps = 0;
    const auto routine = scheduler.RunCoroutine(Forever(&steps));
    EXPECT_TRUE(routine.IsRunning());
    runtime.StepFrames(3);
    EXPECT_EQ(ticks, 3);
    // One step when the routine starts plus one in each of the three frames.
    EXPECT_EQ(steps, 4);

    SRPEngine::DisposeEngine();
    runtime.StepFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(Engine::GameObject::Find(SRPEngine::kObjectName));
}

}  // namespace
}  // namespace SrpEngine::Modules
