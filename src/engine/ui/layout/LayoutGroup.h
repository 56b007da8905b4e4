#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Space kept free inside the edges of a rectangle.
struct RectOffset {
    static void Describe(TypeBuilder<RectOffset>& type);

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

/// The base of the components that arrange their children's rectangles, and size themselves by them. Children that
/// are inactive, or that ignore layout, are left where they are.
class LayoutGroup : public Component, public LayoutSource, public LayoutController, public RectChangeListener {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& value);
    TextAnchor ChildAlignment() const;
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin[0]; }
    float PreferredWidth() const override { return totalPreferred[0]; }
    float FlexibleWidth() const override { return totalFlexible[0]; }
    float MinHeight() const override { return totalMin[1]; }
    float PreferredHeight() const override { return totalPreferred[1]; }
    float FlexibleHeight() const override { return totalFlexible[1]; }
    bool IsLayoutGroup() const override { return true; }

    /// Asks for a new layout in this frame.
    void SetDirty();

protected:
    RectTransform& Rect() const { return static_cast<RectTransform&>(GetTransform()); }

    /// The children that take part, gathered when the widths are worked out.
    const std::vector<Ref<RectTransform>>& RectChildren() const { return rectChildren; }

    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMinSize(int axis) const { return totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return totalFlexible[axis]; }

    /// Where content `requiredSpaceWithoutPadding` long starts along the axis, from the left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;

    /// 0, 0.5 or 1: from the left along x, from the top along y.
    float GetAlignmentOnAxis(int axis) const;

    /// Places a child's edge `position` from the left or top, and with a size sets that too.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float scaleFactor);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scaleFactor);

    template <class T>
    void Change(T& field, const T& value) {
        if (field != value) {
            field = value;
            SetDirty();
        }
    }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnChildrenChanged() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;

private:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    std::vector<Ref<RectTransform>> rectChildren;
    Vector2 totalMin{0.0f, 0.0f};
    Vector2 totalPreferred{0.0f, 0.0f};
    Vector2 totalFlexible{0.0f, 0.0f};
};

}  // namespace Engine
