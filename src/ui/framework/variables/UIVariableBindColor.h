#pragma once

#include <optional>

#include "engine/base/Color.h"
#include "ui/framework/variables/UIVariableBindBool.h"

namespace Engine {
class Graphic;
class Shadow;
}  // namespace Engine

namespace Corvane {

/// Colours the graphic on its object by the result, and its shadow or outline too: true gives `enabledColor` and
/// the shadow's own colour as first found, false `disabledColor` for both.
class UIVariableBindColor final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindColor>& type);

    Engine::Color enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};

private:
    void OnValueChanged() override;

    Engine::Ref<Engine::Graphic> graphic;
    Engine::Ref<Engine::Shadow> shadow;
    std::optional<Engine::Color> shadowColor;
};

}  // namespace Corvane
