#pragma once

#include "engine/scene/Routine.h"
#include "ui/framework/variables/UIVariableBindBool.h"

namespace Engine {
class CanvasGroup;
}

namespace Corvane {

enum class TransitionModeEnum : int32_t { Instant = 0, Fade = 1 };

/// Shows its object while the result is true: at once, or fading a canvas group on the object in or out.
class UIVariableBindActive final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindActive>& type);

    TransitionModeEnum transitionMode = TransitionModeEnum::Instant;
    float transitionTime = 0.1f;  ///< Seconds of a fade.

private:
    void OnValueChanged() override;
    Engine::Routine Fade(Engine::Ref<Engine::CanvasGroup> group, float targetAlpha, bool targetActive);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
};

}  // namespace Corvane
