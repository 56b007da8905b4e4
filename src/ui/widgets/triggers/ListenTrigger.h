#pragma once

#include <functional>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

namespace Game {

/// Tells the scripts which object's 2D collider has come into the 2D trigger on its object.
class ListenTrigger : public Engine::Component, public Engine::TriggerListener2D {
public:
    static void Describe(Engine::TypeBuilder<ListenTrigger>& type);

    using TriggerEnterDelegate = std::function<void(Engine::Ref<Engine::GameObject> entered)>;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    TriggerEnterDelegate triggerenter;
};

}  // namespace Game
