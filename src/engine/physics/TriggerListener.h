#pragma once

namespace Engine {

class Collider;

/// Implemented by components that hear of colliders entering, staying in and leaving a trigger. The trigger's object
/// and the other collider's object hear it (and the objects of their bodies), each given the other collider. A pair
/// counts when at least one of the two has a Rigidbody, and is looked at after each physics step.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    virtual ~TriggerListener() = default;
};

}  // namespace Engine
