/*
 * Gathers the children that take part in a layout, keeps the size totals for both axes and turns a
 * place along an axis into anchors, size and position. The horizontal calculation has to run
 * before the rest, since it fills the list behind RectChildren. A derived group hands in its
 * totals through SetLayoutInputForAxis, and the size getters return them. Changes to padding,
 * alignment or children go through SetDirty, which leaves it to LayoutRebuilder to find the tree
 * to lay out.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void RectOffset::Describe(TypeBuilder<RectOffset>& type) {
    type.Named("Engine.RectOffset");
    type.Constructor<>();
    type.Stored<&RectOffset::left>("left").Scripted();
    type.Stored<&RectOffset::right>("right").Scripted();
    type.Stored<&RectOffset::top>("top").Scripted();
    type.Stored<&RectOffset::bottom>("bottom").Scripted();
    type.Property<&RectOffset::Horizontal>("horizontal");
    type.Property<&RectOffset::Vertical>("vertical");
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    // Rect() casts the transform to RectTransform without a check, so it rests on this
    // requirement.
    type.Named("Engine.LayoutGroup").Base<Component>().Requires<RectTransform>();
    type.Stored<&LayoutGroup::padding>("padding");
    type.Stored<&LayoutGroup::childAlignment>("childAlignment");
    type.Property<&LayoutGroup::Padding, &LayoutGroup::SetPadding>("padding");
    type.Property<&LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment>("childAlignment");
    type.Property<&LayoutGroup::MinWidth>("minWidth");
    type.Property<&LayoutGroup::PreferredWidth>("preferredWidth");
    type.Property<&LayoutGroup::FlexibleWidth>("flexibleWidth");
    type.Property<&LayoutGroup::MinHeight>("minHeight");
    type.Property<&LayoutGroup::PreferredHeight>("preferredHeight");
    type.Property<&LayoutGroup::FlexibleHeight>("flexibleHeight");
    type.Method<&LayoutGroup::SetDirty>("SetDirty");
}

void LayoutGroup::SetPadding(const RectOffset& value) {
    const bool same = value.left == padding.left && value.right == padding.right && value.top == padding.top &&
                      value.bottom == padding.bottom;
    if (!same) {
        padding = value;
        SetDirty();
    }
}

// Describe binds the stored field itself and the setter takes values as they come, so the range is
// checked on reading. Anything outside 0 to 8 reads as UpperLeft, which keeps GetAlignmentOnAxis
// to 0, 0.5 and 1.
TextAnchor LayoutGroup::ChildAlignment() const {
    const int value = static_cast<int>(childAlignment);
    return value >= 0 && value <= 8 ? childAlignment : TextAnchor::UpperLeft;
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    Change(childAlignment, value);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren.clear();
    for (Transform* child : GetTransform().Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect && rect->GetGameObject().ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*rect)) {
            rectChildren.push_back(rect);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

// The anchors form a grid of three columns and three rows. Value 5 gives 5 % 3 = 2, so 1.0 along
// x, and 5 / 3 = 1, so 0.5 along y.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int anchor = static_cast<int>(ChildAlignment());
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Rect().GetRect().Size()[axis];
    // With a width of 200, padding of 10 left and 20 right, and content of 100, the surplus is 70;
    // centred, the content starts at 10 + 35 = 45. Content that is too long makes the surplus
    // negative, so unless aligned to the start it runs out over the left or top edge.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor) {
    SetChildAlongAxis(child, axis, position, child.SizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scaleFactor) {
    // Anchored to the top-left corner, so that positions count from the left and the top edges.
    Vector2 anchor = child.AnchorMin();
    // Only the entry for `axis` changes in these vectors. The other is written back as it was
    // read, so the horizontal and vertical passes do not undo each other.
    anchor[axis] = axis == 0 ? 0.0f : 1.0f;
    Vector2 anchorMax = child.AnchorMax();
    anchorMax[axis] = anchor[axis];
    Vector2 delta = child.SizeDelta();
    delta[axis] = size;
    Vector2 placed = child.AnchoredPosition();
    const float pivot = child.Pivot()[axis];
    // The position is that of the pivot, and y grows upwards. For position 10, size 100, pivot 0.5
    // and scale 1, x becomes 60 and y becomes -60. The scale moves the pivot but is not put into
    // the size.
    placed[axis] = axis == 0 ? position + size * pivot * scaleFactor : -position - size * (1.0f - pivot) * scaleFactor;
    child.SetAnchorMin(anchor);
    child.SetAnchorMax(anchorMax);
    child.SetSizeDelta(delta);
    child.SetAnchoredPosition(placed);
}

void LayoutGroup::SetDirty() {
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void LayoutGroup::OnDisable() {
    // The group no longer counts, so the layout it stood in is marked from its parent.
    if (auto* parent = dynamic_cast<RectTransform*>(GetTransform().Parent())) {
        LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // During a rebuild the size came from the layout itself, which goes on to arrange the children.
    if (!Service<CanvasUpdateRegistry>().IsRebuildingLayout()) {
        SetDirty();
    }
}

}  // namespace Engine
