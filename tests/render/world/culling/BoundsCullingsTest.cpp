/*
 * Runs the BoundsCullings module through main camera frames and checks which boxes it holds
 * visible, when that changes and what observers are told. A test adds boxes to slots, then calls
 * EndMainCamera: a walk visits slots under a budget, tells their observers and gathers them as job
 * items, and the job's results count from the next cycle. Boxes mostly start in the state opposite
 * to the one the job should find, so a changed state proves that a result arrived. The last two
 * tests use worker threads and compare thousands of slots with an expectation worked out in the
 * test.
 */
#include <functional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "CullingHarness.h"
#include "render/world/culling/BoundsCullings.h"
#include "render/world/culling/CPUCullingUtility.h"

namespace Testing {
namespace {

using Engine::Vector3;
using SrpEngine::BoundsCullingHook;
using SrpEngine::IBoundsCullingObserver;
using SrpEngine::ProcessStep;
using SrpEngine::Modules::BoundsCullings;
using SrpEngine::Modules::SlotState;

// Keeps every call in order, so tests can check both the number and the sequence of tellings. The
// call is stored before `during` runs, so it is on record even when that hook removes the slot
// being told. The returned `cost` is charged to the walk's budget.
struct Recorder final : IBoundsCullingObserver {
    int OnCullingInvoke(bool active, int param) override {
        calls.emplace_back(active, param);
        if (during) {
            during();
        }
        return cost;
    }
    std::vector<std::pair<bool, int>> calls;
    std::function<void()> during;
    int cost = 0;
};

using Calls = std::vector<std::pair<bool, int>>;

// Seen from the origin with a 90 degree view, a box of half size 0.1 at distance 100 has a relative height of 0.001.
constexpr Vector3 kFar{0, 0, 100};
// Against the size limit of 0.01 used in most tests, 0.001 is too small, so this box at kFar is
// hidden once a job has judged it. Added with a starting state of true, it stays active until
// then.
constexpr Vector3 kSmall{0.1f, 0.1f, 0.1f};

// The module is one shared instance, and the tests expect slot numbers from 0, so each test relies
// on starting with an empty slot table.
class BoundsCullingsTest : public CullingHarness {
protected:
    BoundsCullings& cullings = BoundsCullings::Instance();
};

// With a budget of 2 and three slots, the first frame visits slots 0 and 1 and the second visits
// slot 2, which ends the cycle. The third applies the results and visits 0 and 1 again; the fourth
// reaches slot 2.
TEST_F(BoundsCullingsTest, TheWalkSpreadsOverFramesUnderTheBudgetAndTellsEachNewSlotOnce) {
    settings->boundsCPUCulling.budgetPerFrame = 2;
    Recorder observers[3];
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &observers[slot], 10 + slot, true), slot);
    }
    EXPECT_EQ(Engine::Service<BoundsCullingHook>().boundsCullings, &cullings);

    EndMainCamera(cullings);
    EXPECT_EQ(cullings.PendingJobItemCount(), 2u);
    EXPECT_EQ(cullings.CullingInfos()[2].slotState, SlotState::Using);
    EXPECT_EQ(observers[0].calls, (Calls{{true, 10}}));
    EXPECT_TRUE(observers[2].calls.empty());

    // Other moments and other cameras leave the module alone.
    cullings.Execute(ProcessStep::CameraRenderBegin, context);
    context.isMainCamera = false;
    cullings.Execute(ProcessStep::CamerRenderEnd, context);
    context.isMainCamera = true;
    EXPECT_EQ(cullings.CullingInfoUpdateOffset(), 2);

    EndMainCamera(cullings);
    EXPECT_EQ(cullings.PendingJobItemCount(), 3u);
    EXPECT_EQ(observers[2].calls, (Calls{{true, 12}}));
    EXPECT_TRUE(cullings.IsActive(0));

    // The results count at the next cycle, and reach the observers as their slots are visited.
    EndMainCamera(cullings);
    // The state of slot 2 has already changed here, but its observer hears of it a frame later,
    // because results are applied to the slots at once while telling waits for the walk.
    EXPECT_FALSE(cullings.IsActive(2));
    EXPECT_EQ(observers[1].calls, (Calls{{true, 11}, {false, 11}}));
    EXPECT_EQ(observers[2].calls.size(), 1u);
    EndMainCamera(cullings);
    EXPECT_EQ(observers[2].calls, (Calls{{true, 12}, {false, 12}}));

    settings->boundsCPUCulling.useBoundsCpuCulling = false;
    // Switched off, the walk must stand still, so the offset is compared with its value before the
    // three frames.
    const int offset = cullings.CullingInfoUpdateOffset();
    EndMainCamera(cullings, 3);
    EXPECT_EQ(cullings.CullingInfoUpdateOffset(), offset);
}

