#include <openssl/evp.h>

#include "app/GameRoot.h"
#include "core/content/ContentModule.h"
#include "core/content/EncryptMgr.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Base64.h"
#include "engine/content/BundleWriter.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Settings.h"
#include "platform/PlatformModule.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"
#include "support/PackageTest.h"
#include "ui/framework/events/EventTriggerListener.h"

namespace Game {
namespace {

using testing::ElementsAre;

/// An Ed25519 key pair made for the test.
class Signer {
public:
    Signer() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
    }
    ~Signer() { EVP_PKEY_free(key); }

    std::string PublicKey() const {
        Engine::Bytes raw(32);
        size_t size = raw.size();
        EVP_PKEY_get_raw_public_key(key, raw.data(), &size);
        return Engine::Base64::Encode(raw);
    }

    std::string Sign(std::string_view text) const {
        std::string signature(64, '\0');
        size_t size = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* key = nullptr;
};

/// A packaged start-up script, a root that runs it, and a query server on loopback.
class GameRootFixTest : public Testing::EngineTest {
protected:
    GameRootFixTest() {
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterSchedulingTypes(types);
        Corvane::RegisterPlatformTypes(types);
        types.Add<GameRoot>();
        Corvane::StartSdkBridges();

        Engine::BundleWriter writer("luajit64/lib");
        writer.AddTextAsset("assets/game/luabundlejit64/lib/startup.lua.bytes",
                            Engine::ToBytes("fixed = 'no' function GameUpdate() end "
                                            "function PlayAudio(bundle, asset) played = bundle .. ':' .. asset end"));
        std::move(writer).Write(folder / "package/AssetBundle/LuaAssetBundle/luajit64/lib-h1");
        folder.Write("package/AssetBundle/LuaAssetBundle/LuaAssetBundle.lua",
                     "return { bundleInfos = { ['luajit64/lib'] = { hash = 'h1', deps = { "
                     "'assets/game/luabundlejit64/lib/startup.lua.bytes' } } } }");

        // The handlers run on the server's threads: what they read is set under the lock.
        http.server.Get("/query", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request);
            const std::lock_guard lock(mutex);
            response.set_content(reply, "application/json");
        });
        http.server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request);
            const std::lock_guard lock(mutex);
            const auto served = files.find(request.path);
            if (served == files.end()) {
                response.status = 404;
                return;
            }
            response.set_content(served->second, "text/plain");
        });
        http.Start();
        Engine::Settings::Set("channel.initUrl", "http://unused.invalid/q," + http.Url("/query"));
        Engine::Settings::Set("channel.id", "1001");
        Engine::Settings::Set("app.version", "3.1");
        Engine::Settings::Set(std::string(GameRoot::kFixKeySetting), signer.PublicKey());
    }

    /// What the server answers to the query, and the files that it serves by path.
    void Serve(std::string query, std::map<std::string, std::string> served = {}) {
        const std::lock_guard lock(mutex);
        reply = std::move(query);
        files = std::move(served);
    }

    void Note(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        asked.push_back(request.path + (request.params.empty() ? ""
                                                               : "?plat=" + request.get_param_value("plat") +
                                                                     "&os=" + request.get_param_value("os")));
    }

    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }

    void StartRoot() { Engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>(); }

    std::string Fixed() { return RunLuaIn("return fixed"); }

    std::string RunLuaIn(std::string_view code) {
        const Engine::Ref<GameRoot> root = GameRoot::Instance();
        if (!root || !root->LuaState()) {
            return "no";
        }
        const Engine::ScriptValue value = root->LuaState()->DoString(code, "test");
        const auto* text = value.Get<std::string>();
        return text ? *text : "nil";
    }

    const std::string code = "fixed = QueryData";
    std::string reply;
    std::map<std::string, std::string> files;
    std::mutex mutex;
    std::vector<std::string> asked;
    Signer signer;
    Testing::HttpServer http;
};

