#pragma once

#include "engine/base/Geometry.h"

namespace Engine {

class RectTransform;

/// Anything that a rectangular mask can clip: it joins the nearest mask above it and is told the clipping rectangle,
/// in its canvas's space, whenever that changes.
class Clippable {
public:
    /// Finds the mask above again, after the hierarchy or the masks have changed.
    virtual void RecalculateClipping() = 0;

    /// Draws nothing while it lies wholly outside the rectangle, or when `validRect` says there is no rectangle.
    virtual void Cull(const Rect& clipRect, bool validRect) = 0;

    /// Clips to the rectangle, or with `validRect` false stops clipping.
    virtual void SetClipRect(const Rect& clipRect, bool validRect) = 0;
    virtual void SetClipSoftness(const Vector2& softness) = 0;

protected:
    ~Clippable() = default;
};

}  // namespace Engine
