/*
 * Turns anchors, pivot, anchored position and size delta into a local position and a cached
 * rectangle. The setters store a value, then call Place when the position depends on it and
 * DimensionsChanged when the rectangle does. DimensionsChanged tells the listeners and walks down
 * the rectangle children, so descendants are up to date before a setter returns.
 * OnLocalPositionSet goes the other way and works the anchored position out from the local one. A
 * cached rectangle depends on its parent's, so fields written without the setters need
 * MarkRectsStale down the tree.
 */
#include "engine/ui/rect/RectTransform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"

namespace Engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Named("Engine.RectTransform").Base<Transform>();
    // The same names come twice: here bound to the fields themselves, and below as properties
    // bound to the setters, which also place and notify.
    type.Stored<&RectTransform::anchorMin>("anchorMin");
    type.Stored<&RectTransform::anchorMax>("anchorMax");
    type.Stored<&RectTransform::anchoredPosition>("anchoredPosition");
    type.Stored<&RectTransform::sizeDelta>("sizeDelta");
    type.Stored<&RectTransform::pivot>("pivot");

    type.Property<&RectTransform::AnchorMin, &RectTransform::SetAnchorMin>("anchorMin");
    type.Property<&RectTransform::AnchorMax, &RectTransform::SetAnchorMax>("anchorMax");
    type.Property<&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>("anchoredPosition");
    type.Property<&RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D>("anchoredPosition3D");
    type.Property<&RectTransform::SizeDelta, &RectTransform::SetSizeDelta>("sizeDelta");
    type.Property<&RectTransform::Pivot, &RectTransform::SetPivot>("pivot");
    type.Property<&RectTransform::OffsetMin, &RectTransform::SetOffsetMin>("offsetMin");
    type.Property<&RectTransform::OffsetMax, &RectTransform::SetOffsetMax>("offsetMax");
    type.Property<&RectTransform::GetRect>("rect");
    type.Method("GetLocalCorners", [](const RectTransform& self) {
        const auto corners = self.GetLocalCorners();
        return std::vector<Vector3>(corners.begin(), corners.end());
    });
    type.Method("GetWorldCorners", [](const RectTransform& self) {
        const auto corners = self.GetWorldCorners();
        return std::vector<Vector3>(corners.begin(), corners.end());
    });
    type.Method<&RectTransform::SetSizeWithCurrentAnchors>("SetSizeWithCurrentAnchors");
    type.Method<&RectTransform::SetInsetAndSizeFromParentEdge>("SetInsetAndSizeFromParentEdge");
}

bool RectTransform::Accepts(const Vector2& value, std::string_view what) const {
    // One test covers both parts: an infinity or NaN in either carries into the sum, and opposite
    // infinities add up to NaN.
    if (std::isfinite(value.x + value.y)) [[likely]] {
        return true;
    }
    Log::Error("The {} given to \"{}\" is not finite", what, Name());
    return false;
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    if (value != anchorMin && Accepts(value, "anchor")) {
        anchorMin = value;
        // Placed before the listeners hear of it, so that they see the new position along with the
        // new size.
        Place();
        DimensionsChanged();
    }
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    if (value != anchorMax && Accepts(value, "anchor")) {
        anchorMax = value;
        Place();
        DimensionsChanged();
    }
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    if (value != anchoredPosition && Accepts(value, "anchored position")) {
        anchoredPosition = value;
        // The rectangle is measured from the pivot, so moving the element leaves it unchanged and
        // nobody needs telling.
        Place();
    }
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    SetAnchoredPosition(Vector2(value));
    const Vector3& local = LocalPosition();
    StoreLocalPosition({local.x, local.y, value.z});
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (value != sizeDelta && Accepts(value, "size")) {
        sizeDelta = value;
        // No Place here: the reference point comes from the parent, the anchors and the pivot, so
        // a new size grows or shrinks the rectangle around a pivot that stays where it is.
        DimensionsChanged();
    }
}

void RectTransform::SetPivot(const Vector2& value) {
    if (value != pivot && Accepts(value, "pivot")) {
        pivot = value;
        // The anchored position is kept, so the rectangle shifts against its pivot: at width 100,
        // going from pivot x 0.5 to 0 takes the rectangle's x from -50 to 0.
        Place();
        DimensionsChanged();
    }
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    if (!Accepts(value, "offset")) {
        return;
    }
    // Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, size delta 100
    // and anchored position 0, the offsets are -50 and 50; setting the minimum to -30 gives a
    // change of 20, size delta 80 and position 10, and the maximum is still 10 + 40 = 50.
    const Vector2 change = value - OffsetMin();
    const Vector2 oldDelta = sizeDelta;
    sizeDelta -= change;
    anchoredPosition += change * (kOne2 - pivot);
    Place();
    if (sizeDelta != oldDelta) {
        DimensionsChanged();
    }
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    if (!Accepts(value, "offset")) {
        return;
    }
    // The mirror of SetOffsetMin: the size grows by the change and the pivot takes its share of
    // it, which keeps the lower-left corner still.
    const Vector2 change = value - OffsetMax();
    const Vector2 oldDelta = sizeDelta;
    sizeDelta += change;
    anchoredPosition += change * pivot;
    Place();
    if (sizeDelta != oldDelta) {
        DimensionsChanged();
    }
}

