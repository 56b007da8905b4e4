/*
 * Polls the input field on its object each frame and switches the placeholder's object to match
 * focus and content.
 */
#include "ui/widgets/text/UIPalceholder.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/InputField.h"

namespace Game {

void UIPalceholder::Describe(Engine::TypeBuilder<UIPalceholder>& type) {
    type.Named("UIPalceholder").Base<Engine::Component>();
}

void UIPalceholder::OnStart() {
    field = GetGameObject().GetComponent<Engine::InputField>();
}

void UIPalceholder::OnUpdate() {
    if (!field || !field->placeholder) {
        return;
    }
    Engine::GameObject& placeholder = field->placeholder->GetGameObject();
    // Unfocused with text in it, the field matches neither branch and the placeholder stays as it
    // was.
    if (field->IsFocused()) {
        placeholder.SetActive(false);
    } else if (field->GetText().empty()) {
        placeholder.SetActive(true);
    }
}

}  // namespace Game
