/*
 * Tests the scheduler, which runs frame listeners, posted tasks, next-frame tasks, timed delays
 * and routines from one component as frames are stepped. Within a frame the kinds take turns in
 * the order listeners, posted tasks, next-frame tasks, delays. Work may be queued before the
 * component exists, but it waits until Instance creates it. Note makes tasks that record their
 * name, and Taken empties that record, so each check sees only what ran since the one before.
 */
#include <thread>

#include "core/scheduling/Scheduler.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Time.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SchedulerTest : public Testing::EngineTest {
protected:
    SchedulerTest() { RegisterSchedulingTypes(types); }

    // The name is recorded before the extra step runs, so a step that clears the scheduler still
    // leaves its own trace. The task holds the fixture's pointer and may run only while the
    // fixture lives.
    Task Note(std::string name, std::function<void()> then = nullptr) {
        return [this, name = std::move(name), then = std::move(then)] {
            calls.push_back(name);
            if (then) {
                then();
            }
        };
    }

    /// What ran since the last call.
    std::vector<std::string> Taken() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

TEST_F(SchedulerTest, NothingRunsBeforeTheComponentThenEachKindRunsInItsTurn) {
    Scheduler::Delay(Note("delayed"), 0.0f);
    Scheduler::Delay(Note("next frame"));
    Scheduler::PostTask(Note("posted"));
    Scheduler::AddFrameListener(Note("listener"));
    runtime.StepFrames(3);
    EXPECT_THAT(Taken(), IsEmpty());
    EXPECT_FALSE(Engine::GameObject::Find("Scheduler"));

    const auto scheduler = Scheduler::Instance();
    runtime.StepFrames(2);

    // The first frame runs every kind in its turn, though the delay was queued first. The second
    // has only the listener left, because tasks run once.
    EXPECT_THAT(Taken(), ElementsAre("listener", "posted", "next frame", "delayed", "listener"));
    EXPECT_EQ(scheduler, Scheduler::Instance());
    EXPECT_EQ(&scheduler->GetGameObject(), Engine::GameObject::Find("Scheduler").Get());
}

TEST_F(SchedulerTest, WorkQueuedByAListenerRunsInTheSameFrameAndByATaskInTheNext) {
    Scheduler::Instance();
    runtime.StepFrame();
    const auto listener = Scheduler::AddFrameListener([&] {
        Scheduler::Delay(Note("listener's next frame"));
        Scheduler::Delay(Note("listener's delay 0"), 0.0f);
        // This task runs after the frame's posted tasks, in the turn of the next-frame tasks, and
        // what it queues waits for the following frame.
        Scheduler::Delay(Note("task", [&] {
            Scheduler::Delay(Note("task's next frame"));
            Scheduler::Delay(Note("task's delay 0"), 0.0f);
            Scheduler::PostTask(Note("task's post"));
        }));
    });
    runtime.StepFrame();
    // Without the removal the listener would queue its work again and blur the next check.
    Scheduler::RemoveFrameListener(listener);
    // Even the task's delay of 0 is missing, although the delays of this frame ran after it.
    EXPECT_THAT(Taken(), ElementsAre("listener's next frame", "task", "listener's delay 0"));

    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("task's post", "task's next frame", "task's delay 0"));
}

TEST_F(SchedulerTest, DueDelaysRunInTheOrderAddedAndOthersWait) {
    Scheduler::Instance();
    // With frames of 0.02 s both delays are first due in the second frame, at 0.04 s. They then
    // run in the order added, although the 0.021 s one ended sooner.
    Scheduler::Delay(Note("later, added first"), 0.039f);
    Scheduler::Delay(Note("sooner, added second"), 0.021f);
    Scheduler::Delay(Note("much later"), 0.1f);
    // A negative delay is due at once and runs in the first frame.
    Scheduler::Delay(Note("negative"), -5.0f);

    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("negative"));
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("later, added first", "sooner, added second"));
    // These frames end at 0.08 s; the fifth reaches 0.1 s and runs the last delay.
    runtime.StepFrames(2);
    EXPECT_THAT(Taken(), IsEmpty());
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("much later"));
}

