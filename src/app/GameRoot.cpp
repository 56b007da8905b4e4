/*
 * Carries the client from the first scene to running scripts, and back again on a restart.
 * OnCreate registers the root, then OnStart passes control along a chain: version check, unzip of
 * packed bundles, asset system, and at last the Lua state with its startup script. Some links
 * finish at once and others through callbacks, so a restart has to cancel whatever is still
 * waiting. Once the scripts run, engine events and native calls reach them through functions
 * fetched by name, and a countdown in the frame update sends one query for a signed script patch.
 * What must survive the root's own destruction lives in a process-wide record.
 */
#include "app/GameRoot.h"

#include <cmath>

#include "assets/bundles/AssetManager.h"
#include "assets/downloads/DownloadBufferMgr.h"
#include "assets/pools/AssetSession.h"
#include "assets/pools/PrefabPool.h"
#include "core/content/EncryptMgr.h"
#include "core/content/StreamingAssets.h"
#include "core/engine/SRPEngine.h"
#include "core/logging/CpuSpans.h"
#include "core/logging/LogConsole.h"
#include "core/logging/LogSystem.h"
#include "core/root/CrashReport.h"
#include "core/root/RootHost.h"
#include "core/scheduling/Scheduler.h"
#include "core/script/EventDispatcher.h"
#include "core/script/UtilEngine.h"
#include "core/scripting/LuaLog.h"
#include "engine/base/Base64.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Signature.h"
#include "engine/base/Time.h"
#include "engine/content/Resources.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "engine/ui/graphic/Graphic.h"
#include "game/presentation/effects/EffectOrderGroup.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/scene/CameraCullObj.h"
#include "platform/ChannelAgent.h"
#include "platform/DeviceTool.h"
#include "render/core/modules/FontTextureReBuild.h"
#include "render/environment/scene/SceneRenderers.h"
#include "ui/framework/events/EventTriggerListener.h"
#include "ui/framework/layout/RichTextGroup.h"
#include "ui/widgets/mirror/MainCamerCullUIs.h"
#include "ui/widgets/mirror/OverrideCanvases.h"
#include "ui/widgets/nodes/NodePrefabList.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
namespace Game {

using namespace Engine;

namespace {

// The plain name. The file on the device bears the scrambled form of it, which DelLuaCache works
// out before it looks.
constexpr std::string_view kCachedManifest = "BundleCache/LuaAssetBundle/LuaAssetBundle.lua";
constexpr std::string_view kStartupScript = "lib/startup.lua";
// Its presence tells a package with bundles from one without. StartAssets and Restart both ask for
// it, and the two tests must agree, or the asset system would be stopped without having been
// started, or left running.
constexpr std::string_view kBundleFileList = "file_list.txt";
constexpr std::string_view kShaderKeywordAsset = "presentation/OptimizeShaderKeywordAsset";

/// What outlives a restart: the root's static state, and the reload that a restart queues.
struct GameRootProcess {
    // The live root, set in OnCreate. Static entry points and late network replies look it up here
    // instead of holding a pointer to a root that may be gone.
    Ref<GameRoot> instance;
    bool isEnterGamePlay = false;
    // Keeps the version check to one run per process; a root made by a restart skips it.
    bool checkedVersion = false;
    bool hasSendFixRequest = false;
    // Index of the next fallback address in the joined list of GetFallBackUrl. It only grows, so a
    // chain of failed queries comes to an end.
    int32_t fallBackUrlIndex = 0;
    // Holds the stopped Lua state from Restart until the queued reload. Restart can be called by a
    // script, and that script's state must not go while it is still running.
    std::shared_ptr<LuaState> oldState;
    // True from a restart that stopped a live state until its reload begins. Restart reads it to
    // queue the reload anew after clearing the scheduler.
    bool reloadQueued = false;
    // The frame in which the state was stopped; the reload waits for a different one.
    int32_t restartFrame = -1;
};

GameRootProcess& Process() {
    return Service<GameRootProcess>();
}

// A missing name costs a warning and gives an empty function, so one absent entry point does not
// keep the others from being fetched.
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
        // Whichever callback comes first does the reload and clears the flag, so another one left
        // in the queue ends here.
        if (!process.reloadQueued) {
            return;
        }
        // The scheduler may run the callback in the frame that queued it. After a restart in frame
        // 100, a callback still in frame 100 queues itself again, and one in frame 101 goes on.
        if (Time::FrameCount() == process.restartFrame) {
            QueueReload();
            return;
        }
        process.reloadQueued = false;
        process.oldState.reset();
        if (process.instance) {
            // The root made itself persistent in OnCreate, so it is destroyed by hand here;
            // loading the boot scene then makes a fresh one.
            Engine::Destroy(Ref<Object>(&process.instance->GetGameObject()));
        }
        AssetBundle::UnloadAll(true);
        Service<Scenes>().LoadBootScene();
        SrpEngine::SRPEngine::StartUpEngine();
    });
}

}  // namespace

