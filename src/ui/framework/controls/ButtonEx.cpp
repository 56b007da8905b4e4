/*
 * Adds one event per visual state to the engine's button, so that components such as
 * ButtonTransition can follow its look.
 */
#include "ui/framework/controls/ButtonEx.h"

namespace Corvane {

void ButtonEx::Describe(Engine::TypeBuilder<ButtonEx>& type) {
    type.Named("Corvane.ButtonEx").Base<Engine::Button>();
    type.WritableEvent<&ButtonEx::ToNormalEvent>("ToNormalEvent");
    type.WritableEvent<&ButtonEx::ToHighlightedEvent>("ToHighlightedEvent");
    type.WritableEvent<&ButtonEx::ToPressedEvent>("ToPressedEvent");
    type.WritableEvent<&ButtonEx::ToDisabledEvent>("ToDisabledEvent");
}

// The state is not compared with the previous one, so every call raises its event, and listeners
// are not told whether the change was instant.
void ButtonEx::DoStateTransition(SelectionState state, bool instant) {
    Engine::Button::DoStateTransition(state, instant);
    switch (state) {
        case SelectionState::Normal:
            ToNormalEvent.Raise();
            break;
        case SelectionState::Highlighted:
            ToHighlightedEvent.Raise();
            break;
        case SelectionState::Pressed:
            ToPressedEvent.Raise();
            break;
        case SelectionState::Disabled:
            ToDisabledEvent.Raise();
            break;
        // Listed without an event so that the switch names this state too.
        case SelectionState::Selected:
            break;
    }
}

}  // namespace Corvane
