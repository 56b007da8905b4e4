#pragma once

#include "engine/scene/GameObject.h"

namespace SrpEngine {

struct EngineObjectUtility {
    /// The object's component of type T, added when it has none.
    template <class T>
    static Engine::Ref<T> GetOrAddComponent(Engine::GameObject& gameObject) {
        if (Engine::Ref<T> present = gameObject.GetComponent<T>()) {
            return present;
        }
        return gameObject.AddComponent<T>();
    }
};

}  // namespace SrpEngine
