/*
 * Describes the animator controller types to the type system and works out which clips their
 * states play. State machines live in an AnimatorController; an override controller borrows them
 * through Machines and keeps only a list of swaps. Queries walk the borrowed layers and states,
 * then pass each state's authored clip to the virtual ClipFor, which answers with the clip that
 * really plays. Swaps are keyed by the authored clip, so the shared machines are never changed.
 * Machines comes before ClipFor in these walks, as its null answer ends them early.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void StateMachineBehaviour::Describe(TypeBuilder<StateMachineBehaviour>& type) {
    type.Named("Engine.StateMachineBehaviour");
}

void AnimatorControllerParameter::Describe(TypeBuilder<AnimatorControllerParameter>& type) {
    type.Named("Engine.AnimatorControllerParameter");
    type.Stored<&AnimatorControllerParameter::name>("name").ScriptedReadOnly();
    type.Stored<&AnimatorControllerParameter::type>("type").ScriptedReadOnly();
    type.Stored<&AnimatorControllerParameter::defaultFloat>("defaultFloat").ScriptedReadOnly();
    type.Stored<&AnimatorControllerParameter::defaultInt>("defaultInt").ScriptedReadOnly();
    type.Stored<&AnimatorControllerParameter::defaultBool>("defaultBool").ScriptedReadOnly();
    type.Property<&AnimatorControllerParameter::NameHash>("nameHash");
}

// Hashed anew on each call, so it follows a changed name and agrees with what
// Animator::StringToHash gives for the same text.
int AnimatorControllerParameter::NameHash() const {
    return Animator::StringToHash(name);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
    type.Named("Engine.AnimatorCondition");
    type.Stored<&AnimatorCondition::mode>("mode");
    type.Stored<&AnimatorCondition::parameter>("parameter");
    type.Stored<&AnimatorCondition::threshold>("threshold");
}

void AnimatorStateTransition::Describe(TypeBuilder<AnimatorStateTransition>& type) {
    type.Named("Engine.AnimatorStateTransition");
    type.Stored<&AnimatorStateTransition::destination>("destination");
    type.Stored<&AnimatorStateTransition::conditions>("conditions");
    type.Stored<&AnimatorStateTransition::hasExitTime>("hasExitTime");
    type.Stored<&AnimatorStateTransition::exitTime>("exitTime");
    type.Stored<&AnimatorStateTransition::hasFixedDuration>("hasFixedDuration");
    type.Stored<&AnimatorStateTransition::duration>("duration");
    type.Stored<&AnimatorStateTransition::offset>("offset");
    type.Stored<&AnimatorStateTransition::canTransitionToSelf>("canTransitionToSelf");
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
    type.Named("Engine.AnimatorState");
    type.Stored<&AnimatorState::name>("name");
    type.Stored<&AnimatorState::tag>("tag");
    type.Stored<&AnimatorState::motion>("motion");
    type.Stored<&AnimatorState::speed>("speed");
    type.Stored<&AnimatorState::speedParameter>("speedParameter");
    type.Stored<&AnimatorState::transitions>("transitions");
    type.Stored<&AnimatorState::behaviours>("behaviours");
}

void AnimatorControllerLayer::Describe(TypeBuilder<AnimatorControllerLayer>& type) {
    type.Named("Engine.AnimatorControllerLayer");
    type.Stored<&AnimatorControllerLayer::name>("name");
    type.Stored<&AnimatorControllerLayer::defaultWeight>("defaultWeight");
    type.Stored<&AnimatorControllerLayer::defaultState>("defaultState");
    type.Stored<&AnimatorControllerLayer::states>("states");
    type.Stored<&AnimatorControllerLayer::anyStateTransitions>("anyStateTransitions");
}

void RuntimeAnimatorController::Describe(TypeBuilder<RuntimeAnimatorController>& type) {
    type.Named("Engine.RuntimeAnimatorController").Base<Asset>();
    type.Property<&RuntimeAnimatorController::AnimationClips>("animationClips");
}

// Layers come from whichever controller holds the machines, while ClipFor runs on this object, so
// an override controller lists its replacements rather than the authored clips. Without machines
// the list is empty.
std::vector<Ref<AnimationClip>> RuntimeAnimatorController::AnimationClips() const {
    std::vector<Ref<AnimationClip>> clips;
    const AnimatorController* machines = Machines();
    if (!machines) {
        return clips;
    }
    for (const AnimatorControllerLayer& layer : machines->layers) {
        for (const AnimatorState& state : layer.states) {
            const Ref<AnimationClip> clip = ClipFor(state.motion);
            // Duplicates are judged after the swap: states playing A, B, A with B replaced by A
            // yield just A. States without a clip add nothing. The linear search keeps the order
            // in which clips are first met.
            if (clip && std::ranges::find(clips, clip) == clips.end()) {
                clips.push_back(clip);
            }
        }
    }
    return clips;
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Named("Engine.AnimatorController").Base<RuntimeAnimatorController>();
    type.Stored<&AnimatorController::parameters>("parameters");
    type.Stored<&AnimatorController::layers>("layers");
    type.Property<&AnimatorController::parameters>("parameters");
}

void AnimationClipOverride::Describe(TypeBuilder<AnimationClipOverride>& type) {
    type.Named("Engine.AnimationClipOverride");
    type.Stored<&AnimationClipOverride::original>("original");
    type.Stored<&AnimationClipOverride::replacement>("replacement");
}

void AnimatorOverrideController::Describe(TypeBuilder<AnimatorOverrideController>& type) {
    type.Named("Engine.AnimatorOverrideController").Base<RuntimeAnimatorController>();
    type.Stored<&AnimatorOverrideController::runtimeAnimatorController>("runtimeAnimatorController");
    type.Stored<&AnimatorOverrideController::overrides>("overrides");
    type.Property<&AnimatorOverrideController::runtimeAnimatorController>("runtimeAnimatorController");
    type.Method<&AnimatorOverrideController::GetClip>("GetClip");
    type.Method<&AnimatorOverrideController::SetClip>("SetClip");
}

// Each pass steps down one controller. Fifteen further overrides may lie between this one and the
// real controller, which the sixteenth pass then reaches; a deeper chain gives null, as does one
// that ends in an unset reference.
const AnimatorController* AnimatorOverrideController::Machines() const {
    // An override of an override is followed down; a loop of them has no machines.
    const RuntimeAnimatorController* at = runtimeAnimatorController.Get();
    for (int depth = 0; at && depth < 16; ++depth) {
        if (const auto* overridden = dynamic_cast<const AnimatorOverrideController*>(at)) {
            at = overridden->runtimeAnimatorController.Get();
        } else {
            return at->Machines();
        }
    }
    return nullptr;
}

// Asks the controller underneath first, then lets this one's own entries win. With A swapped for B
// below and A swapped for C here, A gives C. The recursion stops by itself only at a direct
// reference to this object; longer loops are caught by Machines, so call that first and go on only
// if it is not null.
Ref<AnimationClip> AnimatorOverrideController::ClipFor(const Ref<AnimationClip>& original) const {
    Ref<AnimationClip> clip = runtimeAnimatorController && runtimeAnimatorController.Get() != this
                                  ? runtimeAnimatorController->ClipFor(original)
                                  : original;
    for (const AnimationClipOverride& entry : overrides) {
        // Compared with the authored clip, not with the result from below: if the lower controller
        // turns A into B, an entry here for B does not affect A. An entry with a null replacement
        // is passed over, which leaves the lower controller's answer standing.
        if (entry.original == original && entry.replacement) {
            return entry.replacement;
        }
    }
    return clip;
}

// The name is that of the authored clip, so a clip is still found under its old name after being
// replaced. If different clips share a name, the first in layer and state order answers, the same
// one that SetClip would change.
Ref<AnimationClip> AnimatorOverrideController::GetClip(std::string_view name) const {
    const AnimatorController* machines = Machines();
    if (!machines) {
        return nullptr;
    }
    for (const AnimatorControllerLayer& layer : machines->layers) {
        for (const AnimatorState& state : layer.states) {
            if (state.motion && state.motion->Name() == name) {
                return ClipFor(state.motion);
            }
        }
    }
    return nullptr;
}

// Needs the underlying controller to be set already, because the name is resolved through its
// states; with no machines or no clip of that name, nothing is stored. The swap holds for each
// state that plays the clip, not just the state that matched, since ClipFor looks at clips alone.
void AnimatorOverrideController::SetClip(std::string_view name, const Ref<AnimationClip>& clip) {
    const AnimatorController* machines = Machines();
    if (!machines) {
        return;
    }
    for (const AnimatorControllerLayer& layer : machines->layers) {
        for (const AnimatorState& state : layer.states) {
            if (!state.motion || state.motion->Name() != name) {
                continue;
            }
            // One entry is kept per authored clip: setting A to B and then to C rewrites the entry
            // instead of adding a second, which ClipFor would never get to behind the first.
            const auto same = std::ranges::find(overrides, state.motion, &AnimationClipOverride::original);
            if (same != overrides.end()) {
                // A null clip undoes the swap: the entry stays, but ClipFor skips it.
                same->replacement = clip;
            } else {
                overrides.push_back({state.motion, clip});
            }
            // Stops at the first match, so another clip of the same name further on keeps its own
            // entry.
            return;
        }
    }
}

}  // namespace Engine
