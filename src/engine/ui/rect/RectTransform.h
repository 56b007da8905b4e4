#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// Told when the size or pivot of the rectangle on its object has changed. Layout, canvases and graphics listen.
class RectChangeListener {
public:
    virtual void OnRectTransformDimensionsChange() = 0;

protected:
    ~RectChangeListener() = default;
};

/// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle. The anchors are fractions
/// of the parent's rectangle; the anchored position is the pivot's offset from the point between the anchors that the
/// pivot picks; the size delta is what the rectangle has beyond the span of its anchors. Under a parent that is no
/// rectangle, the anchors meet at the parent's origin and span nothing.
class RectTransform : public Transform {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& AnchorMin() const { return anchorMin; }
    const Vector2& AnchorMax() const { return anchorMax; }
    const Vector2& AnchoredPosition() const { return anchoredPosition; }
    const Vector2& SizeDelta() const { return sizeDelta; }
    const Vector2& Pivot() const { return pivot; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetPivot(const Vector2& value);

    /// The anchored position with the local z.
    Vector3 AnchoredPosition3D() const { return {anchoredPosition, LocalPosition().z}; }
    void SetAnchoredPosition3D(const Vector3& value);

    /// The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 OffsetMax() const { return anchoredPosition + sizeDelta * (kOne2 - pivot); }
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);

    /// In local space: the pivot is at the origin.
    const Rect& GetRect() const;

    /// Bottom-left, top-left, top-right and bottom-right, in local or world space.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    /// Makes the size along the axis this many units, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Anchors both ends of the axis to one edge of the parent, `inset` units in from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent's rectangle, or an empty one at its origin.
    Rect ParentRect() const;

    /// Makes a template's local position follow its anchored position, as building an instance would.
    void SyncPlacement();

private:
    static constexpr Vector2 kOne2{1.0f, 1.0f};

    void OnCreate() override;
    void OnLoaded() override;
    /// The drawing order below may have changed: the canvas that draws it batches again.
    void OnChildrenChanged() override;
    void MarkRectsStale();
    void OnLocalPositionSet() override;
    void OnReparented(bool keptWorldPose) override;

    bool Accepts(const Vector2& value, std::string_view what) const;

    /// Where the anchored position is measured from, in the parent's space.
    Vector2 AnchorReference() const;

    /// Moves the local position to where the anchors and anchored position put it.
    void Place();

    /// The rectangle may have another size: tells the listeners here, and places the children again.
    void DimensionsChanged();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    mutable Rect rect;
    mutable bool rectStale = true;
};

}  // namespace Engine