TEST_F(SchedulerTest, DelaysCountRealTimeNotGameTime) {
    Scheduler::Instance();
    // Game time stands still at scale 0, yet two frames still bring 0.04 s of real time, enough
    // for a delay of 0.03 s.
    Engine::Time::SetTimeScale(0.0f);
    Scheduler::Delay(Note("due"), 0.03f);
    runtime.StepFrames(2);
    EXPECT_THAT(Taken(), ElementsAre("due"));
}

TEST_F(SchedulerTest, FailuresAreLoggedAndTheOthersGoOn) {
    Scheduler::Instance();
    Scheduler::AddFrameListener([] { throw Engine::Error("listener failed"); });
    Scheduler::AddFrameListener(Note("listener"));
    Scheduler::Delay([] { throw Engine::Error("task failed"); });
    Scheduler::Delay(Note("task"));

    runtime.StepFrames(2);

    EXPECT_THAT(Taken(), ElementsAre("listener", "task", "listener"));
    // The listener stays installed after throwing and fails in both frames, while the task is not
    // tried again.
    EXPECT_EQ(TakeLogs("Engine::Error: listener failed"), 2);
    EXPECT_EQ(TakeLogs("Engine::Error: task failed"), 1);
}

TEST_F(SchedulerTest, ListenersComeAndGoDuringTheWalk) {
    Scheduler::Instance();
    FrameListenerHandle self;
    FrameListenerHandle victim;
    bool added = false;
    // The handles are captured by reference because they get their values only after the lambdas
    // are made.
    self = Scheduler::AddFrameListener(Note("self", [&] { Scheduler::RemoveFrameListener(self); }));
    Scheduler::AddFrameListener(Note("remover", [&] { Scheduler::RemoveFrameListener(victim); }));
    victim = Scheduler::AddFrameListener(Note("victim"));
    // The || stops the addition once added is true, so "late" is added a single time.
    Scheduler::AddFrameListener(
        Note("last", [&] { added || (Scheduler::AddFrameListener(Note("late")), added = true); }));

    runtime.StepFrame();
    // The victim is removed before its turn and skipped, and "late", added during the walk, waits
    // for the next frame.
    EXPECT_THAT(Taken(), ElementsAre("self", "remover", "last"));

    // Removing a listener that is already gone, or passing an empty handle, must do nothing.
    Scheduler::RemoveFrameListener(self);
    Scheduler::RemoveFrameListener(victim);
    Scheduler::RemoveFrameListener({});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("remover", "last", "late"));
}

TEST_F(SchedulerTest, ClearDropsEverythingAndStopsTheFramesRemainingTasks) {
    Scheduler::Instance();
    const auto listener = Scheduler::AddFrameListener(Note("listener"));
    Scheduler::Delay(Note("first"));
    Scheduler::Delay(Note("clears", [] { Scheduler::Clear(); }));
    Scheduler::Delay(Note("dropped"));
    Scheduler::Delay(Note("delay dropped"), 0.5f);

    runtime.StepFrame();
    // The clear acts in mid-frame: "dropped" was due in this same frame and still does not run.
    EXPECT_THAT(Taken(), ElementsAre("listener", "first", "clears"));

    Scheduler::AddFrameListener(Note("new listener"));
    // A handle from before the clear must not hit the listener added after it.
    Scheduler::RemoveFrameListener(listener);
    // Thirty frames are 0.6 s, long enough for the 0.5 s delay to show up had it survived.
    runtime.StepFrames(30);
    EXPECT_EQ(Taken(), std::vector<std::string>(30, "new listener"));
}

