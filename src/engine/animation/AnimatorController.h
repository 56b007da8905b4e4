#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/object/Asset.h"

namespace Engine {

/// Numbered as scripts and stored files know them.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
    static void Describe(TypeBuilder<AnimatorControllerParameter>& type);

    int NameHash() const;

    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// A test of one parameter: If and IfNot for booleans and triggers, the others against `threshold`.
struct AnimatorCondition {
    static void Describe(TypeBuilder<AnimatorCondition>& type);

    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// A way from one state to another: taken when every condition holds, and with an exit time only once the state's
/// normalised time passes it.
struct AnimatorStateTransition {
    static void Describe(TypeBuilder<AnimatorStateTransition>& type);

    std::string destination;  ///< A state of the same layer.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< In the source state's normalised time; below 1, it passes in every loop.
    bool hasFixedDuration = true;
    float duration = 0.25f;           ///< Of the cross-fade: seconds, or else the source state's normalised time.
    float offset = 0.0f;              ///< Where the destination begins, in its normalised time.
    bool canTransitionToSelf = true;  ///< For transitions from any state.
};

struct AnimatorState {
    static void Describe(TypeBuilder<AnimatorState>& type);

    std::string name;
    std::string tag;
    Ref<AnimationClip> motion;  ///< Null for a state that holds the pose, one second long.
    float speed = 1.0f;
    std::string speedParameter;  ///< A float parameter that multiplies the speed; empty for none.
    std::vector<AnimatorStateTransition> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorControllerLayer {
    static void Describe(TypeBuilder<AnimatorControllerLayer>& type);

    std::string name;
    float defaultWeight = 0.0f;  ///< The first layer always weighs 1.
    std::string defaultState;    ///< Empty for the first state.
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController;

/// What an Animator plays: a controller, or a controller with some of its clips swapped.
class RuntimeAnimatorController : public Asset {
public:
    static void Describe(TypeBuilder<RuntimeAnimatorController>& type);

    /// The state machines; null when there are none.
    virtual const AnimatorController* Machines() const = 0;

    /// The clip that plays where the machines name `original`.
    virtual Ref<AnimationClip> ClipFor(const Ref<AnimationClip>& original) const { return original; }

    /// Each clip that the states play once, in the order of the states.
    std::vector<Ref<AnimationClip>> AnimationClips() const;
};

/// Parameters and layers of states, authored as a document.
class AnimatorController final : public RuntimeAnimatorController {
public:
    static void Describe(TypeBuilder<AnimatorController>& type);

    const AnimatorController* Machines() const override { return this; }

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
};

struct AnimationClipOverride {
    static void Describe(TypeBuilder<AnimationClipOverride>& type);

    Ref<AnimationClip> original;
    Ref<AnimationClip> replacement;
};

/// Another controller's machines, playing other clips in place of some of its own.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    static void Describe(TypeBuilder<AnimatorOverrideController>& type);

    const AnimatorController* Machines() const override;
    Ref<AnimationClip> ClipFor(const Ref<AnimationClip>& original) const override;

    /// The clip that plays in place of the controller's clip of that name; null when it has none by that name.
    Ref<AnimationClip> GetClip(std::string_view name) const;
    void SetClip(std::string_view name, const Ref<AnimationClip>& clip);

    Ref<RuntimeAnimatorController> runtimeAnimatorController;
    std::vector<AnimationClipOverride> overrides;
};

}  // namespace Engine
