/*
 * Calls the UtilEngine functions from Lua against a local HTTP server and real files. Web requests
 * finish over several frames and report through the Lua function `note`, which fills `results`;
 * Results() steps the runtime until enough have arrived and then empties the table. The cache,
 * file and path functions answer directly through their return values.
 */
#include "core/root/RootHost.h"
#include "core/script/UtilEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/web/WebModule.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Corvane {
namespace {

class UtilEngineTest : public Testing::EngineTest {
protected:
    UtilEngineTest() {
        Engine::RegisterWebTypes(types);
        types.Add<UtilEngine>();
        http.server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("fine", "text/plain");
        });
        http.server.Get("/missing",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        http.server.Put("/missing",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        // Answers with the method and the body, followed by each form field as name=content;, so
        // the client's result shows what was really sent.
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            std::string text = request.method + ":" + request.body;
            for (const auto& [name, file] : request.files) {
                text += name + "=" + file.content + ";";
            }
            response.set_content(text, "text/plain");
        };
        http.server.Post("/echo", echo);
        http.server.Put("/echo", echo);
        http.Start();
        RunLua(
            fmt::format("base = '{}' results = {{}} function note(ok, text) results[#results + 1] = tostring(ok) .. "
                        "' ' .. text end",
                        http.Url("")));
    }

    /// Steps frames until the scripts have heard `count` completions, and gives them sorted: requests run side by
    /// side and may end in any order.
    std::string Results(int count) {
        // The count must match exactly, and the table is replaced after reading, so each call has
        // to ask for just the completions started since the last one.
        EXPECT_TRUE(StepUntil([&] { return RunLua("return #results") == std::to_string(count); }));
        return RunLua("table.sort(results) local r = table.concat(results, '|') results = {} return r");
    }

    Testing::HttpServer http;
};

TEST_F(UtilEngineTest, RequestsTellTheirOutcome) {
    RunLua(R"(
        UtilEngine.RequestGet(base .. "/ok", note)
        UtilEngine.RequestGet(base .. "/missing", note)
        UtilEngine.RequestPost(base .. "/echo", "a b&c", note)
        local form = Engine.WebForm()
        form:AddField("who", "me")
        UtilEngine.RequestPostWWWForm(base .. "/echo", form, note, 5)
    )");

    // The order is that of the sorted texts, not of the requests: "false" comes before "true", and
    // capital P before small f. The posted text arrives escaped, with the space as %20 and & as
    // %26, while the form arrives as separate fields.
    EXPECT_EQ(Results(4), "false HTTP/1.1 404|true POST:a%20b%26c|true POST:who=me;|true fine");
}

TEST_F(UtilEngineTest, UploadsSendTheFileAndAnErrorStatusFails) {
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end.
    folder.Write("report.bin", std::string("\0\1raw", 5));
    RunLua(fmt::format("path = '{}'", (folder / "report.bin").string()));

    // The return value says that the upload was started. The 404 is not known yet and reaches
    // `note` later.
    EXPECT_EQ(RunLua("return tostring(UtilEngine.Upload(base .. '/echo', path, note)) .. "
                     "tostring(UtilEngine.Upload(base .. '/missing', path, note))"),
              "truetrue");
    // A successful upload reports an empty text, although the server sent an answer.
    EXPECT_EQ(Results(2), "false HTTP/1.1 404|true ");

    // A file that cannot be read fails at once, with false and a logged message.
    EXPECT_EQ(RunLua("return UtilEngine.Upload(base .. '/echo', path .. '.none', note)"), "false");
    EXPECT_EQ(TakeLogs("Upload Exception:"), 1);
}

TEST_F(UtilEngineTest, DownloadsLandInTheirFile) {
    RunLua(fmt::format(
        "UtilEngine.Download(base .. '/ok', '{}', note) UtilEngine.Download(base .. '/missing', '{}', note)",
        (folder / "new/folder/got.txt").string(), (folder / "absent.txt").string()));

    // The downloaded text goes into the file, not into the callback. Missing folders on the way
    // are created, and a 404 leaves no file behind.
    EXPECT_EQ(Results(2), "false HTTP/1.1 404|true ");
    EXPECT_EQ(Engine::Files::ReadText(folder / "new/folder/got.txt"), "fine");
    EXPECT_FALSE(Engine::Files::IsFile(folder / "absent.txt"));
}

