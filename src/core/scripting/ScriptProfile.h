#pragma once

#include <string_view>

#include "engine/object/Object.h"
#include "engine/scene/Component.h"

namespace Game {

/// Lets scripts open and close named CPU spans, at the finest profiling level.
class ScriptProfile {
public:
    static void Describe(Engine::TypeBuilder<ScriptProfile>& type);

    static constexpr int kLevel = 4;

    static void AddProfileBeginSample(std::string_view flag);

    /// Closes the innermost span opened under that name.
    static void AddProfileEndSample(std::string_view flag);

    /// Memory spans are not recorded.
    static void AddProfileMemBeginSample(std::string_view /*flag*/) {}
    static void AddProfileMemEndSample() {}
};

/// Where the script host looks for loose scripts in developer mode, and its developer switches. In normal play all
/// scripts come from script bundles.
struct ScriptFolders {
    ScriptFolders();

    std::string gameFolder;      ///< The package folder + "/Game/Lua".
    std::string bindingFolder;   ///< The host's own scripts, in the package folder.
    std::string coreFolder;      ///< "{package}/../../../core/lua".
    std::string platformFolder;  ///< "Android".
    std::string downloadFolder;  ///< "{persistent}/{platform}/Lua".
    std::string debuggerFolder;  ///< The download folder + "/mobdebug/".
    bool openSocketLibrary = false;
    bool openDebugger = false;
};

/// Marks where a file watcher would sit; it does nothing in this client.
class LuaFileWatcher final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LuaFileWatcher>& type);
};

}  // namespace Game
