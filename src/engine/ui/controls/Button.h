#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

/// A selectable that tells its listeners when it is clicked with the left button or submitted.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    /// Clicks it from code, as a user would.
    void Press();

    Event<> onClick;
};

}  // namespace Engine
