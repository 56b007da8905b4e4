#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/Service.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

/// Gives a class one instance for the whole run, made by its public constructor without arguments on first use.
/// It belongs to the runtime, which destroys it at its end, after everything made later. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() { return Engine::Service<T>(); }

protected:
    Singleton() = default;
};

/// A type's name without its namespaces or template arguments' namespaces: "AudioManager".
std::string ShortTypeName(const std::type_info& type);

/// Gives a component class one instance that lives on a persistent scene object of its own, named after the class
/// and made on first use. Destroying any T empties the slot, and the next Instance makes a fresh one. A T that
/// overrides OnDestroy or OnApplicationQuit calls these first. Main thread only.
template <class T>
class SceneSingleton : public Engine::Component {
public:
    static Engine::Ref<T> Instance() {
        CheckInstance();
        return TheSlot().instance;
    }

    /// Never makes one.
    static bool InstanceExisted() {
        const Slot* slot = Engine::ExistingService<Slot>();
        return slot && slot->instance;
    }

    static void CheckInstance() {
        Slot& slot = TheSlot();
        if (!slot.instance) {
            const auto object = Engine::GameObject::Create(ShortTypeName(typeid(T)));
            object->MakePersistent();
            // Registered before its callbacks run, so that a T that asks for Instance while it is created gets itself.
            object->template AddComponent<T>([&slot](T& created) { slot.instance = &created; });
        }
    }

protected:
    void OnDestroy() override {
        if (Slot* slot = Engine::ExistingService<Slot>()) {
            slot->instance = nullptr;
        }
    }

    void OnApplicationQuit() override {
        const Slot* slot = Engine::ExistingService<Slot>();
        if (slot && slot->instance) {
            Engine::DestroyImmediate(slot->instance->GetGameObject());
        }
    }

private:
    struct Slot {
        Slot() { Engine::Service<Engine::ObjectStore>(); }

        Engine::Ref<T> instance;
    };

    static Slot& TheSlot() { return Engine::Service<Slot>(); }
};

}  // namespace Corvane
