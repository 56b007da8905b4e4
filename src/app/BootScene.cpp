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

    void OnUpdate() override {
        lua.CollectReleased();
        ScriptFunction(*lua.GetGlobal("UpdateBeat").Get<ScriptValue::Reference>())
            .Call(Time::DeltaTime(), Time::UnscaledDeltaTime());
        lua.GetFunction("GameUpdate").Call();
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