// A budget of 3 would cover both slots if telling were free. The first observer's cost of 5 uses
// it up, so the walk stops after one item and the second slot waits for the next frame.
TEST_F(BoundsCullingsTest, AnObserversCostComesOutOfTheBudget) {
    settings->boundsCPUCulling.budgetPerFrame = 3;
    Recorder costly;
    Recorder cheap;
    costly.cost = 5;
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &costly, 0, true);
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &cheap, 1, true);
    EndMainCamera(cullings);
    EXPECT_EQ(cullings.PendingJobItemCount(), 1u);
    EXPECT_TRUE(cheap.calls.empty());
    EndMainCamera(cullings);
    EXPECT_EQ(cheap.calls, (Calls{{true, 1}}));
}

TEST_F(BoundsCullingsTest, NearBoxesAndLargeBoxesStayVisibleWhereverTheyAre) {
    struct Case {
        Vector3 center;
        Vector3 extents;
        float cullingNear;
        float sizeCulling;
        bool visible;
    };
    // The near distance and the size limit each suffice to keep a box visible. In the fourth case
    // one long axis is enough: 2 / 100 gives 0.02, above the limit of 0.01.
    const Case cases[] = {
        {kFar, kSmall, 0, 0.01f, false},
        {kFar, kSmall, 100, 0.01f, true},     // exactly at the near distance
        {kFar, kSmall, 99.9f, 0.01f, false},  // just beyond it
        {kFar, {2, 0.1f, 0.1f}, 0, 0.01f, true},
        {{0, 0, -100}, {2, 2, 2}, 0, 0.01f, true},  // behind the camera: no frustum test
        {{0, 0, 0}, {0, 0, 0}, 0, -1.0f, true},     // at the camera, within a near distance of 0
    };
    // Sized in full before the loop, because the module calls back through these addresses and a
    // growing vector would move the recorders.
    std::vector<Recorder> observers(std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        cullings.AddCullingBounds(c.center, c.extents, c.cullingNear, c.sizeCulling, &observers[index],
                                  static_cast<int>(index), true);
    }
    EndMainCamera(cullings, 2);
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(cullings.IsActive(static_cast<int>(index)), cases[index].visible) << index;
        EXPECT_EQ(observers[index].calls.back().first, cases[index].visible) << index;
    }
}

TEST_F(BoundsCullingsTest, AMovedBoxIsTestedWhereItNowIs) {
    Recorder mover;
    Recorder still;
    const int moving = cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &mover, 0, true);
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &still, 1, true);
    // Each job's result is applied at the next cycle and told at the one after it.
    EndMainCamera(cullings, 3);
    cullings.UpdateCullingBounds(moving, {0, 0, 5}, kSmall, 0, 0.01f);
    EndMainCamera(cullings, 3);
    cullings.UpdateCullingBounds(moving, kFar, kSmall, 0, 0.01f);
    EndMainCamera(cullings, 3);
    EXPECT_EQ(mover.calls, (Calls{{true, 0}, {false, 0}, {true, 0}, {false, 0}}));
    EXPECT_EQ(still.calls, (Calls{{true, 1}, {false, 1}}));
}

// Both slots are removed while their job's results are waiting. Those results say hidden, so slot
// 1, refilled with a visible box, would turn inactive if the old result were still applied to it.
TEST_F(BoundsCullingsTest, SlotsRemovedOrReusedDuringAJobIgnoreItsResultAndAreFreedOnce) {
    Recorder observer;
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &observer, 0, true);
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &observer, 1, true);
    EndMainCamera(cullings);
    ASSERT_EQ(cullings.CullingInfos()[0].slotState, SlotState::CullJobing);

    cullings.RemoveCullingBounds(0);
    cullings.RemoveCullingBounds(1);
    // The slot freed last is handed out first, hence 1 and not 0.
    EXPECT_EQ(cullings.AddCullingBounds({0, 0, 5}, kSmall, 0, 0.01f, &observer, 2, true), 1);
    EndMainCamera(cullings);
    EXPECT_EQ(cullings.CullingInfos()[0].slotState, SlotState::Free);
    EXPECT_TRUE(cullings.IsActive(1));

    // Removing a free slot again, or naming an index outside the table, must change nothing. Were
    // slot 0 listed as free twice, the two adds below would receive the same slot.
    cullings.RemoveCullingBounds(0);
    cullings.RemoveCullingBounds(-1);
    cullings.RemoveCullingBounds(99);
    cullings.UpdateCullingBounds(99, kFar, kSmall, 0, 0);
    EXPECT_EQ(cullings.FreeSlotIndices(), std::vector<int32_t>{0});
    const int a = cullings.AddCullingBounds(kFar, kSmall, 0, 0, nullptr, 0, true);
    const int b = cullings.AddCullingBounds(kFar, kSmall, 0, 0, nullptr, 0, true);
    EXPECT_NE(a, b);
}

