#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundleTestBase.h"
#include "assets/support/AssetServer.h"
#include "engine/device/Settings.h"

namespace Corvane {
namespace {

/// Only "ui/main" is packaged; the server has everything.
class DownloadTest : public BundleTestBase {
protected:
    DownloadTest() {
        bundles.WriteServer(folder / "server");
        Package({"ui/main"});
        server = std::make_unique<Testing::AssetServer>(folder / "server");
        Start();
        AssetManager::SetDownloadingURL(server->Url());
        AssetManager::SetAssetVersion("1.0");
    }

    std::string HashOf(const std::string& name) const { return bundles.Get(name).hash.ToString(); }

    std::shared_ptr<WaitLoadObject> LoadHit() {
        return AssetManager::LoadObject("fx", "hit.prefab", Engine::TypeOf<Engine::GameObject>());
    }

    std::unique_ptr<Testing::AssetServer> server;
};

TEST_F(DownloadTest, DownloadsCachesAndOpensWhatThePackageLacks) {
    const auto wait = LoadHit();
    Finish(wait);

    ASSERT_EQ(wait->Error, "");
    EXPECT_EQ(wait->GetObject<Engine::GameObject>()->GetComponent<NoteHolder>()->note->Text(), "shared words");
    EXPECT_EQ(Engine::Files::ReadText(CacheFile("fx", bundles.Get("fx").hash)), bundles.Get("fx").bytes);
    EXPECT_TRUE(Engine::Files::IsFile(CacheFile("shared", bundles.Get("shared").hash)));
    EXPECT_EQ(server->Requests(), 2);
    EXPECT_TRUE(AssetManager::GetBundlesWithoutCached("fx").empty());
}

TEST_F(DownloadTest, ASecondSessionTakesTheCacheWithoutARequest) {
    Finish(LoadHit());
    const auto disposed = AssetManager::Dispose();
    Finish(disposed);
    Scheduler::Clear();
    const int before = server->Requests();

    Start();
    const auto again = LoadHit();
    Finish(again);

    EXPECT_EQ(again->Error, "");
    EXPECT_TRUE(again->GetObject());
    EXPECT_EQ(server->Requests(), before);
}

TEST_F(DownloadTest, WritesNoMoreFilesAFrameThanAllowedAndTellsOfEveryTransfer) {
    AssetManager::SetAssetBundleLoadMaxCount(5, 1);
    std::vector<std::string> started;
    int finished = 0;
    const uint64_t onStart =
        AssetManager::DownloadStartEvent().Add([&](const std::string& url) { started.push_back(url); });
    const uint64_t onFinish = AssetManager::DownloadFinishEvent().Add([&](const std::string&) { ++finished; });

    const auto wait = LoadHit();
    size_t files = 0;
    ASSERT_TRUE(StepUntil([&] {
        const size_t now = Engine::Files::ListRecursively(AssetManager::CachePath()).size();
        EXPECT_LE(now, files + 1);
        files = now;
        return !wait->KeepWaiting();
    }));

    EXPECT_EQ(wait->Error, "");
    EXPECT_THAT(started, testing::UnorderedElementsAre(server->Url() + "/fx?v=" + HashOf("fx"),
                                                       server->Url() + "/shared?v=" + HashOf("shared")));
    EXPECT_GE(finished, 2);
    AssetManager::DownloadStartEvent().Remove(onStart);
    AssetManager::DownloadFinishEvent().Remove(onFinish);
}

TEST_F(DownloadTest, RetriesSixTimesBeforeTheErrorStands) {
    server->FailWith("shared", 404, 100);

    const auto wait = LoadHit();
    Finish(wait);

    EXPECT_EQ(wait->Error, fmt::format("http load error: {}/shared?v={} 404", server->Url(), HashOf("shared")));
    EXPECT_EQ(server->RequestsOf("shared"), 7);
    EXPECT_FALSE(Engine::Files::IsFile(CacheFile("shared", bundles.Get("shared").hash)));
}

TEST_F(DownloadTest, RecoversFromABusyServerAndACutBody) {
    server->FailWith("fx", 503, 2);
    server->CutNext("shared");

    const auto wait = LoadHit();
    Finish(wait);

    EXPECT_EQ(wait->Error, "");
    EXPECT_TRUE(wait->GetObject());
    EXPECT_EQ(server->RequestsOf("fx"), 3);
    EXPECT_EQ(server->RequestsOf("shared"), 2);
    EXPECT_EQ(Engine::Files::ReadText(CacheFile("shared", bundles.Get("shared").hash)), bundles.Get("shared").bytes);
}

TEST_F(DownloadTest, AStalledTransferCountsAsANetworkFailure) {
    Engine::Settings::Set("assets.downloadStallSeconds", "0.2");
    server->Stall("shared");

    const auto wait = LoadHit();
    Finish(wait);

    EXPECT_EQ(wait->Error,
              fmt::format("http load error: {}/shared?v={} no data for 0.2 s", server->Url(), HashOf("shared")));
    EXPECT_EQ(server->RequestsOf("shared"), 7);
}

TEST_F(DownloadTest, AStalledFileSizeListEndsAsANetworkFailure) {
    Engine::Settings::Set("assets.downloadStallSeconds", "0.2");
    server->Stall("file_info.txt");

    const auto sizes = AssetManager::LoadFileInfo();
    ASSERT_TRUE(StepUntil([&] { return !sizes->KeepWaiting(); }));

    EXPECT_NE(sizes->Error, "");
    EXPECT_FALSE(sizes->FileInfo()->Loaded());
    EXPECT_FALSE(sizes->FileInfo()->Loading()) << "the next load asks again";
}

TEST_F(DownloadTest, AFailedWriteLeavesNoFileThatPassesForTheBundle) {
    // A folder where the file belongs makes every write fail, as a full disk would.
    std::filesystem::create_directories(CacheFile("shared", bundles.Get("shared").hash) + "/in-the-way");

    const auto wait = LoadHit();
    Finish(wait);

    EXPECT_NE(wait->Error, "");
    EXPECT_EQ(server->RequestsOf("shared"), 7);
    const auto leftovers = Engine::Files::ListRecursively(AssetManager::CachePath());
    for (const std::string& file : leftovers) {
        EXPECT_TRUE(file.ends_with("in-the-way") || file.starts_with("fx-")) << file;
    }
}

TEST_F(DownloadTest, DisposeLetsTheTransferEndInTheCacheWithoutOpeningIt) {
    const auto wait = LoadHit();
    runtime.StepFrame();

    const auto disposed = AssetManager::Dispose();
    Finish(disposed);

    EXPECT_FALSE(wait->KeepWaiting());
    EXPECT_TRUE(Engine::Files::IsFile(CacheFile("fx", bundles.Get("fx").hash)));
    EXPECT_TRUE(Engine::AssetBundle::AllLoaded().empty());
    EXPECT_EQ(AssetManager::BundleManager().ItemCount(), 0u);
}

TEST_F(DownloadTest, ATransferThatWaitedForAWorkerAtTheStopOpensNothingInTheNextSession) {
    AssetManager::BundleDownloader().SetWorkerCount(1);
    LoadHit();
    runtime.StepFrame();

    // A restart that does not wait: the next session steps what the last one left.
    AssetManager::Dispose();
    Scheduler::Clear();
    AssetManager::BundleManager().UnloadAll();
    Start();
    ASSERT_TRUE(StepUntil([] { return AssetManager::BundleLoader().TaskCount() == 0; }));

    EXPECT_TRUE(Engine::Files::IsFile(CacheFile("fx", bundles.Get("fx").hash)));
    EXPECT_TRUE(Engine::Files::IsFile(CacheFile("shared", bundles.Get("shared").hash)));
    EXPECT_TRUE(Engine::AssetBundle::AllLoaded().empty()) << "no bundle opened that nobody holds";
}

TEST_F(DownloadTest, BringsABundleIntoTheCacheAheadOfUse) {
    const auto invalid = AssetManager::UpdateBundle("fx", Engine::Hash128());
    EXPECT_FALSE(invalid->KeepWaiting());
    EXPECT_EQ(invalid->Error(), "Bundle hash is invalid.");
    const auto packaged = AssetManager::UpdateBundle("ui/main");
    EXPECT_FALSE(packaged->KeepWaiting());
    EXPECT_EQ(packaged->Error(), "");
    EXPECT_EQ(packaged->Progress(), 0.0f);

    std::vector<float> progress;
    std::string error = "none";
    AssetManager::UpdateBundle(
        "fx", bundles.Get("fx").hash, [&](float part, int32_t, int32_t, int32_t) { progress.push_back(part); },
        [&](std::string text) { error = std::move(text); });
    ASSERT_TRUE(StepUntil([&] { return error != "none"; }));

    EXPECT_EQ(error, "");
    EXPECT_FALSE(progress.empty());
    EXPECT_TRUE(AssetManager::IsVersionCached("fx"));
    EXPECT_TRUE(Engine::AssetBundle::AllLoaded().size() <= 1u);
    EXPECT_FALSE(Engine::AssetBundle::FindLoaded("fx"));
}

TEST_F(DownloadTest, TakesTheServersManifestAndFileSizes) {
    bundles.Add("late", {{"x.txt", "late"}});
    bundles.WriteServer(folder / "server");

    std::string error = "none";
    AssetManager::LoadRemoteManifest("AssetBundle", [&](std::string text) { error = std::move(text); });
    ASSERT_TRUE(StepUntil([&] { return error != "none"; }));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(AssetManager::Manifest()->GetAssetBundleHash("late").IsValid());
    EXPECT_EQ(server->RequestsOf("AssetBundle"), 1);

    const auto sizes = AssetManager::LoadFileInfo();
    ASSERT_TRUE(StepUntil([&] { return !sizes->KeepWaiting(); }));
    EXPECT_EQ(sizes->Error, "");
    EXPECT_EQ(sizes->FileInfo()->GetSize("late"), static_cast<int32_t>(bundles.Get("late").bytes.size()));
    EXPECT_EQ(TakeLogs("Start Load File Info: " + server->Url() + "/file_info.txt"), 1);
}

TEST_F(DownloadTest, AManifestNameThatLeavesTheCacheIsNeverFetched) {
    bundles.Add("../escape", {{"x.txt", "x"}});
    bundles.WriteServer(folder / "server");
    const auto manifest = AssetManager::LoadRemoteManifest("AssetBundle");
    Finish(manifest);
    ASSERT_EQ(manifest->Error, "");

    const auto wait = AssetManager::LoadObject("../escape", "x.txt", Engine::TypeOf<Engine::Object>());
    Finish(wait);

    EXPECT_EQ(wait->Error, "Load bundle ../escape with hash " + HashOf("../escape") + " is failed.");
    EXPECT_FALSE(Engine::Files::IsFile(folder / ("data/escape-" + HashOf("../escape"))));
    EXPECT_EQ(server->RequestsOf("../escape"), 0);
    TakeLogs("is failed");
}

}  // namespace
}  // namespace Corvane
