/*
 * Inverts the active flag of a list of objects whenever the control on the same object fires.
 * OnCreate picks the control and subscribes Flip to it.
 */
#include "ui/framework/controls/ButtonActivator.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

namespace Corvane {

void ButtonActivator::Describe(Engine::TypeBuilder<ButtonActivator>& type) {
    type.Named("Corvane.ButtonActivator").Base<Engine::Component>();
    type.Stored<&ButtonActivator::objects>("objects");
    type.Stored<&ButtonActivator::button>("button");
    type.Stored<&ButtonActivator::toggle>("toggle");
}

void ButtonActivator::OnCreate() {
    // The lookup overwrites whatever was stored. A button wins: the toggle is looked up only when
    // there is none.
    button = GetGameObject().GetComponent<Engine::Button>();
    if (button) {
        listening = button->onClick.Add([this] { Flip(); });
        return;
    }
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (toggle) {
        listening = toggle->onValueChanged.Add([this](bool on) {
            if (on) {
                Flip();
            }
        });
    }
}

// Each object is inverted on its own, so a mixed list stays mixed: on, off becomes off, on.
void ButtonActivator::Flip() const {
    for (const Engine::Ref<Engine::GameObject>& object : objects) {
        if (object) {
            object->SetActive(!object->ActiveSelf());
        }
    }
}

}  // namespace Corvane