// The quoted names are what the type registry offers, and StartGame binds that registry to Lua.
// Renaming a C++ member is harmless to scripts as long as its quoted name stays the same.
void GameRoot::Describe(TypeBuilder<GameRoot>& type) {
    type.Named("GameRoot").Base<Component>();
    type.StaticProperty("ProjCode", [] { return std::string(kProjCode); });
    type.StaticProperty<&GameRoot::Instance>("Instance");
    type.Method<&GameRoot::Restart>("Restart");
    type.Method<&GameRoot::PruneLuaBundles>("PruneLuaBundles");
    type.SharedMethod<&GameRoot::SetCrashReportUserID>("SetCrashReportUserID");
    type.SharedMethod<&GameRoot::SetCrashReportSceneID>("SetCrashReportSceneID");
    type.SharedMethod<&GameRoot::OpenConsoleLog>("OpenConsoleLog");
    type.SharedMethod<&GameRoot::UpdateLogEnable>("UpdateLogEnable");
    type.SharedMethod<&GameRoot::LimitScreenResolution>("LimitScreenResolution");
    type.SharedMethod<&GameRoot::OnPrepareChangeScene>("OnPrepareChangeScene");
    type.Static<&GameRoot::IsLuaFileExist>("IsLuaFileExist");
    type.Static<&GameRoot::GetAliasResPath>("GetAliasResPath");
    type.Static<&GameRoot::AddLuaWarning>("AddLuaWarning");
    type.Static<&GameRoot::IsAndroid64>("IsAndroid64");
    type.SharedMethod<&GameRoot::ReduceMemory>("ReduceMemory");
    type.Method<&GameRoot::DebugLuaTrackback>("DebugLuaTrackback");
    type.Method<&GameRoot::GetDebugTrackback>("GetDebugTrackback");
    type.Method<&GameRoot::DebugDoString>("DebugDoString");
    type.SharedMethod<&GameRoot::GetEditorTimeStamp>("GetEditorTimeStamp");
    type.Event<&GameRoot::StopEvent>("StopEvent");
    type.Stored<&GameRoot::pipelineAsset>("pipelineAsset");
    type.Stored<&GameRoot::CanvasPrefab>("CanvasPrefab");
    type.Static<&GameRoot::GetFixQueryUrl>("GetFixQueryUrl");
}

Ref<GameRoot> GameRoot::Instance() {
    return Process().instance;
}

void GameRoot::OnCreate() {
    Log::Info("game root awake");
    SelectPipelineAsset();
    UpdateLogEnable(false);
    // The loading object outlives a restart, so the next root finds it by name and makes no second
    // one. That is why the clone's suffix is cut: "Loading(Clone)" loses its last 7 characters and
    // becomes "Loading", the name searched for.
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
    Corvane::RootHost::Set(this);
    GetGameObject().MakePersistent();
    // The scheduler's own persistent object must exist before anything queues work on it, and outlive restarts.
    Corvane::Scheduler::Instance();
    Corvane::LogSystem::AddAppender(std::make_shared<Corvane::LogConsole>());
}

// An asset already set on the component wins; otherwise the settings name one, with a built-in
// default. When loading fails, the error is logged and the pipeline in use stays as it was.
void GameRoot::SelectPipelineAsset() {
    // A root made without the render engine's types (in tools, or tests of the root alone) keeps the engine's own
    // drawing.
    if (!pipelineAsset && !Service<TypeRegistry>().Find(kPipelineAssetType)) {
        return;
    }
    if (!pipelineAsset) {
        const std::string name = Settings::GetText(kPipelineAssetSetting, kDefaultPipelineAsset);
        pipelineAsset = Resources::Load<RenderPipelineAsset>(name);
        if (!pipelineAsset) {
            Log::Error("[GameRoot] 找不到渲染管线 {}", name);
            return;
        }
    }
    Service<RenderPipelines>().SetAsset(pipelineAsset);
}

