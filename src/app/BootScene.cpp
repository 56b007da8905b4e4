#include "app/BootScene.h"

#include "app/GameRoot.h"
#include "core/script/EventDispatcher.h"
#include "engine/scene/GameObject.h"

namespace Game {

using namespace Engine;

std::vector<Ref<GameObject>> BuildBootScene() {
    GameObject& root = GameObject::CreateTemplate("GameRoot");
    root.AddComponent<GameRoot>();
    GameObject& dispatcher = GameObject::CreateTemplate("EventDispatcher");
    dispatcher.AddComponent<Corvane::EventDispatcher>();
    return {dispatcher, root};
}

}  // namespace Game
