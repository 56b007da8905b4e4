#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Selectable;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Lets controls be used by the state of the toggle on its object: `actives` while it is on, `deactives` while off.
class ToggleInteractable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleInteractable>& type);

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void Apply() const;

    std::vector<Engine::Ref<Engine::Selectable>> actives;
    std::vector<Engine::Ref<Engine::Selectable>> deactives;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