TEST_F(BoundsCullingsTest, ObserversMayAddAndRemoveSlotsWhileTheyAreTold) {
    Recorder first;
    Recorder second;
    Recorder newcomer;
    Recorder crowd;
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &first, 0, true);
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &second, 1, true);
    bool crowded = false;
    first.during = [&] {
        // The first observer is told again in later frames, when its box turns hidden; the flag
        // keeps the slots from being removed and added a second time.
        if (std::exchange(crowded, true)) {
            return;
        }
        // Slot 1 has not been visited yet when it is removed, so its observer must hear nothing,
        // while the newcomer is told within the same walk.
        cullings.RemoveCullingBounds(1);
        cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &newcomer, 7, true);
        // Enough to move the slot table while the walk holds a place in it.
        for (int extra = 0; extra < 100; ++extra) {
            cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &crowd, 8, true);
        }
    };
    EndMainCamera(cullings);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(newcomer.calls, (Calls{{true, 7}}));

    // Removing itself while told keeps the slot out of the job.
    Recorder leaver;
    const int slot = cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &leaver, 9, true);
    // Set after the add because the hook needs the slot number; adding does not call the observer,
    // the walk does.
    leaver.during = [&] { cullings.RemoveCullingBounds(slot); };
    EndMainCamera(cullings, 3);
    EXPECT_EQ(cullings.CullingInfos()[static_cast<size_t>(slot)].slotState, SlotState::Free);
    EXPECT_EQ(leaver.calls.size(), 1u);
}

TEST_F(BoundsCullingsTest, DisposingWithAJobPendingReturnsItsSlotsToUse) {
    Recorder observer;
    cullings.AddCullingBounds(kFar, kSmall, 0, 0.01f, &observer, 0, true);
    EndMainCamera(cullings);
    ASSERT_EQ(cullings.CullingInfos()[0].slotState, SlotState::CullJobing);
    cullings.Dispose();
    EXPECT_EQ(cullings.CullingInfos()[0].slotState, SlotState::Using);
    // The starting state survives these frames, which shows that the pending result was dropped
    // and that no culling runs between Dispose and Initialize.
    EndMainCamera(cullings, 2);
    EXPECT_TRUE(cullings.IsActive(0));

    cullings.Initialize();
    EndMainCamera(cullings, 3);
    EXPECT_FALSE(cullings.IsActive(0));
    // The starting state is not told a second time after the restart, since the slot kept its
    // place and state through Dispose.
    EXPECT_EQ(observer.calls, (Calls{{true, 0}, {false, 0}}));
}

// All slots start active and have no observer, so the states are read through IsActive. A slot
// that the walk or the job missed would stay active and fail wherever hidden is expected.
TEST_F(BoundsCullingsTest, WorkerThreadsCullThousandsOfSlotsAsTheBoxTestSays) {
    Engine::Service<Engine::Jobs>().runInline = false;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    std::vector<std::pair<Vector3, Vector3>> boxes;
    for (int slot = 0; slot < 5000; ++slot) {
        boxes.emplace_back(Vector3(place(random), place(random), place(random)), Vector3(size(random)));
        cullings.AddCullingBounds(boxes.back().first, boxes.back().second, 20, 0.02f, nullptr, slot, true);
    }
    EndMainCamera(cullings);
    // The result storage has room for twice the 5000 items of this job.
    EXPECT_EQ(cullings.ResultCapacity(), 10000u);
    // Waits for the workers, so that the next frame finds finished results to apply.
    while (!cullings.IsJobsCompleted()) {
    }
    EndMainCamera(cullings);
    int visible = 0;
    for (int slot = 0; slot < 5000; ++slot) {
        const auto& [center, extents] = boxes[static_cast<size_t>(slot)];
        const bool expected = glm::length(center) <= 20 || SrpEngine::Culling::CPUCullingUtility::SizeTestInEvalute(
                                                               {0, 0, 0}, 90, center, extents, 0.02f);
        ASSERT_EQ(cullings.IsActive(slot), expected) << slot;
        visible += expected ? 1 : 0;
    }
    // Guards against a scene where nearly all boxes share one answer, which would let a constant
    // result pass.
    EXPECT_GT(visible, 100);
    EXPECT_LT(visible, 4900);
}

