#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/base/Jobs.h"
#include "engine/base/Random.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using ServicesTest = Testing::EngineTest;

TEST_F(ServicesTest, TheConsoleFiltersAndHandsOtherThreadsMessagesToTheMainThread) {
    std::vector<std::thread::id> heardOn;
    Service<Console>().MessageReceived.Add([&](const LogMessage&) { heardOn.push_back(std::this_thread::get_id()); });
    Service<Console>().filter = LogType::Warning;
    Log::Info("quiet");
    Log::Warning("loud");
    Service<Console>().filter = LogType::Log;
    Service<Console>().enabled = false;
    Log::Error("muted");
    Service<Console>().enabled = true;

    std::thread([] { Log::Info("from a worker"); }).join();
    EXPECT_EQ(TakeLogs("from a worker"), 0);
    runtime.StepFrame();

    EXPECT_EQ(TakeLogs("quiet"), 0);
    EXPECT_EQ(TakeLogs("loud"), 1);
    EXPECT_EQ(TakeLogs("muted"), 0);
    EXPECT_EQ(TakeLogs("from a worker"), 1);
    EXPECT_THAT(heardOn, testing::Each(std::this_thread::get_id()));
}

TEST_F(ServicesTest, AParallelForCoversEveryItemOnce) {
    for (const bool inline_ : {false, true}) {
        Service<Jobs>().runInline = inline_;
        std::vector<std::atomic<int>> seen(10'007);
        std::atomic<bool> offBatch = false;
        Jobs::ParallelFor(seen.size(), 64, [&](size_t begin, size_t end) {
            // Ranges hold whole batches: only the very last may be short.
            offBatch = offBatch || begin % 64 != 0 || (end % 64 != 0 && end != seen.size());
            for (size_t i = begin; i < end; ++i) {
                ++seen[i];
            }
        });
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const auto& count) { return count == 1; }));
        EXPECT_FALSE(offBatch);
    }
}

TEST_F(ServicesTest, AJobRunsBesideTheMainThreadAndHandsBackItsFailure) {
    std::vector<int> squares(1000);
    Job job;
    EXPECT_TRUE(job.IsCompleted());
    job.Schedule(squares.size(), 100, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            squares[i] = static_cast<int>(i * i);
        }
    });
    job.Complete();
    EXPECT_TRUE(job.IsCompleted());
    EXPECT_EQ(squares[999], 998'001);

    job.Schedule(10, 1, [](size_t begin, size_t) {
        if (begin == 7) {
            throw std::runtime_error("batch seven");
        }
    });
    EXPECT_THROW(job.Complete(), std::runtime_error);
}

TEST_F(ServicesTest, AJobHandsBackWhateverItsBodyThrowsAndStillRunsTheRest) {
    // Not every throw is a std::exception: a worker that let one go would end the process, and the scheduling
    // thread that let one go from its own help would leave the job counting it as a helper.
    for (const bool inline_ : {true, false}) {
        Service<Jobs>().runInline = inline_;
        std::vector<std::atomic<int>> seen(64);
        Job job;
        const auto count = [&](size_t begin, size_t end) {
            for (size_t item = begin; item < end; ++item) {
                ++seen[item];
            }
        };
        EXPECT_NO_THROW(job.Schedule(seen.size(), 1, [&](size_t begin, size_t end) {
            count(begin, end);
            if (begin <= 3 && 3 < end) {
                throw end;
            }
        }));
        EXPECT_THROW(job.Complete(), size_t);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 64);

        job.Schedule(seen.size(), 1, count);
        job.Complete();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 64);

        // Left to its destructor, which cannot hand the failure on.
        {
            Job dropped;
            dropped.Schedule(4, 1, [](size_t, size_t) { throw 1; });
        }
        EXPECT_EQ(TakeLogs("threw something other than an exception"), 1);
    }
}

