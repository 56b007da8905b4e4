/*
 * Connects variables to the text, slider and dropdown on the same object, plus one bind that only
 * follows its variable. On binding, each class looks up its variables by name, keeps weak
 * references to them and registers handlers; a handler reads the value afresh and writes it to the
 * control. The reference is locked on every use, so a variable that has gone away is skipped. The
 * slider can also spread a change over several frames: its handler then records only the target,
 * and the per-frame update moves towards it.
 */
#include "ui/framework/variables/UIVariableBindText.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextGraphic.h"

namespace Corvane {

void UIVariableBindText::Describe(Engine::TypeBuilder<UIVariableBindText>& type) {
    type.Named("Corvane.UIVariableBindText").Base<UIVariableBind>();
    type.Stored<&UIVariableBindText::paramBinds>("paramBinds");
    type.Stored<&UIVariableBindText::format>("format");
    // Writing this property goes through SetFormat and so refreshes the text, while the stored
    // field above is plain data.
    type.Property<&UIVariableBindText::Format, &UIVariableBindText::SetFormat>("Format");
    type.Method<&UIVariableBindText::OnValueChanged>("OnValueChanged");
}

void UIVariableBindText::SetFormat(const std::string& value) {
    if (value != format) {
        format = value;
        OnValueChanged();
    }
}

void UIVariableBindText::BindVariables() {
    if (paramBinds.empty()) {
        return;
    }
    // Sized to match the names and filled by index, so that "{1}" still means the second name when
    // the first one finds no variable. Leaving out the failures would shift every later
    // placeholder.
    paramVariables.assign(paramBinds.size(), {});
    for (size_t i = 0; i < paramBinds.size(); ++i) {
        paramVariables[i] =
            Bind(paramBinds[i], [](UIVariableBind& self) { static_cast<UIVariableBindText&>(self).OnValueChanged(); });
    }
    OnValueChanged();
}

void UIVariableBindText::UnbindVariables() {
    paramVariables.clear();
    UIVariableBind::UnbindVariables();
}

void UIVariableBindText::OnValueChanged() {
    if (!text) {
        text = GetGameObject().GetComponent<Engine::TextGraphic>();
    }
    // SetFormat can lead here before binding or after unbinding. Nothing is written then, and the
    // text keeps what it shows.
    if (!text || !binded || paramVariables.empty()) {
        return;
    }
    if (!format.empty()) {
        std::vector<Engine::FormatArgument> arguments(paramBinds.size());
        // An argument whose variable is gone stays empty but keeps its place. The second bound
        // matters because paramBinds is public and may have grown since the variables were bound.
        for (size_t i = 0; i < arguments.size() && i < paramVariables.size(); ++i) {
            if (const std::shared_ptr<UIVariable> variable = paramVariables[i].lock()) {
                arguments[i] = variable->ValueObject();
            }
        }
        // A pattern that fails throws before SetText is entered, so the previous text survives and
        // only the log tells of the error.
        try {
            text->SetText(Engine::FormatPattern(format, arguments));
        } catch (const std::exception& error) {
            Engine::Log::Error("{}: {}", GetGameObject().Name(), error.what());
        }
        return;
    }
    const std::shared_ptr<UIVariable> variable = paramVariables[0].lock();
    const Engine::FormatArgument first = variable ? variable->ValueObject() : Engine::FormatArgument();
    // An empty value, from a missing variable or from one that holds nothing, leaves the text
    // alone instead of blanking it.
    if (!std::holds_alternative<std::monostate>(first)) {
        text->SetText(Engine::FormatValue(first));
    }
}

void UIVariableBindSlider::Describe(Engine::TypeBuilder<UIVariableBindSlider>& type) {
    type.Named("Corvane.UIVariableBindSlider").Base<UIVariableBind>();
    type.Stored<&UIVariableBindSlider::valueBind>("valueBind");
    type.Stored<&UIVariableBindSlider::tweenSpeed>("tweenSpeed").Scripted();
    type.Stored<&UIVariableBindSlider::tweenType>("tweenType").Scripted();
    type.Method<&UIVariableBindSlider::OnValueInitialized>("OnValueInitialized");
    type.Method<&UIVariableBindSlider::OnValueChanged>("OnValueChanged");
}

void UIVariableBindSlider::BindVariables() {
    const std::shared_ptr<UIVariable> variable = FindVariable(valueBind);
    if (!variable) {
        // An empty name means that no variable is wanted and passes silently; only a name that
        // finds nothing is worth a warning.
        if (!valueBind.empty()) {
            Log().LogWarning(Logger::Context(this), "{0} can not find a variable {1}", GetGameObject().Name(),
                             valueBind);
        }
        return;
    }
    valueVariable = variable;
    // Two handlers: an initialisation jumps, a change may move there.
    BindEach(
        variable, [](UIVariableBind& self) { static_cast<UIVariableBindSlider&>(self).OnValueInitialized(); },
        [](UIVariableBind& self) { static_cast<UIVariableBindSlider&>(self).OnValueChanged(); });
    OnValueInitialized();
}

void UIVariableBindSlider::UnbindVariables() {
    valueVariable.reset();
    // Ends a move in progress, so that OnUpdate does not go on towards the value of a variable
    // that is no longer bound.
    playingTween = false;
    UIVariableBind::UnbindVariables();
}

void UIVariableBindSlider::OnValueInitialized() {
    const std::shared_ptr<UIVariable> variable = valueVariable.lock();
    if (!variable) {
        return;
    }
    targetValue = variable->GetFloat();
    playingTween = false;
    if (const auto slider = GetGameObject().GetComponent<Engine::Slider>()) {
        slider->SetValue(targetValue);
    }
}

void UIVariableBindSlider::OnValueChanged() {
    const std::shared_ptr<UIVariable> variable = valueVariable.lock();
    if (!variable) {
        return;
    }
    targetValue = variable->GetFloat();
    // With a speed, only the target is recorded here. A further change during the move replaces
    // the target, and the slider carries on from where it stands.
    if (tweenSpeed > 0.0f) {
        playingTween = true;
        return;
    }
    playingTween = false;
    if (const auto slider = GetGameObject().GetComponent<Engine::Slider>()) {
        slider->SetValue(targetValue);
    }
}

void UIVariableBindSlider::OnUpdate() {
    // Written as a negated comparison so that a NaN speed is turned away as well.
    if (!playingTween || !(tweenSpeed > 0.0f)) {
        return;
    }
    const auto slider = GetGameObject().GetComponent<Engine::Slider>();
    if (!slider) {
        return;
    }
    const float value = slider->Value();
    // Needed even though the flag is still set: a step exactly as long as the distance reaches the
    // target without clearing it. Without this check, IncreaseOnly would then take its wrapping
    // branch and run away from the target.
    if (Approximately(value, targetValue)) {
        return;
    }
    const float step = tweenSpeed * Engine::Time::DeltaTime();
    const auto approach = [&] {
        // The last step lands on the target itself, which keeps the slider from swinging around
        // it. At speed 2 and a frame of 0.02 s the step is 0.04, so a distance of 0.03 is closed
        // at once.
        if (step > std::abs(targetValue - value)) {
            slider->SetValue(targetValue);
            playingTween = false;
        } else {
            slider->SetValue(value + (targetValue > value ? step : -step));
        }
    };
    switch (tweenType) {
        case TweenType::DoubleWay:
            approach();
            return;
        case TweenType::IncreaseOnly:
            if (targetValue > value) {
                approach();
            } else {
                // The target lies behind, so the slider runs up to its maximum and starts again
                // from its minimum. On a range of 0 to 1 with step 0.15, going from 0.9 to 0.2
                // gives 0 (1.05 is past the end), then 0.15, then 0.2.
                const float next = value + step;
                slider->SetValue(next >= slider->MaxValue() ? slider->MinValue() : next);
            }
            return;
        case TweenType::DecreaseOnly:
            if (targetValue < value) {
                approach();
            } else {
                // The mirror case: down to the minimum, then on from the maximum until the target
                // lies below the slider.
                const float next = value - step;
                slider->SetValue(next <= slider->MinValue() ? slider->MaxValue() : next);
            }
            return;
    }
}

void UIVariableBindDrapdown::Describe(Engine::TypeBuilder<UIVariableBindDrapdown>& type) {
    type.Named("Corvane.UIVariableBindDrapdown").Base<UIVariableBind>();
    type.Stored<&UIVariableBindDrapdown::valueBind>("valueBind");
    type.Method<&UIVariableBindDrapdown::OnValueChanged>("OnValueChanged");
}

void UIVariableBindDrapdown::BindVariables() {
    valueVariable =
        Bind(valueBind, [](UIVariableBind& self) { static_cast<UIVariableBindDrapdown&>(self).OnValueChanged(); });
    // Selects the current option without waiting for the variable to change.
    OnValueChanged();
}

void UIVariableBindDrapdown::UnbindVariables() {
    valueVariable.reset();
    UIVariableBind::UnbindVariables();
}

void UIVariableBindDrapdown::OnValueChanged() {
    const std::shared_ptr<UIVariable> variable = valueVariable.lock();
    const auto dropdown = GetGameObject().GetComponent<Engine::Dropdown>();
    if (variable && dropdown) {
        dropdown->SetValue(variable->GetInteger());
    }
}

void UIVariableBindAttach::Describe(Engine::TypeBuilder<UIVariableBindAttach>& type) {
    type.Named("Corvane.UIVariableBindAttach").Base<UIVariableBind>();
    type.Stored<&UIVariableBindAttach::assetBind>("assetBind");
    type.Method<&UIVariableBindAttach::OnAssetChanged>("OnAssetChanged");
}

void UIVariableBindAttach::BindVariables() {
    // Unlike the other binds, this one makes no first call to its handler, as there is nothing to
    // show.
    assetVariable =
        Bind(assetBind, [](UIVariableBind& self) { static_cast<UIVariableBindAttach&>(self).OnAssetChanged(); });
}

void UIVariableBindAttach::UnbindVariables() {
    assetVariable.reset();
    UIVariableBind::UnbindVariables();
}

}  // namespace Corvane
