#pragma once

#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Runs the layout of a tree: the sizes that sources give, children first, and then the controllers, parents first,
/// the widths before the heights.
class LayoutRebuilder {
public:
    static void Describe(TypeBuilder<LayoutRebuilder>& type);

    /// Queues the layout that the element takes part in for this frame: that of the outermost group above it in an
    /// unbroken line of groups, or its own when it has a controller.
    static void MarkLayoutForRebuild(RectTransform& rect);

    /// The layout of this tree, at once.
    static void ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

    static void Rebuild(RectTransform& root);

    /// Whether the element has an enabled controller, or an enabled group.
    static bool HasController(const RectTransform& rect);
    static bool HasLayoutGroup(const RectTransform& rect);
};

}  // namespace Engine
