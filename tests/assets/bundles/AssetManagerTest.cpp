/*
 * Runs the asset system from package to loaded object: bundles are written to a scratch folder,
 * the system is started, and loads are followed frame by frame until they end. A load returns a
 * wait object that carries the result or an error text, and a refused load returns one that has
 * already ended. Reference counts on the bundle items show who still holds a bundle, and idle
 * bundles go in timed sweeps. Nothing can be loaded before the start has brought in the manifest,
 * and a shutdown takes it away again.
 */
#include "assets/bundles/AssetBundleLoader.h"
#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundleTestBase.h"
#include "engine/base/Time.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class AssetManagerTest : public BundleTestBase {};

TEST_F(AssetManagerTest, LoadsATemplateWithTheBundleItDependsOn) {
    Package();
    Start();

    const auto wait = AssetManager::LoadObject(AssetID("fx", "hit.prefab"), Engine::TypeOf<Engine::GameObject>());
    Finish(wait);

    ASSERT_EQ(wait->Error, "");
    const auto hit = wait->GetObject<Engine::GameObject>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetComponent<NoteHolder>()->note->Text(), "shared words");
    EXPECT_EQ(AssetManager::BundleManager().FindItem("fx")->RefCount(), 1);
    // The dependency is held once, on behalf of fx, and its text is already there when the
    // template's component reads it.
    EXPECT_EQ(AssetManager::BundleManager().FindItem("shared")->RefCount(), 1);
    // Asking for a type that the loaded object does not have gives an empty reference, not an
    // error.
    EXPECT_FALSE(wait->GetObject<Engine::TextAsset>());
}

TEST_F(AssetManagerTest, TwoLoadsOfOneBundleShareItsItem) {
    Package();
    Start();

    const auto first = AssetManager::LoadObject("fx", "hit.prefab", Engine::TypeOf<Engine::GameObject>());
    // Asked for before any frame has run, so it joins the item that the first load created. That
    // makes two holders of fx, but shared stays at one: the item holds its dependency, not each
    // load.
    const auto second = AssetManager::LoadObject("fx", "missing.prefab", Engine::TypeOf<Engine::GameObject>());
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] { return ++frames, !first->KeepWaiting(); }));

    EXPECT_FALSE(second->KeepWaiting());
    EXPECT_EQ(AssetManager::BundleManager().FindItem("fx")->RefCount(), 2);
    EXPECT_EQ(AssetManager::BundleManager().FindItem("shared")->RefCount(), 1);
    // An asset that the bundle does not hold is empty, without an error.
    EXPECT_EQ(second->Error, "");
    EXPECT_FALSE(second->GetObject());
}

TEST_F(AssetManagerTest, RefusesLoadsWithoutAManifestOrOfUnknownBundles) {
    Package();
    const auto early = AssetManager::LoadObject("fx", "hit.prefab", Engine::TypeOf<Engine::GameObject>());
    // No frame has run since the call, so the refusal is immediate and nobody has to wait for it.
    EXPECT_FALSE(early->KeepWaiting());
    EXPECT_EQ(early->Error, "Load asset bundle fx:hit.prefab failed.");
    EXPECT_EQ(TakeLogs("The manifest is null, can not load fx"), 1);
    // Unlike a load, this question has no wait object to carry an error, so it throws without a
    // manifest.
    EXPECT_THROW(AssetManager::IsVersionCached("fx"), Engine::Error);

    Start();
    const auto unknown = AssetManager::LoadObject("nope", "a", Engine::TypeOf<Engine::Object>());
    EXPECT_EQ(unknown->Error, "Load asset bundle nope:a failed.");
    EXPECT_EQ(TakeLogs("The bundle nope is not record in the manifest."), 1);

    // Starts out filled, so that the empty reference checked below must have come from the
    // callback.
    Engine::Ref<Engine::Object> answer = Engine::Create<Engine::TextAsset>();
    bool called = false;
    AssetManager::LoadObject(AssetID("nope", "a"), Engine::TypeOf<Engine::Object>(),
                             [&](Engine::Ref<Engine::Object> object) {
                                 called = true;
                                 answer = object;
                             });
    // The callback has run before LoadObject returned, since no frame was stepped in between.
    EXPECT_TRUE(called);
    EXPECT_FALSE(answer);
    EXPECT_EQ(TakeLogs("Load asset bundle nope:a failed."), 1);
    TakeLogs("not record");
}

