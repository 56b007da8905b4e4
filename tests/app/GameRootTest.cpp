#include "app/GameRoot.h"
#include "core/content/EncryptMgr.h"
#include "core/engine/SRPEngine.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/content/TextAsset.h"
#include "engine/content/Zip.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "support/EngineTest.h"
#include "support/PackageTest.h"

namespace Game {
namespace {

using testing::HasSubstr;

class GameRootProgramTest : public Testing::PackageTest {
protected:
    void Startup(std::string_view code) const { AddSource("lua/lib/startup.lua", code); }

    static int Count(const std::string& text, std::string_view part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(GameRootProgramTest, TheStartRunsBundledScriptsWithTheHostsGlobals) {
    AddSource("lua/game/util.lua", "return { answer = 42 }");
    Startup(R"(
        local util = require("game/util")
        print(string.format("globals %s %s %s %s %s", tostring(GAME_ASSETBUNDLE), tostring(PLATFORM_ANDROID),
            tostring(ENGINE_NEW_API), tostring(USE_PROFILE), tostring(AddLuaBundle)))
        print(string.format("root %s %s %s %s %s", GameRoot.ProjCode, tostring(GameRoot.IsAndroid64()),
            tostring(GameRoot.IsLuaFileExist("game/util")), tostring(GameRoot.IsLuaFileExist("game/none.lua")),
            GameRoot.GetAliasResPath("a/b")))
        print("answer", util.answer, GameRoot.Instance:GetDebugTrackback() == "")
        print("log functions", type(print_log), type(print_warning), type(print_error), type(c_print))
        function GetDebugTrackback() return "trace" end
        function GameUpdate()
            if Engine.Time.frameCount == 3 then
                print("later", GameRoot.Instance:GetDebugTrackback():match("   trace$") ~= nil)
                Engine.Application.Quit(5)
            end
        end
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "50"});

    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_THAT(run.output, HasSubstr("globals true true true nil nil"));
    EXPECT_THAT(run.output, HasSubstr("root qk47 true true false a/b"));
    EXPECT_THAT(run.output, HasSubstr("answer\t42\ttrue"));
    EXPECT_THAT(run.output, HasSubstr("log functions\tfunction\tfunction\tfunction\tfunction"));
    EXPECT_THAT(run.output, HasSubstr("later\ttrue"));
}

TEST_F(GameRootProgramTest, ARestartBringsANewStateOnceEvenWhenAskedTwice) {
    Startup(R"(
        local started = Engine.Time.frameCount
        print("started at", started)
        local stops = 0
        function GameStop()
            stops = stops + 1
            print("stopping", stops)
            error("GameStop broke")
        end
        function GameUpdate()
            if started > 3 then
                print("new state runs")
                Engine.Application.Quit(4)
            elseif Engine.Time.frameCount == 3 then
                GameRoot.Instance:Restart()
                GameRoot.Instance:Restart()
            elseif Engine.Time.frameCount > 3 then
                print("old state still driven")
            end
        end
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "60"});

    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_EQ(Count(run.output, "started at"), 2) << run.output;
    EXPECT_EQ(Count(run.output, "stopping"), 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("GameStop broke"));
    EXPECT_EQ(Count(run.output, "old state still driven"), 0) << run.output;
}

TEST_F(GameRootProgramTest, TheRootHoldsTheScreensLayerAndTheirCameraAfterTheWorld) {
    Startup(R"(
        local layer = Engine.GameObject.Find("GameRoot/UILayer")
        local camera = Engine.GameObject.Find("GameRoot/UICamera"):GetComponent(Engine.Camera)
        local ui = Engine.Layers.GetMask({"UI", "UI3D", "UI3DEffect", "UIEffect1", "UI3DTerrain"})
        print("ui", layer ~= nil, camera.gameObject.tag, camera.clearFlags, camera.cullingMask == ui, camera.depth > 0)
        -- A screen registered for culling fades while no main camera draws.
        local screen = Engine.GameObject("screen", layer.transform)
        UtilEngine.RegisterCullUI(screen)
        UtilEngine.RegisterCullUI(nil)
        print("culled", screen:GetComponent(Engine.CanvasGroup) ~= nil,
            screen:GetComponent(SrpEngine.WebGL.MainCameraCullUI) ~= nil)
        Engine.Application.Quit(3)
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "20"});

    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_THAT(run.output, HasSubstr("ui\ttrue\tUICamera\t3\ttrue\ttrue"));
    EXPECT_THAT(run.output, HasSubstr("culled\ttrue\ttrue"));
}

TEST_F(GameRootProgramTest, ARestartEarlyInTheFrameLetsTheOldStateFinishItsFrame) {
    // The scheduler's frame listeners run before the looper: the old state must still beat in that frame.
    Startup(R"(
        local started = Engine.Time.frameCount
        print("started at", started)
        if started <= 3 then
            Corvane.Scheduler.AddFrameListener(function()
                if Engine.Time.frameCount == 3 then GameRoot.Instance:Restart() end
            end)
        end
        function GameUpdate()
            if started > 3 then
                Engine.Application.Quit(4)
            elseif Engine.Time.frameCount == 3 then
                print("old state beats in the frame of its restart")
            end
        end
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "60"});

    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_EQ(Count(run.output, "started at"), 2) << run.output;
    EXPECT_EQ(Count(run.output, "old state beats in the frame of its restart"), 1) << run.output;
}

