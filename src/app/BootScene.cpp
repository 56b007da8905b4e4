#include "app/BootScene.h"

#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/TextAsset.h"
#include "engine/device/Application.h"
#include "engine/object/TypeRegistry.h"
#include "engine/script/LuaState.h"

namespace Game {

using namespace Engine;

namespace {

/// Runs the package's start-up script, and then its beats.
class ScriptRunner final : public Component {
    void OnStart() override {
        GetGameObject().MakePersistent();
        const Path folder = Application::PackageFolder() / "AssetBundle/LuaAssetBundle/luajit64";
        for (const std::string& file : Files::ListRecursively(folder)) {
            bundles.push_back(AssetBundle::LoadFromFile(folder / file));
        }
        lua.SetFileLoader([this](std::string_view name) { return ReadScript(name); });
        lua.BindTypes(Service<TypeRegistry>());
        lua.Start();
        lua.DoFile("lib/startup.lua");
    }

    void OnFixedUpdate() override { RunBeat("FixedUpdateBeat", Time::FixedDeltaTime()); }

    void OnUpdate() override {
        lua.CollectReleased();
        RunBeat("UpdateBeat", Time::DeltaTime(), Time::UnscaledDeltaTime());
        lua.GetFunction("GameUpdate").Call();
    }

    void OnLateUpdate() override {
        RunBeat("LateUpdateBeat");
        lua.StepGarbageCollector();
        lua.GetFunction("GameLateUpdate").Call();
    }

    /// A script may have replaced a beat with something that cannot be called; that is its own error.
    template <class... Args>
    void RunBeat(std::string_view name, const Args&... arguments) {
        const ScriptValue beat = lua.GetGlobal(name);
        const auto* table = beat.Get<ScriptValue::Reference>();
        if (!table) {
            Throw("Lua table {} not exists", name);
        }
        ScriptFunction(*table).Call(arguments...);
    }

    std::optional<Bytes> ReadScript(std::string_view name) const {
        const auto path =
            fmt::format("assets/game/luabundlejit64/{}{}.bytes", name, name.ends_with(".lua") ? "" : ".lua");
        for (const Ref<AssetBundle>& bundle : bundles) {
            if (const auto script = bundle ? bundle->LoadAsset<TextAsset>(path) : nullptr) {
                return script->bytes;
            }
        }
        return std::nullopt;
    }

    std::vector<Ref<AssetBundle>> bundles;
    LuaState lua;
};

}  // namespace

std::vector<Ref<GameObject>> BuildBootScene() {
    GameObject& root = GameObject::CreateTemplate("GameRoot");
    root.AddComponent<ScriptRunner>();
    return {root};
}

}  // namespace Game
