#pragma once

#include <span>

#include "engine/base/Geometry.h"

namespace SrpEngine {

struct BoundsUtility {
    /// The axis-aligned box around the points' x, y and z; the empty box at the origin for no points.
    static Engine::Bounds CalcBoundsInPositions(std::span<const Engine::Vector4> positions);
};

}  // namespace SrpEngine
