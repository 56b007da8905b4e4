/*
 * Exercises the pools that share loaded assets by bundle and name, mainly the prefab pool. A
 * request finds or creates an entry, adds a use to it and is answered from a queue that frame
 * steps work through; Free takes the use away again. An entry without uses stays for its release
 * delay, measured in game time, until a periodic sweep drops it and gives its bundle use back. The
 * checks read the entry's reference count next to the bundle's, because many uses of one entry
 * hold the bundle once. LoadTemplate leaves a use behind that the test has to free if it wants the
 * entry to go.
 */
#include "assets/pools/PoolTestBase.h"
#include "assets/pools/PrefabPool.h"
#include "engine/base/Time.h"

namespace Corvane {
namespace {

class AssetPoolTest : public PoolTestBase {};

// Entries are kept under a lower-case name with an extension. The extension is recognised only in
// lower case as it was asked for: "Hero.PREFAB" does not count as ending in ".prefab", so it gets
// one added and becomes "hero.prefab.prefab". Textures get ".png" in the same way, while "b.jpg"
// stays as it is.
TEST_F(AssetPoolTest, NormalisesTemplateAndTextureNames) {
    struct Case {
        const char* asked;
        const char* entry;
    };
    for (const Case& c : {Case{"Hero", "hero.prefab"}, Case{"UI/Hero.prefab", "ui/hero.prefab"},
                          Case{"Hero.PREFAB", "hero.prefab.prefab"}}) {
        PrefabPool::Instance().Load(
            AssetID("units", c.asked), [](auto) {}, true);
        EXPECT_TRUE(PrefabPool::Instance().FindEntry(AssetID("units", c.entry))) << c.asked;
    }
    for (const Case& c : {Case{"a.JPG", "a.jpg.png"}, Case{"b.jpg", "b.jpg"}, Case{"c", "c.png"}}) {
        TexturePool::Instance().Load(
            AssetID("units", c.asked), [](auto) {}, true);
        EXPECT_TRUE(TexturePool::Instance().FindEntry(AssetID("units", c.entry))) << c.asked;
    }
    runtime.StepFrames(3);
    TakeLogs("is not a");
}

// The second request arrives before any frame has run and joins the entry of the first. That makes
// two uses of the entry but one of the bundle, which belongs to the entry and not to its users.
TEST_F(AssetPoolTest, TwoRequestsShareOneEntryAndOneLoad) {
    std::vector<Engine::Ref<Engine::GameObject>> answers;
    const auto keep = [&](Engine::Ref<Engine::GameObject> prefab) { answers.push_back(prefab); };
    PrefabPool::Instance().Load(AssetID("fx", "hit"), keep, false);
    PrefabPool::Instance().Load(AssetID("fx", "hit"), keep, false);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));

    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("fx", "hit.prefab"))->ReferenceCount(), 2);
    EXPECT_EQ(BundleRefs("fx"), 1);
}

TEST_F(AssetPoolTest, ALoadedTemplateAnswersSynchronousRequestsAtOnce) {
    const auto prefab = LoadTemplate(AssetID("units", "u0"));
    ASSERT_TRUE(prefab);

    bool called = false;
    // called becomes true only if the callback ran inside the call and brought the same object.
    PrefabPool::Instance().Load(
        AssetID("units", "u0"), [&](auto answer) { called = answer == prefab; }, true);
    EXPECT_TRUE(called);

    // An asynchronous request for a local bundle waits for the queue's next step.
    called = false;
    PrefabPool::Instance().Load(
        AssetID("units", "u0"), [&](auto answer) { called = answer == prefab; }, false);
    EXPECT_FALSE(called);
    runtime.StepFrame();
    EXPECT_TRUE(called);
}

TEST_F(AssetPoolTest, StartsQueuedLoadsAFewAFrame) {
    for (int i = 0; i < 12; ++i) {
        PrefabPool::Instance().Load(
            AssetID("units", fmt::format("q{}", i)), [](auto) {}, false);
    }
    EXPECT_EQ(PrefabPool::Instance().QueuedCount(), 12u);

    runtime.StepFrame();

    // One slot, and one more for every five waiting.
    EXPECT_EQ(PrefabPool::Instance().QueuedCount(), 9u);
    StepUntil([] { return PrefabPool::Instance().QueuedCount() == 0; });
    TakeLogs("is not a GameObject");
}