TEST_F(SchedulerTest, TasksPostedFromOtherThreadsRunOnTheMainThreadInPostingOrder) {
    Scheduler::Instance();
    constexpr int kThreads = 4;
    constexpr int kPosts = 250;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    // This flag and the lists need no lock, because the tasks are expected to run on the main
    // thread, after the joins.
    bool offThread = false;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int post = 0; post < kPosts; ++post) {
                Scheduler::PostTask([&, thread, post] {
                    offThread |= std::this_thread::get_id() != mainThread;
                    seen[thread].push_back(post);
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // A single frame must run all 4 * 250 = 1000 posted tasks.
    runtime.StepFrame();

    EXPECT_FALSE(offThread);
    for (const auto& posts : seen) {
        ASSERT_EQ(posts.size(), static_cast<size_t>(kPosts));
        // How the threads interleave is not fixed, so the order is checked for each thread on its
        // own.
        EXPECT_TRUE(std::is_sorted(posts.begin(), posts.end()));
    }
}

TEST_F(SchedulerTest, TheComponentSurvivesSceneLoadsAndIsMadeAgainWhenDestroyed) {
    const auto first = Scheduler::Instance();
    Scheduler::Delay(Note("kept across the load"), 0.2f);
    // An ordinary object goes away with the load, which proves that the scene was really replaced.
    const auto bystander = Engine::GameObject::Create("bystander");
    auto& scenes = Engine::Service<Engine::Scenes>();
    scenes.bootScene = [] { return std::vector<Engine::Ref<Engine::GameObject>>(); };
    scenes.LoadBootScene();
    // Twelve frames are 0.24 s, just past the 0.2 s delay.
    runtime.StepFrames(12);
    EXPECT_FALSE(bystander);
    EXPECT_TRUE(first);
    EXPECT_THAT(Taken(), ElementsAre("kept across the load"));

    Scheduler::AddFrameListener(Note("dropped with the component"));
    // The object is gone at once, so Instance has to make a new component, and the listener is
    // lost with the old one.
    Engine::DestroyImmediate(first->GetGameObject());
    const auto second = Scheduler::Instance();
    runtime.StepFrame();

    EXPECT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_THAT(Taken(), IsEmpty());
}

TEST_F(SchedulerTest, RoutinesRunOnTheSchedulersComponent) {
    int steps = 0;
    // The counter is a parameter and not a capture, because a coroutine does not keep its lambda's
    // captures alive. The reference stays good while the outer variable lives.
    auto counting = [](int& steps) -> Engine::Routine {
        for (;;) {
            ++steps;
            co_await Engine::NextFrame{};
        }
    };
    const Engine::RoutineHandle routine = Scheduler::RunCoroutine(counting(steps));
    // The routine runs to its first wait inside the call, so one step is counted before any frame;
    // two frames then make three.
    EXPECT_EQ(steps, 1);
    runtime.StepFrames(2);
    EXPECT_EQ(steps, 3);

    Scheduler::StopShcCoroutine(routine);
    runtime.StepFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(SchedulerTest, ScriptsReachEveryMember) {
    // The list, the handles and the counter are Lua globals because the later chunks read them and
    // could not see locals.
    RunLua(R"(
        local Scheduler = Corvane.Scheduler
        assert(Scheduler.Instance == Scheduler.Instance)
        calls = {}
        local function note(name) return function() calls[#calls + 1] = name end end
        listener = Scheduler.AddFrameListener(note("listener"))
        Scheduler.PostTask(note("posted"))
        Scheduler.Delay(note("next frame"))
        Scheduler.Delay(note("delayed"), 0.03)
        Scheduler.RemoveFrameListener(nil)
        steps = 0
        routine = Scheduler.RunCoroutine(coroutine.wrap(function()
            while true do steps = steps + 1; coroutine.yield(true) end
        end))
    )");
    runtime.StepFrames(2);
    // The 0.03 s delay comes due in the second frame, at 0.04 s. The routine counts one step at
    // its start and one for each frame, 3 in all.
    EXPECT_EQ(RunLua(R"(
        Corvane.Scheduler.RemoveFrameListener(listener)
        Corvane.Scheduler.StopShcCoroutine(routine)
        return table.concat(calls, ",") .. " " .. steps .. " " .. tostring(routine.isRunning))"),
              "listener,posted,next frame,listener,delayed 3 false");

    RunLua(R"(
        Corvane.Scheduler.AddFrameListener(function() calls[#calls + 1] = "cleared" end)
        Corvane.Scheduler.Delay(function() calls[#calls + 1] = "cleared" end)
        Corvane.Scheduler.Clear()
    )");
    runtime.StepFrames(2);
    // The count is still that of the five earlier names, so neither cleared function ran.
    EXPECT_EQ(RunLua("return #calls"), "5");
}

}  // namespace
}  // namespace Corvane
