/*
 * Tests that the stopwatch adds up real time over the spells in which it runs, in C++ and from
 * scripts, with frames of 20 ms.
 */
#include "core/scheduling/SchedulingModule.h"
#include "core/scheduling/Stopwatch.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class StopwatchTest : public Testing::EngineTest {
protected:
    StopwatchTest() { RegisterSchedulingTypes(types); }
};

TEST_F(StopwatchTest, CountsRealTimeWhileRunning) {
    Stopwatch stopwatch = Stopwatch::StartNew();
    runtime.StepFrames(3);
    stopwatch.Stop();
    runtime.StepFrames(2);
    // Only the three frames before Stop count: 3 * 20 = 60.
    EXPECT_EQ(StopWatchExtensions::GetElapsedMilliseconds(stopwatch), 60);

    // Start goes on from 60 ms, whereas Restart goes back to zero and keeps running.
    stopwatch.Start();
    runtime.StepFrame();
    EXPECT_EQ(StopWatchExtensions::GetElapsedMilliseconds(stopwatch), 80);
    stopwatch.Restart();
    EXPECT_EQ(StopWatchExtensions::GetElapsedMilliseconds(stopwatch), 0);
    EXPECT_TRUE(stopwatch.IsRunning());
}

TEST_F(StopwatchTest, ScriptsReadWholeMilliseconds) {
    RunLua("watch = Stopwatch.StartNew()");
    runtime.StepFrames(5);
    EXPECT_EQ(RunLua("return watch:GetElapsedMilliseconds()"), "100");
}

}  // namespace
}  // namespace Corvane
