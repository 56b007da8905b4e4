#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/base/Math.h"

namespace SrpEngine::Culling {

/// The box tests of the CPU cullings. Pure functions over their arguments, safe to call from jobs. Boxes are given by
/// centre and half sizes; planes as (normal, distance) with the normal pointing inward.
class CPUCullingUtility {
public:
    /// The corner signs of a box, in the order in which corners are projected.
    static constexpr std::array<Engine::Vector3, 8> AggressiveExtentArray{{
        {1, 1, 1},
        {1, 1, -1},
        {1, -1, 1},
        {1, -1, -1},
        {-1, 1, 1},
        {-1, 1, -1},
        {-1, -1, 1},
        {-1, -1, -1},
    }};

    /// False at the first of the first six planes that the box lies wholly behind; a box that only touches a plane
    /// is inside. Fewer than six planes test only those given.
    static bool TestPlanesAABB(std::span<const Engine::Vector4> planes, const Engine::Vector3& center,
                               const Engine::Vector3& extents);
    static bool TestPlanesAABB(const Engine::Vector4* planes, size_t length, const Engine::Vector3& center,
                               const Engine::Vector3& extents) {
        return TestPlanesAABB(std::span<const Engine::Vector4>(planes, planes ? length : 0), center, extents);
    }

    /// The width and height of the box's projected screen rectangle, in screen units 0 to 1.
    static Engine::Vector2 CalcBoundsScreenSizePercent(const Engine::Vector3& center, const Engine::Vector3& extents,
                                                       const Engine::Matrix4x4& vpMatrix);
    /// Whether the larger projected side exceeds the threshold; a NaN size counts as 0.
    static bool SizeTest(const Engine::Vector3& center, const Engine::Vector3& extents,
                         const Engine::Matrix4x4& vpMatrix, float minScreenSizePercent);

    /// The largest half size over the half height of the view at the box's distance; `fov` is vertical, in degrees.
    static float CalucRelativeHeight(const Engine::Vector3& cameraPosition, float fov, const Engine::Vector3& center,
                                     const Engine::Vector3& extents);
    /// The same with tan(fov / 2) computed once by the caller, for loops over many boxes.
    static float CalucRelativeHeightByTan(const Engine::Vector3& cameraPosition, float halfFovTan,
                                          const Engine::Vector3& center, const Engine::Vector3& extents);
    static float HalfFovTan(float fov);
    /// Whether the relative height exceeds the threshold; NaN is not visible.
    static bool SizeTestInEvalute(const Engine::Vector3& cameraPosition, float fov, const Engine::Vector3& center,
                                  const Engine::Vector3& extents, float threshold) {
        return CalucRelativeHeight(cameraPosition, fov, center, extents) > threshold;
    }

    /// The world box of an object-space box, from two opposite corners only.
    static void CalcBoundsWS(const Engine::Vector3& center, const Engine::Vector3& extents,
                             const Engine::Matrix4x4& localToWorld, Engine::Vector3& centerWS,
                             Engine::Vector3& extentsWS);
};

}  // namespace SrpEngine::Culling
