#include "core/content/ContentModule.h"
#include "core/content/RuntimeAssetHelper.h"
#include "core/scheduling/Scheduler.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/web/WebModule.h"
#include "engine/web/WebRequest.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

/// Bodies of a asked length from loopback, each byte its offset mod 251.
class RuntimeAssetHelperTest : public Testing::EngineTest {
protected:
    RuntimeAssetHelperTest() {
        Corvane::RegisterSchedulingTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Engine::RegisterWebTypes(types);
        server.server.Get("/body", [](const httplib::Request& request, httplib::Response& response) {
            std::string body(std::stoul(request.get_param_value("size")), '\0');
            for (size_t i = 0; i < body.size(); ++i) {
                body[i] = static_cast<char>(i % 251);
            }
            response.set_content(body, "application/octet-stream");
        });
        server.Start();
        Corvane::Scheduler::Instance();
    }

    std::shared_ptr<Engine::WebRequest> Fetched(size_t size) {
        auto request = Engine::WebRequest::Get(server.Url(fmt::format("/body?size={}", size)));
        request->Send();
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        return request;
    }

    Testing::HttpServer server;
};

TEST_F(RuntimeAssetHelperTest, MakesTheFoldersOfAFileButNotTheFile) {
    RuntimeAssetHelper::InsureDirectory((folder / "a/b/c.bin").string());

    EXPECT_TRUE(Engine::Files::IsFolder(folder / "a/b"));
    EXPECT_FALSE(fs::exists(folder / "a/b/c.bin"));
}

TEST_F(RuntimeAssetHelperTest, WritesExactlyTheBodyOverALongerFile) {
    const auto request = Fetched(1000);
    const Engine::Path target = folder.Write("out/file.bin", std::string(5000, 'x'));

    EXPECT_TRUE(RuntimeAssetHelper::TryWriteWebRequestData(target.string(), request.get()));

    EXPECT_EQ(Engine::Files::ReadBytes(target), request->Data());
    EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData(target.string(), nullptr));
    EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData(target.string(), Fetched(0).get()));
    EXPECT_EQ(TakeLogs("[RuntimeAssetHelper]downloadHandler Data.Length <= 0"), 1);
    folder.Write("blocked", "a file where a folder belongs");
    EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData((folder / "blocked/file.bin").string(), request.get()));
    EXPECT_EQ(TakeLogs("[RuntimeAssetHelper]TryWriteWebRequestData Exception:"), 1);
}

TEST_F(RuntimeAssetHelperTest, StreamsAPieceAFrameAndCallsBackAfterTheLast) {
    const auto request = Fetched(1000000);
    const Engine::Path target = folder / "deep/stream.bin";
    int calls = 0;
    bool result = false;

    RuntimeAssetHelper::TryWriteWebRequestDataByStream(
        target.string(), request,
        [&](bool ok) {
            ++calls;
            result = ok;
        },
        262144);
    EXPECT_EQ(fs::file_size(target), 262144u);
    runtime.StepFrame();
    EXPECT_EQ(fs::file_size(target), 524288u);
    runtime.StepFrames(2);
    EXPECT_EQ(calls, 0);
    runtime.StepFrame();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(Engine::Files::ReadBytes(target), request->Data());
}

TEST_F(RuntimeAssetHelperTest, AShortBodyIsWrittenInOneStep) {
    const auto request = Fetched(100);
    bool done = false;

    RuntimeAssetHelper::TryWriteWebRequestDataByStream((folder / "short.bin").string(), request,
                                                       [&](bool ok) { done = ok; }, 4096);
    runtime.StepFrame();

    EXPECT_TRUE(done);
    EXPECT_EQ(fs::file_size(folder / "short.bin"), 100u);
}

TEST_F(RuntimeAssetHelperTest, AStoppedWriteCallsNobody) {
    const auto request = Fetched(10000);
    bool called = false;
    const RuntimeAssetHelper::WriteHandle handle(RuntimeAssetHelper::TryWriteWebRequestDataByStream(
        (folder / "stopped.bin").string(), request, [&](bool) { called = true; }, 1000));

    handle.Stop();
    handle.Stop();
    runtime.StepFrames(20);

    EXPECT_FALSE(called);
    EXPECT_EQ(fs::file_size(folder / "stopped.bin"), 1000u);
}

