/*
 * Checks the geometry helpers of the render passes against results worked out by hand: how much of
 * the screen a box covers, how large it looks, and which box, sphere or circle encloses a set of
 * points. The tests share no state and draw no frame. The sphere test sends several point sets
 * through one fitter in turn, so an earlier fit must not leak into a later one. The circle helper
 * is called without an object.
 */
#include <limits>

#include <gtest/gtest.h>

#include "render/core/passes/BoundsUtility.h"
#include "render/core/passes/EnclocingCircle.h"
#include "render/core/passes/EnclocingSphere.h"
#include "render/core/passes/SrpBoundsCal.h"

namespace SrpEngine {
namespace {

using Engine::Vector3;
using Engine::Vector4;

TEST(ScreenExtentTest, ClampsToTheScreenAndMeasuresWhatIsOnIt) {
    // With the identity as the matrix, positions are already clip coordinates, so the expected
    // sizes follow directly from the box's centre and extents.
    const Engine::Matrix4x4 identity(1.0f);
    // A box reaching past every edge covers the screen.
    EXPECT_EQ(Algorithm::SrpBoundsCal::CalcBoundsScreenUV(Vector3(0, 0, 0.5f), Vector3(2, 2, 0.1f), identity),
              Engine::Vector2(1, 1));
    // A box left of the screen has no width, but its height counts: y from -0.5 to 0.5 is half the screen.
    const Engine::Vector2 left =
        Algorithm::SrpBoundsCal::CalcBoundsScreenUV(Vector3(-3, 0, 0.5f), Vector3(0.5f, 0.5f, 0.1f), identity);
    EXPECT_FLOAT_EQ(left.x, 0.0f);
    EXPECT_FLOAT_EQ(left.y, 0.5f);
    // Through a real projection: a unit box 10 ahead under a 90-degree square view spans 2/20 of each axis.
    const Engine::Matrix4x4 projection = Engine::MakePerspective(90.0f, 1.0f, 0.1f, 100.0f);
    const Engine::Vector2 ahead =
        Algorithm::SrpBoundsCal::CalcBoundsScreenUV(Vector3(0, 0, -10), Vector3(1, 1, 0), projection);
    EXPECT_NEAR(ahead.x, 0.1f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.1f, 1e-5f);
}

// Worked through: the largest extent is 3, and at distance 10 under a 90-degree view half the view
// height is 10 * tan(45) = 10, so the ratio is 3 / 10 = 0.3.
TEST(ScreenExtentTest, SizeRatioIsTheLargestExtentOverTheHalfViewHeight) {
    EXPECT_NEAR(
        Algorithm::SrpBoundsCal::SizeTestInEvalute(Vector3(0, 0, 0), 90.0f, Vector3(0, 0, 10), Vector3(1, 3, 2)), 0.3f,
        1e-6f);
}

TEST(BoundsOfPointsTest, SpansThePointsAndIsEmptyWithoutAny) {
    // The fourth component is not part of the position. The 9 here and the 100 below must leave
    // the box unchanged.
    const Vector4 one[] = {{1, 2, 3, 9}};
    const Engine::Bounds single = BoundsUtility::CalcBoundsInPositions(one);
    EXPECT_EQ(single.center, Vector3(1, 2, 3));
    EXPECT_EQ(single.Size(), Vector3(0, 0, 0));

    const Vector4 several[] = {{1, 2, 3, 0}, {-1, 5, 0, 0}, {0, 0, 4, 100}};
    const Engine::Bounds box = BoundsUtility::CalcBoundsInPositions(several);
    EXPECT_EQ(box.Min(), Vector3(-1, 0, 0));
    EXPECT_EQ(box.Max(), Vector3(1, 5, 4));

    EXPECT_EQ(BoundsUtility::CalcBoundsInPositions({}), Engine::Bounds{});
}

TEST(EnclosingSphereTest, FitsTheSmallestSphereWithItsSlack) {
    EnclocingSphere fitter;
    const Vector3 pair[] = {{0, 0, 0}, {2, 0, 0}};
    EnclocingSphere::Sphere sphere = fitter.GetEnclosingSphere(pair);
    EXPECT_EQ(sphere.center, Vector3(1, 0, 0));
    // Half the distance is 1, and the rest is the slack. The tolerance is smaller than one float
    // step at this size, so a change in the slack or its rounding fails here.
    EXPECT_NEAR(sphere.radius, 1.0000100136f, 1e-7f);

    std::vector<Vector3> cube;
    // Scaled by 0.5, the corners form a unit cube around (3, 4, 5). Its half diagonal, sqrt(0.75)
    // = 0.86603, is the expected radius.
    for (const Vector3& corner : Algorithm::SrpBoundsCal::AggressiveExtentArray) {
        cube.push_back(corner * 0.5f + Vector3(3, 4, 5));
    }
    sphere = fitter.GetEnclosingSphere(cube);
    EXPECT_NEAR(glm::distance(sphere.center, Vector3(3, 4, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(sphere.radius, 0.86603f, 1e-4f);
    EXPECT_EQ(fitter.sphere.radius, sphere.radius);

    // Points inside the sphere of the outer ones do not grow it.
    const Vector3 withInner[] = {{0, 0, 0}, {0.5f, 0.2f, 0}, {4, 0, 0}, {2, 0.1f, -0.3f}};
    EXPECT_NEAR(fitter.GetEnclosingSphere(withInner).radius, 2.0f, 1e-4f);

    // No points must give a zero sphere even though this fitter still held the result of the
    // previous fit.
    sphere = fitter.GetEnclosingSphere({});
    EXPECT_EQ(sphere.center, Vector3(0, 0, 0));
    EXPECT_EQ(sphere.radius, 0.0f);
}

TEST(EnclosingCircleTest, TriesPairsAndTriplesWithAMargin) {
    const Vector3 pair[] = {{0, 0, 0}, {2, 0, 0}};
    Game::EnclocingCircle::Circle circle = Game::EnclocingCircle::GetEnclosingCircle(pair);
    EXPECT_EQ(circle.center, Vector3(1, 0, 0));
    // Half the distance is 1, and the margin adds 0.1.
    EXPECT_FLOAT_EQ(circle.radius, 1.1f);

    // The points lie in the xz plane. The circle over one diagonal already passes through the
    // other two corners, so its radius is sqrt(2) before the margin.
    const Vector3 square[] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    circle = Game::EnclocingCircle::GetEnclosingCircle(square);
    EXPECT_NEAR(glm::distance(circle.center, Vector3(1, 0, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(circle.radius, std::sqrt(2.0f) + 0.1f, 1e-6f);

    // An equilateral triangle needs the circle through all three.
    const Vector3 triangle[] = {{0, 0, 0}, {2, 0, 0}, {1, 0, std::sqrt(3.0f)}};
    circle = Game::EnclocingCircle::GetEnclosingCircle(triangle);
    EXPECT_NEAR(circle.radius, 2.0f / std::sqrt(3.0f) + 0.1f, 1e-5f);

    // One point forms neither a pair nor a triple, so the radius stays at the largest float.
    // Callers must not take it for a fitted size.
    const Vector3 single[] = {{5, 0, 5}};
    EXPECT_EQ(Game::EnclocingCircle::GetEnclosingCircle(single).radius, std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace SrpEngine
