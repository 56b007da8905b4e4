#pragma once

namespace Engine {

/// A component that tells the layout how large its element wants to be. A value below 0 has no say; among the
/// sources of one element, the highest priority with a say wins, and within it the largest value.
class LayoutSource {
public:
    /// Work out the widths, and then the heights, before they are read. Children come first.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutSource() = default;
};

/// A component that sets rectangles: its own (a fitter) or its children's (a group). Widths first, then heights,
/// parents before children.
class LayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    /// Sets its own rectangle, and goes before the object's other controllers.
    virtual bool ControlsItself() const { return false; }

    /// Arranges its children, so that a child's change asks the group for a new layout.
    virtual bool IsLayoutGroup() const { return false; }

protected:
    ~LayoutController() = default;
};

/// An element that a group leaves where it is.
class LayoutIgnorer {
public:
    virtual bool IgnoreLayout() const = 0;

protected:
    ~LayoutIgnorer() = default;
};

}  // namespace Engine