Rect RectTransform::ParentRect() const {
    const auto* above = dynamic_cast<const RectTransform*>(Parent());
    return above ? above->GetRect() : Rect{};
}

const Rect& RectTransform::GetRect() const {
    if (rectStale) {
        // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is
        // 400 * 0.5 + 10 = 210, and pivot 0.5 puts x at -105. A stale parent works out its own
        // rectangle first, through ParentRect.
        const Vector2 size = ParentRect().Size() * (anchorMax - anchorMin) + sizeDelta;
        rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        rectStale = false;
    }
    return rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect& area = GetRect();
    const Vector2 min = area.Min();
    const Vector2 max = area.Max();
    return {Vector3(min.x, min.y, 0.0f), Vector3(min.x, max.y, 0.0f), Vector3(max.x, max.y, 0.0f),
            Vector3(max.x, min.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Log::Error("The size given to \"{}\" is not finite", Name());
        return;
    }
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = sizeDelta;
    // GetRect's size formula solved for the delta: for size 300 in a parent 400 wide with anchors
    // 0 and 1, the delta is -100.
    delta[i] = size - ParentRect().Size()[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset + size)) {
        Log::Error("The inset given to \"{}\" is not finite", Name());
        return;
    }
    const int i = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = anchorMin;
    Vector2 max = anchorMax;
    Vector2 delta = sizeDelta;
    Vector2 position = anchoredPosition;
    // With both anchors on one edge the span is nothing, so the size delta is the size itself.
    min[i] = anchor;
    max[i] = anchor;
    delta[i] = size;
    // Distance from the edge to the pivot. For the right edge with inset 10, size 100 and pivot
    // 0.5 it is -10 - 50 = -60, so the rectangle runs from -110 to -10 relative to that edge.
    position[i] = fromEnd ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
    // Written straight to the fields, so that the element is placed and its listeners told once,
    // with all four values in place.
    anchorMin = min;
    anchorMax = max;
    sizeDelta = delta;
    anchoredPosition = position;
    Place();
    DimensionsChanged();
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parentRect = ParentRect();
    // The pivot picks a point between the anchors. In a parent from -200 to 200 with anchors at
    // 0.25 and 0.75, pivot 0.5 gives 0 and pivot 0 gives -100.
    return parentRect.Min() + parentRect.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Place() {
    const Vector2 at = AnchorReference() + anchoredPosition;
    StoreLocalPosition({at.x, at.y, LocalPosition().z});
}

void RectTransform::OnLocalPositionSet() {
    // The inverse of Place. Without it the next Place would move the element back to its old
    // anchored position.
    anchoredPosition = Vector2(LocalPosition()) - AnchorReference();
}

void RectTransform::OnReparented(bool keptWorldPose) {
    rectStale = true;
    // When the world pose was kept, the local position is right and the anchored one must follow;
    // otherwise the anchored position holds and the element moves to it.
    if (keptWorldPose) {
        OnLocalPositionSet();
    } else {
        Place();
    }
    DimensionsChanged();
}

void RectTransform::OnLoaded() {
    // Fields were set without the setters: what was worked out from them, here and below, is gone.
    MarkRectsStale();
}

void RectTransform::MarkRectsStale() {
    rectStale = true;
    for (Transform* child : Children()) {
        // The walk can stop at a child that is no rectangle: those below it see an empty parent
        // rectangle, whatever size this one has.
        if (auto* rectChild = dynamic_cast<RectTransform*>(child)) {
            rectChild->MarkRectsStale();
        }
    }
}

void RectTransform::OnCreate() {
    SyncPlacement();
}

void RectTransform::SyncPlacement() {
    rectStale = true;
    Place();
}

void RectTransform::DimensionsChanged() {
    // Kept to compare with the new one. If the old rectangle was stale there is nothing to compare
    // with, and the listeners are told regardless.
    const Rect before = rect;
    const bool known = !rectStale;
    rectStale = true;
    const Rect& after = GetRect();
    if (known && before == after) {
        return;
    }
    // Copied, since a listener may change the hierarchy.
    GetGameObject().Notify<RectChangeListener>(
        [](RectChangeListener& listener) { listener.OnRectTransformDimensionsChange(); });
    const std::vector<Transform*> children = Children();
    for (Transform* child : children) {
        if (auto* rectChild = dynamic_cast<RectTransform*>(child)) {
            // Placed even if its own size stays the same, since its reference point is a fraction
            // of this rectangle. Its DimensionsChanged then ends the walk there when its rectangle
            // has not changed.
            rectChild->Place();
            rectChild->DimensionsChanged();
        }
    }
}

void RectTransform::OnChildrenChanged() {
    if (Canvas* canvas = Canvas::Of(*this)) {
        canvas->MarkBatchesDirty();
    }
}

}  // namespace Engine
