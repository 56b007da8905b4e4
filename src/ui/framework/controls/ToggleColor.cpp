/*
 * Drives a graphic's colour from a toggle: a toggle event or an enable runs Apply, which either
 * sets the colour outright or stores a start, a target and a time left. OnUpdate then carries the
 * fade forward until the time left runs out. HideWhenClear comes after the final colour is set,
 * since it reads the alpha back from the graphic.
 */
#include "ui/framework/controls/ToggleColor.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphic/Graphic.h"
#include "ui/framework/variables/UIVariable.h"

namespace Corvane {

void ToggleColor::Describe(Engine::TypeBuilder<ToggleColor>& type) {
    type.Named("Corvane.ToggleColor").Base<Engine::Component>();
    type.Stored<&ToggleColor::graphic>("graphic");
    type.Stored<&ToggleColor::toggledColor>("toggledColor");
    type.Stored<&ToggleColor::transitTime>("transitTime");
    type.Stored<&ToggleColor::autoHide>("autoHide");
}

void ToggleColor::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (!Engine::Log::Assert(static_cast<bool>(toggle), "ToggleColor needs a toggle on its object")) {
        return;
    }
    // Read before Apply, which may overwrite the graphic's colour and with it the only source of
    // the off colour.
    if (graphic) {
        color = graphic->GetColor();
    }
    Apply();
    listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
}

void ToggleColor::Apply() {
    if (!graphic || !toggle) {
        return;
    }
    const bool on = toggle->IsOn();
    if (transitTime > 0.0f) {
        // Starting from the colour shown now lets a toggle flipped in mid-fade turn back without a
        // jump.
        colorFrom = graphic->GetColor();
        colorTo = on ? toggledColor : color;
        leftTime = transitTime;
        if (autoHide) {
            graphic->SetEnabled(true);
        }
        return;
    }
    if (on) {
        graphic->SetColor(toggledColor);
        if (autoHide) {
            graphic->SetEnabled(true);
        }
        return;
    }
    graphic->SetColor(color);
    HideWhenClear();
}

void ToggleColor::OnUpdate() {
    if (leftTime <= 0.0f || !graphic) {
        return;
    }
    leftTime -= Engine::Time::DeltaTime();
    if (leftTime > 0.0f) {
        // Rises towards 1: with a transitTime of 0.1 and 0.025 left, t is 0.75.
        const float t = 1.0f - leftTime / transitTime;
        graphic->SetColor({colorFrom.r + (colorTo.r - colorFrom.r) * t, colorFrom.g + (colorTo.g - colorFrom.g) * t,
                           colorFrom.b + (colorTo.b - colorFrom.b) * t, colorFrom.a + (colorTo.a - colorFrom.a) * t});
        return;
    }
    // The last frame can overshoot the time, so the exact target is set.
    graphic->SetColor(colorTo);
    HideWhenClear();
}

void ToggleColor::HideWhenClear() const {
    if (autoHide && Approximately(graphic->GetColor().a, 0.0f)) {
        graphic->SetEnabled(false);
    }
}

}  // namespace Corvane
