#pragma once

#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// What the layout sources of an element say of its size, as a group reads it. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static void Describe(TypeBuilder<LayoutUtility>& type);

    static float GetMinSize(const RectTransform& rect, int axis);
    /// Never below the minimum.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);

    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    /// The element is left out of its parent's group.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace Engine