// The delay only makes an entry due; it goes at the first sweep after that. With a delay of 2 s
// the release must come later than 2 s, and the upper bound of 3.1 s leaves room for one sweep
// interval.
TEST_F(AssetPoolTest, ReleasesAnIdleTemplateAfterItsDelay) {
    PrefabPool::Instance().SetDefaultReleaseAfterFree(2.0f);
    const auto prefab = LoadTemplate(AssetID("units", "u1"));
    const float freedAt = Engine::Time::Now();
    PrefabPool::Instance().Free(prefab, false);

    ASSERT_TRUE(StepUntil([&] { return !PrefabPool::Instance().FindEntry(AssetID("units", "u1.prefab")); }));

    EXPECT_GT(Engine::Time::Now(), freedAt + 2.0f);
    EXPECT_LE(Engine::Time::Now(), freedAt + 3.1f);
    EXPECT_EQ(BundleRefs("units"), 0);
}

// Seven idle entries need two sweeps, 5 and then 2. The step counts also pin the interval: nothing
// more goes in the 45 frames after the first sweep, and the rest has gone by the 55th.
TEST_F(AssetPoolTest, ReleasesAtMostFiveTemplatesASweep) {
    PrefabPool::Instance().SetDefaultReleaseAfterFree(0.5f);
    for (int i = 0; i < 7; ++i) {
        PrefabPool::Instance().Free(LoadTemplate(AssetID("units", fmt::format("u{}", i))), false);
    }
    // All seven must still be present here, or the drop to 2 would not show the limit of one
    // sweep.
    ASSERT_EQ(PrefabPool::Instance().EntryCount(), 7u);

    ASSERT_TRUE(StepUntil([] { return PrefabPool::Instance().EntryCount() < 7; }));
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 2u);
    runtime.StepFrames(45);
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 2u);
    runtime.StepFrames(10);
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 0u);
}

// The delay runs on scaled game time, so 200 frames at scale 0 do not use up even 0.1 s. Free
// clones in the GameObject pool differ: theirs is measured in real time.
TEST_F(AssetPoolTest, NothingIsReleasedWhileGameTimeStands) {
    PrefabPool::Instance().SetDefaultReleaseAfterFree(0.1f);
    PrefabPool::Instance().Free(LoadTemplate(AssetID("units", "u2")), false);
    Engine::Time::SetTimeScale(0.0f);

    runtime.StepFrames(200);

    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 1u);
    // The scale is global and has to be put back for whatever runs next. The check above is an
    // EXPECT, so a failure still reaches this line.
    Engine::Time::SetTimeScale(1.0f);
}

// The destroy flag matters only for the last use. Two loads count 2, the first Free leaves 1 and
// keeps the entry, and the second drops the entry and its bundle use without waiting for a sweep.
TEST_F(AssetPoolTest, FreeingTheLastUseWithDestroyReleasesAtOnce) {
    const auto prefab = LoadTemplate(AssetID("units", "u3"));
    LoadTemplate(AssetID("units", "u3"));

    PrefabPool::Instance().Free(prefab, true);
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u3.prefab"))->ReferenceCount(), 1);
    PrefabPool::Instance().Free(prefab, true);

    EXPECT_FALSE(PrefabPool::Instance().FindEntry(AssetID("units", "u3.prefab")));
    EXPECT_EQ(BundleRefs("units"), 0);
    // With its entry gone the template is a stranger to the pool, so a further Free is logged and
    // counts nothing.
    PrefabPool::Instance().Free(prefab, false);
    EXPECT_EQ(TakeLogs("Try to free an instance U3 not allocated by this pool."), 1);
}

// Retain adds a use to an entry that exists and never creates one. The load and one accepted
// Retain make 2; the stranger and the null leave that unchanged.
TEST_F(AssetPoolTest, RetainsOnlyWhatThePoolHolds) {
    const auto prefab = LoadTemplate(AssetID("units", "u4"));
    const auto stranger = Engine::GameObject::Create("Stranger");

    EXPECT_TRUE(PrefabPool::Instance().Retain(prefab));
    EXPECT_FALSE(PrefabPool::Instance().Retain(stranger));
    EXPECT_FALSE(PrefabPool::Instance().Retain(nullptr));

    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u4.prefab"))->ReferenceCount(), 2);
    EXPECT_EQ(TakeLogs("Try to Retain a null Prefab."), 1);
    PrefabPool::Instance().Free(nullptr, false);
    EXPECT_EQ(TakeLogs("Try to free a null Prefab."), 1);
}

