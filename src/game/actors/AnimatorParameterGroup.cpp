/*
 * Sets, mirrors, resets and restores animator parameters, which it addresses by the hash of their
 * name. One component applies a stored set of values once the animator is initialized, another
 * copies chosen parameters from a source animator on each update, and a state behaviour clears
 * triggers on entry and exit. A further component saves parameters and layer states when it is
 * disabled and puts them back when it is enabled. Name lists are hashed once and emptied, so the
 * key lists are what counts afterwards.
 */
#include "game/actors/AnimatorParameterGroup.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

using Type = Engine::AnimatorControllerParameterType;

// Keeps order and duplicates, and an empty list gives an empty one.
std::vector<int32_t> Hashes(const std::vector<std::string>& names) {
    std::vector<int32_t> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(Engine::Animator::StringToHash(name));
    }
    return keys;
}

// Waits frame by frame until the animator is ready. The group and its animator are tested again
// after each wait because either may be gone by then; the loop also ends in that case, so the
// second test decides whether there is still something to set.
Engine::Routine ApplyWhenReady(Engine::Ref<AnimatorParameterGroup> group) {
    while (group && group->GetAnimator() && !group->GetAnimator()->IsInitialized()) {
        co_await Engine::NextFrame{};
    }
    if (group && group->GetAnimator()) {
        group->SetParameters();
    }
}

}  // namespace

// All three values are stored for each parameter, and ParameterType decides which one is read.
// BooleanValue serves both Bool and Trigger.
void AnimatorParameterGroup::Parameter::Describe(Engine::TypeBuilder<Parameter>& type) {
    type.Named("Corvane.AnimatorParameterGroup.Parameter");
    type.Stored<&Parameter::Name>("Name");
    type.Stored<&Parameter::ID>("ID");
    type.Stored<&Parameter::ParameterType>("ParameterType");
    type.Stored<&Parameter::BooleanValue>("BooleanValue");
    type.Stored<&Parameter::IntegerValue>("IntegerValue");
    type.Stored<&Parameter::FloatValue>("FloatValue");
}

void AnimatorParameterGroup::Describe(Engine::TypeBuilder<AnimatorParameterGroup>& type) {
    type.Named("Corvane.AnimatorParameterGroup").Base<Engine::Component>();
    type.Stored<&AnimatorParameterGroup::animator>("animator");
    type.Stored<&AnimatorParameterGroup::activeOnInitialize>("activeOnInitialize");
    type.Stored<&AnimatorParameterGroup::parameters>("parameters");
}

// Addresses parameters by the stored ID and not by Name, so changing a name without its ID has no
// effect here. Calling it again simply applies the same values again.
void AnimatorParameterGroup::SetParameters() {
    if (!animator) {
        return;
    }
    for (const Parameter& parameter : parameters) {
        switch (parameter.ParameterType) {
            case Type::Float:
                animator->SetFloat(parameter.ID, parameter.FloatValue);
                break;
            case Type::Int:
                animator->SetInteger(parameter.ID, parameter.IntegerValue);
                break;
            case Type::Bool:
                animator->SetBool(parameter.ID, parameter.BooleanValue);
                break;
            case Type::Trigger:
                // For a trigger the flag chooses between setting and clearing: false actively
                // resets a trigger that is still pending and does not leave it alone.
                if (parameter.BooleanValue) {
                    animator->SetTrigger(parameter.ID);
                } else {
                    animator->ResetTrigger(parameter.ID);
                }
                break;
        }
    }
}

void AnimatorParameterGroup::OnStart() {
    if (!activeOnInitialize || !animator) {
        return;
    }
    if (animator->IsInitialized()) {
        SetParameters();
    } else {
        // The routine gets a reference to this component and applies the values later, reading
        // them at that moment and not now.
        StartRoutine(ApplyWhenReady(*this));
    }
}

void AnimatorSynchronizer::Describe(Engine::TypeBuilder<AnimatorSynchronizer>& type) {
    type.Named("Corvane.AnimatorSynchronizer").Base<Engine::Component>();
    type.Stored<&AnimatorSynchronizer::source>("source");
    type.Stored<&AnimatorSynchronizer::booleanParams>("booleanParams");
    type.Stored<&AnimatorSynchronizer::integerParams>("integerParams");
    type.Stored<&AnimatorSynchronizer::floatParams>("floatParams");
}

// The exchange moves the names out and leaves the lists empty, so the strings are freed after
// hashing. Names added to the lists later are not picked up.
void AnimatorSynchronizer::OnCreate() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
    booleanParamKeys = Hashes(std::exchange(booleanParams, {}));
    integerParamKeys = Hashes(std::exchange(integerParams, {}));
    floatParamKeys = Hashes(std::exchange(floatParams, {}));
}

