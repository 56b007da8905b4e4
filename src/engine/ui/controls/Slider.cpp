/*
 * Turns pointer presses, drags and arrow-key moves into a number, and shows that number through
 * the anchors of a handle and, for the slider, a fill. These inputs end in SetValue, whose Set
 * stores the value, redraws, and only then raises onValueChanged, so listeners find the anchors up
 * to date. A press stores handleOffset and the drags that follow subtract it, so OnPointerDown has
 * to run before OnDrag. The slider clamps to its own range before it stores; the scroll bar stores
 * a plain fraction and rounds it to its steps on each read.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

// Infinities and NaN all become 0, so positive infinity does not end up at 1.
float Fraction(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

/// Sets both anchors of one axis.
void SetAnchors(RectTransform& rect, int axis, float min, float max) {
    // Both anchors are read first and only one component of each is replaced, which leaves the
    // other axis as it was laid out.
    Vector2 anchorMin = rect.AnchorMin();
    Vector2 anchorMax = rect.AnchorMax();
    anchorMin[axis] = min;
    anchorMax[axis] = max;
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
}

/// Where a press on a track grabbed its handle, from the handle's centre: the handle then keeps its place under the
/// pointer. Nothing when the press missed the handle, which then jumps to it.
std::optional<Vector2> HandleGrab(const RectTransform* handle, const PointerEventData& eventData) {
    if (!handle || !RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position)) {
        return std::nullopt;
    }
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position);
    // A press inside the handle whose point cannot be converted still counts as a grab, with no
    // offset, so the handle does not jump.
    return local ? *local - handle->GetRect().Center() : Vector2{0.0f, 0.0f};
}

/// Where the pointer is along the rectangle's axis, 0 at its lower or left edge and 1 at the other.
std::optional<float> FractionAlong(const RectTransform& rect, Vector2 screenPoint, Vector2 offset, int axis) {
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint);
    const Rect& area = rect.GetRect();
    const float extent = area.Size()[axis];
    // Written as a negated comparison so that a NaN extent is refused along with zero and negative
    // ones, before the division below.
    if (!local || !(extent > 0.0f)) {
        return std::nullopt;
    }
    // On a track 200 wide starting at -100, a pointer at 50 with an offset of 10 gives (50 - 10 +
    // 100) / 200 = 0.7. A pointer beyond either end is held at 0 or 1.
    return Fraction(((*local)[axis] - offset[axis] - area.Min()[axis]) / extent);
}

// The track is the parent of the given rectangle. The result is null when the reference is empty
// or the parent is not a RectTransform, so callers have to check it.
RectTransform* Track(const Ref<RectTransform>& handle) {
    return handle ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
}

}  // namespace

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Named("Engine.Slider").Base<Selectable>();
    type.Stored<&Slider::fillRect>("fillRect");
    type.Stored<&Slider::handleRect>("handleRect");
    type.Stored<&Slider::direction>("direction");
    type.Stored<&Slider::minValue>("minValue");
    type.Stored<&Slider::maxValue>("maxValue");
    type.Stored<&Slider::wholeNumbers>("wholeNumbers");
    // The stored entries name the fields themselves, not the setters, so a value written through
    // them is neither clamped nor announced. Value() and OnEnable do the clamping.
    type.Stored<&Slider::value>("value");
    type.Field<&Slider::fillRect>("fillRect");
    type.Field<&Slider::handleRect>("handleRect");
    type.Property<&Slider::Value, &Slider::SetValue>("value");
    type.Method<&Slider::SetValueWithoutNotify>("SetValueWithoutNotify");
    type.Property<&Slider::NormalizedValue, &Slider::SetNormalizedValue>("normalizedValue");
    type.Property<&Slider::MinValue, &Slider::SetMinValue>("minValue");
    type.Property<&Slider::MaxValue, &Slider::SetMaxValue>("maxValue");
    type.Property<&Slider::WholeNumbers, &Slider::SetWholeNumbers>("wholeNumbers");
    type.Property<&Slider::Direction, &Slider::SetDirection>("direction");
    type.Event<&Slider::onValueChanged>("onValueChanged");
}

// The limits may be given in either order, and std::clamp requires low <= high, so they are sorted
// first. Input that is not finite falls to the lower limit. Under the default rounding mode
// nearbyint takes halves to the even number, so 2.5 becomes 2.
float Slider::Clamp(float input) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float kept = std::isfinite(input) ? std::clamp(input, low, high) : low;
    if (wholeNumbers) {
        kept = std::nearbyint(kept);
    }
    return kept;
}

float Slider::Value() const {
    return Clamp(value);
}

float Slider::NormalizedValue() const {
    // The span keeps its sign, so a slider whose minimum is above its maximum still runs from 0 at
    // minValue to 1 at maxValue: with 10 and 0, a value of 7.5 gives -2.5 / -10 = 0.25. An empty
    // or overflowing span reads as 0.
    const float span = maxValue - minValue;
    return span == 0.0f || !std::isfinite(span) ? 0.0f : Fraction((Value() - minValue) / span);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Fraction(normalized));
}

void Slider::SetMinValue(float input) {
    if (std::isfinite(input) && input != minValue) {
        minValue = input;
        // Set returns early when the value still fits, yet its fraction of the new range has
        // changed, so the visuals are updated separately. The same holds for SetMaxValue: raising
        // the maximum from 1 to 2 keeps a value of 0.5 and raises no event, but moves the handle
        // from 0.5 to 0.25.
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetMaxValue(float input) {
    if (std::isfinite(input) && input != maxValue) {
        maxValue = input;
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetWholeNumbers(bool input) {
    if (input != wholeNumbers) {
        wholeNumbers = input;
        Set(value, true);
        UpdateVisuals();
    }
}

void Slider::SetDirection(SliderDirection input) {
    if (input != direction) {
        direction = input;
        UpdateVisuals();
    }
}

void Slider::Set(float input, bool sendCallback) {
    const float kept = Clamp(input);
    // Compared after clamping, so pushing against an end of the range raises no event.
    if (kept == value) {
        return;
    }
    value = kept;
    UpdateVisuals();
    if (sendCallback) {
        onValueChanged.RaiseGuarded(value);
    }
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float at = NormalizedValue();
    if (fillRect) {
        if (Reversed()) {
            // A reversed fill grows from the far edge: at 0.25 it spans 0.75 to 1.
            SetAnchors(*fillRect, axis, 1.0f - at, 1.0f);
        } else {
            SetAnchors(*fillRect, axis, 0.0f, at);
        }
    }
    if (handleRect) {
        const float place = Reversed() ? 1.0f - at : at;
        // Equal anchors pin the handle to one point of the track instead of stretching it along
        // the axis.
        SetAnchors(*handleRect, axis, place, place);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a stored value into range without raising onValueChanged.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* track = Track(handleRect);
    // The handle's parent is preferred; a slider without a usable one can still be dragged along
    // the parent of its fill.
    if (!track) {
        track = Track(fillRect);
    }
    if (!track) {
        return;
    }
    if (const auto fraction = FractionAlong(*track, eventData.position, handleOffset, Axis())) {
        // FractionAlong measures from the lower or left edge, while a reversed slider counts from
        // the other one, so 0.7 becomes 0.3.
        SetNormalizedValue(Reversed() ? 1.0f - *fraction : *fraction);
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != MouseButton::Left) {
        return;
    }
    // The base class sees only presses that pass the check above, and it sees them before the
    // value can change.
    Selectable::OnPointerDown(eventData);
    const std::optional<Vector2> grab = HandleGrab(handleRect.Get(), eventData);
    handleOffset = grab.value_or(Vector2{0.0f, 0.0f});
    // A press on the handle leaves the value alone until a drag comes; a press elsewhere moves it
    // at once, with the zero offset just stored.
    if (!grab) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable() && eventData.button == MouseButton::Left) {
        UpdateDrag(eventData);
    }
}

void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const bool horizontal = Axis() == 0;
    // A tenth of the range for each key press, or one whole unit.
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    // The sign is turned so that the handle follows the arrow. With RightToLeft, a range of 0 to 1
    // and a value of 0.5, Right gives 0.4, which UpdateVisuals draws at 0.6 instead of 0.5.
    if (Reversed()) {
        step = -step;
    }
    switch (eventData.moveDir) {
        case MoveDirection::Left:
        case MoveDirection::Right:
            if (horizontal) {
                // A move along the slider's axis is used up here even at the end of the range, so
                // it never navigates away. Moves across the axis go on to Selectable::OnMove.
                SetValue(Value() + (eventData.moveDir == MoveDirection::Right ? step : -step));
                return;
            }
            break;
        case MoveDirection::Up:
        case MoveDirection::Down:
            if (!horizontal) {
                SetValue(Value() + (eventData.moveDir == MoveDirection::Up ? step : -step));
                return;
            }
            break;
        case MoveDirection::None:
            break;
    }
    Selectable::OnMove(eventData);
}

void Scrollbar::Describe(TypeBuilder<Scrollbar>& type) {
    type.Named("Engine.Scrollbar").Base<Selectable>();
    type.Stored<&Scrollbar::handleRect>("handleRect");
    type.Stored<&Scrollbar::direction>("direction");
    type.Stored<&Scrollbar::value>("value");
    type.Stored<&Scrollbar::size>("size");
    type.Stored<&Scrollbar::numberOfSteps>("numberOfSteps");
    type.Field<&Scrollbar::handleRect>("handleRect");
    type.Property<&Scrollbar::Value, &Scrollbar::SetValue>("value");
    type.Method<&Scrollbar::SetValueWithoutNotify>("SetValueWithoutNotify");
    type.Property<&Scrollbar::Size, &Scrollbar::SetSize>("size");
    type.Property<&Scrollbar::NumberOfSteps, &Scrollbar::SetNumberOfSteps>("numberOfSteps");
    type.Property<&Scrollbar::Direction, &Scrollbar::SetDirection>("direction");
    type.Event<&Scrollbar::onValueChanged>("onValueChanged");
}

// The steps include both ends, so n steps leave n - 1 gaps: with 5 steps, 0.3 * 4 = 1.2 rounds to
// 1 and reads as 0.25. With 0 or 1 steps the value is continuous, which also avoids dividing by
// zero.
float Scrollbar::Value() const {
    float kept = Fraction(value);
    if (numberOfSteps > 1) {
        kept = std::nearbyint(kept * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    }
    return kept;
}

void Scrollbar::Set(float input, bool sendCallback) {
    // The stored fraction is updated every time, but only a change in the rounded value counts.
    // With 5 steps, going from 0.3 to 0.35 stays at 0.25 in silence, while 0.4 reads as 0.5 and is
    // announced as 0.5.
    const float before = Value();
    value = Fraction(input);
    if (Value() == before) {
        return;
    }
    UpdateVisuals();
    if (sendCallback) {
        onValueChanged.RaiseGuarded(Value());
    }
}

void Scrollbar::SetSize(float input) {
    const float kept = Fraction(input);
    if (kept != size) {
        size = kept;
        UpdateVisuals();
    }
}

void Scrollbar::SetNumberOfSteps(int input) {
    const int kept = std::clamp(input, 0, 11);
    if (kept != numberOfSteps) {
        numberOfSteps = kept;
        Set(value, true);
        UpdateVisuals();
    }
}

void Scrollbar::SetDirection(SliderDirection input) {
    if (input != direction) {
        direction = input;
        UpdateVisuals();
    }
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) {
        return;
    }
    const float span = Fraction(size);
    // The handle can travel only the part of the track it does not cover. A size of 0.2 and a
    // value of 0.25 start it at 0.2, spanning 0.2 to 0.4; reversed, it starts at 1 - 0.2 - 0.2 =
    // 0.6. At size 1 it fills the track whatever the value.
    float start = Value() * (1.0f - span);
    if (Reversed()) {
        start = 1.0f - start - span;
    }
    SetAnchors(*handleRect, Axis(), start, start + span);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* track = Track(handleRect);
    if (!track) {
        return;
    }
    const int axis = Axis();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position);
    const Rect& area = track->GetRect();
    const float handleLength = area.Size()[axis] * Fraction(size);
    const float travel = area.Size()[axis] - handleLength;
    // A handle as long as its track has nowhere to go, so the drag is ignored instead of dividing
    // by zero.
    if (!local || !(travel > 0.0f)) {
        return;
    }
    // Where the handle's lower edge would be, from the track's lower edge.
    const float edge = (*local)[axis] - handleOffset[axis] - handleLength * 0.5f - area.Min()[axis];
    // Divided by the travel, not the track's length, to undo UpdateVisuals. On a track 200 wide
    // from -100 with size 0.2, the handle is 40 and the travel 160; a pointer at 20 without offset
    // gives an edge of 20 - 20 + 100 = 100, and so 0.625.
    const float fraction = Fraction(edge / travel);
    SetValue(Reversed() ? 1.0f - fraction : fraction);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != MouseButton::Left) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    const std::optional<Vector2> grab = HandleGrab(handleRect.Get(), eventData);
    handleOffset = grab.value_or(Vector2{0.0f, 0.0f});
    if (!grab) {
        UpdateDrag(eventData);
    }
}

// Nothing to prepare here, since the press has already stored handleOffset.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable() && eventData.button == MouseButton::Left) {
        UpdateDrag(eventData);
    }
}

void Scrollbar::OnMove(AxisEventData& eventData) {
    const bool horizontal = Axis() == 0;
    // One gap between steps, 0.25 with 5 steps, or a tenth when the value is continuous. Set
    // clamps whatever goes past the ends.
    const float step =
        (numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f) * (Reversed() ? -1.0f : 1.0f);
    if (IsActiveAndEnabled() && IsInteractable()) {
        if (horizontal && (eventData.moveDir == MoveDirection::Left || eventData.moveDir == MoveDirection::Right)) {
            SetValue(Value() + (eventData.moveDir == MoveDirection::Right ? step : -step));
            return;
        }
        if (!horizontal && (eventData.moveDir == MoveDirection::Up || eventData.moveDir == MoveDirection::Down)) {
            SetValue(Value() + (eventData.moveDir == MoveDirection::Up ? step : -step));
            return;
        }
    }
    Selectable::OnMove(eventData);
}

}  // namespace Engine
