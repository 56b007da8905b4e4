/*
 * Opens and closes the panel of a list entry when its toggle changes, and scrolls the list towards
 * a panel that is opening. OnValueChanged either applies the new state at once or arms a
 * transition, which Step then measures in a later frame and runs frame by frame. While a panel
 * opens, each step calls AdjustScroll, which only stores a goal in normalizePosition; Step moves
 * the scroll position towards it from the next frame on. Negative values of tween, tweenFrom and
 * normalizePosition mean idle, not yet measured and no goal.
 */
#include "ui/framework/widgets/Accordion.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/rect/RectTransform.h"

namespace Corvane {
namespace {

/// Normalised units a second at which an opened entry scrolls into view.
constexpr float kScrollSpeed = 2.5f;

}  // namespace

void Accordion::Describe(Engine::TypeBuilder<Accordion>& type) {
    type.Named("Corvane.Accordion").Base<Engine::Component>();
    type.Stored<&Accordion::transitionType>("transitionType");
    type.Stored<&Accordion::transitionDuration>("transitionDuration");
    type.Property(
        "TransitionType", [](const Accordion& self) { return self.transitionType; },
        [](Accordion& self, Transition value) { self.transitionType = value; });
    type.Property(
        "TransitionDuration", [](const Accordion& self) { return self.transitionDuration; },
        [](Accordion& self, float value) { self.transitionDuration = value; });
}

void AccordionElement::Describe(Engine::TypeBuilder<AccordionElement>& type) {
    type.Named("Corvane.AccordionElement").Base<Engine::Toggle>();
    type.Stored<&AccordionElement::content>("content");
    type.Method<&AccordionElement::Refresh>("Refresh");
}

void AccordionElement::OnCreate() {
    Toggle::OnCreate();
    if (content) {
        contentLayout = content->GetGameObject().GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
        // Remembered before any transition changes it: this is the spacing that an open panel
        // returns to and is measured with.
        layoutSpacing = contentLayout ? contentLayout->Spacing() : 0.0f;
    }
    accordion = GetGameObject().GetComponentInParent<Accordion>();
    scrollRect = GetGameObject().GetComponentInParent<Engine::ScrollRect>();
    transition = Transition::None;
    toggleTransition = ToggleTransition::None;
    const Engine::Ref<AccordionElement> self(this);
    listening = onValueChanged.Add([self](bool state) {
        if (self) {
            self->OnValueChanged(state);
        }
    });
    // Brings the panel in line with the toggle's initial state, since no change has been reported
    // yet. With Tween set, this too runs as a transition.
    OnValueChanged(IsOn());
}

void AccordionElement::OnValueChanged(bool state) {
    if (!content) {
        return;
    }
    if (accordion && accordion->transitionType == Accordion::Transition::Tween) {
        tween = accordion->transitionDuration;
        tweenFrame = Engine::Time::FrameCount();
        // Marks the start as unmeasured, so that Step works out both ends again for this change.
        tweenFrom = -1.0f;
        if (state) {
            // The panel must be active to be laid out before it is measured. A closing panel stays
            // active until its transition ends.
            content->GetGameObject().SetActive(true);
        }
        return;
    }
    content->GetGameObject().SetActive(state);
    // A height of -1 lifts the override, so the panel takes its natural height.
    SetHeight(state ? -1.0f : 0.0f);
}

// Lifts the height override and restores the full spacing for the measurement, then puts both
// back, so it can be called while a transition holds them at other values.
float AccordionElement::GetExpandedHeight() {
    if (!content) {
        return 0.0f;
    }
    const float kept = content->PreferredHeight();
    content->SetPreferredHeight(-1.0f);
    // Measured with the panel's own spacing, which a transition may have taken down, and from fresh layout inputs:
    // an opened panel must not end short of its content.
    const float keptSpacing = contentLayout ? contentLayout->Spacing() : 0.0f;
    if (contentLayout) {
        contentLayout->SetSpacing(layoutSpacing);
        contentLayout->CalculateLayoutInputHorizontal();
        contentLayout->CalculateLayoutInputVertical();
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(&content->GetTransform());
    const float natural = rect ? Engine::LayoutUtility::GetPreferredHeight(*rect) : 0.0f;
    if (contentLayout) {
        contentLayout->SetSpacing(keptSpacing);
    }
    content->SetPreferredHeight(kept);
    return natural;
}

void AccordionElement::SetHeight(float height) {
    if (content) {
        content->SetPreferredHeight(height);
    }
}

void AccordionElement::OnUpdate() {
    Step();
}

void AccordionElement::Step() {
    // When another entry of the group has been opened, this one gives up its scroll goal;
    // otherwise both would pull the same list.
    if (Group() && !IsOn() && Group()->AnyTogglesOn()) {
        normalizePosition = -1.0f;
    }
    if (normalizePosition >= 0.0f && scrollRect) {
        const float step = kScrollSpeed * Engine::Time::DeltaTime();
        const float now = scrollRect->VerticalNormalizedPosition();
        // The last stretch lands exactly on the goal; stepping on regardless would swing back and
        // forth around it.
        if (std::abs(now - normalizePosition) <= step) {
            scrollRect->SetVerticalNormalizedPosition(normalizePosition);
            normalizePosition = -1.0f;
        } else {
            scrollRect->SetVerticalNormalizedPosition(now + (normalizePosition > now ? step : -step));
        }
    }
    // Zero still counts as running, so a transition of duration 0 gets its one step to the end.
    if (tween < 0.0f || !content) {
        return;
    }
    if (tweenFrom < 0.0f) {
        if (Engine::Time::FrameCount() <= tweenFrame) {
            return;  // Measured from the frame after the request, once the panel has been laid out.
        }
        // The direction is fixed here for the whole transition, as the ends below and the final
        // activation must agree on it.
        tweenActive = IsOn();
        const float expanded = GetExpandedHeight();
        tweenFrom = tweenActive ? 0.0f : expanded;
        tweenTo = tweenActive ? expanded : 0.0f;
        spacingFrom = tweenActive ? 0.0f : layoutSpacing;
        spacingTo = tweenActive ? layoutSpacing : 0.0f;
    }
    const float duration = accordion ? accordion->transitionDuration : 0.0f;
    // A duration of 0 or less goes to the end at once.
    const float left = duration > 0.0f ? std::clamp(tween / duration, 0.0f, 1.0f) : 0.0f;
    // The share of time left runs from 1 to 0, so the height moves linearly from start to end.
    // Opening to 200 over 0.3 seconds with 0.15 left gives 200 + (0 - 200) * 0.5 = 100.
    SetHeight(tweenTo + (tweenFrom - tweenTo) * left);
    if (contentLayout) {
        contentLayout->SetSpacing(spacingTo + (spacingFrom - spacingTo) * left);
    }
    tween -= Engine::Time::DeltaTime();
    if (tween <= 0.0f) {
        // The frame that uses up the time writes the exact end values, and only then is a closed
        // panel deactivated, so it stays visible while it shrinks.
        SetHeight(tweenTo);
        if (contentLayout) {
            contentLayout->SetSpacing(spacingTo);
        }
        content->GetGameObject().SetActive(tweenActive);
        tween = -1.0f;
    }
    if (tweenActive && scrollRect) {
        AdjustScroll(*scrollRect);
    }
}

// Adds up the list's active children from the top to find where this entry begins and its panel
// ends. The entry and its panel must both be direct children of the list, because they are
// recognised during that walk.
void AccordionElement::AdjustScroll(Engine::ScrollRect& scroll) {
    Engine::RectTransform* list = scroll.content.Get();
    if (!list) {
        return;
    }
    const auto listLayout = list->GetGameObject().GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
    const float spacing = listLayout ? listLayout->Spacing() : 0.0f;
    const std::vector<Engine::Transform*> children = list->Children();
    float total = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        auto* child = dynamic_cast<Engine::RectTransform*>(children[i]);
        // Inactive children take up no room in the layout, so neither their height nor a gap is
        // counted.
        if (!child || !child->GetGameObject().ActiveSelf()) {
            continue;
        }
        if (child == &GetTransform()) {
            top = total;
        }
        total += Engine::LayoutUtility::GetPreferredHeight(*child);
        if (content && child == &content->GetTransform()) {
            bottom = total;
        }
        if (i + 1 < children.size()) {
            total += spacing;
        }
    }
    const Engine::RectTransform* view =
        scroll.viewport ? scroll.viewport.Get() : dynamic_cast<Engine::RectTransform*>(&scroll.GetTransform());
    const float viewHeight = view ? view->GetRect().height : 0.0f;
    const float room = total - viewHeight;
    if (room <= 0.0f) {
        return;
    }
    // The vertical normalised position is 1 at the top, so this is the distance from the list's
    // top to the view's top.
    const float scrolled = room * (1.0f - scroll.VerticalNormalizedPosition());
    // An entry that fits with its panel is aligned by its bottom edge, a taller one by its top so
    // that its heading stays in sight. With a view of 400, a list of 1000, top 500 and bottom 700,
    // the target is 300, and the goal below becomes 1 - 300 / 600 = 0.5.
    const float target = bottom - top < viewHeight ? bottom - viewHeight : top;
    if (top < scrolled || bottom > viewHeight + scrolled) {
        // Clamping also keeps the goal from going negative, which would read as no goal.
        normalizePosition = std::clamp(1.0f - target / room, 0.0f, 1.0f);
    }
}

}  // namespace Corvane