TEST_F(GameRootProgramTest, ARestartFromGameStopIsTheSameRestart) {
    Startup(R"(
        local started = Engine.Time.frameCount
        print("started at", started)
        function GameStop()
            print("stopping")
            GameRoot.Instance:Restart()
        end
        function GameUpdate()
            if started > 3 then
                Engine.Application.Quit(4)
            elseif Engine.Time.frameCount == 3 then
                GameRoot.Instance:Restart()
            end
        end
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "60"});

    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_EQ(Count(run.output, "started at"), 2) << run.output;
    EXPECT_EQ(Count(run.output, "stopping"), 1) << run.output;
}

TEST_F(GameRootProgramTest, DebugCodeRunsOnlyInADebugBuildOrOnTheDesktopPlayer) {
    Startup(R"lua(
        GameRoot.Instance:DebugDoString("print('debug code ran')")
        Engine.Application.Quit(3)
    )lua");

    const Testing::Process::Result release = PackAndRun({"--frames", "10"});
    const Testing::Process::Result desktop =
        Testing::Process::Run(ClientCommand({"--frames", "10", "--set", "app.platform=WindowsPlayer"}));

    EXPECT_EQ(release.exitCode, 3) << release.output;
    EXPECT_EQ(Count(release.output, "debug code ran"), 0) << release.output;
    EXPECT_EQ(desktop.exitCode, 3) << desktop.output;
    EXPECT_EQ(Count(desktop.output, "debug code ran"), 1) << desktop.output;
}

TEST_F(GameRootProgramTest, AFailingStartupScriptIsLoggedAndTheClientRunsOn) {
    Startup(R"(
        function GameUpdate() if Engine.Time.frameCount == 2 then Engine.Application.Quit(6) end end
        error("startup broke")
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "50"});

    // GameUpdate was defined before the error, and the looper found it.
    EXPECT_EQ(run.exitCode, 6) << run.output;
    EXPECT_THAT(run.output, HasSubstr("startup broke"));
}

TEST_F(GameRootProgramTest, TheFirstRunUnpacksThePackagedArchivesBeforeTheScriptsStart) {
    Engine::ZipWriter archive;
    archive.Add("AssetBundle/maps/town", Engine::ToBytes("town bundle"), true);
    const Engine::Path zipped = folder / "maps.zip";
    archive.Write(zipped);
    AddSource("files/maps.zip", Engine::Files::ReadText(zipped));
    AddSource("files/zip_list.txt", "maps.zip AssetBundle/maps/town\n");
    Startup(R"(
        local file = io.open(Engine.Application.persistentDataPath .. "/BundleCache/maps/town", "rb")
        local marker = io.open(Engine.Application.persistentDataPath .. "/BundleCache/unziped.txt", "rb")
        print("unpacked", file and file:read("*a"), marker and marker:read("*a"))
        Engine.Application.Quit(8)
    )");

    const Testing::Process::Result run = PackAndRun({"--frames", "20"});

    EXPECT_EQ(run.exitCode, 8) << run.output;
    EXPECT_THAT(run.output, HasSubstr("unpacked\ttown bundle\t1"));
}

class GameRootTest : public Testing::EngineTest {
protected:
    GameRootTest() { Engine::Settings::Set("app.version", "2.0"); }

    Engine::Path CachedManifest() const { return folder / "data/BundleCache/LuaAssetBundle/LuaAssetBundle.lua"; }
};