TEST_F(AssetManagerTest, AFailedDependencyFailsTheLoadThatNeedsIt) {
    // The package leaves out shared, so the damaged file in the cache, under the right name and
    // hash, is the only copy to be found.
    bundles.WritePackage(folder / "package", {"fx", "ui/main"});
    folder.Write("data/AssetCache/shared-" + bundles.Get("shared").hash.ToString(), "damaged");
    Scheduler::Instance();
    Start();

    const auto wait = AssetManager::LoadObject("fx", "hit.prefab", Engine::TypeOf<Engine::GameObject>());
    Finish(wait);

    const std::string error =
        "The asset at: shared with hash " + bundles.Get("shared").hash.ToString() + " in cache is not an asset bundle.";
    // The load of fx reports the error of its dependency, so the message names the bundle that is
    // really broken.
    EXPECT_EQ(wait->Error, error);
    EXPECT_FALSE(wait->GetObject());
    // The damaged copy is gone, so that a later run fetches it again.
    EXPECT_FALSE(Engine::Files::IsFile(CacheFile("shared", bundles.Get("shared").hash)));
    TakeLogs("is not a valid bundle");
    TakeLogs("Cannot open");
    TakeLogs("zip");
}

TEST_F(AssetManagerTest, UnloadsIdleBundlesAfterASecondTwoPerSweep) {
    bundles.Add("a", {{"x.txt", "a"}});
    bundles.Add("b", {{"x.txt", "b"}});
    bundles.Add("c", {{"x.txt", "c"}});
    Package({"a", "b", "c", "fx", "shared", "ui/main"});
    Start();
    std::vector<Engine::Ref<Engine::AssetBundle>> opened;
    for (const char* name : {"a", "b", "c"}) {
        opened.push_back(AssetManager::LoadBundleLocal(name));
        ASSERT_TRUE(opened.back()) << name;
    }
    runtime.StepFrames(15);  // Past the first sweeps, so that the next one follows the releases by 0.2 s at most.

    for (const char* name : {"a", "b", "c"}) {
        EXPECT_TRUE(AssetManager::UnloadAsseBundle(name));
    }
    // An unknown name is answered with false and no exception.
    EXPECT_FALSE(AssetManager::UnloadAsseBundle("nope"));
    // A frame lasts 0.02 s here, so 45 frames stay below the one second that a bundle must be
    // idle.
    runtime.StepFrames(45);  // 0.9 s: too soon.
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(), [](const auto& bundle) { return !bundle; }), 0);

    int gone = 0;
    // Stops at the first frame in which a bundle is gone, so the count shows what a single sweep
    // took. A reference tests false once its bundle is destroyed.
    ASSERT_TRUE(StepUntil([&] {
        gone =
            static_cast<int>(std::count_if(opened.begin(), opened.end(), [](const auto& bundle) { return !bundle; }));
        return gone > 0;
    }));
    EXPECT_EQ(gone, 2);
    // Ten frames are 0.2 s, one sweep interval: enough for the next sweep to take the third
    // bundle.
    runtime.StepFrames(10);
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(), [](const auto& bundle) { return !bundle; }), 3);
    EXPECT_EQ(AssetManager::BundleManager().FindItem("a"), nullptr);
}

TEST_F(AssetManagerTest, ABundleTakenAgainWithinTheSecondStays) {
    Package();
    Start();
    const auto bundle = AssetManager::LoadBundleLocal("ui/main");

    AssetManager::UnloadAsseBundle("ui/main");
    // 25 frames are 0.5 s, so the bundle is idle but not yet due. Loading it again raises its
    // count from 0 to 1.
    runtime.StepFrames(25);
    AssetManager::LoadBundleLocal("ui/main");
    // Two seconds, well past the point where the first release would have come due; the new holder
    // must have cancelled it.
    runtime.StepFrames(100);

    EXPECT_TRUE(bundle);
    EXPECT_EQ(AssetManager::BundleManager().FindItem("ui/main")->RefCount(), 1);
}

