/*
 * Switches each control's target by whether its level list allows the level in force. OnCreate
 * registers for level changes and, without an override, applies the current level at once; changes
 * of the global level are ignored while an override is set. Apply records the level it showed,
 * which the override calls compare against to skip needless switching.
 */
#include "render/core/quality/QualityControlActive.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/quality/QualityConfig.h"

namespace Corvane {

void ControlItem::Describe(Engine::TypeBuilder<ControlItem>& type) {
    type.Named("Corvane.ControlItem");
    type.Stored<&ControlItem::Target>("Target");
    type.Stored<&ControlItem::EnabledLevels>("EnabledLevels");
}

void QualityControlActive::Describe(Engine::TypeBuilder<QualityControlActive>& type) {
    type.Named("Corvane.QualityControlActive").Base<Engine::Component>();
    type.Stored<&QualityControlActive::controls>("controls");
    type.Stored<&QualityControlActive::overrideLevel>("overrideLevel");
    type.Stored<&QualityControlActive::isBestFlagByArt>("isBestFlagByArt").Scripted();
    type.Method<&QualityControlActive::SetOverrideLevel>("SetOverrideLevel");
    type.Method<&QualityControlActive::ResetOverrideLevel>("ResetOverrideLevel");
}

void QualityControlActive::OnCreate() {
    const Engine::Ref<QualityControlActive> self(this);
    listener = QualityConfig::ListenQualityChanged([self] {
        // The listener can still run from SetQualityLevel's copy after OnDestroy has removed it,
        // hence the test of self.
        if (self && self->overrideLevel < 0) {
            self->Apply(QualityConfig::GetQualityLevel());
        }
    });
    if (overrideLevel < 0) {
        Apply(QualityConfig::GetQualityLevel());
    }
}

void QualityControlActive::OnDestroy() {
    QualityConfig::UnlistenQualtiy(listener);
    listener.reset();
}

void QualityControlActive::SetOverrideLevel(int32_t level) {
    overrideLevel = level;
    // Against the level last applied, not the global one: an earlier override may be showing.
    if (level != lastAppliedLevel) {
        Apply(level);
    }
}

void QualityControlActive::ResetOverrideLevel() {
    const int32_t global = QualityConfig::GetQualityLevel();
    // With global level 1 and an override of 3, a global change to 2 is passed over; the reset
    // then applies 2.
    if (global != lastAppliedLevel) {
        Apply(global);
    }
    overrideLevel = -1;
}

void QualityControlActive::Apply(int32_t level) {
    lastAppliedLevel = level;
    for (const ControlItem& control : controls) {
        Engine::Object* target = control.Target.Get();
        if (!target) {
            continue;
        }
        // With EnabledLevels {false, true}, level 1 is on, while 0, 2 and -1 are off.
        const bool on = level >= 0 && static_cast<size_t>(level) < control.EnabledLevels.size() &&
                        control.EnabledLevels[static_cast<size_t>(level)];
        // Component is tried first; a target of neither kind is left as it is.
        if (auto* component = dynamic_cast<Engine::Component*>(target)) {
            component->SetEnabled(on);
        } else if (auto* gameObject = dynamic_cast<Engine::GameObject*>(target)) {
            gameObject->SetActive(on);
        }
    }
}

}  // namespace Corvane
