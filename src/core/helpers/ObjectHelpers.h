#pragma once

#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// Get-or-add and search helpers for components, scene objects and transforms.
namespace Corvane {

struct GameObjectExtensions {
    static Engine::Component& GetOrAddComponent(Engine::GameObject& object, const Engine::TypeInfo& type);
    /// As GetOrAddComponent. Nothing more is to be marked: no scene is ever saved, and only assets are unloaded for
    /// want of users.
    template <class T>
    static T& GetOrAddComponentDontSave(Engine::GameObject& object) {
        return GetOrAddComponent<T>(object);
    }
    static bool HasComponent(const Engine::GameObject& object, const Engine::TypeInfo& type);
    /// On the object or its parents up to the root, active or not.
    static Engine::Component* GetComponentInParentHard(const Engine::GameObject& object, const Engine::TypeInfo& type);
    /// The object, and then depth first every descendant in child order.
    static void SetLayerRecursively(Engine::GameObject& object, int layer);

    template <class T>
    static T& GetOrAddComponent(Engine::GameObject& object) {
        return static_cast<T&>(GetOrAddComponent(object, Engine::TypeOf<T>()));
    }
};

struct ComponentExtensions {
    template <class T>
    static T& GetOrAddComponent(const Engine::Component& component) {
        return GameObjectExtensions::GetOrAddComponent<T>(component.GetGameObject());
    }
    template <class T>
    static T& GetOrAddComponentDontSave(const Engine::Component& component) {
        return GameObjectExtensions::GetOrAddComponentDontSave<T>(component.GetGameObject());
    }
    static Engine::Component& GetOrAddComponent(const Engine::Component& component, const Engine::TypeInfo& type) {
        return GameObjectExtensions::GetOrAddComponent(component.GetGameObject(), type);
    }
    static bool HasComponent(const Engine::Component& component, const Engine::TypeInfo& type) {
        return GameObjectExtensions::HasComponent(component.GetGameObject(), type);
    }
    static Engine::Component* GetComponentInParentHard(const Engine::Component& component,
                                                       const Engine::TypeInfo& type) {
        return GameObjectExtensions::GetComponentInParentHard(component.GetGameObject(), type);
    }
};

struct TransformExtensions {
    static void SetPosition(Engine::Transform& transform, float x, float y, float z);
    static void SetLocalPosition(Engine::Transform& transform, float x, float y, float z);
    static void SetLocalScale(Engine::Transform& transform, float x, float y, float z);
    /// Each part of the "/"-separated path picks the first direct child of exactly that name; "" is the transform.
    static Engine::Transform* FindHard(Engine::Transform& transform, std::string_view path);
    /// The transform itself, then each child's subtree in order: the first of any of the names.
    static Engine::Transform* FindByName(Engine::Transform& transform, std::string_view name,
                                         std::string_view second = {}, std::string_view third = {});
    /// The names from the root down, joined by "/".
    static std::string GetHierarchyName(const Engine::Transform& transform);
};

}  // namespace Corvane
