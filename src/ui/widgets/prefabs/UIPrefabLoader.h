#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

namespace Game {

/// Instantiates its template under itself the first time it is enabled, so that a screen builds its rarely seen
/// parts only when they are shown.
class UIPrefabLoader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIPrefabLoader>& type);

    using Action = std::function<void(Engine::Ref<Engine::GameObject> instance)>;

    /// Calls the action with the instance at once when there is one; otherwise once it is made (a later Wait
    /// replaces an earlier one).
    void Wait(Action action);

    Engine::Ref<Engine::GameObject> prefab;
    Engine::Ref<Engine::GameObject> Instance() const { return instance; }

private:
    void OnEnable() override;

    Engine::Ref<Engine::GameObject> instance;
    Action waiting;
};

/// Holds a panel for the screens' scripts; it does nothing itself.
class UIPrefabPanel : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIPrefabPanel>& type);

    Engine::Ref<Engine::GameObject> panel;
};

}  // namespace Game
