#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class GameObject;
}

namespace Game {

/// Passes a click on to the element below: a submit, then the click itself, to the first object under the pointer
/// that is not the one clicked. A click passed to another pass-through comes back to nobody twice.
class PenetratEvent : public Engine::Component, public Engine::PointerClickHandler {
public:
    static void Describe(Engine::TypeBuilder<PenetratEvent>& type);

    void OnPointerClick(Engine::PointerEventData& eventData) override;

private:
    Engine::GameObject* Below(Engine::PointerEventData& eventData);

    bool passing = false;
};

}  // namespace Game
