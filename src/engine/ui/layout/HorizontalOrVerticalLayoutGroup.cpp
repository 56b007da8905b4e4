/*
 * Measures a row or column of children and then places them. CalcAlongAxis combines the children's
 * sizes into the group's minimum, preferred and flexible totals; SetChildrenAlongAxis later reads
 * those totals to share out the real size, so an axis has to be measured before it is placed. Both
 * treat an axis in one of two ways: along the line, where sizes add up, or across it, where each
 * child is handled alone. They share GetChildSizes and ScaleOf, which keeps measuring and placing
 * in agreement.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    using Self = HorizontalOrVerticalLayoutGroup;
    type.Named("Engine.HorizontalOrVerticalLayoutGroup").Base<LayoutGroup>();
    type.Stored<&Self::spacing>("spacing");
    type.Stored<&Self::childForceExpandWidth>("childForceExpandWidth");
    type.Stored<&Self::childForceExpandHeight>("childForceExpandHeight");
    type.Stored<&Self::childControlWidth>("childControlWidth");
    type.Stored<&Self::childControlHeight>("childControlHeight");
    type.Stored<&Self::childScaleWidth>("childScaleWidth");
    type.Stored<&Self::childScaleHeight>("childScaleHeight");
    type.Stored<&Self::reverseArrangement>("reverseArrangement");
    type.Property<&Self::Spacing, &Self::SetSpacing>("spacing");
    type.Property<&Self::ChildForceExpandWidth, &Self::SetChildForceExpandWidth>("childForceExpandWidth");
    type.Property<&Self::ChildForceExpandHeight, &Self::SetChildForceExpandHeight>("childForceExpandHeight");
    type.Property<&Self::ChildControlWidth, &Self::SetChildControlWidth>("childControlWidth");
    type.Property<&Self::ChildControlHeight, &Self::SetChildControlHeight>("childControlHeight");
    type.Property<&Self::ChildScaleWidth, &Self::SetChildScaleWidth>("childScaleWidth");
    type.Property<&Self::ChildScaleHeight, &Self::SetChildScaleHeight>("childScaleHeight");
    type.Property<&Self::ReverseArrangement, &Self::SetReverseArrangement>("reverseArrangement");
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Named("Engine.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Named("Engine.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base's step comes before CalcAlongAxis reads the children. Only the horizontal pass
    // calls it; the vertical pass goes straight to CalcAlongAxis.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// An axis whose scale option is off, or whose scale is not finite, counts as 1. Zero and negative
// scales pass through.
float HorizontalOrVerticalLayoutGroup::ScaleOf(const RectTransform& child, int axis) const {
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const float scale = child.LocalScale()[axis];
    return useScale && std::isfinite(scale) ? scale : 1.0f;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis, bool controlSize,
                                                                                           bool forceExpand) const {
    ChildSizes sizes{};
    if (controlSize) {
        sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                 LayoutUtility::GetFlexibleSize(child, axis)};
    } else {
        const float size = child.SizeDelta()[axis];
        // A child whose size is not controlled has equal minimum and preferred sizes, so sharing
        // between the two can't alter it.
        sizes = {size, size, 0.0f};
    }
    // Applies to uncontrolled children too: their cell grows, though the child itself keeps its
    // size.
    if (forceExpand) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when this axis is not the one the children line up on: a vertical group gives true for
    // axis 0 and false for axis 1.
    const bool across = isVertical != (axis == 1);

    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const Ref<RectTransform>& child : RectChildren()) {
        if (!child) {
            continue;
        }
        ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        const float scale = ScaleOf(*child, axis);
        sizes = {sizes.min * scale, sizes.preferred * scale, sizes.flexible * scale};
        // Across the line the largest child decides, with the padding counted once inside the
        // comparison because the totals start from it.
        if (across) {
            totalMin = std::max(sizes.min + padding, totalMin);
            totalPreferred = std::max(sizes.preferred + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + spacing;
            totalPreferred += sizes.preferred + spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // The loop adds spacing after each child, one more than there are gaps. Three children of 50
    // with spacing 10 and padding 20 give 20 + 3 * 60 - 10 = 190. An empty group has added none
    // and keeps just its padding.
    if (!across && !RectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Raising preferred to at least the minimum keeps the range that SetChildrenAlongAxis divides
    // by from being negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Rect().GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const std::vector<Ref<RectTransform>>& children = RectChildren();

    if (isVertical != (axis == 1)) {
        const float innerSize = size - padding;
        for (const Ref<RectTransform>& child : children) {
            if (!child) {
                continue;
            }
            const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
            const float scale = ScaleOf(*child, axis);
            // A child fills the inner size within its own limits: with 200 inside, minimum 50 and
            // preferred 120 it gets 120, but 200 if it is flexible. A minimum above the inner size
            // wins and the child overflows. The inner maximum keeps the clamp's bounds in order.
            const float required =
                std::clamp(innerSize, sizes.min, std::max(sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred));
            // The offset needs the room the child really covers, hence the scaled size, while
            // SetChildAlongAxis takes size and scale separately.
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The child's size is left alone and the alignment places it in its cell: a child
                // of 60 in a cell of 100 at alignment 0.5 moves by 20.
                const float inCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell, scale);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // With no flexible child the whole line is shifted by the alignment; padding is taken off
        // because the preferred total includes it. Otherwise the surplus is split per unit of
        // flexibility: size 300, preferred 240 and flexible total 3 give 20 per unit.
        if (TotalFlexibleSize(axis) == 0.0f) {
            position = GetStartOffset(axis, TotalPreferredSize(axis) - padding);
        } else if (TotalFlexibleSize(axis) > 0.0f) {
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
        }
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by 0, so the share then stays 0. With totals of 100 and 200, a
    // size of 150 gives 0.5. Below the minimum the clamp gives 0, and the children overflow at
    // their minimum sizes.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minToPreferred =
            std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);
    }
    const size_t count = children.size();
    for (size_t i = 0; i < count; ++i) {
        // Reversing changes only which child comes next; positions still grow from the same edge.
        const Ref<RectTransform>& entry = children[reverseArrangement ? count - 1 - i : i];
        if (!entry) {
            continue;
        }
        RectTransform& child = *entry;
        const ChildSizes sizes = GetChildSizes(child, axis, controlSize, forceExpand);
        const float scale = ScaleOf(child, axis);
        // At a share of 0.5, a child with minimum 40 and preferred 80 gets 60. The flexible part
        // adds something only when there was a surplus.
        const float childSize =
            sizes.min + (sizes.preferred - sizes.min) * minToPreferred + sizes.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, position, childSize, scale);
        } else {
            const float inCell = (childSize - child.SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, position + inCell, scale);
        }
        // Advances by the scaled size, as CalcAlongAxis counted it, so the line matches the
        // measured totals.
        position += childSize * scale + spacing;
    }
}

}  // namespace Engine