TEST_F(AssetManagerTest, StartsAFewQueuedLoadsAtATime) {
    for (int i = 0; i < 28; ++i) {
        bundles.Add(fmt::format("b{}", i), {{"x.txt", std::to_string(i)}});
    }
    std::vector<std::string> names;
    for (int i = 0; i < 28; ++i) {
        names.push_back(fmt::format("b{}", i));
    }
    Package(names);
    Start();
    AssetBundleManager& manager = AssetManager::BundleManager();
    AssetBundleLoader& loader = AssetManager::BundleLoader();

    for (int i = 0; i < 3; ++i) {
        // This only queues the bundle; the loader gets its task in Update.
        manager.LoadAssetBundleInternal(names[i], false);
    }
    // Update is called by hand and no frame is stepped, so the three tasks are still under way at
    // the second Update.
    manager.Update();
    ASSERT_EQ(loader.TaskCount(), 3u);
    for (int i = 3; i < 28; ++i) {
        manager.LoadAssetBundleInternal(names[i], false);
    }
    manager.Update();

    // 5 slots, and one more for each 10 queued, less the 3 under way.
    EXPECT_EQ(loader.TaskCount(), 7u);
}

TEST_F(AssetManagerTest, AManifestBundleWithoutAManifestKeepsTheOldOne) {
    Package();
    Start();
    const auto before = AssetManager::Manifest();
    Engine::BundleWriter empty("Other");
    empty.AddTextAsset("assets/other/x.txt", Engine::ToBytes("x"));
    // Stored under its bare name, without a hash, because a manifest bundle is asked for by name
    // before any manifest could supply one.
    std::move(empty).Write(folder / "data/AssetCache/Other");

    const auto wait = AssetManager::LoadLocalManifest("Other");
    Finish(wait);

    EXPECT_EQ(wait->Error, "The bundle Other holds no AssetBundleManifest.");
    // The current manifest is replaced only once the new one has been found, so a failed update
    // leaves the system usable.
    EXPECT_EQ(AssetManager::Manifest(), before);
    // The useless bundle is not kept as an item either.
    EXPECT_EQ(AssetManager::BundleManager().FindItem("Other"), nullptr);

    const auto missing = AssetManager::LoadLocalManifest("Missing");
    Finish(missing);
    EXPECT_NE(missing->Error, "");
    EXPECT_EQ(AssetManager::Manifest(), before);
}

TEST_F(AssetManagerTest, ListsAndOpensLocalBundles) {
    Package();
    Start();

    EXPECT_THAT(AssetManager::GetAssetsNamesInBundle("ui/main", false), ElementsAre("icon.txt"));
    // The flag chooses between the full path inside the bundle and the bare file name.
    EXPECT_THAT(AssetManager::GetAssetsNamesInBundle("ui/main", true), ElementsAre("assets/ui/main/icon.txt"));
    EXPECT_TRUE(AssetManager::GetAssetsNamesInBundle("nope", true).empty());
    TakeLogs("not record");
    EXPECT_THAT(AssetManager::GetDependBundles("fx"), ElementsAre("shared"));
    EXPECT_TRUE(AssetManager::IsVersionCached("fx"));
    // Packaged bundles count as cached, so neither fx nor shared is left to fetch.
    EXPECT_TRUE(AssetManager::GetBundlesWithoutCached("fx").empty());
    const auto note = AssetManager::LoadObjectLocal(AssetID("shared", "note.txt"), Engine::TypeOf<Engine::TextAsset>());
    ASSERT_TRUE(note);
    EXPECT_EQ(static_cast<Engine::TextAsset&>(*note).Text(), "shared words");
}

