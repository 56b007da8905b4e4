/*
 * Three small appliers of a boolean result: one swaps the sprite of an image, one sets whether a
 * control can be used, one sets a toggle. Each does its work in OnValueChanged, which the base
 * calls on binding and on each notice, and does nothing if the component it needs is absent.
 */
#include "ui/framework/variables/UIVariableBindImageBool.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {

void UIVariableBindImageBool::Describe(Engine::TypeBuilder<UIVariableBindImageBool>& type) {
    type.Named("Corvane.UIVariableBindImageBool").Base<UIVariableBindBool>();
    type.Stored<&UIVariableBindImageBool::on>("on").Scripted();
    type.Stored<&UIVariableBindImageBool::off>("off").Scripted();
}

void UIVariableBindImageBool::OnValueChanged() {
    if (!image) {
        image = GetGameObject().GetComponent<Engine::ImageGraphic>();
    }
    if (image) {
        image->SetSprite(GetResult() ? on : off);
    }
}

void UIVariableBindInteractable::Describe(Engine::TypeBuilder<UIVariableBindInteractable>& type) {
    type.Named("Corvane.UIVariableBindInteractable").Base<UIVariableBindBool>();
}

void UIVariableBindInteractable::OnValueChanged() {
    // The control is looked up on each notice rather than kept, so one added to the object later
    // is picked up by the next notice.
    if (const auto control = GetGameObject().GetComponent<Engine::Selectable>()) {
        control->SetInteractable(GetResult());
    }
}

void UIVariableBindToggle::Describe(Engine::TypeBuilder<UIVariableBindToggle>& type) {
    type.Named("Corvane.UIVariableBindToggle").Base<UIVariableBindBool>();
}

void UIVariableBindToggle::OnValueChanged() {
    if (const auto toggle = GetGameObject().GetComponent<Engine::Toggle>()) {
        toggle->SetIsOn(GetResult());
    }
}

}  // namespace Corvane
