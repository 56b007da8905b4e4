#include "app/GameRoot.h"

#include <cmath>

#include "assets/pools/PrefabPool.h"
#include "core/content/EncryptMgr.h"
#include "core/engine/SRPEngine.h"
#include "core/logging/CpuSpans.h"
#include "core/logging/LogConsole.h"
#include "core/logging/LogSystem.h"
#include "core/root/CrashReport.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"
#include "platform/ChannelAgent.h"

namespace Game {

using namespace Engine;

namespace {

constexpr std::string_view kCachedManifest = "BundleCache/LuaAssetBundle/LuaAssetBundle.lua";
constexpr std::string_view kStartupScript = "lib/startup.lua";

/// What outlives a restart: the root's static state, and the reload that a restart queues.
struct GameRootProcess {
    Ref<GameRoot> instance;
    bool isEnterGamePlay = false;
    bool checkedVersion = false;
    std::shared_ptr<LuaState> oldState;
    bool reloadQueued = false;
    int32_t restartFrame = -1;
};

GameRootProcess& Process() {
    return Service<GameRootProcess>();
}

ScriptFunction Fetch(LuaState& state, std::string_view name) {
    ScriptFunction function = state.GetFunction(name);
    if (!function) {
        Log::Warning("Lua function {} not exists", name);
    }
    return function;
}

/// The second half of a restart. It never runs in the frame of the restart, so that nothing of the old state is
/// still on the stack when the state goes.
void QueueReload() {
    Corvane::Scheduler::Delay([] {
        GameRootProcess& process = Process();
        if (!process.reloadQueued) {
            return;
        }
        if (Time::FrameCount() == process.restartFrame) {
            QueueReload();
            return;
        }
        process.reloadQueued = false;
        process.oldState.reset();
        if (process.instance) {
            Engine::Destroy(Ref<Object>(&process.instance->GetGameObject()));
        }
        AssetBundle::UnloadAll(true);
        Service<Scenes>().LoadBootScene();
        SrpEngine::SRPEngine::StartUpEngine();
    });
}

}  // namespace

void GameRoot::Describe(TypeBuilder<GameRoot>& type) {
    type.Named("GameRoot").Base<Component>();
    type.StaticProperty("ProjCode", [] { return std::string(kProjCode); });
    type.StaticProperty<&GameRoot::Instance>("Instance");
    type.Method<&GameRoot::Restart>("Restart");
    type.Method<&GameRoot::PruneLuaBundles>("PruneLuaBundles");
    type.Static<&GameRoot::SetCrashReportUserID>("SetCrashReportUserID");
    type.Static<&GameRoot::SetCrashReportSceneID>("SetCrashReportSceneID");
    type.Static<&GameRoot::OpenConsoleLog>("OpenConsoleLog");
    type.Static<&GameRoot::UpdateLogEnable>("UpdateLogEnable");
    type.Static<&GameRoot::LimitScreenResolution>("LimitScreenResolution");
    type.Static<&GameRoot::OnPrepareChangeScene>("OnPrepareChangeScene");
    type.Static<&GameRoot::IsLuaFileExist>("IsLuaFileExist");
    type.Static<&GameRoot::GetAliasResPath>("GetAliasResPath");
    type.Static<&GameRoot::AddLuaWarning>("AddLuaWarning");
    type.Static<&GameRoot::IsAndroid64>("IsAndroid64");
    type.Static<&GameRoot::ReduceMemory>("ReduceMemory");
    type.Method<&GameRoot::DebugLuaTrackback>("DebugLuaTrackback");
    type.Method<&GameRoot::GetDebugTrackback>("GetDebugTrackback");
    type.Method<&GameRoot::DebugDoString>("DebugDoString");
    type.Static<&GameRoot::GetEditorTimeStamp>("GetEditorTimeStamp");
    type.Event<&GameRoot::StopEvent>("StopEvent");
}

Ref<GameRoot> GameRoot::Instance() {
    return Process().instance;
}

void GameRoot::OnCreate() {
    Log::Info("game root awake");
    UpdateLogEnable(false);
    if (loadingPrefab && !GameObject::Find("Loading")) {
        const Ref<GameObject> loading = Instantiate(*loadingPrefab);
        std::string name = loading->Name();
        if (name.ends_with("(Clone)")) {
            name.resize(name.size() - std::string_view("(Clone)").size());
        }
        loading->SetName(name);
        loading->MakePersistent();
    }
    InitCrashReportSDK();
    Process().instance = this;
    GetGameObject().MakePersistent();
    // The scheduler's own persistent object must exist before anything queues work on it, and outlive restarts.
    Corvane::Scheduler::Instance();
    Corvane::LogSystem::AddAppender(std::make_shared<Corvane::LogConsole>());
}

void GameRoot::InitCrashReportSDK() {
    Corvane::CrashReport::Configure({.channel = Corvane::ChannelAgent::GetChannelID(),
                                     .version = Application::Version(),
                                     .user = {},
                                     .delaySeconds = 0});
    Corvane::CrashReport::Init(Settings::GetText(Corvane::CrashReport::kAppIdSetting));
    Corvane::CrashReport::EnableUncaughtExceptionHandler();
}

void GameRoot::OnStart() {
    CheckPackageVersion();
    OnGamePlay();
}

void GameRoot::CheckPackageVersion() {
    GameRootProcess& process = Process();
    if (std::exchange(process.checkedVersion, true)) {
        return;
    }
    const std::string version = Application::Version();
    if (version.empty()) {
        Log::Error("Application Version is null {} {}", Application::ProductName(), "");
        return;
    }
    const std::string stored = Preferences::GetString(kPackageVersionKey);
    if (!stored.empty() && stored == version) {
        return;
    }
    bool deleted = false;
    try {
        deleted = DelLuaCache();
    } catch (const std::exception& error) {
        Log::Error("[CheckPackageVersion]删除lua缓存失败 Message:{} OldVersion:{} NewVersion:{} ProductName:{}",
                   error.what(), stored, version, Application::ProductName());
        return;
    }
    Preferences::SetString(std::string(kPackageVersionKey), version);
    if (deleted) {
        Log::Error("[CheckPackageVersion]换包了删除缓存重启 OldVersion:{} NewVersion:{} ProductName:{}", stored,
                   version, Application::ProductName());
    }
}

bool GameRoot::DelLuaCache() {
    // The scrambled name of the manifest depends on the key, which is otherwise set only by the game start.
    Game::EncryptMgr::InitEncryptKey();
    const Path file = Application::PersistentFolder() / Game::EncryptMgr::GetEncryptPath(std::string(kCachedManifest));
    if (!Files::IsFile(file)) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::remove(file, error)) {
        Throw("Cannot delete {}: {}", file.string(), error.message());
    }
    return true;
}

