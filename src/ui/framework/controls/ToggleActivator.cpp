/*
 * Drives lists of objects from a toggle's state. OnCreate finds the toggle, and Apply then runs on
 * enabling, at start and at each change, sending each listed object through Transite, which
 * switches it directly or starts a fade.
 */
#include "ui/framework/controls/ToggleActivator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"

namespace Corvane {

void ToggleActivator::Describe(Engine::TypeBuilder<ToggleActivator>& type) {
    type.Named("Corvane.ToggleActivator").Base<Engine::Component>();
    type.Stored<&ToggleActivator::actives>("actives");
    type.Stored<&ToggleActivator::deactives>("deactives");
    type.Stored<&ToggleActivator::activesOnly>("activesOnly");
    type.Stored<&ToggleActivator::deactivesOnly>("deactivesOnly");
    type.Stored<&ToggleActivator::transitionMode>("transitionMode");
    type.Stored<&ToggleActivator::transitionTime>("transitionTime");
}

void ToggleActivator::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    Engine::Log::Assert(static_cast<bool>(toggle), "ToggleActivator needs a toggle on its object");
}

void ToggleActivator::OnStart() {
    Apply();
    if (toggle) {
        listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
    }
}

void ToggleActivator::Apply() {
    if (!toggle) {
        return;
    }
    const bool on = toggle->IsOn();
    for (const auto& object : actives) {
        if (object) {
            Transite(*object, on);
        }
    }
    for (const auto& object : deactives) {
        if (object) {
            Transite(*object, !on);
        }
    }
    // Only one of the two lists is touched per call: turning on activates activesOnly, turning off
    // deactivates deactivesOnly, and the other list keeps its state.
    for (const auto& object : on ? activesOnly : deactivesOnly) {
        if (object) {
            Transite(*object, on);
        }
    }
}

void ToggleActivator::Transite(Engine::GameObject& object, bool on) {
    if (transitionMode == TransitionModeEnum::Fade) {
        if (const Engine::Ref<Engine::CanvasGroup> group = object.GetComponent<Engine::CanvasGroup>()) {
            // Switched on even when fading out, since the group has to be visible while its alpha
            // falls. If a parent is inactive, the code drops through to the plain switch below.
            object.SetActive(true);
            // The fade runs on this component, so it needs to be running itself.
            if (object.ActiveInHierarchy() && GetGameObject().ActiveInHierarchy()) {
                StartRoutine(TransiteFade(group, on ? 1.0f : 0.0f, on));
                return;
            }
        }
    }
    object.SetActive(on);
}

Engine::Routine ToggleActivator::TransiteFade(Engine::Ref<Engine::CanvasGroup> group, float alphaTarget,
                                              bool activeTarget) {
    float left = transitionTime;
    const float startAlpha = group ? group->Alpha() : 0.0f;
    // A transition time of zero skips the loop and with it the division by that time.
    while (left > 0.0f) {
        co_await Engine::NextFrame{};
        if (!group) {
            co_return;
        }
        left -= Engine::Time::DeltaTime();
        // With 0.1 seconds in total and 0.05 left, a fade from 0.2 to 1 stands at 0.6. The clamp
        // makes the last step land on the target when left falls below zero.
        group->SetAlpha(startAlpha + (alphaTarget - startAlpha) * std::clamp(1.0f - left / transitionTime, 0.0f, 1.0f));
    }
    if (group) {
        group->GetGameObject().SetActive(activeTarget);
    }
}

}  // namespace Corvane
