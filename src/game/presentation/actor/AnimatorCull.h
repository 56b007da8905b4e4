#pragma once

#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Game {

/// Switches the actor's animator off while the actor is culled, and on its return puts the animator back into the
/// states and parameter values it had when first seen.
class AnimatorCull final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimatorCull>& type);

    /// Runs the look-ups, once each, and gives the animator, or null.
    Engine::Ref<Engine::Animator> TryInitAnimator();
    void SetIsCulled(bool culled);
    /// Plays each layer's recorded state and sets the parameters back to their defaults.
    void ResumeAnimatorData();

private:
    void OnCreate() override;

    bool hadGetAnimator = false;
    Engine::Ref<Engine::Animator> animator;
    std::vector<int> defaultStateNames;  ///< One short-name hash per layer.
    bool oldAnimatorEnabled = true;
    std::vector<Engine::AnimatorControllerParameter> defaultParamters;
    bool hadDefaults = false;
};

}  // namespace Game
