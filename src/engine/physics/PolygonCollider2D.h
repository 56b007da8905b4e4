#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A polygon in the plane of its object, for hit tests of flat shapes such as UI areas. It takes no part in the
/// simulation.
class PolygonCollider2D final : public Component {
public:
    static void Describe(TypeBuilder<PolygonCollider2D>& type);

    /// Whether the world point, taken into the object's plane, lies inside the polygon (by the even-odd rule).
    bool OverlapPoint(const Vector2& worldPoint) const;

    std::vector<Vector2> points;  ///< Corners in the object's local units, in order.
    Vector2 offset{0.0f, 0.0f};
};

}  // namespace Engine
