#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Engine {

void Scene::Describe(TypeBuilder<Scene>& type) {
    type.Named("Engine.Scene");
    type.Property<&Scene::Name>("name");
    type.Property<&Scene::IsLoaded>("isLoaded");
    type.Method<&Scene::RootObjects>("GetRootGameObjects");
}

std::vector<Ref<GameObject>> Scene::RootObjects() const {
    std::vector<Ref<GameObject>> objects;
    for (const Transform* root : roots) {
        objects.emplace_back(root->GetGameObject());
    }
    return objects;
}

}  // namespace Engine
