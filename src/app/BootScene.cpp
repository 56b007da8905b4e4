#include "app/BootScene.h"

#include "app/GameRoot.h"
#include "engine/scene/GameObject.h"

namespace Game {

using namespace Engine;

std::vector<Ref<GameObject>> BuildBootScene() {
    GameObject& root = GameObject::CreateTemplate("GameRoot");
    root.AddComponent<GameRoot>();
    return {root};
}

}  // namespace Game
