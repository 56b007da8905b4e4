#pragma once

#include <memory>

namespace Engine {

class Animator;
struct AnimatorStateInfo;
template <class T>
class TypeBuilder;

/// Behaviour written into a controller on one of its states. Each animator plays its own copy, with the stored
/// fields of the original; describe a subclass with its stored fields for documents to name it in "type".
class StateMachineBehaviour {
public:
    static void Describe(TypeBuilder<StateMachineBehaviour>& type);

    virtual ~StateMachineBehaviour() = default;

    /// The state began to play: at the start of a transition into it, or at once.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    /// Once in each step of the animator while the state plays, after its time has moved on.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    /// The state stopped playing: at the end of a transition out of it, or at once.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    /// Root motion, inverse kinematics and nested state machines do not exist here, so these three never come;
    /// they keep the order of the callbacks that subclasses override.
    virtual void OnStateMove(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateIK(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
    virtual void OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
};

}  // namespace Engine
