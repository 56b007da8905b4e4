/*
 * Folds the positions into a component-wise minimum and maximum, both seeded from the first point
 * so that a box far from the origin isn't stretched to reach it.
 */
#include "render/core/passes/BoundsUtility.h"

namespace SrpEngine {

Engine::Bounds BoundsUtility::CalcBoundsInPositions(std::span<const Engine::Vector4> positions) {
    if (positions.empty()) {
        return {};
    }
    Engine::Vector3 min{positions[0]};
    Engine::Vector3 max = min;
    for (const Engine::Vector4& position : positions.subspan(1)) {
        min = glm::min(min, Engine::Vector3(position));
        max = glm::max(max, Engine::Vector3(position));
    }
    return Engine::Bounds::FromMinMax(min, max);
}

}  // namespace SrpEngine
