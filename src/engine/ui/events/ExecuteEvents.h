#pragma once

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

/// Sends an event to the components of an object that take it. A handler may destroy anything, itself included:
/// the targets are held by refs and each is checked before its turn. A handler that throws is logged, and the
/// others still run.
class ExecuteEvents {
public:
    /// Calls `call` on each enabled handler of `target`; true when there was one.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, Call&& call) {
        if (!target || !target->ActiveInHierarchy()) {
            return false;
        }
        std::vector<Ref<Component>> handlers;
        for (Component* component : target->Components()) {
            if (dynamic_cast<Handler*>(component) && component->IsActiveAndEnabled()) {
                handlers.emplace_back(component);
            }
        }
        for (const Ref<Component>& handler : handlers) {
            if (!handler || !handler->IsActiveAndEnabled()) {
                continue;
            }
            try {
                call(*dynamic_cast<Handler*>(handler.Get()));
            } catch (const std::exception& error) {
                Log::Error("A UI event handler of \"{}\" failed: {}", handler->Name(), error.what());
            }
        }
        return !handlers.empty();
    }

    /// Whether the object has an enabled handler.
    template <class Handler>
    static bool CanHandle(const GameObject& target) {
        for (Component* component : target.Components()) {
            if (dynamic_cast<Handler*>(component) && component->IsActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    }

    /// The object itself or its nearest ancestor that handles the event, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* at = start ? &start->GetTransform() : nullptr; at; at = at->Parent()) {
            if (at->GetGameObject().ActiveInHierarchy() && CanHandle<Handler>(at->GetGameObject())) {
                return &at->GetGameObject();
            }
        }
        return nullptr;
    }

    /// Sends the event to the first object up from `start` that handles it, and gives that object.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
        GameObject* handler = GetEventHandler<Handler>(start);
        if (handler) {
            const Ref<GameObject> kept = handler;
            Execute<Handler>(handler, call);
            return kept.Get();
        }
        return nullptr;
    }
};

}  // namespace Engine
