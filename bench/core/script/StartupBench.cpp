#include <cstdlib>
#include <memory>

#include <lua.hpp>

#include "core/content/ContentModule.h"
#include "core/script/LuaBundleLoader.h"
#include "engine/base/Log.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/ContentModule.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/script/LuaState.h"
#include "support/Goal.h"
#include "support/TempFolder.h"

namespace Corvane {
namespace {

constexpr int kScripts = 5000;
constexpr int kBundles = 100;
constexpr int kRequired = 1500;

std::string ScriptName(int i) {
    return fmt::format("game/b{}/s{}", i % kBundles, i);
}

std::string Source(int i) {
    return fmt::format(
        "local t = {{ id = {0}, name = 'script {0}' }}\nfunction t.twice(x) return 2 * x + {0} end\n"
        "return t\n",
        i);
}

/// The same 5,000 scripts, as script bundles with their manifest in a package and as loose files.
struct Scripts {
    Scripts() {
        std::vector<Engine::BundleWriter> writers;
        std::vector<std::string> deps(kBundles);
        for (int b = 0; b < kBundles; ++b) {
            writers.emplace_back(fmt::format("luajit64/b{}", b));
        }
        for (int i = 0; i < kScripts; ++i) {
            const std::string asset = fmt::format("assets/game/luabundlejit64/{}.lua.bytes", ScriptName(i));
            writers[i % kBundles].AddTextAsset(asset, Engine::ToBytes(Source(i)));
            deps[i % kBundles] += "'" + asset + "',";
            folder.Write(fmt::format("loose/{}.lua", ScriptName(i)), Source(i));
        }
        std::string manifest = "return { bundleInfos = {\n";
        for (int b = 0; b < kBundles; ++b) {
            std::move(writers[b])
                .Write(folder / fmt::format("package/AssetBundle/LuaAssetBundle/luajit64/b{}-h{}", b, b));
            manifest += fmt::format("['luajit64/b{0}'] = {{ hash = 'h{0}', deps = {{ {1} }} }},\n", b, deps[b]);
        }
        folder.Write("package/AssetBundle/LuaAssetBundle/LuaAssetBundle.lua", manifest + "} }\n");
    }

    Testing::TempFolder folder;
};

const Scripts& Prepared() {
    static const Scripts scripts;
    return scripts;
}

constexpr std::string_view kRequireAll = R"(
    local sum = 0
    for i = 0, 1499 do sum = sum + require(string.format("game/b%d/s%d", i % 100, i)).id end
    return sum
)";

/// The types that a game start binds: the scene's, the content's, the device's and the script loader's.
Engine::TypeRegistry& StartupTypes() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    RegisterCoreContentTypes(types);
    return types;
}

/// A game start's script loading: a state, the manifest, and 1,500 scripts required from their bundles. The classes
/// that the scripts see are bound untimed, since the baseline has none; their binding is timed in a row of its own.
void FromBundles(benchmark::State& state) {
    // As the client's main does, so that opening a bundle does not read the time-zone file for every entry.
    setenv("TZ", ":/etc/localtime", 0);
    const Scripts& scripts = Prepared();
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Service<Engine::Console>().filter = Engine::LogType::Error;
    Engine::TypeRegistry& types = StartupTypes();
    Engine::Application::SetFolders(scripts.folder / "package", scripts.folder / "data");
    for (auto _ : state) {
        Engine::LuaState lua;
        LuaBundleLoader loader(true);
        lua.SetFileLoader([&loader](std::string_view name) { return loader.ReadFile(name); });
        state.PauseTiming();
        lua.BindTypes(types);
        state.ResumeTiming();
        loader.SetupLuaLoader(lua);
        lua.Start();
        benchmark::DoNotOptimize(lua.DoString(kRequireAll, "bench"));
        loader.PruneLuaBundles();
        runtime.StepFrame();
    }
}

/// Binding the start-up's classes to a fresh state: the part of a start that the loose files' baseline has not.
void BindingTheClasses(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Service<Engine::Console>().filter = Engine::LogType::Error;
    Engine::TypeRegistry& types = StartupTypes();
    for (auto _ : state) {
        state.PauseTiming();
        auto lua = std::make_unique<Engine::LuaState>();
        state.ResumeTiming();
        lua->BindTypes(types);
        state.PauseTiming();
        lua.reset();
        state.ResumeTiming();
    }
}

const Bench::Measured kBinding("Start-up: binding the classes to a state", BindingTheClasses);

/// The same 1,500 scripts loaded and run from loose files by a bare state.
void FromLooseFiles(benchmark::State& state) {
    const Scripts& scripts = Prepared();
    for (auto _ : state) {
        lua_State* lua = luaL_newstate();
        luaL_openlibs(lua);
        double sum = 0;
        for (int i = 0; i < kRequired; ++i) {
            const std::string path = (scripts.folder / fmt::format("loose/{}.lua", ScriptName(i))).string();
            if (luaL_loadfile(lua, path.c_str()) != 0 || lua_pcall(lua, 0, 1, 0) != 0) {
                state.SkipWithError(lua_tostring(lua, -1));
                break;
            }
            lua_getfield(lua, -1, "id");
            sum += lua_tonumber(lua, -1);
            lua_pop(lua, 2);
        }
        benchmark::DoNotOptimize(sum);
        lua_close(lua);
    }
}

const Bench::Goal kStartup("Start-up: 1,500 of 5,000 scripts in 100 bundles, against loose files", FromBundles,
                           FromLooseFiles, 1.5);

}  // namespace
}  // namespace Corvane
