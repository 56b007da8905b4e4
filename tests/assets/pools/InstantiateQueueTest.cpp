/*
 * Exercises the queue that spreads cloning over frames, and the counting that ties a clone to its
 * template. The queue makes clones at once while its budget lasts and leaves the rest for later
 * steps, highest priority first. A clone made this way carries a holder whose reference keeps one
 * use of the template in PrefabPool. That use comes back through ReferenceDict one step after the
 * clone has gone.
 */
#include "assets/pools/InstantiateQueue.h"
#include "assets/pools/PoolTestBase.h"
#include "assets/pools/ReferenceDict.h"

namespace Corvane {
namespace {

using testing::ElementsAre;

class InstantiateQueueTest : public PoolTestBase {
protected:
    // Holds one use of u0 for the whole test, so Instantiate never has to wait for a load.
    InstantiateQueueTest() { prefab = LoadTemplate(AssetID("units", "u0")); }

    Engine::Ref<Engine::GameObject> prefab;
};

TEST_F(InstantiateQueueTest, MakesOneCloneBetweenTwoStepsAndTheHighestPriorityFirst) {
    InstantiateQueue queue;
    std::vector<int> made;
    const auto note = [&](int priority) {
        // Takes priority by value because the outer call has ended by the time the clone arrives;
        // made outlives both and is taken by reference.
        return [&made, priority](Engine::Ref<Engine::GameObject> clone) {
            EXPECT_TRUE(clone->GetComponent<PrefabReferenceHolder>());
            made.push_back(priority);
        };
    };

    queue.Instantiate(prefab, 0, note(0));
    EXPECT_THAT(made, ElementsAre(0));
    for (const int priority : {1, 5, 3}) {
        queue.Instantiate(prefab, priority, note(priority));
    }
    // The clone made directly used up this step's budget, so nothing comes yet. The three after it
    // bring 5, 3 and 1.
    runtime.StepFrame();
    EXPECT_THAT(made, ElementsAre(0));

    runtime.StepFrames(3);
    EXPECT_THAT(made, ElementsAre(0, 5, 3, 1));
}

// With a budget of 3, seven requests give 3 at once, none in the first step and 3 in the second,
// which leaves 1 waiting.
TEST_F(InstantiateQueueTest, ABiggerBudgetTakesSeveralAStep) {
    InstantiateQueue queue;
    queue.SetInstantiateCountPerFrame(3);
    int made = 0;
    for (int i = 0; i < 7; ++i) {
        queue.Instantiate(prefab, 0, [&](auto) { ++made; });
    }
    EXPECT_EQ(made, 3);
    runtime.StepFrame();
    EXPECT_EQ(made, 3);
    runtime.StepFrame();
    EXPECT_EQ(made, 6);
}

// A request leaves the queue before its callback can fail, so it is not tried again. Of three
// requests one was made at once and one threw, which leaves 1 for the following step.
TEST_F(InstantiateQueueTest, AThrowingCallbackLeavesTheRestQueued) {
    InstantiateQueue queue;
    queue.Instantiate(prefab, 0, [](auto) {});
    queue.Instantiate(prefab, 2, [](auto) { throw Engine::Error("callback failed"); });
    int later = 0;
    queue.Instantiate(prefab, 1, [&](auto) { ++later; });
    runtime.StepFrame();

    runtime.StepFrame();
    EXPECT_EQ(TakeLogs("callback failed"), 1);
    EXPECT_EQ(queue.PendingCount(), 1u);
    runtime.StepFrame();
    EXPECT_EQ(later, 1);
}

TEST_F(InstantiateQueueTest, ADestroyedQueueCallsNobody) {
    bool called = false;
    {
        InstantiateQueue queue;
        // Spends the budget, so that the next request really is waiting when the queue is
        // destroyed.
        queue.Instantiate(prefab, 0, [](auto) {});
        queue.Instantiate(prefab, 0, [&](auto) { called = true; });
    }
    runtime.StepFrames(3);
    EXPECT_FALSE(called);
}

TEST_F(InstantiateQueueTest, AQueuedSpawnWhoseTemplateWentEndsWithAnError) {
    InstantiateQueue queue;
    const auto wait = GameObjectPool::Instance().SpawnAssetWithQueue(AssetID("units", "u0.prefab"), &queue, 0);
    ASSERT_TRUE(
        StepUntil([&] { return GameObjectPool::Instance().FindCache(AssetID("units", "u0.prefab"))->HasPrefab(); }));
    // Takes the queue's free budget, which keeps the spawn waiting although its template has
    // loaded. That opens the gap in which the template is destroyed below.
    queue.Instantiate(prefab, 0, [](auto) {});
    EXPECT_TRUE(wait->KeepWaiting());

    Engine::DestroyImmediate(prefab);
    runtime.StepFrames(3);

    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_NE(wait->Error(), "");
    EXPECT_FALSE(wait->Instance());
    TakeLogs("Try to Instantiate a null Prefab.");
}

class ReferenceDictTest : public PoolTestBase {};

// The load and the clone make 2 uses. Adding a reference to the same template again returns the
// one already there and counts nothing.
TEST_F(ReferenceDictTest, ACloneCountsOneUseOfItsTemplateUntilItGoes) {
    const auto prefab = LoadTemplate(AssetID("units", "u1"));
    PrefabCache& entry = *PrefabPool::Instance().FindEntry(AssetID("units", "u1.prefab"));

    const auto clone = PrefabPool::Instance().Instantiate(prefab);
    EXPECT_EQ(entry.ReferenceCount(), 2);
    EXPECT_EQ(ReferenceDict::AddPrefabReference(*clone, prefab),
              clone->GetComponent<PrefabReferenceHolder>()->PrefabRef());
    EXPECT_EQ(entry.ReferenceCount(), 2);

    Engine::Destroy(clone);
    // The first step destroys the clone and only queues the release; the second carries it out and
    // the count falls to 1.
    runtime.StepFrame();
    EXPECT_EQ(ReferenceDict::PendingReleases(), 1u);
    EXPECT_EQ(entry.ReferenceCount(), 2);
    runtime.StepFrame();
    EXPECT_EQ(entry.ReferenceCount(), 1);
}

// A reference is created for an unknown template too, but it is not retained, so the clone's end
// must not queue a release that was never matched by a use.
TEST_F(ReferenceDictTest, ATemplateThePoolDoesNotHoldIsNeverCounted) {
    const auto stranger = Engine::GameObject::Create("Stranger");
    const auto clone = Engine::GameObject::Create("Clone");

    const auto reference = ReferenceDict::AddPrefabReference(*clone, stranger);

    EXPECT_FALSE(reference->IsRetained());
    Engine::Destroy(clone);
    runtime.StepFrames(2);
    EXPECT_EQ(ReferenceDict::PendingReleases(), 0u);
}

// Repointing normally swaps one use for another, but a destroyed template has none to give back.
// The new one goes from 1 to 2 at once, and setting null returns that use without waiting for a
// frame.
TEST_F(ReferenceDictTest, RepointingAfterTheTemplateWentFreesNothingAndCountsTheNewOne) {
    const auto first = LoadTemplate(AssetID("units", "u2"));
    const auto second = LoadTemplate(AssetID("units", "u3"));
    const auto clone = Engine::GameObject::Create("Clone");
    const auto reference = ReferenceDict::AddPrefabReference(*clone, first);
    ASSERT_TRUE(reference->IsRetained());

    Engine::DestroyImmediate(first);
    reference->SetPrefab(second);

    EXPECT_TRUE(reference->IsRetained());
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u3.prefab"))->ReferenceCount(), 2);
    reference->SetPrefab(nullptr);
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u3.prefab"))->ReferenceCount(), 1);
}

}  // namespace
}  // namespace Corvane
