#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "ui/framework/variables/UIVariableBindActive.h"

namespace Engine {
class CanvasGroup;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Shows and hides objects by the state of the toggle on its object, at once or fading their canvas groups.
class ToggleActivator final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleActivator>& type);

    /// Switches one object: a fade where the mode and a canvas group on it allow one, else at once.
    void Transite(Engine::GameObject& object, bool on);
    /// Fades the group to `alphaTarget` over the transition time, then sets its object's activity.
    Engine::Routine TransiteFade(Engine::Ref<Engine::CanvasGroup> group, float alphaTarget, bool activeTarget);

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnStart() override;
    void Apply();

    std::vector<Engine::Ref<Engine::GameObject>> actives;        ///< Follow the toggle.
    std::vector<Engine::Ref<Engine::GameObject>> deactives;      ///< Do the opposite.
    std::vector<Engine::Ref<Engine::GameObject>> activesOnly;    ///< Switched on when it turns on.
    std::vector<Engine::Ref<Engine::GameObject>> deactivesOnly;  ///< Switched off when it turns off.
    TransitionModeEnum transitionMode = TransitionModeEnum::Instant;
    float transitionTime = 0.1f;  ///< Seconds of a fade.
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
