/*
 * Passes one of two grey levels to the grayscale effect on the same object, chosen by the boolean
 * result on each notice.
 */
#include "ui/framework/variables/UIVariableBindGray.h"

#include "engine/scene/GameObject.h"
#include "ui/framework/effects/UIGrayscale.h"

namespace Corvane {

void UIVariableBindGray::Describe(Engine::TypeBuilder<UIVariableBindGray>& type) {
    type.Named("Corvane.UIVariableBindGray").Base<UIVariableBindBool>();
    type.Stored<&UIVariableBindGray::enabledGray>("enabledGray").Scripted();
    type.Stored<&UIVariableBindGray::disabledGray>("disabledGray").Scripted();
}

void UIVariableBindGray::OnValueChanged() {
    // Looked up again on each notice while none is found; without one the result is not evaluated.
    if (!grayscale) {
        grayscale = GetGameObject().GetComponent<UIGrayscale>();
    }
    if (grayscale) {
        grayscale->SetGrayScale(GetResult() ? enabledGray : disabledGray);
    }
}

}  // namespace Corvane
