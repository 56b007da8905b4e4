/*
 * Gives a control its look and its place in keyboard navigation. Pointer and selection events set
 * three flags, from which Evaluate derives one state and fades the target graphic to that state's
 * colour. The selection itself belongs to the EventSystem: Select only asks for it, and the flag
 * follows through OnSelect and OnDeselect. Enabled controls stand in one shared list, which
 * FindSelectable searches for the best neighbour when a move event arrives. Code that changes a
 * flag has to call Evaluate afterwards, or the graphic keeps its old tint.
 */
#include "engine/ui/controls/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {
namespace {

// The one list all controls share through Service: OnEnable adds to it, OnDisable removes, and
// AllSelectables drops references that have become empty.
struct Selectables {
    std::vector<Ref<Selectable>> list;
};

/// The point on the edge of the rectangle that faces the direction, in world space.
Vector3 EdgePoint(const Transform& transform, Vector2 direction) {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform);
    // A transform without a rectangle has no edge, and a zero direction would divide by zero
    // below; both use the position.
    if (!rect || direction == Vector2(0.0f)) {
        return transform.Position();
    }
    const Rect& area = rect->GetRect();
    // Scaled until its larger component is 1, so that half the size reaches the edge. A direction
    // of (0.6, 0.8) becomes (0.75, 1), which in a rectangle of 200 by 100 lies 75 right of and 50
    // above the centre, on the top edge.
    const Vector2 along = direction / std::max(std::fabs(direction.x), std::fabs(direction.y));
    const Vector2 local = area.Center() + along * area.Size() * 0.5f;
    return rect->TransformPoint(Vector3(local, 0.0f));
}

}  // namespace

void ColorBlock::Describe(TypeBuilder<ColorBlock>& type) {
    type.Named("Engine.ColorBlock");
    type.Constructor<>();
    type.Stored<&ColorBlock::normalColor>("normalColor").Scripted();
    type.Stored<&ColorBlock::highlightedColor>("highlightedColor").Scripted();
    type.Stored<&ColorBlock::pressedColor>("pressedColor").Scripted();
    type.Stored<&ColorBlock::selectedColor>("selectedColor").Scripted();
    type.Stored<&ColorBlock::disabledColor>("disabledColor").Scripted();
    type.Stored<&ColorBlock::colorMultiplier>("colorMultiplier").Scripted();
    type.Stored<&ColorBlock::fadeDuration>("fadeDuration").Scripted();
}

void Navigation::Describe(TypeBuilder<Navigation>& type) {
    type.Named("Engine.Navigation");
    type.Constructor<>();
    type.Stored<&Navigation::mode>("mode").Scripted();
    type.Stored<&Navigation::selectOnUp>("selectOnUp").Scripted();
    type.Stored<&Navigation::selectOnDown>("selectOnDown").Scripted();
    type.Stored<&Navigation::selectOnLeft>("selectOnLeft").Scripted();
    type.Stored<&Navigation::selectOnRight>("selectOnRight").Scripted();
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Named("Engine.Selectable").Base<Component>();
    type.Stored<&Selectable::interactable>("interactable");
    type.Stored<&Selectable::transition>("transition");
    type.Stored<&Selectable::targetGraphic>("targetGraphic");
    type.Stored<&Selectable::colors>("colors");
    type.Stored<&Selectable::navigation>("navigation");
    // These names are bound a second time, now through accessors: writing interactable,
    // targetGraphic or colors this way also updates the tint. A write to transition, a plain
    // field, shows only at the next Evaluate.
    type.Property<&Selectable::Interactable, &Selectable::SetInteractable>("interactable");
    type.Property(
        "targetGraphic", [](const Selectable& self) { return Ref<Graphic>(self.TargetGraphic()); },
        [](Selectable& self, const Ref<Graphic>& graphic) { self.SetTargetGraphic(graphic); });
    type.Property<&Selectable::Colors, &Selectable::SetColors>("colors");
    type.Property<&Selectable::GetNavigation, &Selectable::SetNavigation>("navigation");
    type.Field<&Selectable::transition>("transition");
    type.Method<&Selectable::IsInteractable>("IsInteractable");
    type.Method<&Selectable::Select>("Select");
    type.Method("FindSelectableOnLeft",
                [](const Selectable& self) { return Ref<Selectable>(self.FindSelectableOnLeft()); });
    type.Method("FindSelectableOnRight",
                [](const Selectable& self) { return Ref<Selectable>(self.FindSelectableOnRight()); });
    type.Method("FindSelectableOnUp",
                [](const Selectable& self) { return Ref<Selectable>(self.FindSelectableOnUp()); });
    type.Method("FindSelectableOnDown",
                [](const Selectable& self) { return Ref<Selectable>(self.FindSelectableOnDown()); });
    type.StaticProperty("allSelectablesArray", [] { return AllSelectables(); });
}

