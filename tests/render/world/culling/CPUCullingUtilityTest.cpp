#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "render/world/culling/CPUCullingUtility.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::Culling::CPUCullingUtility;

/// The six faces of the box [-10, 10]^3, normals inward.
const std::array<Vector4, 6> kCube{{
    {1, 0, 0, 10},
    {-1, 0, 0, 10},
    {0, 1, 0, 10},
    {0, -1, 0, 10},
    {0, 0, 1, 10},
    {0, 0, -1, 10},
}};

TEST(CPUCullingUtilityTest, ABoxIsOutsideOnlyWhenWhollyBehindAPlane) {
    struct Case {
        Vector3 center;
        Vector3 extents;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, true},       {{11, 0, 0}, {1, 1, 1}, true},  // touches the plane x = 10 exactly
        {{11.5f, 0, 0}, {1, 1, 1}, false},                                  // beyond it by half a unit
        {{10.5f, 0, 0}, {1, 1, 1}, true},                                   // centre outside by less than the extent
        {{0, 0, -12}, {1, 1, 1.5f}, false}, {{0, 30, 0}, {50, 1, 50}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPUCullingUtility::TestPlanesAABB(kCube, c.center, c.extents), c.inside)
            << c.center.x << "," << c.center.y << "," << c.center.z;
        EXPECT_EQ(CPUCullingUtility::TestPlanesAABB(kCube.data(), kCube.size(), c.center, c.extents), c.inside);
    }
    // Only the first six planes count.
    std::array<Vector4, 7> seven{};
    std::copy(kCube.begin(), kCube.end(), seven.begin());
    seven[6] = {1, 0, 0, -100};
    EXPECT_TRUE(CPUCullingUtility::TestPlanesAABB(seven, {0, 0, 0}, {1, 1, 1}));
}

TEST(CPUCullingUtilityTest, ProjectedSizeIsClampedToTheScreen) {
    // Orthographic-like: clip = world / 10, w = 1.
    const Engine::Matrix4x4 scale = glm::scale(Engine::Matrix4x4(1.0f), Vector3(0.1f));
    const Engine::Vector2 centred = CPUCullingUtility::CalcBoundsScreenSizePercent({0, 0, 0}, {2, 1, 1}, scale);
    EXPECT_NEAR(centred.x, 0.2f, 1e-6f);
    EXPECT_NEAR(centred.y, 0.1f, 1e-6f);
    const Engine::Vector2 offScreen = CPUCullingUtility::CalcBoundsScreenSizePercent({30, 0, 0}, {2, 1, 1}, scale);
    EXPECT_EQ(offScreen.x, 0.0f);
    EXPECT_GT(offScreen.y, 0.0f);

    EXPECT_TRUE(CPUCullingUtility::SizeTest({0, 0, 0}, {2, 1, 1}, scale, 0.0f));
    EXPECT_FALSE(CPUCullingUtility::SizeTest({0, 0, 0}, {0, 0, 0}, scale, 0.0f));
    EXPECT_FALSE(CPUCullingUtility::SizeTest({0, 0, 0}, {2, 1, 1}, scale, 0.25f));
}

TEST(CPUCullingUtilityTest, RelativeHeightAndItsDegenerateCases) {
    // At distance 10 with a 90 degree view, the half height of the view is 10.
    EXPECT_NEAR(CPUCullingUtility::CalucRelativeHeight({0, 0, 0}, 90, {0, 0, 10}, {1, 2, 0.5f}), 0.2f, 1e-5f);
    EXPECT_TRUE(CPUCullingUtility::SizeTestInEvalute({0, 0, 0}, 90, {0, 0, 10}, {1, 2, 0.5f}, 0.19f));
    EXPECT_FALSE(CPUCullingUtility::SizeTestInEvalute({0, 0, 0}, 90, {0, 0, 10}, {1, 2, 0.5f}, 0.21f));
    // At the centre: infinitely large, so visible; with no size either, NaN, so not.
    EXPECT_TRUE(CPUCullingUtility::SizeTestInEvalute({1, 1, 1}, 60, {1, 1, 1}, {1, 1, 1}, 1e30f));
    EXPECT_FALSE(CPUCullingUtility::SizeTestInEvalute({1, 1, 1}, 60, {1, 1, 1}, {0, 0, 0}, -1.0f));
}

TEST(CPUCullingUtilityTest, WorldBoxTakesTwoOppositeCorners) {
    const Engine::Matrix4x4 move = glm::translate(Engine::Matrix4x4(1.0f), Vector3(5, 0, 0));
    const Engine::Matrix4x4 turn = glm::rotate(move, glm::radians(90.0f), Vector3(0, 1, 0));
    Vector3 center;
    Vector3 extents;
    CPUCullingUtility::CalcBoundsWS({1, 0, 0}, {1, 2, 3}, turn, center, extents);
    EXPECT_NEAR(center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(center.z, -1.0f, 1e-5f);
    // A quarter turn swaps x and z of the half sizes.
    EXPECT_NEAR(extents.x, 3.0f, 1e-5f);
    EXPECT_NEAR(extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(extents.z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace Testing
