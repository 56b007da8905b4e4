/*
 * Finds or adds components and walks the transform tree for searches, layers and names. Searches
 * that find nothing return null, while get-or-add returns a reference because it creates what is
 * missing. The downward name search and the layer change recurse, so their stack use grows with
 * the depth of the hierarchy.
 */
#include "core/helpers/ObjectHelpers.h"

namespace Corvane {

using namespace Engine;

Component& GameObjectExtensions::GetOrAddComponent(GameObject& object, const TypeInfo& type) {
    if (Component* present = object.GetComponent(type)) {
        return *present;
    }
    return object.AddComponent(type);
}

bool GameObjectExtensions::HasComponent(const GameObject& object, const TypeInfo& type) {
    return object.GetComponent(type) != nullptr;
}

Component* GameObjectExtensions::GetComponentInParentHard(const GameObject& object, const TypeInfo& type) {
    // Starts at the object itself, so its own component wins over a parent's.
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        if (Component* found = at->GetGameObject().GetComponent(type)) {
            return found;
        }
    }
    return nullptr;
}

void GameObjectExtensions::SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SetLayerRecursively(transform.GetChild(i).GetGameObject(), layer);
    }
}

void TransformExtensions::SetPosition(Transform& transform, float x, float y, float z) {
    transform.SetPosition({x, y, z});
}

void TransformExtensions::SetLocalPosition(Transform& transform, float x, float y, float z) {
    transform.SetLocalPosition({x, y, z});
}

void TransformExtensions::SetLocalScale(Transform& transform, float x, float y, float z) {
    transform.SetLocalScale({x, y, z});
}

// For "a/b" the first round moves to child "a" and leaves "b" as the path. The choice is final at
// each level: if two children are named "a" and only the second holds "b", the result is null. A
// slash at the end changes nothing.
Transform* TransformExtensions::FindHard(Transform& transform, std::string_view path) {
    Transform* at = &transform;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (int i = 0; i < at->ChildCount() && !next; ++i) {
            if (at->GetChild(i).GetGameObject().Name() == part) {
                next = &at->GetChild(i);
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

Transform* TransformExtensions::FindByName(Transform& transform, std::string_view name, std::string_view second,
                                           std::string_view third) {
    const std::string& own = transform.GetGameObject().Name();
    // The optional names count only when they are not empty; otherwise their defaults would match
    // an object without a name.
    if (own == name || (!second.empty() && own == second) || (!third.empty() && own == third)) {
        return &transform;
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (Transform* found = FindByName(transform.GetChild(i), name, second, third)) {
            return found;
        }
    }
    return nullptr;
}

std::string TransformExtensions::GetHierarchyName(const Transform& transform) {
    std::string name = transform.GetGameObject().Name();
    for (const Transform* parent = transform.Parent(); parent; parent = parent->Parent()) {
        // Parents are put in front while climbing: "C", then "B/C", then "A/B/C". The root's name
        // is included, whereas a FindHard path starts below the transform it is given.
        name = parent->GetGameObject().Name() + "/" + name;
    }
    return name;
}

}  // namespace Corvane
