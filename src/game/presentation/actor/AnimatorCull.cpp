/*
 * Switches an actor's animator off while it is culled and resets it when it returns.
 * TryInitAnimator finds the animator and, once it has a controller, records each layer's current
 * state and the parameter list. SetIsCulled goes back to that record through ResumeAnimatorData,
 * so the animator returns to the recorded states and default parameter values, not to the pose it
 * was culled in.
 */
#include "game/presentation/actor/AnimatorCull.h"

#include "engine/animation/Animator.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Game {

void AnimatorCull::Describe(Engine::TypeBuilder<AnimatorCull>& type) {
    type.Named("AnimatorCull").Base<Engine::Component>();
}

void AnimatorCull::OnCreate() {
    TryInitAnimator();
}

Engine::Ref<Engine::Animator> AnimatorCull::TryInitAnimator() {
    // The search runs once, even when it finds nothing. Recording the defaults waits for a
    // controller, so later calls try again until there is one.
    if (!hadGetAnimator) {
        hadGetAnimator = true;
        animator = GetGameObject().GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include);
        if (animator) {
            oldAnimatorEnabled = animator->Enabled();
        }
    }
    if (animator && !hadDefaults && animator->RuntimeController()) {
        hadDefaults = true;
        defaultStateNames.clear();
        for (int layer = 0; layer < animator->LayerCount(); ++layer) {
            defaultStateNames.push_back(animator->GetCurrentAnimatorStateInfo(layer).shortNameHash);
        }
        defaultParamters = animator->Parameters();
    }
    return animator;
}

void AnimatorCull::SetIsCulled(bool culled) {
    TryInitAnimator();
    if (!animator) {
        return;
    }
    if (culled) {
        // Read before switching off, so that an animator that was already disabled stays disabled
        // after culling.
        oldAnimatorEnabled = animator->Enabled();
        animator->SetEnabled(false);
        return;
    }
    // An animator restarts when it is enabled, so the recorded states are played once it is on again.
    animator->SetEnabled(oldAnimatorEnabled);
    ResumeAnimatorData();
}

void AnimatorCull::ResumeAnimatorData() {
    if (!animator || !animator->RuntimeController()) {
        return;
    }
    // The recorded states are indexed by layer, so a controller with another layer count skips
    // them; the parameters are still reset.
    if (static_cast<int>(defaultStateNames.size()) == animator->LayerCount()) {
        for (size_t layer = 0; layer < defaultStateNames.size(); ++layer) {
            animator->Play(defaultStateNames[layer], static_cast<int>(layer));
        }
    }
    using Type = Engine::AnimatorControllerParameterType;
    for (const Engine::AnimatorControllerParameter& parameter : defaultParamters) {
        switch (parameter.type) {
            case Type::Int:
                animator->SetInteger(parameter.NameHash(), parameter.defaultInt);
                break;
            case Type::Float:
                animator->SetFloat(parameter.NameHash(), parameter.defaultFloat);
                break;
            case Type::Bool:
                animator->SetBool(parameter.NameHash(), parameter.defaultBool);
                break;
            case Type::Trigger:
                break;
        }
    }
}

}  // namespace Game