TEST_F(ServicesTest, AJobBodyCanRunJobsOfItsOwn) {
    // Each outer batch fills its row with a job of its own, on whichever thread it landed; the owner only polls, so
    // what it reads must have been published by the completion alone.
    constexpr size_t kRows = 48;
    constexpr size_t kColumns = 512;
    Service<Jobs>().inlineWorkBelow = 0;
    std::vector<uint32_t> cells(kRows * kColumns);
    Job outer;
    for (uint32_t round = 1; round <= 20; ++round) {
        outer.Schedule(kRows, 1, [&, round](size_t row, size_t) {
            Job inner;
            inner.Schedule(kColumns, 16, [&, row, round](size_t begin, size_t end) {
                for (size_t column = begin; column < end; ++column) {
                    cells[row * kColumns + column] = round * 1000 + static_cast<uint32_t>(column % 7);
                }
            });
            inner.Complete();
            Jobs::ParallelFor(kColumns, 64, [&, row](size_t begin, size_t end) {
                for (size_t column = begin; column < end; ++column) {
                    cells[row * kColumns + column] += static_cast<uint32_t>(row);
                }
            });
        });
        while (!outer.IsCompleted()) {
            std::this_thread::yield();
        }
        size_t wrong = 0;
        for (size_t cell = 0; cell < cells.size(); ++cell) {
            wrong += cells[cell] != round * 1000 + (cell % kColumns) % 7 + cell / kColumns;
        }
        EXPECT_EQ(wrong, 0u) << "round " << round;
        outer.Complete();
    }
}

TEST_F(ServicesTest, AJobThatDidLittleWorkRunsOnTheSchedulingThreadNextTime) {
    Jobs& jobs = Service<Jobs>();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> items(4096);
    std::atomic<int> onMain = 0;
    std::atomic<int> elsewhere = 0;
    const auto run = [&](Job& job) {
        onMain = elsewhere = 0;
        job.Schedule(items.size(), 32, [&](size_t begin, size_t end) {
            ++(std::this_thread::get_id() == main ? onMain : elsewhere);
            for (size_t i = begin; i < end; ++i) {
                ++items[i];
            }
        });
    };
    const auto waitWithoutHelping = [](Job& job) {
        while (!job.IsCompleted()) {
            std::this_thread::yield();
        }
        job.Complete();
    };

    // Many short runs of one job and of fresh ones, which the workers join and leave while the owner waits.
    jobs.inlineWorkBelow = 0;
    Job reused;
    for (int round = 0; round < 200; ++round) {
        Job fresh;
        run(round % 2 == 0 ? reused : fresh);
        waitWithoutHelping(round % 2 == 0 ? reused : fresh);
        EXPECT_EQ(onMain, 0);
    }
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](int count) { return count == 200; }));

    // Without a run behind it a job goes to the workers; after a short one it stays on this thread.
    jobs.inlineWorkBelow = 3600;
    Job job;
    run(job);
    waitWithoutHelping(job);
    EXPECT_GT(elsewhere, 0);
    run(job);
    EXPECT_TRUE(job.IsCompleted());
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(onMain, 0);

    jobs.inlineWorkBelow = 0;
    run(job);
    waitWithoutHelping(job);
    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(items[0], 203);
}

TEST_F(ServicesTest, RandomNumbersFollowTheirSeedAndStayInRange) {
    // The first SplitMix64 output for seed 0, as its authors publish it.
    EXPECT_EQ(Random(0).Next(), 0xE220A8397B1DCDAFull);

    Random random(42);
    bool sawLow = false;
    for (int i = 0; i < 10'000; ++i) {
        const int32_t whole = random.Range(-2, 3);
        EXPECT_TRUE(whole >= -2 && whole < 3);
        sawLow |= whole == -2;
        const float value = random.Value();
        EXPECT_TRUE(value >= 0.0f && value < 1.0f);
        EXPECT_LE(glm::length(random.InsideUnitSphere()), 1.0f);
        EXPECT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

}  // namespace
}  // namespace Engine
