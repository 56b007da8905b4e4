/*
 * Exercises the pool that hands out clones of prefab templates and takes them back for reuse. A
 * spawn finds or creates the cache of its template, waits for the template to load and then
 * receives a free clone or a new one, directly or through an InstantiateQueue. Free switches the
 * clone off and parks it under the pool's root until it is reused, is one too many or has waited
 * too long. The cache and the clones each hold a use of the template in PrefabPool, so the tests
 * read that count to see whether everything was given back. Destruction and releases take effect
 * in frame steps, which is why steps stand between a call and its check.
 */
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/InstantiateQueue.h"
#include "assets/pools/PoolTestBase.h"
#include "engine/base/Time.h"

namespace Corvane {
namespace {

class GameObjectPoolTest : public PoolTestBase {
protected:
    GameObjectPool& pool = GameObjectPool::Instance();
};

// Free clones are taken back last in, first out: after freeing a and then b, the next spawns give
// b and then a. A parked clone is inactive and sits under the root; a spawned one is active again
// and has no parent.
TEST_F(GameObjectPoolTest, ReusesTheCloneFreedLast) {
    const auto a = SpawnClone(AssetID("fx", "hit.prefab"));
    const auto b = SpawnClone(AssetID("fx", "hit.prefab"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<NoteHolder>()->note->Text(), "shared words");
    GameObjectCache& cache = *pool.FindCache(AssetID("fx", "hit.prefab"));
    EXPECT_EQ(cache.SpawnCount(), 2);

    pool.Free(a);
    pool.Free(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), pool.Root().Get());
    EXPECT_EQ(cache.CacheCount(), 2);

    EXPECT_EQ(SpawnClone(AssetID("fx", "hit.prefab")), b);
    EXPECT_EQ(SpawnClone(AssetID("fx", "hit.prefab")), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(cache.CacheCount(), 0);
}

// Without a strategy a cache keeps 16 free clones. Of 17 freed in order, the last finds it full
// and is destroyed, yet it still leaves the spawn count, which ends at 0.
TEST_F(GameObjectPoolTest, KeepsSixteenFreeClonesWithoutAStrategy) {
    std::vector<Engine::Ref<Engine::GameObject>> clones;
    for (int i = 0; i < 17; ++i) {
        clones.push_back(SpawnClone(AssetID("units", "u0.prefab")));
    }
    GameObjectCache& cache = *pool.FindCache(AssetID("units", "u0.prefab"));

    for (const auto& clone : clones) {
        pool.Free(clone);
    }
    // Destruction takes effect during a frame, so the reference is checked only after a step.
    runtime.StepFrame();

    EXPECT_EQ(cache.CacheCount(), 16);
    EXPECT_EQ(cache.SpawnCount(), 0);
    EXPECT_FALSE(clones.back());
}

// The strategy on guard allows 5 free clones for 60 s each. The sixth to be freed goes at once,
// and the first freed must last just over 60 s of real time.
TEST_F(GameObjectPoolTest, AStrategyBoundsCountAndTimeOfFreeClones) {
    std::vector<Engine::Ref<Engine::GameObject>> clones;
    for (int i = 0; i < 6; ++i) {
        clones.push_back(SpawnClone(AssetID("units", "guard.prefab")));
    }
    for (const auto& clone : clones) {
        pool.Free(clone);
    }
    const float freedAt = Engine::Time::RealTime();
    GameObjectCache& cache = *pool.FindCache(AssetID("units", "guard.prefab"));
    runtime.StepFrame();
    EXPECT_EQ(cache.CacheCount(), 5);
    EXPECT_FALSE(clones.back());

    ASSERT_TRUE(StepUntil([&] { return !clones.front(); }));
    EXPECT_GT(Engine::Time::RealTime(), freedAt + 60.0f);
    EXPECT_LT(Engine::Time::RealTime(), freedAt + 60.1f);
}

// Both ways of naming the asset lead to the same cache, and the two spawns wait for a single
// template load. They still get separate clones, so the template has 1 + 2 = 3 uses.
TEST_F(GameObjectPoolTest, SpawnsBeforeTheTemplateShareOneLoad) {
    const auto first = pool.SpawnAsset("units", "u1.prefab");
    const auto second = pool.SpawnAsset(AssetID("units", "u1.prefab"));
    ASSERT_TRUE(StepUntil([&] { return !first->KeepWaiting() && !second->KeepWaiting(); }));

    EXPECT_NE(first->Instance(), second->Instance());
    EXPECT_EQ(pool.CacheCount(), 1u);
    // One use for the cache, one for each live clone.
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u1.prefab"))->ReferenceCount(), 3);
}

// A failed template ends the handle with an error, and its cache is gone one frame later, so the
// next spawn starts a new load and does not inherit the failure. The spawn passes the name on as
// given: the message says "missing", with no ".prefab" added.
TEST_F(GameObjectPoolTest, AFailedTemplateFailsItsSpawnsAndLoadsAgainLater) {
    const auto wait = pool.SpawnAsset(AssetID("fx", "missing"));
    ASSERT_TRUE(StepUntil([&] { return !wait->KeepWaiting(); }));

    EXPECT_EQ(wait->Error(), "This asset: fx: missing is not a GameObject");
    EXPECT_FALSE(wait->Instance());
    TakeLogs("is not a GameObject");
    runtime.StepFrame();
    EXPECT_EQ(pool.FindCache(AssetID("fx", "missing")), nullptr);

    // Starts as a real object, so that the null check below proves the callback delivered null and
    // did not merely leave the variable alone.
    Engine::Ref<Engine::GameObject> answer = Engine::GameObject::Create("placeholder");
    bool called = false;
    pool.SpawnAsset(AssetID("fx", "missing"), [&](Engine::Ref<Engine::GameObject> clone) {
        called = true;
        answer = clone;
    });
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_FALSE(answer);
    TakeLogs("is not a GameObject");
}

// A parked clone keeps its use of the template, so right after Free the count is still 2, one for
// the cache and one for the clone. Only when the clone's time is up and it has been destroyed can
// the cache go and the count reach 0.
TEST_F(GameObjectPoolTest, GivesTheTemplateBackOnceNothingIsLeft) {
    pool.SetDefaultReleaseAfterFree(1.0f);
    const auto clone = SpawnClone(AssetID("units", "u2.prefab"));
    pool.Free(clone);
    runtime.StepFrames(2);
    PrefabCache* entry = PrefabPool::Instance().FindEntry(AssetID("units", "u2.prefab"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ReferenceCount(), 2);

    ASSERT_TRUE(StepUntil([&] { return !clone; }));
    // A destroyed clone gives its template use back one step after it went. The entry pointer is
    // still good then, because PrefabPool keeps an unused entry for its own delay.
    runtime.StepFrame();

    EXPECT_EQ(pool.CacheCount(), 0u);
    EXPECT_EQ(entry->ReferenceCount(), 0);
}

// The destroy flag skips the parking. A second Free of a parked clone finds it no longer spawned,
// logs that and destroys it, so it cannot be handed out twice.
TEST_F(GameObjectPoolTest, FreeingWithDestroyOrTwiceDestroysTheClone) {
    const auto clone = SpawnClone(AssetID("units", "u3.prefab"));
    const auto other = SpawnClone(AssetID("units", "u3.prefab"));
    GameObjectCache& cache = *pool.FindCache(AssetID("units", "u3.prefab"));

    pool.Free(clone, true);
    pool.Free(other);
    pool.Free(other);
    runtime.StepFrame();

    EXPECT_FALSE(clone);
    EXPECT_FALSE(other);
    EXPECT_EQ(cache.SpawnCount(), 0);
    EXPECT_EQ(TakeLogs("Try to free an instance U3(Clone) not allocated by this pool."), 1);
    pool.Free(nullptr);
    EXPECT_EQ(TakeLogs("Try to free a null GameObject."), 1);
}

// With a release delay of 0 and the first clone already freed, the waiting second handle may be
// all that keeps the cache. Dropping the cache now would leave that handle without an answer.
TEST_F(GameObjectPoolTest, ACacheStaysWhileAnyHandleWaits) {
    const auto first = pool.SpawnAsset(AssetID("units", "u4.prefab"));
    const auto second = pool.SpawnAsset(AssetID("units", "u4.prefab"));
    ASSERT_TRUE(StepUntil([&] { return !first->KeepWaiting(); }));

    pool.Free(first->Instance());
    pool.SetDefaultReleaseAfterFree(0.0f);
    runtime.StepFrames(5);

    ASSERT_NE(pool.FindCache(AssetID("units", "u4.prefab")), nullptr);
    EXPECT_TRUE(second->Instance());
}

// Spawning a component clones its object and returns the same component on the clone. The u5 clone
// has no PoolStrategy, so GetComponent yields nothing and the spawn is refused like a null
// template; guard does have one.
TEST_F(GameObjectPoolTest, ASpawnOfAnAbsentTemplateGivesNothing) {
    const auto prefab = LoadTemplate(AssetID("units", "u5"));
    const auto clone = pool.Spawn(prefab);
    ASSERT_TRUE(clone);

    EXPECT_FALSE(pool.Spawn(nullptr));
    EXPECT_EQ(TakeLogs("the template to spawn is present"), 1);
    EXPECT_FALSE(pool.Spawn<PoolStrategy>(clone->GetComponent<PoolStrategy>()));
    EXPECT_EQ(TakeLogs("the template to spawn is present"), 1);

    const auto guard = LoadTemplate(AssetID("units", "guard"));
    EXPECT_TRUE(pool.Spawn<PoolStrategy>(guard->GetComponent<PoolStrategy>()));
    EXPECT_FALSE(pool.Spawn<NoteHolder>(nullptr));
    TakeLogs("the template to spawn is present");
}

TEST_F(GameObjectPoolTest, QueuedSpawnsComeOneAFrame) {
    InstantiateQueue queue;
    const auto first = pool.SpawnAssetWithQueue(AssetID("units", "u6.prefab"), &queue, 0);
    const auto second = pool.SpawnAssetWithQueue(AssetID("units", "u6.prefab"), &queue, 0);
    // Stops as soon as either handle is done. Which of the two comes first is left open, so the
    // checks below treat them alike.
    ASSERT_TRUE(StepUntil([&] { return !first->KeepWaiting() || !second->KeepWaiting(); }));

    EXPECT_TRUE(first->KeepWaiting() != second->KeepWaiting());
    // The clone made at once used the budget of the next step, so the waiting one comes a step later.
    runtime.StepFrame();
    EXPECT_TRUE(first->KeepWaiting() || second->KeepWaiting());
    runtime.StepFrame();
    EXPECT_FALSE(first->KeepWaiting() || second->KeepWaiting());
    EXPECT_NE(first->Instance(), second->Instance());
    EXPECT_EQ(pool.FindCache(AssetID("units", "u6.prefab"))->SpawnCount(), 2);
}

// Covers the three states a spawn can be in when its queue dies: already made, queued for a clone,
// and still waiting for its template. The first is untouched and the second ends at once. The
// third ends when its template arrives and must not use the queue pointer it was given.
TEST_F(GameObjectPoolTest, ADestroyedQueueEndsTheSpawnsThatWaitOnIt) {
    auto queue = std::make_unique<InstantiateQueue>();
    const auto made = pool.SpawnAssetWithQueue(AssetID("units", "u6.prefab"), queue.get(), 0);
    const auto queued = pool.SpawnAssetWithQueue(AssetID("units", "u6.prefab"), queue.get(), 0);
    ASSERT_TRUE(StepUntil([&] { return !made->KeepWaiting() || !queued->KeepWaiting(); }));
    const auto unstarted = pool.SpawnAssetWithQueue(AssetID("units", "u5.prefab"), queue.get(), 0);
    ASSERT_TRUE(made->Instance() || queued->Instance());

    queue.reset();

    // Picks whichever of the two did not get its clone, since their order is not fixed.
    const auto& waiting = made->Instance() ? queued : made;
    EXPECT_FALSE(waiting->KeepWaiting());
    EXPECT_EQ(waiting->Error(), "The instantiation queue was destroyed.");
    // The spawn that ended with an error was counted out again: two were asked for, and 1 remains.
    EXPECT_EQ(pool.FindCache(AssetID("units", "u6.prefab"))->SpawnCount(), 1) << "only the clone that came is out";
    // One whose template was still loading never reaches the queue that is gone.
    ASSERT_TRUE(StepUntil([&] { return !unstarted->KeepWaiting(); }));
    EXPECT_EQ(unstarted->Error(), "The instantiation queue was destroyed.");
}

// After the stop even the parked clone is destroyed and no cache is left. The spawn after Start
// can finish only if the pools are working again.
TEST_F(GameObjectPoolTest, ARestartForgetsTheCachesAndTheFrameStepRunsAgain) {
    const auto clone = SpawnClone(AssetID("units", "u0.prefab"));
    pool.Free(clone);

    // The game stop, as the application root carries it out.
    const auto disposed = AssetManager::Dispose();
    ASSERT_TRUE(StepUntil([&] { return !disposed->KeepWaiting(); }));
    Scheduler::Clear();
    ResetAssetPools();
    runtime.StepFrame();
    EXPECT_EQ(pool.CacheCount(), 0u);
    EXPECT_FALSE(clone);

    Start();
    const auto again = SpawnClone(AssetID("units", "u0.prefab"));
    ASSERT_TRUE(again);
    pool.Free(again);
    // One clone, not two: the cache is new and knows nothing of the clone parked before the stop.
    EXPECT_EQ(pool.FindCache(AssetID("units", "u0.prefab"))->CacheCount(), 1);
}

}  // namespace
}  // namespace Corvane