TEST_F(GameRootFixTest, ASignedHotFixRunsWithTheReplyAsQueryData) {
    const std::string query =
        R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"(", "switch_list": {"open_fix": true}}})";
    Serve(query, {{"/fix/fixcode.lua", code}, {"/fix/fixcode.lua.sig", signer.Sign(code)}});
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return Fixed() != "no"; }));

    EXPECT_EQ(Fixed(), query);
    EXPECT_THAT(Asked(), ElementsAre("/query?plat=1001&os=android", "/fix/fixcode.lua", "/fix/fixcode.lua.sig"));
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AButtonsClickSoundGoesToTheScriptsOfTheLiveRoot) {
    StartRoot();
    runtime.StepFrame();

    ASSERT_TRUE(Corvane::ClickSound::OnClick());
    Corvane::ClickSound::OnClick()("ui/sounds", "click.wav");

    EXPECT_EQ(RunLuaIn("return played"), "ui/sounds:click.wav");
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AHotFixWithoutAValidSignatureIsRefused) {
    Serve(R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"(", "switch_list": {"open_fix": true}}})",
          {{"/fix/fixcode.lua", code}, {"/fix/fixcode.lua.sig", signer.Sign(code + " ")}});
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return TakeLogs("is not signed by the publisher") == 1; }));

    EXPECT_EQ(Fixed(), "no");
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AnEmptyReplyFallsBackThroughTheStoredAddressesOnce) {
    Serve(R"({"param_list": {"update_url": ""}})");
    Engine::Preferences::SetString("client_save_init_urls", http.Url("/x") + "|" + http.Url("/y"));
    Engine::Preferences::SetString("fallback_init_urls", http.Url("/z"));
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return Asked().size() == 4; }));
    runtime.StepFrames(40);

    EXPECT_THAT(Asked(), ElementsAre("/query?plat=1001&os=android", "/x?plat=1001&os=android",
                                     "/y?plat=1001&os=android", "/z?plat=1001&os=android"));
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AClosedSwitchFetchesNothing) {
    Serve(R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"("}})");
    Engine::Preferences::SetString("fallback_init_urls", http.Url("/z"));
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return Asked().size() == 1; }));
    runtime.StepFrames(40);

    EXPECT_THAT(Asked(), ElementsAre("/query?plat=1001&os=android"));
    TakeLogs("Lua function");
}

TEST(GameRootQueryTest, ParametersFillTheAddressOrItsTemplate) {
    Testing::TempFolder data;
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Application::SetFolders(data.Root(), data / "data");
    Corvane::StartSdkBridges();
    Engine::Settings::Set("channel.id", "7");
    Engine::Settings::Set("app.version", "1.5");
    Engine::Settings::Set("channel.initData", "hi");

    EXPECT_THAT(GameRoot::GetInitUrl("http://q/a"),
                testing::MatchesRegex(R"(http://q/a\?plat=7&pkg=1\.5&device=.*&os=android&speed=fast&data=aGk=)"));
    EXPECT_EQ(GameRoot::GetInitUrl("http://q/a?o={{os}}&p={{plat}}{{asset}}&v={{pkg}}&s={{speed}}&d={{data}}"),
              "http://q/a?o=android&p=7&v=1.5&s=fast&d=aGk=");

    Engine::Settings::Set("app.debug", "true");
    EXPECT_EQ(GameRoot::GetInitUrl("http://q/a?d={{data}}"), "http://q/a?d={{data}}");
}

/// The real client on packed script bundles, with a query and fix server on loopback.
class GameRootEndToEndTest : public Testing::PackageTest {
protected:
    static constexpr std::string_view kKey = "12, 200, 7, 91";
    static constexpr std::string_view kFix = "fixed = true print('fix ran')";