void GameRoot::InitCrashReportSDK() {
    // The channel and version are handed over before Init. The user stays empty until
    // SetCrashReportUserID supplies one.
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

// Deletes the cached script manifest when the package version differs from the one stored at an
// earlier start, so that scripts cached for the old package are not taken up by the new one. With
// "1.0" stored and "1.1" running, the manifest goes and "1.1" is stored; the next start finds them
// equal and does nothing. A first start, with nothing stored, takes the same path as a change.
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
        // Leaves the old version stored, so the next process finds the difference again and
        // repeats the deletion.
        return;
    }
    Preferences::SetString(std::string(kPackageVersionKey), version);
    if (deleted) {
        Log::Error("[CheckPackageVersion]换包了删除缓存重启 OldVersion:{} NewVersion:{} ProductName:{}", stored,
                   version, Application::ProductName());
    }
}

// Gives true when a manifest was deleted and false when there was none. A failed deletion throws,
// which keeps the caller from recording the new version.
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
    // Graphics get their canvas template here, before the scripts that build the screens can run.
    Engine::Graphic::SetCanvasPrefab(CanvasPrefab);
    Game::OverrideCanvases::Install();
    // The unzip's folder is scrambled with the key.
    Game::EncryptMgr::InitEncryptKey();
    // Without the list file there is nothing to unpack, and the start goes straight to the assets.
    if (!Corvane::StreamingAssets::Existed(UnzipAssetBundle::kListFile)) {
        StartAssets();
        return;
    }
    unzip = std::make_unique<UnzipAssetBundle>();
    // The unzip may finish after this root is destroyed. The reference then tests false and the
    // callback does nothing, where a bare pointer would dangle.
    const Ref<GameRoot> self(this);
    // After a failed archive the game goes on without the marker, so that the next start tries again.
    const auto next = [self] {
        if (self) {
            self->StartAssets();
        }
    };
    unzip->Start(next, next);
}

