#pragma once

#include <functional>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Corvane {

/// Gives a toggle a click event of its own, apart from its value changes.
class ToggleClickHandler : public Engine::Component, public Engine::PointerClickHandler {
public:
    static void Describe(Engine::TypeBuilder<ToggleClickHandler>& type);

    using PointerEventDelegate = std::function<void(Engine::PointerEventData&)>;

    void OnPointerClick(Engine::PointerEventData& eventData) override { PointerClickEvent.RaiseGuarded(eventData); }
    void AddClickListener(PointerEventDelegate handler);
    void RemoveAllListeners() { PointerClickEvent.Clear(); }

    Engine::Event<Engine::PointerEventData&> PointerClickEvent;
};

}  // namespace Corvane