TEST_F(UtilEngineTest, ARequestOfAGoneRootReportsNothing) {
    auto root = Engine::GameObject::Create("GameRoot");
    RootHost::Set(&root->GetTransform());
    RunLua("UtilEngine.RequestGet(base .. '/ok', note)");
    // The root goes before any frame is stepped, so the first request cannot have reported yet.
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(root));
    // Started after the root is gone, this request still reports, which separates a dropped
    // callback from requests that no longer work at all.
    RunLua("UtilEngine.RequestGet(base .. '/ok', function() results[#results + 1] = 'later' end)");
    ASSERT_TRUE(StepUntil([&] { return RunLua("return #results") == "1"; }));
    // The extra frames give the first request time to report wrongly; the final check would
    // otherwise pass too early.
    runtime.StepFrames(5);
    EXPECT_EQ(RunLua("return table.concat(results, '|')"), "later");
}

TEST_F(UtilEngineTest, TheCacheKeepsPlainValuesAcrossStates) {
    RunLua("UtilEngine.CacheData('name', 'hero') UtilEngine.CacheData('table', {1}) UtilEngine.CacheData('gone', 5)");
    // The second argument differs from the cached 5, and the entry is removed all the same.
    RunLua("UtilEngine.DelCacheData('gone', 7)");
    EXPECT_EQ(RunLua("return #UtilEngine.GetCacheData('table')"), "1");

    // The string outlives the Lua state. The table belonged to the closed state, so its entry now
    // reads as nil, the same as a name that was not stored.
    CloseLua();
    EXPECT_EQ(RunLua("return tostring(UtilEngine.GetCacheData('name')) .. tostring(UtilEngine.GetCacheData('table')) "
                     ".. tostring(UtilEngine.GetCacheData('gone')) .. tostring(UtilEngine.GetCacheData('never'))"),
              "heronilnilnil");
}

TEST_F(UtilEngineTest, FileQueriesAndScenePaths) {
    folder.Write("a.bin", std::string(1500, 'x'));
    folder.Write("b.bin", std::string(2047, 'x'));
    RunLua(fmt::format("a, b, none = '{}', '{}', '{}'", (folder / "a.bin").string(), (folder / "b.bin").string(),
                       (folder / "none.bin").string()));
    // The limit check gives 0 up to and including the limit, 2 above it and 1 for a missing file.
    // The length is in whole units of 1024 bytes, rounded down, so 2047 gives 1; a missing file
    // gives -1.
    EXPECT_EQ(RunLua("return table.concat({UtilEngine.IsFileInfoLimit(a, 1500), UtilEngine.IsFileInfoLimit(a, 1499), "
                     "UtilEngine.IsFileInfoLimit(none, 9), UtilEngine.GetFileInfoLength(b), "
                     "UtilEngine.GetFileInfoLength(none)}, ' ')"),
              "0 2 1 1 -1");
    // Deleting a file that does not exist raises no error in the script.
    RunLua("UtilEngine.DeleteFile(a) UtilEngine.DeleteFile(none)");
    EXPECT_FALSE(Engine::Files::IsFile(folder / "a.bin"));

    const auto top = Engine::GameObject::Create("top");
    const auto leaf =
        Engine::GameObject::Create("leaf", &Engine::GameObject::Create("mid", &top->GetTransform())->GetTransform());
    Lua().SetGlobal("leaf", Engine::ScriptValue(Engine::Ref<Engine::Object>(leaf)));
    Lua().SetGlobal("top", Engine::ScriptValue(Engine::Ref<Engine::Object>(top)));
    // The path runs from the topmost parent down, without a leading slash, and nil gives an empty
    // text.
    EXPECT_EQ(RunLua("return UtilEngine.GetGameObjectFullPath(leaf) .. ',' .. UtilEngine.GetGameObjectFullPath(top) .. "
                     "',' .. UtilEngine.GetGameObjectFullPath(nil)"),
              "top/mid/leaf,top,");

    EXPECT_EQ(RunLua("return UtilEngine.WatchFunRunTime(function() end, 0, 'quick')"), "0");
    EXPECT_EQ(TakeLogs("quick WatchFunRunTime :  0"), 1);
}

}  // namespace
}  // namespace Corvane