// Returns the shared list itself, not a copy. Enabling or disabling a control while iterating
// changes the list and can invalidate the iterators.
const std::vector<Ref<Selectable>>& Selectable::AllSelectables() {
    auto& list = Service<Selectables>().list;
    std::erase_if(list, [](const Ref<Selectable>& each) { return !each; });
    return list;
}

void Selectable::OnCreate() {
    // A graphic that was assigned beforehand wins; otherwise one on the same object is taken, if
    // there is any.
    if (!targetGraphic) {
        targetGraphic = GetGameObject().GetComponent<Graphic>();
    }
}

// Starts from a known state. The pointer flags begin as false, but the selection is read from the
// event system, since the object may have been selected before this component was enabled. The
// tint is applied without a fade, after all flags are set.
void Selectable::OnEnable() {
    Service<Selectables>().list.emplace_back(this);
    isPointerDown = false;
    isPointerInside = false;
    const EventSystem* system = EventSystem::Current();
    hasSelection = system && system->CurrentSelectedGameObject() == &GetGameObject();
    Evaluate(true);
}

void Selectable::OnDisable() {
    // Empty references go in the same pass as this control's own entry.
    std::erase_if(Service<Selectables>().list,
                  [this](const Ref<Selectable>& each) { return !each || each.Get() == this; });
    // Cleared before Evaluate, so that no press, hover or selection tints the graphic from here
    // on.
    isPointerDown = false;
    isPointerInside = false;
    hasSelection = false;
    Evaluate(true);
}

// Turning a selected control off also gives up the selection, so that keyboard input does not stay
// with a control that cannot be used. While a selection change is already running, the selection
// is left as it is.
void Selectable::SetInteractable(bool value) {
    if (value == interactable) {
        return;
    }
    interactable = value;
    if (!interactable) {
        if (EventSystem* system = EventSystem::Current();
            system && system->CurrentSelectedGameObject() == &GetGameObject() && !system->AlreadySelecting()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    Evaluate(false);
}

// The control's own flag is not enough: the canvas groups can turn it off as well, without
// SetInteractable being called.
bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableOf(GetTransform());
}

// The new graphic takes the present tint at once, without a fade. The one it replaces keeps the
// tint it had.
void Selectable::SetTargetGraphic(const Ref<Graphic>& graphic) {
    targetGraphic = graphic;
    Evaluate(true);
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    Evaluate(false);
}

// The order of the tests is the priority: disabled, pressed, selected, highlighted, normal. A
// control clicked with the mouse thus shows as pressed until the release and then as selected,
// even with the pointer still over it.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (isPointerDown) {
        return SelectionState::Pressed;
    }
    if (hasSelection) {
        return SelectionState::Selected;
    }
    return isPointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

