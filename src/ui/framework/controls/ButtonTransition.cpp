/*
 * Passes a grey level to a UIGrayscale whenever a ButtonEx reports a new state. OnCreate
 * subscribes one handler per event, OnEnable sets the starting level and OnDestroy removes the
 * handlers.
 */
#include "ui/framework/controls/ButtonTransition.h"

#include "engine/scene/GameObject.h"
#include "ui/framework/controls/ButtonEx.h"
#include "ui/framework/effects/UIGrayscale.h"

namespace Corvane {

void ButtonTransition::Describe(Engine::TypeBuilder<ButtonTransition>& type) {
    type.Named("Corvane.ButtonTransition").Base<Engine::Component>();
    type.Stored<&ButtonTransition::gryascale>("gryascale");
    type.Stored<&ButtonTransition::normalGray>("normalGray");
    type.Stored<&ButtonTransition::highlightedGray>("highlightedGray");
    type.Stored<&ButtonTransition::pressedGray>("pressedGray");
    type.Stored<&ButtonTransition::disabledGray>("disabledGray");
    type.Stored<&ButtonTransition::button>("button");
}

void ButtonTransition::OnCreate() {
    // A stored button is kept, so it may sit on another object; the search is only the fallback.
    if (!button) {
        button = GetGameObject().GetComponent<ButtonEx>();
    }
    if (!button) {
        return;
    }
    const Engine::Ref<ButtonTransition> self(this);
    // The handler holds a pointer to the member, not its value, so the level is read when the
    // event fires and later changes to the field count.
    const auto on = [self](int32_t ButtonTransition::*gray) {
        return [self, gray] {
            if (self) {
                self->Apply((*self).*gray);
            }
        };
    };
    toNormal = button->ToNormalEvent.Add(on(&ButtonTransition::normalGray));
    toHighlighted = button->ToHighlightedEvent.Add(on(&ButtonTransition::highlightedGray));
    toPressed = button->ToPressedEvent.Add(on(&ButtonTransition::pressedGray));
    toDisabled = button->ToDisabledEvent.Add(on(&ButtonTransition::disabledGray));
}

void ButtonTransition::OnEnable() {
    if (button) {
        // Sets a level without waiting for an event. With the default levels an interactable
        // button gets 255 and any other gets 0.
        Apply(button->Interactable() ? normalGray : disabledGray);
    }
}

void ButtonTransition::OnDestroy() {
    for (const Engine::EventHandle* handle : {&toNormal, &toHighlighted, &toPressed, &toDisabled}) {
        handle->Remove();
    }
}

void ButtonTransition::Apply(int32_t gray) const {
    if (gryascale) {
        gryascale->SetGrayScale(gray);
    }
}

}  // namespace Corvane
