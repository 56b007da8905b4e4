#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Game {

/// Asks the scripts to show a click effect whenever a press lands on the UI: the primary button going down, or the
/// first finger touching, over a UI element.
class UIMouseClick : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIMouseClick>& type);

    std::vector<Engine::Ref<Engine::GameObject>> effects;  ///< Templates the scripts choose from.
    Engine::Ref<Engine::GameObject> effectInstance;        ///< The effect on show, which the scripts may reuse.

private:
    void OnStart() override;
    void OnUpdate() override;

    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Canvas> canvas;
};

}  // namespace Game
