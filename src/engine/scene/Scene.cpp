/*
 * Keeps the root transforms of a scene and lets a teardown take them off the front cheaply.
 * LeaveFromFront blanks a slot and counts it in gone, RootObjects starts after the blanked slots,
 * and Roots erases them.
 */
#include "engine/scene/Scene.h"

#include <utility>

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
    for (size_t i = gone; i < roots.size(); ++i) {
        objects.emplace_back(roots[i]->GetGameObject());
    }
    return objects;
}

std::vector<Transform*>& Scene::Roots() {
    roots.erase(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(std::exchange(gone, 0)));
    return roots;
}

// With gone at 1, only the root in slot 1 can leave this way.
bool Scene::LeaveFromFront(const Transform& root) {
    if (!tearingDown || gone >= roots.size() || roots[gone] != &root) {
        return false;
    }
    roots[gone++] = nullptr;
    return true;
}

}  // namespace Engine
