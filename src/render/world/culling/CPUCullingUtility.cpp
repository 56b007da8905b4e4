/*
 * Measures boxes on the CPU in three ways: against the frustum planes, by the rectangle they cover
 * on the screen, and by their half size relative to the view's half height at their distance. The
 * functions keep no state between calls, and each size test turns its measure into a yes or no
 * with a strict threshold.
 */
#include "render/world/culling/CPUCullingUtility.h"

#include <algorithm>
#include <cmath>

namespace SrpEngine::Culling {

bool CPUCullingUtility::TestPlanesAABB(std::span<const Engine::Vector4> planes, const Engine::Vector3& center,
                                       const Engine::Vector3& extents) {
    const size_t count = std::min<size_t>(planes.size(), 6);
    for (size_t index = 0; index < count; ++index) {
        const Engine::Vector4& plane = planes[index];
        const Engine::Vector3 normal(plane);
        // The box's half length along the plane normal. The absolute values pick the corner
        // furthest along the normal, so one sum stands for all eight corners.
        const float reach =
            std::abs(normal.x) * extents.x + std::abs(normal.y) * extents.y + std::abs(normal.z) * extents.z;
        // With normal (1, 0, 0), w 5 and half size 1, a centre at x = -7 gives -7 + 5 + 1 = -1 and
        // fails; x = -6 gives 0 and passes.
        if (glm::dot(normal, center) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

Engine::Vector2 CPUCullingUtility::CalcBoundsScreenSizePercent(const Engine::Vector3& center,
                                                               const Engine::Vector3& extents,
                                                               const Engine::Matrix4x4& vpMatrix) {
    // Starting from the opposite screen edges makes a box wholly past one edge measure 0: NDC x
    // from 2 to 3 leaves low at 1 and high at 3, and both clamp to 1 below.
    Engine::Vector2 low(1.0f);
    Engine::Vector2 high(-1.0f);
    for (const Engine::Vector3& sign : AggressiveExtentArray) {
        const Engine::Vector4 clip = vpMatrix * Engine::Vector4(center + sign * extents, 1.0f);
        const Engine::Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const auto toScreen = [](float value) { return std::max(std::min(value * 0.5f + 0.5f, 1.0f), 0.0f); };
    return {toScreen(high.x) - toScreen(low.x), toScreen(high.y) - toScreen(low.y)};
}

bool CPUCullingUtility::SizeTest(const Engine::Vector3& center, const Engine::Vector3& extents,
                                 const Engine::Matrix4x4& vpMatrix, float minScreenSizePercent) {
    const Engine::Vector2 size = CalcBoundsScreenSizePercent(center, extents, vpMatrix);
    float larger = std::max(size.x, size.y);
    larger = std::isnan(larger) ? 0.0f : std::max(larger, 0.0f);
    // Strict, so a box of size 0 fails even a threshold of 0.
    return larger > minScreenSizePercent;
}

float CPUCullingUtility::CalucRelativeHeight(const Engine::Vector3& cameraPosition, float fov,
                                             const Engine::Vector3& center, const Engine::Vector3& extents) {
    return CalucRelativeHeightByTan(cameraPosition, HalfFovTan(fov), center, extents);
}

float CPUCullingUtility::HalfFovTan(float fov) {
    // A `fov` of 90 degrees gives tan(45 degrees) = 1.
    return std::tan(fov * 0.017453292f * 0.5f);
}

float CPUCullingUtility::CalucRelativeHeightByTan(const Engine::Vector3& cameraPosition, float halfFovTan,
                                                  const Engine::Vector3& center, const Engine::Vector3& extents) {
    const float largest = std::max({extents.x, extents.y, extents.z});
    // A largest half size of 2 at distance 10 with a tangent of 1 gives 0.2.
    return largest / (glm::distance(cameraPosition, center) * halfFovTan);
}

void CPUCullingUtility::CalcBoundsWS(const Engine::Vector3& center, const Engine::Vector3& extents,
                                     const Engine::Matrix4x4& localToWorld, Engine::Vector3& centerWS,
                                     Engine::Vector3& extentsWS) {
    centerWS = Engine::Vector3(localToWorld * Engine::Vector4(center, 1.0f));
    const Engine::Vector3 high(localToWorld * Engine::Vector4(center + extents, 1.0f));
    const Engine::Vector3 low(localToWorld * Engine::Vector4(center - extents, 1.0f));
    // The absolute value keeps the half sizes from turning negative when the matrix mirrors an
    // axis.
    extentsWS = glm::abs(high - low) * 0.5f;
}

}  // namespace SrpEngine::Culling
