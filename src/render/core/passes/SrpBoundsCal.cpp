/*
 * Estimates the screen size of a box in two independent ways: by projecting its eight corners, or
 * more cheaply by comparing its largest half extent with the view's height at its distance.
 */
#include "render/core/passes/SrpBoundsCal.h"

#include <cmath>

namespace SrpEngine::Algorithm {

const std::array<Engine::Vector3, 8> SrpBoundsCal::AggressiveExtentArray = {{
    {1, 1, 1},
    {1, 1, -1},
    {1, -1, 1},
    {1, -1, -1},
    {-1, 1, 1},
    {-1, 1, -1},
    {-1, -1, 1},
    {-1, -1, -1},
}};

Engine::Vector2 SrpBoundsCal::CalcBoundsScreenUV(const Engine::Vector3& center, const Engine::Vector3& extent,
                                                 const Engine::Matrix4x4& vpMatrix) {
    // These starting values also give an off-screen box size 0: with every x between 2 and 3, min
    // stays 1, max becomes 3, and both clamp to 1. Corners from -0.5 to 0.5 give 0.25 to 0.75, so
    // 0.5.
    Engine::Vector2 min{1.0f, 1.0f};
    Engine::Vector2 max{-1.0f, -1.0f};
    for (const Engine::Vector3& corner : AggressiveExtentArray) {
        const Engine::Vector4 clip = vpMatrix * Engine::Vector4(center + extent * corner, 1.0f);
        const Engine::Vector2 projected{clip.x / clip.w, clip.y / clip.w};
        min = glm::min(min, projected);
        max = glm::max(max, projected);
    }
    const Engine::Vector2 uvMin = glm::clamp(min * 0.5f + 0.5f, 0.0f, 1.0f);
    const Engine::Vector2 uvMax = glm::clamp(max * 0.5f + 0.5f, 0.0f, 1.0f);
    return uvMax - uvMin;
}

float SrpBoundsCal::SizeTestInEvalute(const Engine::Vector3& cameraPos, float fov, const Engine::Vector3& center,
                                      const Engine::Vector3& extents) {
    const float largest = std::max(extents.x, std::max(extents.y, extents.z));
    const float distance = glm::distance(cameraPos, center);
    // The constant turns degrees into radians. A half extent of 1 at distance 10 with a 60 degree
    // view gives about 0.17.
    return largest / (distance * std::tan(fov * 0.017453292f * 0.5f));
}

}  // namespace SrpEngine::Algorithm
