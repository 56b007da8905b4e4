#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Animator;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Sets a boolean parameter of an animator to the state of the toggle on its object, waiting for the animator to be
/// ready where it is not yet.
class ToggleAnimator final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleAnimator>& type);

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void Apply();
    bool AnimatorReady() const;
    Engine::Routine ApplyWhenReady();

    Engine::Ref<Engine::Animator> animator;
    std::string stateName;  ///< The boolean parameter.
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
