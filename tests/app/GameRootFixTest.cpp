#include <openssl/evp.h>

#include "app/GameRoot.h"
#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Base64.h"
#include "engine/content/BundleWriter.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Settings.h"
#include "platform/PlatformModule.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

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
                            Engine::ToBytes("fixed = 'no' function GameUpdate() end"));
        std::move(writer).Write(folder / "package/AssetBundle/LuaAssetBundle/luajit64/lib-h1");
        folder.Write("package/AssetBundle/LuaAssetBundle/LuaAssetBundle.lua",
                     "return { bundleInfos = { ['luajit64/lib'] = { hash = 'h1', deps = { "
                     "'assets/game/luabundlejit64/lib/startup.lua.bytes' } } } }");

        http.server.Get("/query", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request);
            response.set_content(reply, "application/json");
        });
        http.server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request);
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
    reply = R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"(", "switch_list": {"open_fix": true}}})";
    files["/fix/fixcode.lua"] = code;
    files["/fix/fixcode.lua.sig"] = signer.Sign(code);
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return Fixed() != "no"; }));

    EXPECT_EQ(Fixed(), reply);
    EXPECT_THAT(Asked(), ElementsAre("/query?plat=1001&os=android", "/fix/fixcode.lua", "/fix/fixcode.lua.sig"));
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AHotFixWithoutAValidSignatureIsRefused) {
    reply = R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"(", "switch_list": {"open_fix": true}}})";
    files["/fix/fixcode.lua"] = code;
    files["/fix/fixcode.lua.sig"] = signer.Sign(code + " ");
    StartRoot();

    ASSERT_TRUE(StepUntil([&] { return TakeLogs("is not signed by the publisher") == 1; }));

    EXPECT_EQ(Fixed(), "no");
    TakeLogs("Lua function");
}

TEST_F(GameRootFixTest, AnEmptyReplyFallsBackThroughTheStoredAddressesOnce) {
    reply = R"({"param_list": {"update_url": ""}})";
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
    reply = R"({"param_list": {"update_url": ")" + http.Url("/fix") + R"("}})";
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

}  // namespace
}  // namespace Game
