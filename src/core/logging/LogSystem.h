#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/logging/Logger.h"
#include "engine/base/Service.h"

namespace Corvane {

/// Switches for extra logging of the asset system, one bit each.
enum class LogActType : int32_t {
    PrefabReferenceCount = 0,
    AssetBundleReferenceCount = 1,
    LoadAsset = 2,
    LoadIndependAssetBundle = 3,
    LoadDependAssetBundel = 4,
    UnloadAssetBundle = 5,
    LoadAssetBundleFromCache = 6,
    LoadAssetBundleComplete = 7,
    AsyncLoadPrefab = 8,
    AsyncLoadPrefabComplete = 9,
};

/// The framework's logging, a service: one logger per module name, and the one destination that they all share.
/// Until an appender is added, records reach the engine console as their bare messages.
class LogSystem {
public:
    LogSystem();

    /// The same logger for the same name, compared exactly. Any thread may ask, once the main thread has made the
    /// system by asking first. Take it once and keep it.
    static Logger& GetLogger(std::string_view moduleName);

    /// Main-thread work, like the other changes of the appender list.
    static void AddAppender(std::shared_ptr<ILogAppender> appender);
    static bool RemoveAppender(const std::shared_ptr<ILogAppender>& appender);
    static void ClearAppenders();
    static LogDestination& Destination() { return Engine::Service<LogSystem>().destination; }

    /// The type's number is taken modulo 32.
    static bool IsLogAct(LogActType type);
    static void SetLogAct(LogActType type, bool on);
    static void UnActAllLog();

private:
    static uint32_t BitOf(LogActType type) { return 1u << (static_cast<uint32_t>(type) % 32u); }

    LogDestination destination;
    std::mutex loggersLock;
    std::map<std::string, std::unique_ptr<Logger>, std::less<>> loggers;
    std::atomic<uint32_t> logFlag = 0;
};

}  // namespace Corvane
