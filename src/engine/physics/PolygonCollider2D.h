#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace Engine {

/// A polygon in the plane of its object, for hit tests of flat shapes such as UI areas, and as a 2D trigger.
class PolygonCollider2D final : public Collider2D {
public:
    static void Describe(TypeBuilder<PolygonCollider2D>& type);

    bool GetWorldShape(WorldShape& shape) const override;
    /// By the even-odd rule.
    bool ContainsLocal(const Vector2& point) const override;

    std::vector<Vector2> points;  ///< Corners in the object's local units, in order.
};

}  // namespace Engine