TEST_F(GameRootTest, ANewPackageVersionDeletesTheCachedManifestOnce) {
    folder.Write(CachedManifest(), "return {}");
    Engine::Preferences::SetString(std::string(GameRoot::kPackageVersionKey), "1.0");

    GameRoot::CheckPackageVersion();

    EXPECT_FALSE(Engine::Files::IsFile(CachedManifest()));
    EXPECT_EQ(Engine::Preferences::GetString(GameRoot::kPackageVersionKey), "2.0");
    EXPECT_EQ(TakeLogs("[CheckPackageVersion]换包了删除缓存重启 OldVersion:1.0 NewVersion:2.0"), 1);

    folder.Write(CachedManifest(), "return {}");
    GameRoot::CheckPackageVersion();
    EXPECT_TRUE(Engine::Files::IsFile(CachedManifest()));
}

TEST_F(GameRootTest, WithAKeyTheManifestGoesUnderItsScrambledName) {
    const std::string setting(EncryptMgr::kKeySetting);
    Engine::Settings::Set(setting, "3, 77, 150, 9");
    EncryptMgr::InitEncryptKey();
    const Engine::Path scrambled =
        folder / "data" / EncryptMgr::GetEncryptPath("BundleCache/LuaAssetBundle/LuaAssetBundle.lua");
    // Off again, as before the game start: the check must set the key up itself.
    Engine::Settings::Set(setting, "");
    EncryptMgr::InitEncryptKey();
    Engine::Settings::Set(setting, "3, 77, 150, 9");
    folder.Write(scrambled, "return {}");
    folder.Write(CachedManifest(), "return {}");
    Engine::Preferences::SetString(std::string(GameRoot::kPackageVersionKey), "1.0");

    GameRoot::CheckPackageVersion();

    EXPECT_FALSE(Engine::Files::IsFile(scrambled));
    EXPECT_TRUE(Engine::Files::IsFile(CachedManifest()));
    TakeLogs("[CheckPackageVersion]");
}

TEST_F(GameRootTest, TheSameVersionDeletesNothingAndSaysNothing) {
    folder.Write(CachedManifest(), "return {}");
    Engine::Preferences::SetString(std::string(GameRoot::kPackageVersionKey), "2.0");

    GameRoot::CheckPackageVersion();

    EXPECT_TRUE(Engine::Files::IsFile(CachedManifest()));
    EXPECT_EQ(TakeLogs("CheckPackageVersion"), 0);
}

TEST_F(GameRootTest, TheFirstRunStoresTheVersionAndSaysNothing) {
    GameRoot::CheckPackageVersion();

    EXPECT_EQ(Engine::Preferences::GetString(GameRoot::kPackageVersionKey), "2.0");
    EXPECT_EQ(TakeLogs("CheckPackageVersion"), 0);
}

TEST_F(GameRootTest, ASceneChangeAndARestartUnloadTheRenderEnginesAssetsEvenWithoutBundles) {
    types.Add<GameRoot>();
    Corvane::RegisterSchedulingTypes(types);
    const auto sceneAsset = Engine::Create<Engine::TextAsset>();
    const auto gameAsset = Engine::Create<Engine::TextAsset>();
    SrpEngine::SRPEngine::AddAsset(sceneAsset, true);
    SrpEngine::SRPEngine::AddAsset(gameAsset, false);

    GameRoot::OnPrepareChangeScene();
    EXPECT_FALSE(sceneAsset);
    EXPECT_TRUE(gameAsset);

    const auto root = Engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    root->Restart();
    EXPECT_FALSE(gameAsset);
    TakeLogs("");
}

TEST_F(GameRootTest, TheShorterScreenSideIsCapped) {
    const struct {
        Engine::Vector2Int screen;
        int limit;
        Engine::Vector2Int capped;
    } cases[] = {
        {{2400, 1080}, 720, {1600, 720}},   {{1080, 2400}, 720, {720, 1600}}, {{2400, 1080}, 1080, {2400, 1080}},
        {{1080, 2400}, 4000, {1080, 2400}}, {{1334, 750}, 720, {1280, 720}},
    };
    for (const auto& [screen, limit, capped] : cases) {
        Engine::Screen::SetResolution(screen.x, screen.y, false);
        GameRoot::LimitScreenResolution(limit);
        EXPECT_EQ(Engine::Screen::Size(), capped) << limit;
    }
}

}  // namespace
}  // namespace Game