void GameRoot::OnGamePlay() {
    Process().isEnterGamePlay = true;
    StartGame();
}

void GameRoot::StartGame() {
    Log::Info("gameroot start game");
    startFixRequest = true;
    countDown = kFixRequestFrames;
    Game::EncryptMgr::InitEncryptKey();

    luaLoader = std::make_shared<Corvane::LuaBundleLoader>(IsAndroid64());
    luaLoader->LoadAliasResPathMap();
    luaState = std::make_shared<Engine::LuaState>();
    luaState->SetFileLoader([loader = std::weak_ptr(luaLoader)](std::string_view name) -> std::optional<Bytes> {
        if (const auto live = loader.lock()) {
            return live->ReadFile(name);
        }
        return std::nullopt;
    });
    luaState->BindTypes(Service<TypeRegistry>());

    looper = GetGameObject().AddComponent<Corvane::LuaLooper>();
    looper->luaState = luaState;

    luaState->SetGlobal("GAME_ASSETBUNDLE", true);
    luaState->SetGlobal("PLATFORM_ANDROID", true);
    luaState->SetGlobal("ENGINE_NEW_API", true);

    luaLoader->SetupLuaLoader(*luaState);
    luaState->Start();

    try {
        Log::Info("startup lua");
        luaState->DoFile(kStartupScript);
        FetchEntryPoints();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void GameRoot::FetchEntryPoints() {
    Engine::LuaState& state = *luaState;
    luaUpdate = Fetch(state, "GameUpdate");
    luaStop = Fetch(state, "GameStop");
    luaFocus = Fetch(state, "GameFocus");
    luaPause = Fetch(state, "GamePause");
    luaExecuteGm = Fetch(state, "ExecuteGm");
    luaCheckMemoryLeak = Fetch(state, "CheckMemoryLeak");
    luaCollectgarbage = Fetch(state, "Collectgarbage");
    luaGetDebugTrackback = Fetch(state, "GetDebugTrackback");
    luaGetMainRoleLevel = Fetch(state, "GetMainRoleLevel");
    luaFileChange = Fetch(state, "OnLuaFileChange");
    luaPlayAudio = Fetch(state, "PlayAudio");
    luaGetLuaProfileName = Fetch(state, "GetLuaProfileName");
}

void GameRoot::OnUpdate() {
    const Corvane::CpuSpan span("GameRoot_Update");
    if (startFixRequest && --countDown <= 0) {
        startFixRequest = false;
    }
}

void GameRoot::OnApplicationFocus(bool hasFocus) {
    if (luaState) {
        luaFocus.Call(hasFocus);
    }
}

void GameRoot::OnApplicationPause(bool paused) {
    if (luaState) {
        luaPause.Call(paused);
    }
}

void GameRoot::OnLowMemory() {
    Collectgarbage("collect");
    if (luaState) {
        luaState->CollectReleased();
    }
}

void GameRoot::OnDestroy() {
    if (Process().instance.Get() == this) {
        Process().instance = nullptr;
    }
}

void GameRoot::Restart() {
    GameRootProcess& process = Process();
    Corvane::Scheduler::Clear();
    if (process.reloadQueued) {
        // A restart is already on its way; clearing the scheduler must not lose it.
        QueueReload();
    }
    if (luaState) {
        try {
            luaStop.Call();
        } catch (const std::exception& error) {
            // The rest of the tear-down must happen whatever the script did.
            Log::Error("{}", error.what());
        }
        StopEvent.RaiseGuarded();
        process.oldState = std::move(luaState);
        luaState.reset();
        SrpEngine::SRPEngine::DisposeEngine();
        process.reloadQueued = true;
        process.restartFrame = Time::FrameCount();
        QueueReload();
        luaLoader.reset();
    }
    AssetBundle::UnloadAll(true);
    if (looper) {
        Engine::Destroy(Ref<Object>(looper.Get()));
    }
}

void GameRoot::PruneLuaBundles() {
    if (luaLoader) {
        luaLoader->PruneLuaBundles();
    }
}

void GameRoot::SetCrashReportUserID(std::string userID) {
    Corvane::CrashReport::SetUserID(std::move(userID));
}

void GameRoot::SetCrashReportSceneID(int sceneID) {
    Corvane::CrashReport::SetSceneID(sceneID);
}

void GameRoot::OpenConsoleLog() {
    Service<Console>().enabled = true;
    Service<Console>().filter = LogType::Log;
}

void GameRoot::UpdateLogEnable(bool isForceClose) {
    if (isForceClose) {
        Service<Console>().enabled = false;
        return;
    }
    const bool everything = Application::IsDebugBuild() && Corvane::ChannelAgent::GetOutlog();
    Service<Console>().filter = everything ? LogType::Log : LogType::Error;
}

void GameRoot::LimitScreenResolution(int limit) {
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (height < width) {
        if (limit >= height) {
            return;
        }
        const float scaled = static_cast<float>(width) / static_cast<float>(height) * static_cast<float>(limit);
        Screen::SetResolution(static_cast<int>(scaled), limit, true);
        return;
    }
    if (limit >= width) {
        return;
    }
    const float scaled = static_cast<float>(height) / static_cast<float>(width) * static_cast<float>(limit);
    Screen::SetResolution(limit, static_cast<int>(scaled), true);
}

void GameRoot::OnPrepareChangeScene() {}

bool GameRoot::IsLuaFileExist(std::string_view path) {
    const Ref<GameRoot> root = Instance();
    return root && root->luaLoader && root->luaLoader->IsLuaFileExist(path);
}

std::string GameRoot::GetAliasResPath(std::string path) {
    return Corvane::LuaBundleLoader::GetAliasResPath(std::move(path));
}

void GameRoot::AddLuaWarning(std::string_view, std::string_view) {}

void GameRoot::ReduceMemory() {
    Corvane::ScriptablePool::Instance().ClearAllUnused();
}

std::string GameRoot::GetDebugTrackback() {
    if (!luaGetDebugTrackback) {
        return {};
    }
    return fmt::format("{}   {}", Time::RealTime(), luaGetDebugTrackback.Call<std::string>());
}

void GameRoot::DebugLuaTrackback() {
    Log::Write(LogType::Error, GetDebugTrackback());
}

void GameRoot::DebugDoString(std::string_view content) {
    if (luaState && Application::IsDebugBuild()) {
        luaState->DoString(content, "LuaState");
    }
}

void GameRoot::ExecuteGm(std::string_view gm) {
    luaExecuteGm.Call(std::string(gm));
}

void GameRoot::LuaFileChange(std::string_view codePath) {
    luaFileChange.Call(std::string(codePath));
}

void GameRoot::LuaConsoleGm(std::string_view sz) {
    luaConsoleGm.Call(std::string(sz));
}

double GameRoot::Collectgarbage(std::string_view param) {
    return luaCollectgarbage.Call<double>(std::string(param));
}

int GameRoot::GetMainRoleLevel() {
    return luaGetMainRoleLevel.Call<int>();
}

std::string GameRoot::GetReportTitle() {
    return luaGetLuaProfileName.Call<std::string>();
}

void GameRoot::LuaPlayAudio(std::string_view bundleName, std::string_view assetName) {
    luaPlayAudio.Call(std::string(bundleName), std::string(assetName));
}

}  // namespace Game
