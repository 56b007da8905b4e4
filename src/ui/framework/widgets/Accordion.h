#pragma once

#include "engine/ui/controls/Toggle.h"

namespace Engine {
class HorizontalOrVerticalLayoutGroup;
class LayoutElement;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Corvane {

/// The list of an accordion: how its entries open and close.
class Accordion final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Accordion>& type);

    enum class Transition : int32_t { Instant = 0, Tween = 1 };

    Transition transitionType = Transition::Instant;
    float transitionDuration = 0.3f;  ///< Seconds.
};

/// An entry of an accordion: a toggle that opens and closes the panel below it, at once or over the accordion's
/// duration, and scrolls the list so that an opened panel comes into view.
class AccordionElement final : public Engine::Toggle {
public:
    static void Describe(Engine::TypeBuilder<AccordionElement>& type);

    /// Applies the toggle's state again.
    void Refresh() { OnValueChanged(IsOn()); }
    void OnValueChanged(bool state);
    /// The panel's natural preferred height; 0 without a panel.
    float GetExpandedHeight();
    void SetHeight(float height);
    void AdjustScroll(Engine::ScrollRect& scroll);

    Engine::Ref<Engine::LayoutElement> content;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void Step();

    Engine::Ref<Engine::HorizontalOrVerticalLayoutGroup> contentLayout;
    float layoutSpacing = 0.0f;
    Engine::Ref<Accordion> accordion;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Subscription listening;

    float tween = -1.0f;
    int32_t tweenFrame = 0;
    float tweenFrom = -1.0f;
    float tweenTo = 0.0f;
    float spacingFrom = 0.0f;
    float spacingTo = 0.0f;
    bool tweenActive = false;
    float normalizePosition = -1.0f;
};

}  // namespace Corvane