    GameRootEndToEndTest() {
        http.server.Get("/query", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"(", "switch_list": {"open_fix": true}}})",
                "application/json");
        });
        http.server.Get("/fix/fixcode.lua", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(kFix), "text/plain");
        });
        http.server.Get("/fix/fixcode.lua.sig", [this](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            response.set_content(signature, "application/octet-stream");
        });
        http.Start();
    }

    /// Packs a source folder into "<name>-out". Its start-up script prints `where` and counts its starts across
    /// restarts; five beats after the hot-fix (asked for once a process) it restarts, and the new state quits with
    /// 7 on its fifth beat.
    void PackScripts(const std::string& name, std::string_view where, bool scrambled) const {
        folder.Write(name + "/settings.json",
                     scrambled ? fmt::format(R"({{"encrypt.key": "{}"}})", kKey) : std::string("{}"));
        folder.Write(name + "/lua/lib/startup.lua", fmt::format(R"(
            local starts = (UtilEngine.GetCacheData("starts") or 0) + 1
            UtilEngine.CacheData("starts", starts)
            print("start " .. starts .. " from {}")
            io.stdout:flush()
            local beats, fixedAt = 0, nil
            function GameUpdate()
                beats = beats + 1
                if fixed and not fixedAt then fixedAt = beats end
                if starts == 1 and fixedAt and beats == fixedAt + 5 then GameRoot.Instance:Restart() end
                if starts == 2 and beats == 5 then Engine.Application.Quit(7) end
            end
        )",
                                                                where));
        const Testing::Process::Result packed =
            Testing::Process::Run({Testing::ProgramPath("corvane-pack"), folder / name, folder / (name + "-out")});
        ASSERT_EQ(packed.exitCode, 0) << packed.output;
    }

    void PackPackage(bool scrambled) const {
        PackScripts("source", "package", scrambled);
        std::filesystem::rename(folder / "source-out", folder / "package");
    }

    /// Puts the plain script bundles of a packed folder into the data folder's cache, under scrambled names when
    /// there is a key, as the game's own update leaves them. Gives the cached manifest's path in the data folder.
    std::string Cache(const std::string& packed, bool scrambled) const {
        Engine::Runtime runtime({.frameStep = 0.02});
        Engine::Settings::Set(std::string(EncryptMgr::kKeySetting), scrambled ? std::string(kKey) : "");
        EncryptMgr::InitEncryptKey();
        const Engine::Path scripts = folder / (packed + "-out") / "AssetBundle/LuaAssetBundle";
        for (const std::string& relative : Engine::Files::ListRecursively(scripts)) {
            const Engine::Path target = folder / "data" / EncryptMgr::GetEncryptPath("BundleCache") /
                                        EncryptMgr::GetEncryptPath("LuaAssetBundle/" + relative);
            Engine::Files::MakeParentFolder(target);
            std::filesystem::copy_file(scripts / relative, target);
        }
        return EncryptMgr::GetEncryptPath("BundleCache") + "/" +
               EncryptMgr::GetEncryptPath("LuaAssetBundle/LuaAssetBundle.lua");
    }

    /// Runs until the scripts quit; the frame bound only stops a client that hangs.
    std::vector<std::string> Client() const {
        return ClientCommand({"--frames", "5000000", "--set", "channel.initUrl=" + http.Url("/query"), "--set",
                              "channel.id=1001", "--set",
                              std::string(GameRoot::kFixKeySetting) + "=" + signer.PublicKey()});
    }

    /// The signature that the server sends with the fix; its handler reads it on the server's thread.
    void SignWith(std::string_view text) {
        const std::lock_guard lock(mutex);
        signature = signer.Sign(text);
    }

    Signer signer;
    std::mutex mutex;
    std::string signature = signer.Sign(kFix);
    Testing::HttpServer http;
};

TEST_F(GameRootEndToEndTest, ScrambledPackagedScriptsAskTheQueryRunTheSignedFixAndRestart) {
    PackPackage(true);
    const Testing::Process::Result run = Testing::Process::Run(Client());

    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("start 1 from package"));
    EXPECT_THAT(run.output, testing::HasSubstr("start 2 from package"));
    EXPECT_THAT(run.output, testing::HasSubstr("fix ran"));
    // Without the key the package's scripts cannot be read.
    EXPECT_FALSE(Engine::Files::ReadText(folder / "package/AssetBundle/LuaAssetBundle/LuaAssetBundle.lua")
                     .starts_with("return"));
}

