/*
 * Runs the real packer as a separate process on a two-bundle source tree, then plays a client that
 * has to download both bundles from a loopback server. The fixture's constructor builds the
 * package and the served folder; each test then starts the asset session, spawns the crate through
 * the pools, frees it, and in two cases restarts. The server's request counter runs on across
 * restarts within a test, so a total that stays at 2 shows that later spawns were fed from the
 * download cache.
 */
#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundlesModule.h"
#include "assets/pools/AssetSession.h"
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "assets/support/AssetServer.h"
#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/device/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsModule.h"
#include "support/EngineTest.h"
#include "support/Process.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;

/// What the packer writes for a template in "fx" that uses a physics material of "shared", served from loopback
/// while the client's package lacks both bundles.
class PackedGameTest : public Testing::EngineTest {
protected:
    PackedGameTest() {
        Engine::RegisterPhysicsTypes(types);
        RegisterSchedulingTypes(types);
        RegisterCoreContentTypes(types);
        RegisterAssetBundleTypes(types);
        RegisterAssetPoolTypes(types);

        // The prefab names its material as "shared:bouncy.asset", which is what makes "fx" depend
        // on "shared". A bounciness of 0.5 is exact in binary, so the tests can compare it with
        // plain equality.
        folder.Write("source/assets/shared/bouncy.asset", R"({"type": "Engine.PhysicsMaterial", "bounciness": 0.5})");
        folder.Write("source/assets/fx/crate.prefab", R"({"name": "Crate", "children": [{"name": "Lid"}],
            "components": [{"type": "Engine.BoxCollider", "material": "shared:bouncy.asset"}]})");
        const Testing::Process::Result packed =
            Testing::Process::Run({Testing::ProgramPath("corvane-pack"), folder / "source", folder / "package"});
        // GoogleTest's fatal assertions cannot be used in a constructor, so a failed packer run is
        // reported here with its output and the set-up carries on.
        EXPECT_EQ(packed.exitCode, 0) << packed.output;
        MoveBundlesToTheServer();
        server = std::make_unique<Testing::AssetServer>(folder / "served");
        Scheduler::Instance();
    }

    /// The served folder gets every bundle; the package keeps none of the two, and its list says so.
    void MoveBundlesToTheServer() {
        // Neither rename nor copy_file creates a missing parent folder, so this one has to exist
        // before the loop.
        fs::create_directories(folder / "served");
        std::string list;
        for (const std::string& file : Engine::Files::ListRecursively(folder / "package")) {
            if (file.starts_with("AssetBundle/fx-") || file.starts_with("AssetBundle/shared-")) {
                // "AssetBundle/" is 12 characters long, so "AssetBundle/fx-<hash>" is served as
                // "fx-<hash>", the name the server builds from a request for "fx?v=<hash>". The
                // continue keeps the moved file out of the list.
                fs::rename(folder / "package" / file, folder / "served" / file.substr(12));
                continue;
            }
            // The manifest is copied, not moved: it stays in the package and on its list, and the
            // server can answer for it under its plain name.
            if (file == "AssetBundle/AssetBundle") {
                fs::copy_file(folder / "package" / file, folder / "served/AssetBundle");
            }
            list += file + "\n";
        }
        folder.Write("package/file_list.txt", list);
    }

    void StartGame() {
        // The port is known once the server runs, so the address is set here, ahead of the
        // session's start.
        Engine::Settings::Set("assets.url", server->Url());
        const auto manifest = AssetSession::Start();
        ASSERT_TRUE(manifest);
        ASSERT_TRUE(StepUntil([&] { return !manifest->KeepWaiting(); }));
        ASSERT_EQ(manifest->Error, "");
        // Short release times let a test watch a parked clone and then its template expire within
        // a few seconds.
        GameObjectPool::Instance().SetDefaultReleaseAfterFree(1.0f);
        PrefabPool::Instance().SetDefaultReleaseAfterFree(1.0f);
    }

    /// As the application root's restart does it.
    void StopGame() {
        const auto stopped = AssetSession::Stop();
        ASSERT_TRUE(StepUntil([&] { return !stopped->KeepWaiting(); }));
        // The stop has finished by now; ARestartThatDoesNotWaitForTheStopStillSpawnsAgain covers
        // clearing the scheduler without that wait.
        Scheduler::Clear();
        runtime.StepFrame();
    }

    Engine::Ref<Engine::GameObject> SpawnCrate() {
        Engine::Ref<Engine::GameObject> crate;
        bool called = false;
        GameObjectPool::Instance().SpawnAsset(AssetID("fx", "crate.prefab"),
                                              [&](Engine::Ref<Engine::GameObject> clone) {
                                                  crate = clone;
                                                  called = true;
                                              });
        // The flag ends the wait, not the clone, so a spawn that answers with null also returns,
        // and the caller sees the null.
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return crate;
    }

    // Created in the constructor's body once the served folder is filled, and destroyed before the
    // inherited folder it reads from.
    std::unique_ptr<Testing::AssetServer> server;
};

