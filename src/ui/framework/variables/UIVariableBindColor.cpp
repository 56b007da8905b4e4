/*
 * Colours the object's graphic and shadow from the boolean result, looking each of them up on a
 * notice until it is found.
 */
#include "ui/framework/variables/UIVariableBindColor.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/graphic/Shadow.h"

namespace Corvane {

void UIVariableBindColor::Describe(Engine::TypeBuilder<UIVariableBindColor>& type) {
    type.Named("Corvane.UIVariableBindColor").Base<UIVariableBindBool>();
    type.Stored<&UIVariableBindColor::enabledColor>("enabledColor").Scripted();
    type.Stored<&UIVariableBindColor::disabledColor>("disabledColor").Scripted();
}

void UIVariableBindColor::OnValueChanged() {
    if (!graphic) {
        graphic = GetGameObject().GetComponent<Engine::Graphic>();
    }
    // The shadow's own colour is read just once, before the first write below. Read again after a
    // false result, it would yield `disabledColor`, and the original could not be restored.
    if (!shadowColor) {
        shadow = GetGameObject().GetComponent<Engine::Shadow>();
        if (shadow) {
            shadowColor = shadow->EffectColor();
        }
    }
    const bool result = GetResult();
    if (graphic) {
        graphic->SetColor(result ? enabledColor : disabledColor);
    }
    if (shadow && shadowColor) {
        shadow->SetEffectColor(result ? *shadowColor : disabledColor);
    }
}

}  // namespace Corvane