TEST_F(GameRootEndToEndTest, AnUnsignedFixIsRefusedAndTheGameRunsOn) {
    SignWith("something else");
    PackPackage(false);
    Testing::Process client(Client());

    ASSERT_TRUE(client.WaitForOutput("is not signed by the publisher")) << client.Output();
    client.Signal(SIGTERM);
    const Testing::Process::Result run = client.Wait();

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("start 1 from package"));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("fix ran")));
}

TEST_F(GameRootEndToEndTest, ScriptsPackedWithAnotherKeyOrNoneSayWhyTheyCannotBeReadAndTheClientStops) {
    struct Case {
        bool scrambled;
        std::string key;
        std::string_view says;
    };
    for (const Case& test :
         {Case{false, "12, 200, 7", "cannot be read with the key given"},
          Case{true, "1, 2, 3", "cannot be read with the key given"}, Case{true, "", "cannot be read without a key"}}) {
        SCOPED_TRACE(test.key);
        std::filesystem::remove_all(folder / "package");
        std::filesystem::remove_all(folder / "data");
        PackPackage(test.scrambled);

        std::vector<std::string> command = Client();
        command.insert(command.end(), {"--set", std::string(EncryptMgr::kKeySetting) + "=" + test.key});
        const Testing::Process::Result run = Testing::Process::Run(command);

        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr(std::string(test.says)));
        EXPECT_THAT(run.output, testing::HasSubstr("AssetBundle/LuaAssetBundle/LuaAssetBundle.lua"));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("expected near")));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("UpdateBeat")));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("start 1")));
    }
}

TEST_F(GameRootEndToEndTest, ACachedManifestThatDoesNotReadSaysWhyAndTheClientStops) {
    // Plain text cut short is a damaged copy; bytes scrambled with a key are not script text at all.
    struct Case {
        bool scrambled;
        bool damagedPlain;
        std::string_view says;
    };
    for (const Case& test : {Case{false, true, "The scripts cannot be set up"},
                             Case{false, false, "The scripts cannot be read without a key"},
                             Case{true, false, "The scripts cannot be read with the key given"}}) {
        SCOPED_TRACE(test.says);
        for (const char* const made : {"data", "package", "cached-out"}) {
            std::filesystem::remove_all(folder / made);
        }
        PackPackage(test.scrambled);
        ASSERT_EQ(Testing::Process::Run(Client()).exitCode, 7);
        PackScripts("cached", "cache", false);
        const std::string relative = Cache("cached", test.scrambled);
        const Engine::Path manifest = folder / "data" / relative;
        ASSERT_TRUE(Engine::Files::IsFile(manifest));
        std::string text = Engine::Files::ReadText(manifest);
        if (test.damagedPlain) {
            text = "return { bundleInfos = { !";
        } else {
            // Scrambled with another key than the one that the run gives, if any.
            for (size_t i = 0; i < text.size(); ++i) {
                text[i] = static_cast<char>(text[i] ^ "\x51\x9c\x07"[i % 3]);
            }
        }
        Engine::Files::Write(manifest, std::string_view(text));

        const Testing::Process::Result run = Testing::Process::Run(Client());

        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr(std::string(test.says)));
        EXPECT_THAT(run.output, testing::HasSubstr(relative));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("UpdateBeat")));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("start 1")));
    }
}

TEST_F(GameRootEndToEndTest, CachedScriptsServeBeforeThePackagedOnesScrambledOrNot) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled);
        for (const char* const made : {"data", "package", "cached-out"}) {
            std::filesystem::remove_all(folder / made);
        }
        PackPackage(scrambled);
        // The first run stores the package's version; a later one keeps the cache that an update filled.
        ASSERT_EQ(Testing::Process::Run(Client()).exitCode, 7);
        PackScripts("cached", "cache", false);
        Cache("cached", scrambled);

        const Testing::Process::Result run = Testing::Process::Run(Client());

        EXPECT_EQ(run.exitCode, 7) << run.output;
        EXPECT_THAT(run.output, testing::HasSubstr("start 1 from cache"));
        EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("from package")));
    }
}

}  // namespace
}  // namespace Game