TEST_F(AssetManagerTest, LoadsAScenesBundleAndThenTheScene) {
    bundles.Add("levels", {{"arena.scene", R"({"objects": [{"name": "Arena"}]})"}}, {"shared"});
    Package({"shared", "levels"});
    Start();

    const auto wait = AssetManager::LoadLevel("levels", "scenes/arena.scene", Engine::LoadSceneMode::Additive);
    // No frame has run yet, so nothing has been done.
    EXPECT_EQ(wait->Progress(), 0.0f);
    Finish(wait);

    EXPECT_EQ(wait->Error, "");
    EXPECT_EQ(wait->Progress(), 1.0f);
    // The objects of the scene are looked for one frame after the wait has ended.
    runtime.StepFrame();
    EXPECT_TRUE(Engine::GameObject::Find("Arena"));
    EXPECT_EQ(AssetManager::BundleManager().FindItem("shared")->RefCount(), 1);

    const auto missing = AssetManager::LoadLevelSync("levels", "nowhere", Engine::LoadSceneMode::Additive);
    Finish(missing);
    EXPECT_EQ(missing->Error, "The scene nowhere is not in the bundle levels.");
    // A failed load also ends at full progress, so a caller has to read Error to tell it from a
    // success.
    EXPECT_EQ(missing->Progress(), 1.0f);
    EXPECT_EQ(AssetManager::LoadLevel("nope", "x", Engine::LoadSceneMode::Additive)->Error,
              "Load Level nope:x failed.");
    TakeLogs("not record");
    TakeLogs("nowhere");
}

TEST_F(AssetManagerTest, DisposeStopsTheFrameStepAndForgetsEveryBundle) {
    Package();
    Start();
    // Left unfinished on purpose: the shutdown has to end this wait with an error, or its caller
    // would wait forever.
    const auto pending = AssetManager::LoadObject("ui/main", "icon.txt", Engine::TypeOf<Engine::TextAsset>());
    const Engine::Ref<Engine::AssetBundleManifest> manifest = AssetManager::Manifest();
    ASSERT_TRUE(manifest);

    const auto done = AssetManager::Dispose();
    Finish(done);
    runtime.StepFrame();

    EXPECT_FALSE(pending->KeepWaiting());
    EXPECT_EQ(pending->Error, "The asset system was shut down.");
    EXPECT_FALSE(AssetManager::HasManifest());
    EXPECT_FALSE(manifest);  // Loaded again at the next start, so not kept.
    EXPECT_EQ(AssetManager::BundleManager().ItemCount(), 0u);
    runtime.StepFrames(3);

    // Started again, as at the next game start.
    Start();
    // A load after the restart must succeed from scratch, so the shutdown has left no state behind
    // that blocks a second start.
    const auto again = AssetManager::LoadObject("ui/main", "icon.txt", Engine::TypeOf<Engine::TextAsset>());
    Finish(again);
    EXPECT_TRUE(again->GetObject<Engine::TextAsset>());
}

TEST_F(AssetManagerTest, ABundleStillOpeningAtARestartIsClosedWhenItOpens) {
    Package();
    Start();
    AssetManager::LoadObject("ui/main", "icon.txt", Engine::TypeOf<Engine::TextAsset>());
    // Goes on until the loader has a task, so that the restart falls in the middle of opening the
    // bundle.
    ASSERT_TRUE(StepUntil([] { return AssetManager::BundleLoader().TaskCount() > 0; }));

    // A restart that does not wait for the stop.
    AssetManager::Dispose();
    Scheduler::Clear();
    AssetManager::BundleManager().UnloadAll();
    Start();
    // The old open finishes during the new run. Since no item claims its bundle, the bundle must
    // be closed, or it would stay loaded without an owner.
    ASSERT_TRUE(StepUntil([] { return AssetManager::BundleLoader().TaskCount() == 0; }));

    EXPECT_FALSE(Engine::AssetBundle::FindLoaded("ui/main")) << "nobody holds it";
    // A fresh load of the same bundle must work, so the late one has left nothing in its way.
    const auto again = AssetManager::LoadObject("ui/main", "icon.txt", Engine::TypeOf<Engine::TextAsset>());
    Finish(again);
    EXPECT_TRUE(again->GetObject<Engine::TextAsset>());
}

}  // namespace
}  // namespace Corvane
