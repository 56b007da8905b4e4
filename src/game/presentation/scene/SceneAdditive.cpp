#include "game/presentation/scene/SceneAdditive.h"

#include "assets/bundles/AssetManager.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"

namespace Game {

void SceneAdditive::Describe(Engine::TypeBuilder<SceneAdditive>& type) {
    type.Named("Game.SceneAdditive").Base<Engine::Component>();
    type.Stored<&SceneAdditive::sceneAsset>("sceneAsset");
}

std::string SceneAdditive::GetSceneName() const {
    std::string name = sceneAsset.AssetName().value_or("");
    if (name.ends_with(kSceneExtension)) {
        name.resize(name.size() - kSceneExtension.size());
    }
    return name;
}

void SceneAdditive::ActiveScene(Engine::Scene& loaded, bool active) {
    for (const auto& root : loaded.RootObjects()) {
        if (root) {
            root->SetActive(active);
        }
    }
}

std::shared_ptr<Engine::Scene> SceneAdditive::LoadedScene() const {
    std::shared_ptr<Engine::Scene> remembered = scene.lock();
    return remembered && remembered->IsLoaded() ? remembered : nullptr;
}

std::shared_ptr<Engine::Scene> SceneAdditive::FindScene() const {
    return Engine::Service<Engine::Scenes>().FindLoaded(GetSceneName());
}

void SceneAdditive::Unload(const std::shared_ptr<Engine::Scene>& loaded) {
    if (loaded && loaded->IsLoaded()) {
        Engine::Service<Engine::Scenes>().UnloadAsync(loaded->Name());
    }
}

void SceneAdditive::OnEnable() {
    if (loading) {
        return;
    }
    if (!LoadedScene()) {
        scene = FindScene();
    }
    if (const std::shared_ptr<Engine::Scene> loaded = LoadedScene()) {
        ActiveScene(*loaded, true);
        return;
    }
    loading = true;
    const Engine::Ref<SceneAdditive> self(this);
    const std::string name = GetSceneName();
    Corvane::AssetManager::LoadLevel(sceneAsset, Engine::LoadSceneMode::Additive, [self, name] {
        const std::shared_ptr<Engine::Scene> loaded = Engine::Service<Engine::Scenes>().FindLoaded(name);
        if (!self) {
            // Gone while it loaded: nobody shows the scene.
            Unload(loaded);
            return;
        }
        self->loading = false;
        if (!loaded) {
            return;
        }
        self->scene = loaded;
        ActiveScene(*loaded, self->IsActiveAndEnabled());
    });
}

void SceneAdditive::OnDisable() {
    if (const std::shared_ptr<Engine::Scene> loaded = LoadedScene()) {
        ActiveScene(*loaded, false);
    }
}

void SceneAdditive::OnDestroy() {
    Unload(LoadedScene());
}

}  // namespace Game