TEST_F(RuntimeAssetHelperTest, FailsWithoutABodyOrAPositivePieceSize) {
    std::vector<bool> results;
    const auto note = [&](bool ok) { results.push_back(ok); };

    RuntimeAssetHelper::TryWriteWebRequestDataByStream((folder / "none.bin").string(), nullptr, note, 10);
    RuntimeAssetHelper::TryWriteWebRequestDataByStream((folder / "zero.bin").string(), Fetched(10), note, 0);
    // A full disk takes the buffered pieces and refuses them only as the file closes.
    fs::create_symlink("/dev/full", folder / "full.bin");
    RuntimeAssetHelper::TryWriteWebRequestDataByStream((folder / "full.bin").string(), Fetched(10), note, 4);
    runtime.StepFrames(5);

    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(TakeLogs("[RuntimeAssetHelper]WriteWebRequestDataByStream Exception:"), 2);
}

TEST_F(RuntimeAssetHelperTest, DeletesReadOnlyTreesWithoutFollowingLinks) {
    const Engine::Path kept = folder.Write("elsewhere/keep.txt", "keep");
    const Engine::Path locked = folder.Write("tree/sub/locked.txt", "locked");
    folder.Write("tree/plain.txt", "plain");
    fs::permissions(locked, fs::perms::owner_read);
    fs::create_directory_symlink(folder / "elsewhere", folder / "tree/sub/link");

    RuntimeAssetHelper::DeleteDirectory((folder / "tree").string());
    RuntimeAssetHelper::DeleteDirectory((folder / "missing").string());

    EXPECT_FALSE(fs::exists(folder / "tree"));
    EXPECT_TRUE(Engine::Files::IsFile(kept));
}

TEST_F(RuntimeAssetHelperTest, ScriptsFormatNumbersAndManageFolders) {
    EXPECT_EQ(RunLua("return RuntimeAssetHelper.IntToString(42, 'D4')"), "0042");
    EXPECT_EQ(RunLua("return RuntimeAssetHelper.IntToString(255, 'X')"), "FF");
    RunLua(fmt::format("RuntimeAssetHelper.InsureDirectory('{}')", (folder / "lua/x/file.txt").string()));
    EXPECT_TRUE(Engine::Files::IsFolder(folder / "lua/x"));
    RunLua(fmt::format("RuntimeAssetHelper.DeleteDirectory('{}')", (folder / "lua").string()));
    EXPECT_FALSE(fs::exists(folder / "lua"));
    EXPECT_EQ(RunLua(R"(
        local steps = 0
        local handle = RuntimeAssetHelper.WriteHandle(Corvane.Scheduler.RunCoroutine(function()
            steps = steps + 1
            return true
        end))
        handle:Stop()
        handle:Stop()
        return steps)"),
              "1");
}

TEST_F(RuntimeAssetHelperTest, ScriptsWriteAFinishedRequestAtOnceOrPieceByPiece) {
    RunLua(
        fmt::format("request = Engine.WebRequest.Get('{}') request:SendWebRequest()", server.Url("/body?size=1000")));
    ASSERT_TRUE(StepUntil([&] { return RunLua("return request.isDone") == "true"; }));
    const std::string at = (folder / "at-once.bin").string();
    const std::string tried = (folder / "tried.bin").string();
    const std::string streamed = (folder / "streamed.bin").string();

    RunLua(fmt::format(R"(
        RuntimeAssetHelper.WriteWebRequestData('{}', request)
        assert(RuntimeAssetHelper.TryWriteWebRequestData('{}', request))
        assert(not RuntimeAssetHelper.TryWriteWebRequestData('{}', nil))
        RuntimeAssetHelper.TryWriteWebRequestDataByStream('{}', request, function(ok) streamedOk = ok end, 400)
        RuntimeAssetHelper.TryWriteWebRequestDataByStream('{}', nil, nil, 400))",
                       at, tried, tried, streamed, streamed));
    runtime.StepFrames(4);

    EXPECT_EQ(RunLua("return streamedOk"), "true");
    for (const std::string& path : {at, tried, streamed}) {
        const Engine::Bytes written = Engine::Files::ReadBytes(path);
        ASSERT_EQ(written.size(), 1000U) << path;
        EXPECT_EQ(written[999], 999 % 251) << path;
    }
}

}  // namespace
}  // namespace Game