// One key is used on both animators, so a parameter must have the same name in each. Values flow
// from source to this object's animator only, and a local change to a listed parameter is
// overwritten at the next update. Triggers are not mirrored.
void AnimatorSynchronizer::OnUpdate() {
    if (!animator || !source) {
        return;
    }
    for (const int32_t key : booleanParamKeys) {
        animator->SetBool(key, source->GetBool(key));
    }
    for (const int32_t key : integerParamKeys) {
        animator->SetInteger(key, source->GetInteger(key));
    }
    for (const int32_t key : floatParamKeys) {
        animator->SetFloat(key, source->GetFloat(key));
    }
}

void AnimatorResetBehaviour::Describe(Engine::TypeBuilder<AnimatorResetBehaviour>& type) {
    type.Named("Corvane.AnimatorResetBehaviour").Base<Engine::StateMachineBehaviour>();
    type.Stored<&AnimatorResetBehaviour::enterResets>("enterResets");
    type.Stored<&AnimatorResetBehaviour::exitResets>("exitResets");
}

void AnimatorResetBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    // The flag is needed because hashing empties the name list: without it the second entry would
    // hash an empty list and lose the keys. Entry and exit have separate flags, as either may come
    // first.
    if (!enterHashed) {
        enterResetKeys = Hashes(std::exchange(enterResets, {}));
        enterHashed = true;
    }
    for (const int32_t key : enterResetKeys) {
        animator.ResetTrigger(key);
    }
}

void AnimatorResetBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!exitHashed) {
        exitResetKeys = Hashes(std::exchange(exitResets, {}));
        exitHashed = true;
    }
    for (const int32_t key : exitResetKeys) {
        animator.ResetTrigger(key);
    }
}

void PreserveAnimatorOnDisable::Describe(Engine::TypeBuilder<PreserveAnimatorOnDisable>& type) {
    type.Named("Corvane.PreserveAnimatorOnDisable").Base<Engine::Component>();
}

// Until this has run the animator is empty, and both OnDisable and OnEnable return without doing
// anything.
void PreserveAnimatorOnDisable::OnStart() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
}

// Appends to both lists and relies on OnEnable to have emptied them. When the animator is not
// ready nothing is saved, and the next enable then has nothing to restore.
void PreserveAnimatorOnDisable::OnDisable() {
    if (!animator || !animator->RuntimeController() || !animator->IsInitialized()) {
        return;
    }
    for (const Engine::AnimatorControllerParameter& parameter : animator->Parameters()) {
        const int32_t hash = Engine::Animator::StringToHash(parameter.name);
        switch (parameter.type) {
            case Type::Float:
                parameters.push_back({parameter.type, hash, animator->GetFloat(hash)});
                break;
            case Type::Int:
                // One double holds each kind of value: any 32-bit integer and any float fits
                // without loss, and a bool becomes 1.0 or 0.0.
                parameters.push_back({parameter.type, hash, static_cast<double>(animator->GetInteger(hash))});
                break;
            case Type::Bool:
                parameters.push_back({parameter.type, hash, animator->GetBool(hash) ? 1.0 : 0.0});
                break;
            case Type::Trigger:
                // Triggers are left out, so one that is pending at disable is not set again by
                // OnEnable.
                break;
        }
    }
    // The position in the list is the layer number. Only the hash of the current state is kept,
    // not how far it had played.
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        layerState.push_back(animator->GetCurrentAnimatorStateInfo(layer).shortNameHash);
    }
}

void PreserveAnimatorOnDisable::OnEnable() {
    if (!animator) {
        return;
    }
    for (const AnimParam& parameter : parameters) {
        switch (parameter.Type) {
            case Type::Float:
                animator->SetFloat(parameter.NameHash, static_cast<float>(parameter.Data));
                break;
            case Type::Int:
                animator->SetInteger(parameter.NameHash, static_cast<int32_t>(parameter.Data));
                break;
            // Only Bool entries get here, since OnDisable saves no triggers.
            default:
                animator->SetBool(parameter.NameHash, parameter.Data != 0.0);
                break;
        }
    }
    // Emptied after use, as is layerState below; otherwise the next disable would append to old
    // values, and the positions in layerState would no longer match the layers.
    parameters.clear();
    for (size_t layer = 0; layer < layerState.size(); ++layer) {
        animator->Play(layerState[layer], static_cast<int>(layer));
    }
    layerState.clear();
}

void AnimatorOptimizer::Describe(Engine::TypeBuilder<AnimatorOptimizer>& type) {
    type.Named("Corvane.AnimatorOptimizer").Base<Engine::Component>();
}

}  // namespace Corvane
