#pragma once

#include <memory>
#include <string>

#include "core/content/AssetID.h"
#include "engine/scene/Component.h"

namespace Engine {
class Scene;
}

namespace Game {

/// Streams a sub-scene in additively while it is enabled, hides it while disabled and unloads it when destroyed.
class SceneAdditive final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SceneAdditive>& type);

    static constexpr std::string_view kSceneExtension = ".scene";

    /// The scene asset's name without the scene-file extension.
    std::string GetSceneName() const;
    static void ActiveScene(Engine::Scene& scene, bool active);

    bool IsLoading() const { return loading; }
    std::shared_ptr<Engine::Scene> LoadedScene() const;

    Corvane::AssetID sceneAsset;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::shared_ptr<Engine::Scene> FindScene() const;
    static void Unload(const std::shared_ptr<Engine::Scene>& loaded);

    bool loading = false;
    std::weak_ptr<Engine::Scene> scene;
};

}  // namespace Game
