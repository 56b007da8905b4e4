#pragma once

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Graphic;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Tints a graphic by the state of the toggle on its object: `toggledColor` while on, the graphic's own first colour
/// while off, at once or over `transitTime`; with `autoHide` a graphic that ends transparent is switched off.
class ToggleColor final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleColor>& type);

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnUpdate() override;
    void Apply();
    void HideWhenClear() const;

    Engine::Ref<Engine::Graphic> graphic;
    Engine::Color toggledColor{1.0f, 1.0f, 1.0f, 1.0f};
    float transitTime = 0.1f;  ///< Seconds.
    bool autoHide = true;
    Engine::Color color;  ///< The off colour.
    Engine::Color colorFrom;
    Engine::Color colorTo;
    float leftTime = -1.0f;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
