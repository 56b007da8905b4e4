/*
 * Creates a prefab instance on enabling and hands it to a waiting callback; a second type just
 * stores a panel reference.
 */
#include "ui/widgets/prefabs/UIPrefabLoader.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Game {

void UIPrefabLoader::Describe(Engine::TypeBuilder<UIPrefabLoader>& type) {
    type.Named("UIPrefabLoader").Base<Engine::Component>();
    type.Stored<&UIPrefabLoader::prefab>("prefab").Scripted();
    type.Method<&UIPrefabLoader::Wait>("Wait");
}

void UIPrefabLoader::Wait(Action action) {
    if (instance) {
        if (action) {
            action(instance);
        }
        return;
    }
    // Storing an empty action here cancels an earlier wait.
    waiting = std::move(action);
}

void UIPrefabLoader::OnEnable() {
    // While the instance exists, enabling again makes no second copy. Without a prefab the action
    // goes on waiting.
    if (instance || !prefab) {
        return;
    }
    instance = Engine::Instantiate(*prefab, Engine::Ref<Engine::Transform>(&GetTransform()));
    // The slot is emptied before the call, so the action runs once and may itself call Wait, which
    // now finds the instance.
    if (Action action = std::exchange(waiting, nullptr)) {
        action(instance);
    }
}

void UIPrefabPanel::Describe(Engine::TypeBuilder<UIPrefabPanel>& type) {
    type.Named("UIPrefabPanel").Base<Engine::Component>();
    type.Stored<&UIPrefabPanel::panel>("panel");
}

}  // namespace Game