TEST_F(PackedGameTest, DownloadsSpawnsReusesAndReleasesATemplateWithItsDependency) {
    StartGame();

    const auto crate = SpawnCrate();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->GetComponent<Engine::BoxCollider>()->Material()->bounciness, 0.5f);
    // One request for "fx" and one for "shared"; the manifest came from the package.
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_EQ(Engine::Files::ListRecursively(AssetManager::CachePath()).size(), 2u);

    GameObjectPool::Instance().Free(crate);
    // The freed clone was parked, not destroyed, so the second spawn hands back the same object,
    // switched on again.
    EXPECT_EQ(SpawnCrate(), crate);
    EXPECT_TRUE(crate->ActiveSelf());
    GameObjectPool::Instance().Free(crate);

    // The parked clone expires, the template goes back, and its bundles and their dependency unload.
    ASSERT_TRUE(StepUntil([] { return AssetManager::BundleManager().ItemCount() == 0; }));
    // A Ref turns false once its object is destroyed, so holding this handle does not keep the
    // clone alive.
    EXPECT_FALSE(crate);
    EXPECT_EQ(GameObjectPool::Instance().CacheCount(), 0u);
    EXPECT_EQ(PrefabPool::Instance().EntryCount(), 0u);
    EXPECT_FALSE(Engine::AssetBundle::FindLoaded("fx"));
    EXPECT_FALSE(Engine::AssetBundle::FindLoaded("shared"));

    // Once released, the next spawn opens the cached files: the server hears nothing.
    EXPECT_TRUE(SpawnCrate());
    EXPECT_EQ(server->Requests(), 2);
}

TEST_F(PackedGameTest, AllOfItWorksAgainAfterARestart) {
    StartGame();
    const auto first = SpawnCrate();
    ASSERT_TRUE(first);
    GameObjectPool::Instance().Free(first);

    // The stop follows straight after the free, while the clone is still parked, so the session
    // has to clear away a clone that has not yet expired.
    StopGame();
    EXPECT_TRUE(Engine::AssetBundle::AllLoaded().empty());
    StartGame();
    runtime.StepFrame();
    EXPECT_FALSE(first);

    const auto again = SpawnCrate();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetComponent<Engine::BoxCollider>()->Material()->bounciness, 0.5f);
    // The cached files outlive the session, so the second game downloads nothing.
    EXPECT_EQ(server->Requests(), 2);
    GameObjectPool::Instance().Free(again);
    ASSERT_TRUE(StepUntil([] { return AssetManager::BundleManager().ItemCount() == 0; }));
}

TEST_F(PackedGameTest, ARestartThatDoesNotWaitForTheStopStillSpawnsAgain) {
    StartGame();
    const auto first = SpawnCrate();
    ASSERT_TRUE(first);
    GameObjectPool::Instance().Free(first);

    // As the application root does it: the stop is not waited for, and the engine unloads every bundle itself.
    AssetSession::Stop();
    Scheduler::Clear();
    Engine::AssetBundle::UnloadAll(true);
    runtime.StepFrame();
    StartGame();

    const auto again = SpawnCrate();
    ASSERT_TRUE(again) << "no item of the last game answers for the unloaded bundles";
    // The material lives in "shared", so this shows that the dependency was opened again too, not
    // just "fx".
    EXPECT_EQ(again->GetComponent<Engine::BoxCollider>()->Material()->bounciness, 0.5f);
    EXPECT_EQ(server->Requests(), 2);
}

}  // namespace
}  // namespace Corvane
