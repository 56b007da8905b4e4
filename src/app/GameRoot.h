#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/unzip/UnzipAssetBundle.h"
#include "core/script/LuaBundleLoader.h"
#include "core/script/LuaLooper.h"
#include "engine/base/Event.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/Component.h"

namespace Game {

/// The application root: brings the client up, checks whether the installed package changed, runs the game start
/// (the Lua state, its script loader and "lib/startup.lua"), keeps the script entry points, forwards focus, pause and
/// low-memory notices to the scripts, and restarts the game without ending the process.
class GameRoot final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameRoot>& type);

    static constexpr std::string_view kProjCode = "qk47";
    static constexpr std::string_view kPipelineAssetSetting = "render.pipelineAsset";
    static constexpr std::string_view kDefaultPipelineAsset = "pipeline/QVPipelineAsset_Good";
    static constexpr std::string_view kPipelineAssetType = "SrpEngine.WexRenderPipelineAsset";
    static constexpr std::string_view kPackageVersionKey = "GameRootPackageVersion";
    static constexpr int kFixRequestFrames = 30;
    static constexpr std::string_view kFixKeySetting = "hotfix.publicKey";            ///< Base64 of an Ed25519 key.
    static constexpr std::string_view kDeveloperQuerySetting = "query.developerUrl";  ///< Empty by default.

    /// The reply to the start-up query. Missing keys keep their defaults.
    struct QueryData {
        struct SwitchList {
            bool open_fix = false;
        };
        struct ParamList {
            std::string update_url;
            std::string update_url2;
            SwitchList switch_list;
        };

        /// Throws when the text is no JSON.
        static QueryData DecodeJson(std::string_view json);
        /// Without parameters or without a first update address.
        static bool IsEmpty(const QueryData& data);
        /// Always in a debug build.
        static bool IsOpenFix(const QueryData& data);

        std::optional<ParamList> param_list = ParamList{};
    };

    using Completion = std::function<void(bool succ, std::string text)>;

    /// The live root, or empty.
    static Engine::Ref<GameRoot> Instance();

    /// Empty before the game start and once a restart began.
    const std::shared_ptr<Engine::LuaState>& LuaState() const { return luaState; }

    /// Tears the game down; the boot scene is loaded again in a later frame and brings a new root.
    void Restart();
    void PruneLuaBundles();

    static void SetCrashReportUserID(std::string userID);
    static void SetCrashReportSceneID(int sceneID);
    static void OpenConsoleLog();
    static void UpdateLogEnable(bool isForceClose);
    /// Caps the shorter side of the screen at `limit` pixels, keeping the aspect.
    static void LimitScreenResolution(int limit);
    static void OnPrepareChangeScene();

    static bool IsLuaFileExist(std::string_view path);
    static std::string GetAliasResPath(std::string path);
    static void AddLuaWarning(std::string_view note, std::string_view level);
    static bool IsAndroid64() { return sizeof(void*) == 8; }
    static void ReduceMemory();

    void DebugLuaTrackback();
    std::string GetDebugTrackback();
    void DebugDoString(std::string_view content);
    static double GetEditorTimeStamp() { return 0; }

    void ExecuteGm(std::string_view gm);
    void LuaFileChange(std::string_view codePath);
    void LuaConsoleGm(std::string_view sz);
    double Collectgarbage(std::string_view param);
    int GetMainRoleLevel();
    std::string GetReportTitle();
    void LuaPlayAudio(std::string_view bundleName, std::string_view assetName);

    /// The start-up query: its address with the parameters filled in, the sending (once per process), the reply, the
    /// fallback addresses that the scripts stored, and the hot-fix, which runs only with a valid signature.
    static std::string GetFixQueryUrl();
    static std::string GetInitUrl(std::string queryUrl);
    static void SendFixRequest();
    static void OnFixRequestCallback(bool succ, const std::string& data);
    static void OnFixQueryFailed();
    static std::string GetFallBackUrl();
    static void OnFixCodeCallback(bool succ, const std::string& code, const std::string& signature,
                                  const std::string& queryData);
    /// A GET whose completion is dropped when the root that sent it is gone.
    static void RequestGet(const std::string& url, Completion complete);

    /// Runs once per process: deletes the cached script manifest when the installed package changed.
    static void CheckPackageVersion();
    /// Answers whether there was a cached manifest to delete; throws when it cannot be deleted.
    static bool DelLuaCache();

    Engine::Ref<Engine::GameObject> loadingPrefab;
    /// The render pipeline asset that the root makes active when it is created; empty takes the built-in one that
    /// the setting "render.pipelineAsset" names.
    Engine::Ref<Engine::RenderPipelineAsset> pipelineAsset;
    /// The template of the shared canvases that mirrored graphics draw on, handed to the graphic class when play
    /// begins: a rectangle and a camera canvas.
    Engine::Ref<Engine::GameObject> CanvasPrefab;

    /// Raised by Restart after the script's GameStop.
    Engine::Event<> StopEvent;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnLowMemory() override;
    void OnDestroy() override;

    void InitCrashReportSDK();
    void SelectPipelineAsset();
    void OnGamePlay();
    /// Starts the asset system and, once its manifest is in, the game.
    void StartAssets();
    void StartGame();
    void FetchEntryPoints();

    std::shared_ptr<Engine::LuaState> luaState;
    std::shared_ptr<Corvane::LuaBundleLoader> luaLoader;
    Engine::Ref<Engine::Object> shaderKeywords;  ///< The post-effect flags' names, enabled from the game start on.
    Engine::ScriptFunction luaUpdate, luaStop, luaFocus, luaPause, luaExecuteGm, luaCollectgarbage,
        luaGetDebugTrackback, luaCheckMemoryLeak, luaGetMainRoleLevel, luaConsoleGm, luaProtocolPrint,
        luaGetLuaProfileName, luaPlayAudio, luaFileChange;
    Engine::Ref<Corvane::LuaLooper> looper;
    std::unique_ptr<UnzipAssetBundle> unzip;
    Engine::Subscription gameStart;  ///< Waits for the manifest, then starts the game.
    bool startFixRequest = false;
    int32_t countDown = 0;
};

}  // namespace Game
