#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Flips its objects on and off at each click of the button on its object, or each time the toggle there turns on.
class ButtonActivator final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ButtonActivator>& type);

private:
    void OnCreate() override;
    void Flip() const;

    std::vector<Engine::Ref<Engine::GameObject>> objects;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