TEST_F(BoundsCullingsTest, ACycleAfterBoxesMovedOrCameBackHoldsNoResultOfTheLastOne) {
    // Only the items and results that changed are stored again, so a stale one would survive here: some boxes move
    // while their job's results wait, some slots are removed and filled again with the same box and the opposite
    // starting state, and the rest stand still.
    Engine::Service<Engine::Jobs>().runInline = false;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-150.0f, 150.0f);
    std::vector<std::pair<Vector3, Vector3>> boxes;
    for (int slot = 0; slot < 3000; ++slot) {
        boxes.emplace_back(Vector3(place(random), place(random), place(random)), Vector3(0.5f));
        cullings.AddCullingBounds(boxes.back().first, boxes.back().second, 10, 0.01f, nullptr, slot, true);
    }
    // Reads `boxes` at the time of the call, so the expectation follows each move. The near
    // distance of 10 includes its edge.
    const auto expected = [&](int slot) {
        const auto& [center, extents] = boxes[static_cast<size_t>(slot)];
        return glm::length(center) <= 10 ||
               SrpEngine::Culling::CPUCullingUtility::SizeTestInEvalute({0, 0, 0}, 90, center, extents, 0.01f);
    };
    const auto cycle = [&] {
        EndMainCamera(cullings);
        while (!cullings.IsJobsCompleted()) {
            std::this_thread::yield();
        }
    };
    cycle();
    for (int slot = 0; slot < 3000; ++slot) {
        auto& [center, extents] = boxes[static_cast<size_t>(slot)];
        if (slot % 3 == 0) {
            center = Vector3(place(random), place(random), place(random));
            cullings.UpdateCullingBounds(slot, center, extents, 10, 0.01f);
        } else if (slot % 7 == 0) {
            cullings.RemoveCullingBounds(slot);
            // Starting from the wrong state means only a fresh result can put the slot right. The
            // assertion also holds the add to the slot just freed, which keeps slot numbers and
            // `boxes` in step.
            ASSERT_EQ(cullings.AddCullingBounds(center, extents, 10, 0.01f, nullptr, slot, !expected(slot)), slot);
        }
    }
    // Two cycles are needed: the first takes up the results of the job started before the moves
    // and queues the new boxes, the second applies what the new job found.
    cycle();
    cycle();
    const auto wrong = [&](int every) {
        int count = 0;
        for (int slot = 0; slot < 3000; ++slot) {
            // Leaves out the multiples of `every`: 5 skips the slots freed below, and 3001, beyond
            // the last slot, skips only slot 0.
            count += slot % every != 0 && cullings.IsActive(slot) != expected(slot) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(wrong(3001), 0);

    // Slots that go for good move the later boxes to other places in the job's input, and back when they are
    // filled again; boxes that moved meanwhile are tested where they now are.
    for (int slot = 0; slot < 3000; slot += 5) {
        cullings.RemoveCullingBounds(slot);
    }
    const auto moveSome = [&] {
        // Some of these slots, such as 10 and 30, are free during the first call. Their entries in
        // `boxes` still change, so the refill below adds them at the new place.
        for (int slot = 2; slot < 3000; slot += 4) {
            auto& [center, extents] = boxes[static_cast<size_t>(slot)];
            center = Vector3(place(random), place(random), place(random));
            cullings.UpdateCullingBounds(slot, center, extents, 10, 0.01f);
        }
    };
    moveSome();
    cycle();
    cycle();
    EXPECT_EQ(wrong(5), 0);
    // Runs downwards because the slots were freed in rising order and the last freed, 2995, is
    // handed out first.
    for (int slot = 2995; slot >= 0; slot -= 5) {
        const auto& [center, extents] = boxes[static_cast<size_t>(slot)];
        ASSERT_EQ(cullings.AddCullingBounds(center, extents, 10, 0.01f, nullptr, slot, !expected(slot)), slot);
    }
    moveSome();
    cycle();
    cycle();
    EXPECT_EQ(wrong(3001), 0);
}

}  // namespace
}  // namespace Testing
