/*
 * Copies the toggle's state into an animator's boolean parameter. Apply writes it directly when
 * the animator is ready and otherwise starts a routine that waits and then writes.
 */
#include "ui/framework/controls/ToggleAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"

namespace Corvane {

void ToggleAnimator::Describe(Engine::TypeBuilder<ToggleAnimator>& type) {
    type.Named("Corvane.ToggleAnimator").Base<Engine::Component>();
    type.Stored<&ToggleAnimator::animator>("animator");
    type.Stored<&ToggleAnimator::stateName>("stateName");
}

void ToggleAnimator::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (!Engine::Log::Assert(static_cast<bool>(toggle), "ToggleAnimator needs a toggle on its object")) {
        return;
    }
    Apply();
    listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
}

bool ToggleAnimator::AnimatorReady() const {
    return animator && animator->IsInitialized() && animator->IsActiveAndEnabled();
}

void ToggleAnimator::Apply() {
    if (!toggle) {
        return;
    }
    if (AnimatorReady()) {
        animator->SetBool(stateName, toggle->IsOn());
        return;
    }
    // A disabled component starts no wait, because OnEnable calls Apply again. Stopping the
    // earlier routines first leaves at most one wait running, however often the toggle changes.
    if (IsActiveAndEnabled()) {
        StopAllRoutines();
        StartRoutine(ApplyWhenReady());
    }
}

Engine::Routine ToggleAnimator::ApplyWhenReady() {
    const Engine::Ref<ToggleAnimator> self(this);
    // The wait also ends when the animator is gone, as it would otherwise never finish; readiness
    // is therefore tested again afterwards.
    Engine::Until ready([self] { return !self || !self->animator || self->AnimatorReady(); });
    co_await ready;
    // The state of this moment, not of when the wait began.
    if (AnimatorReady() && toggle) {
        animator->SetBool(stateName, toggle->IsOn());
    }
}

}  // namespace Corvane