// Reaches StartGame by one of three ways: at once without bundles, in this frame when the manifest
// has settled, or from a later frame's input phase. A manifest that fails is logged and the
// scripts are started all the same.
void GameRoot::StartAssets() {
    // A package without bundles has no file list, and the scripts then need no asset system.
    if (!Corvane::StreamingAssets::Existed(kBundleFileList)) {
        StartGame();
        return;
    }
    // The asset system's frame step runs on the Scheduler.
    Corvane::Scheduler::Instance();
    // Stays null when the session throws; the test below then goes on to StartGame rather than
    // wait for something that cannot arrive.
    std::shared_ptr<Corvane::WaitLoadAsset> manifest;
    try {
        manifest = Corvane::AssetSession::Start();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
    // The manifest is opened from the device at once and settles in the asset system's next step; taking that step
    // here lets the scripts start in this frame, as they do without bundles.
    if (manifest && manifest->KeepWaiting()) {
        Corvane::AssetManager::Update();
    }
    if (!manifest || !manifest->KeepWaiting()) {
        if (manifest && !manifest->Error.empty()) {
            Log::Error("{}", manifest->Error);
        }
        StartGame();
        return;
    }
    // The scripts start at the beginning of the frame after the manifest is in, so that their first frame is whole.
    gameStart = Runtime::On(FramePhase::Input).Add([this, manifest] {
        if (manifest->KeepWaiting()) {
            return;
        }
        // Ended before StartGame, so that the scripts are started once and not again in the next
        // frame.
        gameStart.Reset();
        if (!manifest->Error.empty()) {
            Log::Error("{}", manifest->Error);
        }
        StartGame();
    });
}

// Builds the script side in a fixed order: game systems, loader, Lua state with its types and
// libraries, globals, script lookup, startup script, and last the entry points. The globals must
// be in place before the startup script runs, since scripts may branch on them while they load.
void GameRoot::StartGame() {
    Log::Info("gameroot start game");
    startFixRequest = true;
    // Counted down in OnUpdate, so the query goes out some frames after the start and not in the
    // middle of it.
    countDown = kFixRequestFrames;
    Game::OverrideOrderGroupMgr::Instance().OnGameStartup();
    Game::EncryptMgr::InitEncryptKey();
    Game::MaterialMgr::OnGameStartup();
    SrpEngine::WebGL::MainCamerCullUIs::Initialize();
    // A root run without the presentation types registered has no post effects to name.
    if (Service<TypeRegistry>().Find(typeid(Game::OptimizeShaderKeywordAsset))) {
        shaderKeywords = Resources::Load<Game::OptimizeShaderKeywordAsset>(kShaderKeywordAsset);
        if (!shaderKeywords) {
            Log::Error("The shader keyword table {} is missing", kShaderKeywordAsset);
        }
    }

    luaLoader = std::make_shared<Corvane::LuaBundleLoader>(IsAndroid64());
    luaLoader->LoadAliasResPathMap();
    luaState = std::make_shared<Engine::LuaState>();
    // The state holds the loader weakly because it outlives it: Restart drops the loader at once
    // but keeps the state until the reload. A file asked for in between is answered as not found.
    luaState->SetFileLoader([loader = std::weak_ptr(luaLoader)](std::string_view name) -> std::optional<Bytes> {
        if (const auto live = loader.lock()) {
            return live->ReadFile(name);
        }
        return std::nullopt;
    });
    luaState->BindTypes(Service<TypeRegistry>());
    Game::LuaLog::OpenLibs(*luaState);

    looper = GetGameObject().AddComponent<Corvane::LuaLooper>();
    looper->luaState = luaState;

    luaState->SetGlobal("GAME_ASSETBUNDLE", true);
    luaState->SetGlobal("PLATFORM_ANDROID", true);
    luaState->SetGlobal("ENGINE_NEW_API", true);

    try {
        luaLoader->SetupLuaLoader(*luaState);
    } catch (const Corvane::UnreadableScripts& error) {
        // Nothing can run without the scripts, so the client does not run on as an empty window.
        Log::Error("{}", error.what());
        // Removed at once, since it holds a state that was not started. The exit code 1 then ends
        // the frame loop of Client::Run and becomes the result of the process.
        Engine::DestroyImmediate(Ref<Object>(looper.Get()));
        Application::Quit(1);
        return;
    } catch (const std::exception& error) {
        // A damaged cached manifest, or any other failure to find the scripts, leaves nothing to run either.
        Log::Error("The scripts cannot be set up: {}", error.what());
        Engine::DestroyImmediate(Ref<Object>(looper.Get()));
        Application::Quit(1);
        return;
    }
    luaState->Start();

    try {
        Log::Info("startup lua");
        luaState->DoFile(kStartupScript);
        // The entry points are globals that the startup script defines, so they can be fetched
        // only after it. If the script throws, this line is skipped and the client runs on without
        // them, unlike a failed script setup, which quits.
        FetchEntryPoints();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

// Looks the functions up once per Lua state and keeps them, so later calls need no search by name.
// They belong to this state, and the root that a restart makes fetches its own.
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
    // The dispatcher sits on a separate root object of the boot scene, so a root that runs without
    // that scene may find none.
    if (const Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance()) {
        dispatcher->EnableGameObjAttachFunc = Fetch(state, "EnableGameObjAttachEvent");
        dispatcher->DisableGameObjAttachFunc = Fetch(state, "DisableGameObjAttachEvent");
        dispatcher->DestroyGameObjAttachFunc = Fetch(state, "DestroyGameObjAttachEvent");
        dispatcher->EnableLoadRawImageFunc = Fetch(state, "EnableLoadRawImageEvent");
        dispatcher->DisableLoadRawImageFunc = Fetch(state, "DisableLoadRawImageEvent");
        dispatcher->DestroyLoadRawImageFunc = Fetch(state, "DestroyLoadRawImageEvent");
        dispatcher->ProjectileSingleEffectFunc = Fetch(state, "ProjectileSingleEffectEvent");
        dispatcher->UIMouseClickEffectFunc = Fetch(state, "UIMouseClickEffectEvent");
    }
    luaPlayAudio = Fetch(state, "PlayAudio");
    luaGetLuaProfileName = Fetch(state, "GetLuaProfileName");
    // The live root plays the sound, so that the hook never reaches a root that a restart destroyed.
    Corvane::ClickSound::OnClick() = [](const std::string& bundleName, const std::string& assetName) {
        if (const Ref<GameRoot> root = Instance()) {
            root->LuaPlayAudio(bundleName, assetName);
        }
    };
}

void GameRoot::OnUpdate() {
    const Corvane::CpuSpan span("GameRoot_Update");
    // The counter falls only while a request is due. A start value of 3 would give 2, 1 and 0, and
    // so send on the third update.
    if (startFixRequest && --countDown <= 0) {
        // Cleared before sending, so that a request that throws is not tried again in each
        // following frame.
        startFixRequest = false;
        Guarded([] { SendFixRequest(); });
    }
    Game::FontTextureReBuild::Instance().Update();
    Game::MaterialMgr::Update();
    Game::DownloadBufferMgr::Update();
}

void GameRoot::OnApplicationFocus(bool hasFocus) {
    // There is no state before StartGame or after Restart has taken it; focus changes in those
    // times are dropped, and pauses likewise.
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
    // After a restart the new root may have registered itself before the old one is destroyed.
    // Clearing the entry without this test would then wipe out the new root's.
    if (Process().instance.Get() == this) {
        Process().instance = nullptr;
    }
}

// The first half of a restart: stops what is under way, lets the scripts stop, and resets the game
// systems. The state itself and the root object are left to QueueReload in a later frame. Without
// a live Lua state it does the tear-down alone and queues no new reload.
void GameRoot::Restart() {
    GameRootProcess& process = Process();
    SrpEngine::SRPEngine::UnloadAllAssets();
    // Transfers under way are dropped: they write aside, so no cut file is left, and the next start resets the rest.
    // A package without bundles never started the asset system.
    if (Corvane::StreamingAssets::Existed(kBundleFileList)) {
        Corvane::AssetSession::Stop();
    }
    // With the unzip and the waiting start dropped first, neither can call StartAssets or
    // StartGame during the tear-down.
    unzip.reset();
    gameStart.Reset();
    Corvane::Scheduler::Clear();
    if (process.reloadQueued) {
        // A restart is already on its way; clearing the scheduler must not lose it.
        QueueReload();
    }
    if (luaState) {
        // Taken first, so that a restart asked for again while the scripts stop finds the state gone and adds only
        // its tear-down, and the state stays alive under them.
        const std::shared_ptr<Engine::LuaState> stopping = std::exchange(luaState, nullptr);
        try {
            luaStop.Call();
        } catch (const std::exception& error) {
            // The rest of the tear-down must happen whatever the script did.
            Log::Error("{}", error.what());
        }
        // Native listeners hear of the stop after the scripts have had their turn, and also when
        // the script's stop function threw.
        StopEvent.RaiseGuarded();
        process.oldState = stopping;
        SrpEngine::SRPEngine::DisposeEngine();
        process.reloadQueued = true;
        process.restartFrame = Time::FrameCount();
        QueueReload();
        // From here until the reload, IsLuaFileExist answers false and PruneLuaBundles does
        // nothing.
        luaLoader.reset();
    }
    Tweens::KillAll(false);
    // These systems keep their state outside the root object, so destroying the root would not
    // reset them. A new system that carries state from one game to the next needs its own line
    // here.
    Game::OverrideOrderGroupMgr::Instance().OnGameStop();
    Game::FontTextureReBuild::Instance().OnGameStop();
    Game::MaterialMgr::OnGameStop();
    Game::EffectOrderGroup::OnGameStop();
    Game::GPUInstancingOrderGroup::OnGameStop();
    Game::CameraCullObjMgr::Instance().OnGameStop();
    Game::SceneRenderers::OnGameStop();
    Game::DownloadBufferMgr::OnGameStop();
    Corvane::RichTextGroup::ClearPool();
    SrpEngine::WebGL::MainCamerCullUIs::OnGameStop();
    Game::NodePrefabList::OnGameStop();
    AssetBundle::UnloadAll(true);
    if (looper) {
        // The deferred kind of destruction, because the call to Restart may have come from a
        // script and the looper may still be in use in this frame.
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

// A forced close switches the console off. A later call with false sets the filter and does not
// switch it on again; OpenConsoleLog does that.
void GameRoot::UpdateLogEnable(bool isForceClose) {
    if (isForceClose) {
        Service<Console>().enabled = false;
        return;
    }
    // Full output needs both a debug build and the channel's consent; otherwise the filter is set
    // to errors.
    const bool everything = Application::IsDebugBuild() && Corvane::ChannelAgent::GetOutlog();
    Service<Console>().filter = everything ? LogType::Log : LogType::Error;
}

// Caps the shorter side of the screen and scales the longer one by the same ratio; a screen
// already within the limit is left alone. With a limit of 480, 1920x960 has the ratio 2.0 and
// becomes 960x480, while a limit of 960 changes nothing.
void GameRoot::LimitScreenResolution(int limit) {
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (height < width) {
        if (limit >= height) {
            return;
        }
        const float scaled = static_cast<float>(width) / static_cast<float>(height) * static_cast<float>(limit);
        Screen::SetResolution(ToInt(scaled), limit, true);
        return;
    }
    // Upright and square screens come here, where the width is the shorter side: 960x1920 with a
    // limit of 480 becomes 480x960.
    if (limit >= width) {
        return;
    }
    const float scaled = static_cast<float>(height) / static_cast<float>(width) * static_cast<float>(limit);
    Screen::SetResolution(limit, ToInt(scaled), true);
}

void GameRoot::OnPrepareChangeScene() {
    SrpEngine::SRPEngine::OnPrepareChangeScene();
}

bool GameRoot::IsLuaFileExist(std::string_view path) {
    const Ref<GameRoot> root = Instance();
    // Also false while there is no root or no loader, so a false answer during a restart says
    // nothing about the file.
    return root && root->luaLoader && root->luaLoader->IsLuaFileExist(path);
}

std::string GameRoot::GetAliasResPath(std::string path) {
    return Corvane::LuaBundleLoader::GetAliasResPath(std::move(path));
}

// Takes both texts and does nothing with them; scripts can still call it, since Describe registers
// it.
void GameRoot::AddLuaWarning(std::string_view, std::string_view) {}

void GameRoot::ReduceMemory() {
    Corvane::ScriptablePool::Instance().ClearAllUnused();
}

std::string GameRoot::GetDebugTrackback() {
    // Before the entry points are fetched there is no function to ask, and the result is empty
    // text.
    if (!luaGetDebugTrackback) {
        return {};
    }
    return fmt::format("{}   {}", Time::RealTime(), luaGetDebugTrackback.Call<std::string>());
}

void GameRoot::DebugLuaTrackback() {
    Log::Write(LogType::Error, GetDebugTrackback());
}

void GameRoot::DebugDoString(std::string_view content) {
    // Runs the text in a debug build or on the Windows player; anywhere else the call is silently
    // ignored.
    if (luaState && (Application::IsDebugBuild() || Application::Platform() == "WindowsPlayer")) {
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

namespace {

// Gives the "os" value of the query address. Both editors count as windows, OSXEditor included,
// and a platform not listed becomes "unknown".
std::string PlatformName() {
    const std::string platform = Application::Platform();
    if (platform == "Android") {
        return "android";
    }
    if (platform == "IPhonePlayer") {
        return "ios";
    }
    if (platform == "WindowsPlayer" || platform == "WindowsEditor" || platform == "OSXEditor") {
        return "windows";
    }
    return "unknown";
}

/// The channel's init data for the query, in a release build only.
std::string QueryInitData() {
    if (Application::IsDebugBuild()) {
        return {};
    }
    const std::string data = Corvane::ChannelAgent::GetInitData();
    return data.empty() ? std::string() : Base64::Encode(AsBytes(data));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" in "a" stops after one step. The searched text must
    // not be empty, since an empty one matches at every position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        // The minimum turns "no further separator" into the end of the text, so the last part is
        // taken too. "a,,b" gives "a" and "b": the empty part between the commas has its end equal
        // to its start and is skipped.
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            parts.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Null when the key is absent or its value is not text. The pointer leads into the JSON object,
// which must outlive its use.
const std::string* TextAt(const Json& json, std::string_view key) {
    const Json* value = json.Find(key);
    return value ? value->Get<std::string>() : nullptr;
}

}  // namespace

// Reads just the fields that the patch query needs and leaves the others at their defaults. A null
// "param_list" clears the list, while an absent one keeps a default list with empty addresses;
// IsEmpty is true for both.
GameRoot::QueryData GameRoot::QueryData::DecodeJson(std::string_view json) {
    const Json reply = Json::Parse(json);
    QueryData data;
    const Json* params = reply.Find("param_list");
    if (params && params->IsNull()) {
        data.param_list.reset();
        return data;
    }
    if (!params) {
        return data;
    }
    if (const std::string* url = TextAt(*params, "update_url")) {
        data.param_list->update_url = *url;
    }
    if (const std::string* url = TextAt(*params, "update_url2")) {
        data.param_list->update_url2 = *url;
    }
    if (const Json* switches = params->Find("switch_list")) {
        // A switch that is absent or not a boolean keeps its default.
        if (const Json* open = switches->Find("open_fix"); open && open->Get<bool>()) {
            data.param_list->switch_list.open_fix = *open->Get<bool>();
        }
    }
    return data;
}

// The first address alone decides. A reply that carries nothing but "update_url2" counts as empty
// and leads to the fallback addresses.
bool GameRoot::QueryData::IsEmpty(const QueryData& data) {
    return !data.param_list || data.param_list->update_url.empty();
}

// A debug build ignores the server's switch and takes the patch whenever an address is given.
bool GameRoot::QueryData::IsOpenFix(const QueryData& data) {
    return Application::IsDebugBuild() || (data.param_list && data.param_list->switch_list.open_fix);
}

// A release build prefers the last address in the channel's comma-separated list, so "a,b" gives
// "b", and uses the developer setting when the list is empty. A debug build uses the developer
// setting whatever the channel says.
std::string GameRoot::GetFixQueryUrl() {
    const std::string developerUrl = Settings::GetText(kDeveloperQuerySetting);
    std::string url = developerUrl;
    if (const auto channelUrls = SplitNonEmpty(Corvane::ChannelAgent::GetInitUrl(), ','); !channelUrls.empty()) {
        url = channelUrls.back();
    }
    if (Application::IsDebugBuild()) {
        url = developerUrl;
    }
    return GetInitUrl(url);
}

// Handles two kinds of address. One without "?" gets the whole query appended; one with "?" is a
// template whose placeholders are filled in. With channel "c1" and version "1.2",
// "q?plat={{plat}}&pkg={{pkg}}" becomes "q?plat=c1&pkg=1.2".
std::string GameRoot::GetInitUrl(std::string queryUrl) {
    const std::string channel = Corvane::ChannelAgent::GetChannelID();
    const std::string version = Application::Version();
    const std::string device = Corvane::DeviceTool::GetDeviceID();
    const std::string os = PlatformName();
    const std::string data = QueryInitData();
    // Values go in as they are: the query servers expect them unescaped.
    if (queryUrl.find('?') == std::string::npos) {
        std::string url =
            fmt::format("{}?plat={}&pkg={}&device={}&os={}&speed=fast", queryUrl, channel, version, device, os);
        if (!data.empty()) {
            url = fmt::format("{}&data={}", url, data);
        }
        return url;
    }
    ReplaceAll(queryUrl, "{{plat}}", channel);
    ReplaceAll(queryUrl, "{{pkg}}", version);
    ReplaceAll(queryUrl, "{{asset}}", "");
    ReplaceAll(queryUrl, "{{device}}", device);
    ReplaceAll(queryUrl, "{{os}}", os);
    ReplaceAll(queryUrl, "{{speed}}", "fast");
    if (!data.empty()) {
        ReplaceAll(queryUrl, "{{data}}", data);
    }
    return queryUrl;
}

void GameRoot::RequestGet(const std::string& url, Completion complete) {
    Corvane::UtilEngine::RequestGet(url, Corvane::UtilEngine::NativeCompletion(std::move(complete)));
}

void GameRoot::SendFixRequest() {
    // The flag lives in the process record, so the game started by a restart does not ask again.
    // It is set before the address is examined, so an address that is turned down below uses up
    // the one attempt as well.
    if (std::exchange(Process().hasSendFixRequest, true)) {
        return;
    }
    const std::string url = GetFixQueryUrl();
    // An address built on an empty setting is just "?plat=..." and ends here without a request.
    if (url.find("http") != std::string::npos) {
        RequestGet(url, &GameRoot::OnFixRequestCallback);
    }
}

// A usable reply leads on to the script and its signature. A reply whose switch is closed ends the
// matter, since the server did answer. A failed request, or a reply without an address, goes to
// the next fallback address, whose answer comes back to this method.
void GameRoot::OnFixRequestCallback(bool succ, const std::string& data) {
    if (succ && !data.empty()) {
        const QueryData reply = QueryData::DecodeJson(data);
        if (!QueryData::IsEmpty(reply)) {
            if (!QueryData::IsOpenFix(reply)) {
                return;
            }
            std::string base = reply.param_list->update_url;
            if (!reply.param_list->update_url2.empty()) {
                // Draws from a generator of its own, seeded from the clock and the shared one, to
                // spread clients over the two addresses. An even draw such as 8 takes the second
                // address, and an odd one such as 7 keeps the first.
                Random fresh(static_cast<uint64_t>(Time::PreciseRealTime() * 1e6) ^ Random::Shared().Next());
                if (fresh.Range(0, INT32_MAX) % 2 == 0) {
                    base = reply.param_list->update_url2;
                }
            }
            const std::string codeUrl = fmt::format("{}/fixcode.lua", base);
            // The server's reply travels along in the captures, because the script gets it as a
            // global at the end. A script that does not arrive ends the chain without trying a
            // fallback address.
            RequestGet(codeUrl, [codeUrl, data](bool codeArrived, std::string code) {
                if (!codeArrived || code.empty()) {
                    return;
                }
                // The signature lies beside the text; without it the text is refused.
                RequestGet(codeUrl + ".sig", [code = std::move(code), data](bool signed_, std::string signature) {
                    OnFixCodeCallback(true, code, signed_ ? signature : std::string(), data);
                });
            });
            return;
        }
    }
    OnFixQueryFailed();
}

void GameRoot::OnFixQueryFailed() {
    // Each failure takes the next address, and the request's own failure leads back here, until
    // the list gives out and an empty text ends the chain.
    const std::string url = GetFallBackUrl();
    if (url.empty()) {
        return;
    }
    RequestGet(GetInitUrl(url), &GameRoot::OnFixRequestCallback);
}

// Joins two saved lists, the client's own addresses first, and hands out one per call. With "a|b"
// and "c" saved, four calls give "a", "b", "c" and then empty text. The lists are read afresh each
// time, so the index applies to whatever is saved at that moment.
std::string GameRoot::GetFallBackUrl() {
    std::vector<std::string> urls = SplitNonEmpty(Preferences::GetString("client_save_init_urls"), '|');
    for (std::string& url : SplitNonEmpty(Preferences::GetString("fallback_init_urls"), '|')) {
        urls.push_back(std::move(url));
    }
    int32_t& index = Process().fallBackUrlIndex;
    if (index < 0 || static_cast<size_t>(index) >= urls.size()) {
        return {};
    }
    return urls[static_cast<size_t>(index++)];
}

void GameRoot::OnFixCodeCallback(bool succ, const std::string& code, const std::string& signature,
                                 const std::string& queryData) {
    // The reply may arrive after a restart has stopped the state or replaced the root, so the live
    // root is looked up now. Without a running state the script is dropped.
    const Ref<GameRoot> root = Instance();
    if (!succ || code.empty() || !root || !root->luaState) {
        return;
    }
    const auto key = Base64::Decode(Settings::GetText(kFixKeySetting));
    // A signature comes as its 64 raw bytes or as their Base64 text.
    std::optional<Bytes> signatureBytes = ToBytes(signature);
    // The length tells the two forms apart: 64 characters are taken as the raw signature, and
    // anything else is decoded, as with the 88 characters that 64 bytes take in padded Base64.
    if (signature.size() != 64) {
        signatureBytes = Base64::Decode(signature);
    }
    // A missing or undecodable key refuses the script just as a wrong signature does. The check
    // covers the same bytes that are run below, so the text must not be changed in between.
    if (!key || key->empty() || !signatureBytes || !Signature::VerifyEd25519(AsBytes(code), *signatureBytes, *key)) {
        Log::Error("FixCode Error: fixcode.lua is not signed by the publisher; it does not run");
        return;
    }
    try {
        // Set before the script runs, so that the script can read it. It is the server's reply as
        // raw text, not the decoded QueryData.
        root->luaState->SetGlobal("QueryData", queryData);
        root->luaState->DoString(code, "LuaState");
    } catch (const std::exception& error) {
        Log::Error("FixCode Error: {}", error.what());
    }
}

}  // namespace Game