// A control that is not active and enabled shows the normal colour whatever its flags say;
// otherwise the state comes from CurrentSelectionState. The instant flag only decides whether the
// change fades.
void Selectable::Evaluate(bool instant) {
    if (IsActiveAndEnabled() || !instant) {
        DoStateTransition(IsActiveAndEnabled() ? CurrentSelectionState() : SelectionState::Normal, instant);
    } else {
        DoStateTransition(SelectionState::Normal, true);
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Other transitions leave the graphic untouched, including a tint applied earlier.
    if (transition != Transition::ColorTint || !targetGraphic) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    // An infinite or NaN multiplier would spoil every channel, so it counts as 1.
    const float multiplier = std::isfinite(colors.colorMultiplier) ? colors.colorMultiplier : 1.0f;
    // Alpha is scaled with the rest: at a multiplier of 2, a half transparent colour of alpha 0.5
    // reaches 1.
    tint = {tint.r * multiplier, tint.g * multiplier, tint.b * multiplier, tint.a * multiplier};
    targetGraphic->CrossFadeColor(tint, instant ? 0.0f : colors.fadeDuration, true, true);
}

// Does nothing without an event system, or while a selection change is under way, which keeps a
// selection handler from starting another one inside it. The flag hasSelection is not set here but
// in OnSelect.
void Selectable::Select() {
    EventSystem* system = EventSystem::Current();
    if (system && !system->AlreadySelecting()) {
        system->SetSelectedGameObject(&GetGameObject());
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    Evaluate(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != MouseButton::Left) {
        return;
    }
    // Navigation mode None also keeps a press from selecting the control; it still shows as
    // pressed.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) {
        Select();
    }
    // Set even when the control is not interactable. This does not show, as the disabled state
    // ranks above the pressed one.
    isPointerDown = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button during a left press must not end the pressed state.
    if (eventData.button != MouseButton::Left) {
        return;
    }
    isPointerDown = false;
    Evaluate(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection = true;
    Evaluate(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection = false;
    Evaluate(false);
}

// Each direction asks its own finder, and with no neighbour the selection stays where it is. A
// direction of None is ignored.
void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir) {
        case MoveDirection::Left:
            Navigate(FindSelectableOnLeft());
            break;
        case MoveDirection::Right:
            Navigate(FindSelectableOnRight());
            break;
        case MoveDirection::Up:
            Navigate(FindSelectableOnUp());
            break;
        case MoveDirection::Down:
            Navigate(FindSelectableOnDown());
            break;
        case MoveDirection::None:
            break;
    }
}

void Selectable::Navigate(Selectable* target) {
    // Explicit links are returned unchecked by the finders, so an empty slot or an inactive target
    // is caught here.
    if (target && target->IsActiveAndEnabled()) {
        target->Select();
    }
}

// Picks the neighbour by a score over all enabled controls, measured from this control's edge to
// each candidate's centre. Returns null when nothing lies in that direction.
Selectable* Selectable::FindSelectable(Vector2 direction) const {
    if (glm::length(direction) < 1e-6f) {
        return nullptr;
    }
    direction = glm::normalize(direction);
    const Vector3 from = EdgePoint(GetTransform(), direction);
    Selectable* best = nullptr;
    float bestScore = -INFINITY;
    for (const Ref<Selectable>& candidate : AllSelectables()) {
        // Skips this control itself, those that cannot be used, and those that opted out of
        // navigation with mode None.
        if (!candidate || candidate.Get() == this || !candidate->IsInteractable() ||
            candidate->navigation.mode == Navigation::Mode::None) {
            continue;
        }
        const auto* rect = dynamic_cast<const RectTransform*>(&candidate->GetTransform());
        const Vector3 center =
            rect ? rect->TransformPoint(Vector3(rect->GetRect().Center(), 0.0f)) : candidate->GetTransform().Position();
        // Depth is dropped: candidates are compared in the world's x and y only.
        const Vector2 toward(center - from);
        const float along = glm::dot(direction, toward);
        // Leaves out what lies behind or exactly to the side. It also keeps the division below
        // from a zero distance, since a centre right on the starting point gives a projection of
        // 0.
        if (along <= 0.0f) {
            continue;
        }
        // Straight ahead and near wins: the projection over the squared distance.
        const float score = along / glm::dot(toward, toward);
        // A centre 100 units straight ahead scores 100 / 10000 = 0.01. One at 200 scores 0.005,
        // and so does one 100 ahead and 100 aside. On a tie the strict comparison keeps the one
        // that comes first in the list, which is the one enabled earlier.
        if (score > bestScore) {
            bestScore = score;
            best = candidate.Get();
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    // In explicit mode the assigned link is the whole answer: an empty slot gives null, with no
    // search in its place.
    if (navigation.mode == Navigation::Mode::Explicit) {
        return navigation.selectOnLeft.Get();
    }
    const bool horizontal =
        navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic;
    // Left and right search only in the horizontal and automatic modes; in any other, such as
    // vertical, there is no neighbour here.
    return horizontal ? FindSelectable({-1.0f, 0.0f}) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Explicit) {
        return navigation.selectOnRight.Get();
    }
    const bool horizontal =
        navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic;
    return horizontal ? FindSelectable({1.0f, 0.0f}) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Explicit) {
        return navigation.selectOnUp.Get();
    }
    const bool vertical =
        navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic;
    // Up is positive y, matching the world space in which FindSelectable compares centres.
    return vertical ? FindSelectable({0.0f, 1.0f}) : nullptr;
}

// Mirrors FindSelectableOnUp, but the two searches need not be inverses: each starts from its own
// control's edge and scores anew, so going down and then up can end on a different control.
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Explicit) {
        return navigation.selectOnDown.Get();
    }
    const bool vertical =
        navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic;
    return vertical ? FindSelectable({0.0f, -1.0f}) : nullptr;
}

}  // namespace Engine
