/*
 * Switches two lists of controls in opposition: Apply reads the toggle and makes one list
 * interactable and the other not. It runs at creation, on enabling and on a change of the toggle,
 * and does nothing while no toggle has been found.
 */
#include "ui/framework/controls/ToggleInteractable.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"

namespace Corvane {

void ToggleInteractable::Describe(Engine::TypeBuilder<ToggleInteractable>& type) {
    type.Named("Corvane.ToggleInteractable").Base<Engine::Component>();
    type.Stored<&ToggleInteractable::actives>("actives");
    type.Stored<&ToggleInteractable::deactives>("deactives");
}

void ToggleInteractable::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (!Engine::Log::Assert(static_cast<bool>(toggle), "ToggleInteractable needs a toggle on its object")) {
        return;
    }
    Apply();
    listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
}

void ToggleInteractable::Apply() const {
    if (!toggle) {
        return;
    }
    const bool on = toggle->IsOn();
    for (const auto& control : actives) {
        if (control) {
            control->SetInteractable(on);
        }
    }
    // This list is written last, so a control held in both lists follows this one.
    for (const auto& control : deactives) {
        if (control) {
            control->SetInteractable(!on);
        }
    }
}

}  // namespace Corvane
