/*
 * Passes the scripts' span calls on to CpuSpans, and builds the loose-script paths from the
 * package and persistent folders. Begin and end both use kLevel, so the two halves of a span carry
 * the same level.
 */
#include "core/scripting/ScriptProfile.h"

#include "core/logging/CpuSpans.h"
#include "engine/base/Format.h"
#include "engine/device/Application.h"
#include "engine/object/TypeBuilder.h"

namespace Game {

void ScriptProfile::Describe(Engine::TypeBuilder<ScriptProfile>& type) {
    type.Named("ScriptProfile");
    type.Constructor<>();
    type.Static<&ScriptProfile::AddProfileBeginSample>("AddProfileBeginSample");
    type.Static<&ScriptProfile::AddProfileEndSample>("AddProfileEndSample");
    type.Method("ToString", [](const ScriptProfile&) { return std::string("ScriptProfile"); });
}

void ScriptProfile::AddProfileBeginSample(std::string_view flag) {
    Corvane::CpuSpans::Begin(flag, kLevel);
}

void ScriptProfile::AddProfileEndSample(std::string_view flag) {
    Corvane::CpuSpans::End(flag, kLevel);
}

ScriptFolders::ScriptFolders() {
    const std::string data = Engine::Application::PackageFolder().string();
    gameFolder = data + "/Game/Lua";
    bindingFolder = data + "/Binding/Lua";
    coreFolder = Engine::FormatPattern("{0}/../../../core/lua", {data});
    // The order of these assignments matters: downloadFolder reads platformFolder, and
    // debuggerFolder reads downloadFolder. A persistent folder of /data/app gives
    // /data/app/Android/Lua, then /data/app/Android/Lua/mobdebug/.
    platformFolder = "Android";
    downloadFolder =
        Engine::FormatPattern("{0}/{1}/Lua", {Engine::Application::PersistentFolder().string(), platformFolder});
    debuggerFolder = downloadFolder + "/mobdebug/";
}

void LuaFileWatcher::Describe(Engine::TypeBuilder<LuaFileWatcher>& type) {
    type.Named("LuaFileWatcher").Base<Engine::Component>();
}

}  // namespace Game
