#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Corvane {

/// Places the children of its object on a circle around the object's centre at equal steps of angle, for ring
/// menus and dials. Inactive children take their place too.
class RadialLayoutGroup final : public Engine::LayoutGroup {
public:
    static void Describe(Engine::TypeBuilder<RadialLayoutGroup>& type);

    void SetLayoutHorizontal() override { Place(); }
    void SetLayoutVertical() override { Place(); }
    void CalculateLayoutInputVertical() override {}

    float distance = 0.0f;  ///< The radius, in the object's units.
    float minAngle = 0.0f;  ///< Degrees; the span from minAngle to maxAngle is shared out among the children.
    float maxAngle = 0.0f;
    float startAngle = 0.0f;  ///< Degrees counter-clockwise from the x axis, of the first child.

private:
    void Place();
};

}  // namespace Corvane
