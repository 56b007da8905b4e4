/*
 * Moves a content rectangle inside a view rectangle, in answer to drags, the wheel, scroll bars
 * and scripts. Input handlers place the content at once, while OnLateUpdate runs what takes time:
 * the pull back over an edge, inertia, measuring the speed of a drag, and telling bars and
 * listeners. The geometry rests on viewBounds and contentBounds, both in the view's space. They
 * are a cache, so UpdateBounds has to run before CalculateOffset or any other reader, and again
 * after the content moves. Velocity links the phases: a drag builds it up, and after the release
 * it carries the content on.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

/// How far content dragged `overStretching` beyond its edge goes: less and less, never beyond the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // Written as a negated comparison so that a NaN size ends here too, along with zero and
    // negative ones.
    if (!(viewSize > 0.0f)) {
        return 0.0f;
    }
    // With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and a pull of 1000
    // gives about 84.6. The sign is dropped here and put back by copysign.
    const float pulled = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return std::copysign(pulled, overStretching);
}

/// A critically damped spring towards the target, which reaches it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (result > target)) {
        // Landing on the target also leaves the speed at 0, so the next frame does not start with
        // a push beyond it.
        result = target;
        speed = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

// One test covers both components: an infinity or a NaN in either makes the sum infinite or NaN,
// and opposite infinities add up to NaN.
bool Finite(Vector2 value) {
    return std::isfinite(value.x + value.y);
}

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Named("Engine.ScrollRect").Base<Component>().Requires<RectTransform>();
    type.Stored<&ScrollRect::content>("content").Scripted();
    type.Stored<&ScrollRect::viewport>("viewport").Scripted();
    type.Stored<&ScrollRect::horizontal>("horizontal").Scripted();
    type.Stored<&ScrollRect::vertical>("vertical").Scripted();
    type.Stored<&ScrollRect::movementType>("movementType").Scripted();
    type.Stored<&ScrollRect::elasticity>("elasticity").Scripted();
    type.Stored<&ScrollRect::inertia>("inertia").Scripted();
    type.Stored<&ScrollRect::decelerationRate>("decelerationRate").Scripted();
    type.Stored<&ScrollRect::scrollSensitivity>("scrollSensitivity").Scripted();
    type.Stored<&ScrollRect::horizontalScrollbar>("horizontalScrollbar").Scripted();
    type.Stored<&ScrollRect::verticalScrollbar>("verticalScrollbar").Scripted();
    // SetNormalizedPosition is overloaded, so its address alone would be ambiguous; the lambda
    // picks the overload for both axes.
    type.Property(
        "normalizedPosition", [](const ScrollRect& self) { return self.NormalizedPosition(); },
        [](ScrollRect& self, Vector2 value) { self.SetNormalizedPosition(value); });
    type.Property<&ScrollRect::HorizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition>(
        "horizontalNormalizedPosition");
    type.Property<&ScrollRect::VerticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition>(
        "verticalNormalizedPosition");
    type.Property<&ScrollRect::Velocity, &ScrollRect::SetVelocity>("velocity");
    type.Method<&ScrollRect::StopMovement>("StopMovement");
    type.Event<&ScrollRect::onValueChanged>("onValueChanged");
}

// The unchecked cast relies on the RectTransform that Describe requires on the same object.
RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : static_cast<RectTransform&>(GetTransform());
}

void ScrollRect::OnEnable() {
    BindScrollbars();
}

// Clearing the drag and the velocity keeps a later enable from resuming an old movement. The
// content stays where it is.
void ScrollRect::OnDisable() {
    horizontalBinding = {};
    verticalBinding = {};
    dragging = false;
    velocity = {0.0f, 0.0f};
}

// Each handler holds a Ref and tests it on every call, so it does nothing once the Ref is empty.
// The bars feed back through UpdateScrollbars, which sets them without notifying and so does not
// come round to these handlers.
void ScrollRect::BindScrollbars() {
    const Ref<ScrollRect> self(this);
    horizontalBinding = horizontalScrollbar ? Subscription(horizontalScrollbar->onValueChanged.Add([self](float value) {
        if (self) {
            self->SetNormalizedPosition(value, 0);
        }
    }))
                                            : Subscription();
    verticalBinding = verticalScrollbar ? Subscription(verticalScrollbar->onValueChanged.Add([self](float value) {
        if (self) {
            self->SetNormalizedPosition(value, 1);
        }
    }))
                                        : Subscription();
}

// Refreshes the cached bounds. Afterwards content that is set is at least as large as the view on
// both axes, which CalculateOffset and the normalized position build on.
void ScrollRect::UpdateBounds() {
    RectTransform& view = View();
    viewBounds = view.GetRect();
    if (!content) {
        contentBounds = {};
        return;
    }
    contentBounds = RectTransformUtility::BoundsIn(*content, &view);
    // Content smaller than the view counts as the view's size, grown about the content's pivot.
    const Vector2 pivot = content->Pivot();
    Vector2 min = contentBounds.Min();
    Vector2 size = contentBounds.Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float missing = viewBounds.Size()[axis] - size[axis];
        if (missing > 0.0f) {
            // Content 60 wide in a view of 100 lacks 40: with a pivot of 0.5 its minimum moves 20
            // to the left, with a pivot of 0 it stays and the growth goes to the right.
            min[axis] -= missing * pivot[axis];
            size[axis] = viewBounds.Size()[axis];
        }
    }
    contentBounds = {min.x, min.y, size.x, size.y};
}

// Returns the correction that brings the content's edge back to the view's edge after a move by
// delta from the cached bounds. For a view from 0 to 100 and content from 0 to 300, a delta of 30
// gives -30 and one of -250 gives 50. Axes that do not scroll give 0, as does unrestricted
// movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0.0f, 0.0f};
    if (movementType == MovementType::Unrestricted || !content) {
        return offset;
    }
    const Vector2 min = contentBounds.Min() + delta;
    const Vector2 max = contentBounds.Max() + delta;
    const Vector2 viewMin = viewBounds.Min();
    const Vector2 viewMax = viewBounds.Max();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) {
            continue;
        }
        // Both gaps cannot open at once, as UpdateBounds makes the content no smaller than the
        // view.
        if (min[axis] > viewMin[axis]) {
            offset[axis] = viewMin[axis] - min[axis];
        } else if (max[axis] < viewMax[axis]) {
            offset[axis] = viewMax[axis] - max[axis];
        }
    }
    return offset;
}

// The way drags, the wheel and inertia move the content: an axis that does not scroll keeps its
// coordinate, and a position that is not finite is dropped whole.
void ScrollRect::SetContentPosition(Vector2 position) {
    if (!content || !Finite(position)) {
        return;
    }
    Vector2 kept = content->AnchoredPosition();
    if (horizontal) {
        kept.x = position.x;
    }
    if (vertical) {
        kept.y = position.y;
    }
    if (kept != content->AnchoredPosition()) {
        content->SetAnchoredPosition(kept);
        UpdateBounds();
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    // Only the cached bounds change, so the method stays const for its callers.
    const_cast<ScrollRect*>(this)->UpdateBounds();
    Vector2 result{0.0f, 0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
        const float shown = viewBounds.Min()[axis] - contentBounds.Min()[axis];
        // For a view from 0 to 100 and content from -50 to 250, 200 units are hidden and 50 of
        // them lie to the left, which gives 0.25. With nothing hidden there is no ratio, and the
        // result is 0 or 1 by the side the content has shifted to.
        result[axis] = hidden > 0.0f ? shown / hidden : (shown > 0.0f ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Works NormalizedPosition backwards: with 200 units hidden and the view's minimum at 0, a value
// of 0.25 puts the content's minimum at -50. The value is not clamped, and the position is written
// directly, so the horizontal and vertical switches do not hold it back.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content || !std::isfinite(value)) {
        return;
    }
    UpdateBounds();
    const float hidden = contentBounds.Size()[axis] - viewBounds.Size()[axis];
    const float wantedMin = viewBounds.Min()[axis] - value * hidden;
    // The view's space and the content's parent's space may differ in scale.
    const float scale = RectTransformUtility::BoundsIn(*content, &View()).Size()[axis] /
                        std::max(1e-6f, content->GetRect().Size()[axis]);
    // Content without size has a scale of 0, which falls back to 1 rather than dividing by zero.
    const float move = (wantedMin - contentBounds.Min()[axis]) / (scale > 0.0f ? scale : 1.0f);
    if (std::fabs(move) > 0.001f) {
        Vector2 position = content->AnchoredPosition();
        position[axis] += move;
        content->SetAnchoredPosition(position);
        UpdateBounds();
        // A position that was set should hold, so inertia on this axis ends; the other axis keeps
        // its speed.
        velocity[axis] = 0.0f;
    }
}

// A left press stops coasting content before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        velocity = {0.0f, 0.0f};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != MouseButton::Left || !IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    // The pointer is kept in the view's space, which does not move with the content. OnDrag works
    // from this start and contentStart each time, so rounding does not build up.
    pointerStart =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), eventData.position).value_or(Vector2(0.0f));
    contentStart = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || eventData.button != MouseButton::Left || !IsActiveAndEnabled() || !content) {
        return;
    }
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), eventData.position);
    if (!local) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStart + (*local - pointerStart);
    // Past the edge, an elastic content follows the pointer less and less.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content exactly on the edge, where clamped movement leaves it. Elastic
    // movement then gives part of the pull back: 100 units too far in a view of 100 end about 35.5
    // beyond the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        // The velocity is left alone, for OnLateUpdate to turn into inertia.
        dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta * kUnitsPerNotch * scrollSensitivity;
    // Rolling the wheel away shows what is further up: the content moves down.
    delta.y = -delta.y;
    // With a single scrolling axis, the stronger wheel direction drives it, so a sideways wheel
    // still scrolls a vertical list.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) {
        delta.y = delta.x;
    }
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) {
        delta.x = delta.y;
    }
    Vector2 position = content->AnchoredPosition() + delta;
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    // Makes the next OnLateUpdate pull back more slowly; it clears the flag when done.
    scrolling = true;
    SetContentPosition(position);
}

void ScrollRect::OnLateUpdate() {
    if (!content) {
        return;
    }
    UpdateBounds();
    const float deltaTime = Time::UnscaledDeltaTime();
    // Measured before this frame's movement; the same value later shortens the bars' handles.
    const Vector2 offset = CalculateOffset({0.0f, 0.0f});
    if (!dragging && deltaTime > 0.0f && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                // Three times the time after a wheel step, 0.3 seconds at an elasticity of 0.1, so
                // the spring fights the wheel less.
                const float smoothTime = scrolling ? elasticity * 3.0f : elasticity;
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, deltaTime);
                // Speeds below one unit a second count as rest, or the movement would fade without
                // ever ending.
                velocity[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135, two steps
                // of half a second each keep about 0.367, together 0.135. The clamp keeps the
                // speed from growing.
                velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaTime);
                if (std::fabs(velocity[axis]) < 1.0f) {
                    velocity[axis] = 0.0f;
                }
                position[axis] += velocity[axis] * deltaTime;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentPosition(position);
    }
    if (dragging && inertia && deltaTime > 0.0f) {
        const Vector2 moved = (content->AnchoredPosition() - previousPosition) / deltaTime;
        // Eases towards the measured speed, by a fifth of the difference in a frame of 0.02
        // seconds and fully from 0.1 seconds on, so one jerky frame does not decide the throw.
        velocity += (moved - velocity) * std::clamp(deltaTime * 10.0f, 0.0f, 1.0f);
    }
    // A NaN would otherwise survive every later blend.
    if (!Finite(velocity)) {
        velocity = {0.0f, 0.0f};
    }
    // Has to follow the speed measurement, which needs the position of the previous frame.
    previousPosition = content->AnchoredPosition();
    scrolling = false;
    UpdateScrollbars(offset);
    const Vector2 normalized = NormalizedPosition();
    if (normalized != lastNormalized) {
        // Stored before raising, so a move made by a listener counts as a new change in the next
        // frame.
        lastNormalized = normalized;
        onValueChanged.RaiseGuarded(normalized);
    }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    const Vector2 normalized = NormalizedPosition();
    const auto update = [&](Scrollbar* bar, int axis) {
        if (!bar) {
            return;
        }
        const float contentSize = contentBounds.Size()[axis];
        // The handle shows the visible share: a view of 100 over content of 300 gives a third, and
        // 20 units beyond the edge shrink it to 80 / 300, about 0.27.
        bar->SetSize(contentSize > 0.0f
                         ? std::clamp((viewBounds.Size()[axis] - std::fabs(offset[axis])) / contentSize, 0.0f, 1.0f)
                         : 1.0f);
        // A notification would come back through SetNormalizedPosition, which can zero the
        // velocity.
        bar->SetValueWithoutNotify(normalized[axis]);
    };
    update(horizontalScrollbar.Get(), 0);
    update(verticalScrollbar.Get(), 1);
}

}  // namespace Engine
