/*
 * Two components that set the size of their own rectangle when the layout calls
 * SetLayoutHorizontal and SetLayoutVertical. Setters and events only mark the rectangle for a
 * rebuild; the sizing itself happens later, in Fit and UpdateRect. ContentSizeFitter asks
 * LayoutUtility for each axis separately, while AspectRatioFitter derives one side from the other,
 * or both from the parent.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    // The static casts of GetTransform() to RectTransform rely on this requirement.
    type.Named("Engine.ContentSizeFitter").Base<Component>().Requires<RectTransform>();
    type.Stored<&ContentSizeFitter::horizontalFit>("horizontalFit");
    type.Stored<&ContentSizeFitter::verticalFit>("verticalFit");
    type.Property<&ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit>("horizontalFit");
    type.Property<&ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit>("verticalFit");
    type.Method<&ContentSizeFitter::SetLayoutHorizontal>("SetLayoutHorizontal");
    type.Method<&ContentSizeFitter::SetLayoutVertical>("SetLayoutVertical");
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode != horizontalFit) {
        horizontalFit = mode;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode != verticalFit) {
        verticalFit = mode;
        SetDirty();
    }
}

// Has no check for being active, unlike the one in AspectRatioFitter, since OnDisable also comes
// here to ask for a rebuild.
void ContentSizeFitter::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(static_cast<RectTransform&>(GetTransform()));
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    // A change made by the layout is this fitter's own doing.
    if (!Service<CanvasUpdateRegistry>().IsRebuildingLayout()) {
        SetDirty();
    }
}

// Axis 0 is the width and 1 the height. An unconstrained axis is not written at all, so it keeps
// whatever size it has.
void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto& rect = static_cast<RectTransform&>(GetTransform());
    const auto along = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    if (mode == FitMode::MinSize) {
        rect.SetSizeWithCurrentAnchors(along, LayoutUtility::GetMinSize(rect, axis));
    } else if (mode == FitMode::PreferredSize) {
        rect.SetSizeWithCurrentAnchors(along, LayoutUtility::GetPreferredSize(rect, axis));
    }
}

void AspectRatioFitter::Describe(TypeBuilder<AspectRatioFitter>& type) {
    type.Named("Engine.AspectRatioFitter").Base<Component>().Requires<RectTransform>();
    type.Stored<&AspectRatioFitter::aspectMode>("aspectMode");
    type.Stored<&AspectRatioFitter::aspectRatio>("aspectRatio");
    type.Property<&AspectRatioFitter::GetAspectMode, &AspectRatioFitter::SetAspectMode>("aspectMode");
    type.Property<&AspectRatioFitter::AspectRatio, &AspectRatioFitter::SetAspectRatio>("aspectRatio");
}

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    if (mode != aspectMode) {
        aspectMode = mode;
        SetDirty();
    }
}

float AspectRatioFitter::AspectRatio() const {
    // The value is checked again on reading because the stored field can be filled without the
    // setter. The clamp also keeps the ratio above 0, which the divisions in UpdateRect need.
    return std::isfinite(aspectRatio) ? std::clamp(aspectRatio, kMinRatio, kMaxRatio) : 1.0f;
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // NaN and infinities are ignored, leaving the earlier ratio in place.
    if (std::isfinite(ratio) && ratio != aspectRatio) {
        aspectRatio = std::clamp(ratio, kMinRatio, kMaxRatio);
        SetDirty();
    }
}

void AspectRatioFitter::SetDirty() {
    if (IsActiveAndEnabled()) {
        Service<CanvasUpdateRegistry>().MarkLayoutForRebuild(static_cast<RectTransform&>(GetTransform()));
    }
}

// Runs in both the horizontal and the vertical pass and reads the rectangle afresh each time, so
// the second pass works from the size as it stands by then.
void AspectRatioFitter::UpdateRect() {
    auto& rect = static_cast<RectTransform&>(GetTransform());
    const float ratio = AspectRatio();
    const Rect area = rect.GetRect();
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, area.width / ratio);
            return;
        case AspectMode::HeightControlsWidth:
            rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, area.height * ratio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent:
            break;
        // A stored number outside the enumeration leaves the rectangle alone.
        default:
            return;
    }
    const Vector2 parent = rect.ParentRect().Size();
    // With the anchors on the parent's corners, the size delta is the difference from the parent's
    // size, which is how the delta below is computed.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // Fitting takes the parent's narrower side, covering its wider one.
    const bool parentIsWide = parent.y * ratio < parent.x;
    Vector2 delta{0.0f, 0.0f};
    // One side matches the parent with a delta of 0 and the other is derived. For a parent of 400
    // by 200 and ratio 1, the parent is wide: FitInParent gives delta.x = 200 - 400 = -200, so 200
    // by 200; EnvelopeParent gives delta.y = 400 - 200 = 200, so 400 by 400.
    if (parentIsWide != (aspectMode == AspectMode::FitInParent)) {
        delta.y = parent.x / ratio - parent.y;
    } else {
        delta.x = parent.y * ratio - parent.x;
    }
    rect.SetSizeDelta(delta);
}

}  // namespace Engine
