#include "ui/framework/controls/ButtonEx.h"

namespace Corvane {

void ButtonEx::Describe(Engine::TypeBuilder<ButtonEx>& type) {
    type.Named("Corvane.ButtonEx").Base<Engine::Button>();
    type.Event<&ButtonEx::ToNormalEvent>("ToNormalEvent");
    type.Event<&ButtonEx::ToHighlightedEvent>("ToHighlightedEvent");
    type.Event<&ButtonEx::ToPressedEvent>("ToPressedEvent");
    type.Event<&ButtonEx::ToDisabledEvent>("ToDisabledEvent");
}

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
        case SelectionState::Selected:
            break;
    }
}

}  // namespace Corvane
