#include "engine/ui/controls/Button.h"

namespace Engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Named("Engine.Button").Base<Selectable>();
    type.Event<&Button::onClick>("onClick");
    type.Method<&Button::Press>("Press");
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        // The button may be destroyed by a listener; this stays readable until the frame ends.
        onClick.RaiseGuarded();
    }
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        Press();
    }
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace Engine
