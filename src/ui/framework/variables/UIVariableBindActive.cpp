/*
 * Turns the combined result of the variables into the active state of the object, either directly
 * or at the end of an alpha fade. The fade is a routine that runs frame by frame, so it is used
 * only with a canvas group and an object active in the hierarchy; otherwise the state is set at
 * once.
 */
#include "ui/framework/variables/UIVariableBindActive.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Corvane {

void UIVariableBindActive::Describe(Engine::TypeBuilder<UIVariableBindActive>& type) {
    type.Named("Corvane.UIVariableBindActive").Base<UIVariableBindBool>();
    type.Stored<&UIVariableBindActive::transitionMode>("transitionMode").Scripted();
    type.Stored<&UIVariableBindActive::transitionTime>("transitionTime").Scripted();
}

void UIVariableBindActive::OnValueChanged() {
    const bool result = GetResult();
    Engine::GameObject& object = GetGameObject();
    if (transitionMode == TransitionModeEnum::Instant) {
        object.SetActive(result);
        return;
    }
    if (!canvasGroup) {
        canvasGroup = object.GetComponent<Engine::CanvasGroup>();
    }
    if (!canvasGroup) {
        object.SetActive(result);
        return;
    }
    // Active even when fading out, since the fade has to be seen; if a parent is inactive the
    // object still is not active in the hierarchy, and the result is applied directly.
    object.SetActive(true);
    if (!object.ActiveInHierarchy()) {
        object.SetActive(result);
        return;
    }
    // An older fade would keep writing alpha and set its own final state; the new one starts from
    // the alpha reached so far.
    StopAllRoutines();
    StartRoutine(Fade(canvasGroup, result ? 1.0f : 0.0f, result));
}

Engine::Routine UIVariableBindActive::Fade(Engine::Ref<Engine::CanvasGroup> group, float targetAlpha,
                                           bool targetActive) {
    float left = transitionTime;
    const float startAlpha = group ? group->Alpha() : 0.0f;
    while (left > 0.0f) {
        co_await Engine::NextFrame{};
        if (!group) {
            co_return;
        }
        left -= Engine::Time::DeltaTime();
        // With 0.1 s and frames of 0.04 s, t runs 0.4, 0.8, then 1.2 clamped to 1, so the last
        // step lands on the target.
        const float t = std::clamp(1.0f - left / transitionTime, 0.0f, 1.0f);
        group->SetAlpha(startAlpha + (targetAlpha - startAlpha) * t);
    }
    if (group) {
        group->GetGameObject().SetActive(targetActive);
    }
}

}  // namespace Corvane