// A failure is kept as an entry, together with its one bundle use, so that repeated requests fail
// from it without taking the bundle again. Each request still logs its own error. No Free is
// called: the sweep removes the failed entry by itself, after which the name can be tried afresh.
TEST_F(AssetPoolTest, AFailedTemplateFailsUntilTheNextSweepAndGivesItsBundleBack) {
    EXPECT_FALSE(LoadTemplate(AssetID("units", "note.txt")));
    EXPECT_EQ(TakeLogs("This asset: units: note.txt.prefab is not a GameObject"), 1);
    EXPECT_EQ(BundleRefs("units"), 1);

    EXPECT_FALSE(LoadTemplate(AssetID("units", "note.txt")));
    EXPECT_EQ(TakeLogs("is not a GameObject"), 1);
    EXPECT_EQ(BundleRefs("units"), 1);

    ASSERT_TRUE(StepUntil([] { return PrefabPool::Instance().EntryCount() == 0; }));
    EXPECT_EQ(BundleRefs("units"), 0);
}

// The guard template carries a strategy of its own with 5 s, which wins over the pool's value. For
// u5 the new default applies although it was loaded before the change.
TEST_F(AssetPoolTest, ATemplatesStrategyOutranksThePoolsDefault) {
    const auto guard = LoadTemplate(AssetID("units", "guard"));
    const auto plain = LoadTemplate(AssetID("units", "u5"));

    PrefabPool::Instance().SetDefaultReleaseAfterFree(60.0f);

    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "guard.prefab"))->ReleaseAfterFree(), 5.0f);
    EXPECT_EQ(PrefabPool::Instance().FindEntry(AssetID("units", "u5.prefab"))->ReleaseAfterFree(), 60.0f);
}

// One load and two frees take the count from 1 through 0 to -1. Clearing the unused takes entries
// at 0, so the miscounted one stays in the pool.
TEST_F(AssetPoolTest, OverFreeingIsReportedAndNeverReleased) {
    const auto prefab = LoadTemplate(AssetID("units", "u6"));
    PrefabPool::Instance().Free(prefab, false);
    PrefabPool::Instance().Free(prefab, false);

    EXPECT_EQ(TakeLogs("[PrefabCache] referenceCount is error units: u6.prefab -1"), 1);
    PrefabPool::Instance().ClearAllUnused();
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 1u);
}

// The handle ends its wait with an Error and no object, and at that moment the failed entry still
// holds its bundle. One frame later the entry and that bundle use are gone, without a Free from
// the caller.
TEST_F(AssetPoolTest, TheHandleFormCountsAUseWhateverHappens) {
    const auto missing = ScriptablePool::Instance().Load(AssetID("units", "nothing.asset"));
    ASSERT_TRUE(StepUntil([&] { return !missing->KeepWaiting(); }));

    EXPECT_EQ(missing->Error, "The asset units: nothing.asset is not a ScriptableObject.");
    EXPECT_FALSE(missing->LoadedObject);
    EXPECT_EQ(BundleRefs("units"), 1);
    runtime.StepFrame();
    EXPECT_EQ(ScriptablePool::Instance().FindEntry(AssetID("units", "nothing.asset")), nullptr);
    EXPECT_EQ(BundleRefs("units"), 0);
}

// These pools neither change case nor add an extension, so two spellings make two entries and the
// messages repeat the name exactly as asked.
TEST_F(AssetPoolTest, TheSimplePoolsTakeNamesAsTheyAre) {
    const auto upper = FontPool::Instance().Load(AssetID("units", "Title.asset"));
    const auto lower = FontPool::Instance().Load(AssetID("units", "title.asset"));

    EXPECT_EQ(FontPool::Instance().EntryCount(), 2u);
    ASSERT_TRUE(StepUntil([&] { return !upper->KeepWaiting() && !lower->KeepWaiting(); }));
    EXPECT_EQ(upper->Error, "The asset units: Title.asset is not a Font.");
    EXPECT_EQ(lower->Error, "The asset units: title.asset is not a Font.");
}

}  // namespace
}  // namespace Corvane
