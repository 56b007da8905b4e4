#pragma once

#include <array>

#include "engine/base/Math.h"

namespace SrpEngine::Algorithm {

/// How large a box is on screen, for deciding whether something far away is worth drawing.
struct SrpBoundsCal {
    /// The corners of the unit cube, in the order that the extent walk visits them.
    static const std::array<Engine::Vector3, 8> AggressiveExtentArray;

    /// The width and height of the box's projection, as fractions of the screen (0 to 1). Corners behind the
    /// camera are projected like the others.
    static Engine::Vector2 CalcBoundsScreenUV(const Engine::Vector3& center, const Engine::Vector3& extent,
                                              const Engine::Matrix4x4& vpMatrix);

    /// The box's largest half extent over the half height of the view at the box's distance; `fov` in degrees.
    static float SizeTestInEvalute(const Engine::Vector3& cameraPos, float fov, const Engine::Vector3& center,
                                   const Engine::Vector3& extents);
};

}  // namespace SrpEngine::Algorithm
