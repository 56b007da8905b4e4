/*
 * Pins the conventions of the math helpers: rotation order, angle ranges, rounding, clamping,
 * matrix layout and the evaluation of curves and gradients. Many cases feed in degenerate values
 * such as zero vectors, NaN, infinity or a singular matrix, and expect a defined result instead of
 * an error. Results of trigonometry are compared within a tolerance, while clamped or fallback
 * values are often compared exactly.
 */
#include <cmath>
#include <limits>

#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

MATCHER_P(Near, expected, "") {
    // The tolerance applies to the length of the difference, not to each component.
    return glm::length(arg - expected) < 1e-4f;
}

TEST(MathTest, EulerAnglesRollThenPitchThenTurn) {
    // Pitching first sends forward down, and the turn about Y then keeps it there; turning first would leave it right.
    EXPECT_THAT(FromEuler({90, 90, 0}) * kForward, Near(kDown));
    // Rolling first sends up to the left, and the turn about Y then points it forward.
    EXPECT_THAT(FromEuler({0, 90, 90}) * kUp, Near(kForward));
    // Positive pitch tips forward downwards: sin 30° = 0.5 goes to -Y and cos 30° remains on Z.
    EXPECT_THAT(FromEuler({30, 0, 0}) * kForward, Near(Vector3(0, -0.5f, std::sqrt(3.0f) / 2)));
}

TEST(MathTest, EulerAnglesReadBackBetweenZeroAnd360) {
    // Angles return shifted by whole turns into [0, 360), so -10 reads back as 350 and 380 as 20.
    const struct {
        Vector3 given;
        Vector3 readBack;
    } cases[] = {
        {{-10, -20, -30}, {350, 340, 330}},
        {{10, 380, 0}, {10, 20, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 135, 270}, {45, 135, 270}},
    };
    for (const auto& [given, readBack] : cases) {
        SCOPED_TRACE(testing::PrintToString(given));
        const Vector3 angles = ToEuler(FromEuler(given));
        EXPECT_THAT(angles, Near(readBack));
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(angles, Vector3(0))) &&
                    glm::all(glm::lessThan(angles, Vector3(360))));
    }
}

TEST(MathTest, LerpsClampTheirParameter) {
    EXPECT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_THAT(Lerp(kZero, kOne, 5.0f), Near(kOne));
    EXPECT_TRUE(NearlyEqual(Slerp(kNoRotation, AngleAxis(90, kUp), 3.0f), AngleAxis(90, kUp)));
    // The short way from 350 to 10 is +20, so halfway is 360. The result is not wrapped back to 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4f);
}

TEST(MathTest, TinyOrBrokenInputsNormaliseToNothing) {
    // A vector this short counts as having no direction, so it gives zero instead of being scaled
    // up to unit length.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), kZero);
    EXPECT_THAT(Normalized(Vector3(0, 3, 4)), Near(Vector3(0, 0.6f, 0.8f)));
    EXPECT_EQ(Normalized(Quaternion(0, 0, 0, 0)), kNoRotation);
    EXPECT_EQ(Normalized(Quaternion(static_cast<float>(kNaN), 0, 0, 0)), kNoRotation);
    EXPECT_EQ(LookRotation(kZero), kNoRotation);
    EXPECT_EQ(Angle(kZero, kUp), 0.0f);
}

TEST(MathTest, VectorsAreEqualBelowATinySquaredDistance) {
    // The squared distances are 2.5e-11 here and 4e-10 below, so the threshold lies between them.
    EXPECT_TRUE(NearlyEqual(kOne, kOne + Vector3(5e-6f, 0, 0)));
    EXPECT_FALSE(NearlyEqual(kOne, kOne + Vector3(2e-5f, 0, 0)));
}

TEST(MathTest, RoundingTakesHalvesToTheEvenNeighbour) {
    // Ties go to the even neighbour, unlike the "F0" text format, which turns 2.5 into "3".
    EXPECT_EQ(Round(2.5f), 2.0f);
    EXPECT_EQ(Round(3.5f), 4.0f);
    EXPECT_EQ(Round(-2.5f), -2.0f);
    EXPECT_EQ(RoundToInt(0.5), 0);
    EXPECT_EQ(RoundToInt(1.5), 2);
    EXPECT_EQ(FloorToInt(-0.5), -1);
    EXPECT_EQ(CeilToInt(-0.5), 0);
}

// A plain C++ cast of NaN or an out-of-range value is undefined behaviour. ToInt gives 0 for NaN,
// clamps to the limits of the target type and otherwise truncates towards zero.
TEST(MathTest, TheIntegerCastIsDefinedEverywhere) {
    EXPECT_EQ(ToInt(kNaN), 0);
    EXPECT_EQ(ToInt(kInf), INT32_MAX);
    EXPECT_EQ(ToInt(-kInf), INT32_MIN);
    EXPECT_EQ(ToInt(-2.7), -2);
    EXPECT_EQ(ToInt(3e9), INT32_MAX);
    EXPECT_EQ(ToInt<uint8_t>(-1.0), 0);
    EXPECT_EQ(ToInt<int64_t>(1e30), INT64_MAX);
    EXPECT_EQ(RoundToInt(kNaN), 0);
}

TEST(MathTest, MatricesScaleThenRotateThenTranslate) {
    const Matrix4x4 trs = MakeTRS({1, 2, 3}, AngleAxis(90, kUp), {2, 2, 2});
    // Forward (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 2, 3). Any other
    // order would end elsewhere.
    EXPECT_THAT(MultiplyPoint(trs, kForward), Near(Vector3(3, 2, 3)));
    EXPECT_THAT(MultiplyPoint(Inverse(trs), Vector3(3, 2, 3)), Near(kForward));
    // A zero matrix has no inverse, and the zero matrix stands for that.
    EXPECT_EQ(Inverse(Matrix4x4(0.0f)), Matrix4x4(0.0f));
}

TEST(MathTest, PerspectiveMapsTheNearAndFarPlanesToClipSpaceEnds) {
    const Matrix4x4 projection = MakePerspective(90, 1, 1, 10);
    // The view looks along -Z, and depth runs from -1 at the near plane to 1 at the far plane.
    EXPECT_THAT(ProjectPoint(projection, {0, 0, -1}), Near(Vector3(0, 0, -1)));
    EXPECT_THAT(ProjectPoint(projection, {0, 0, -10}), Near(Vector3(0, 0, 1)));
    // At 90 degrees the half extent equals the distance, as tan 45° = 1, so this point is a corner
    // of the near plane.
    EXPECT_THAT(ProjectPoint(projection, {1, 1, -1}), Near(Vector3(1, 1, -1)));
}

TEST(MathTest, AnglesWrapTheShortWay) {
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    // At exactly half a turn both ways are equally short, and the positive one is returned.
    EXPECT_FLOAT_EQ(DeltaAngle(10, 190), 180);
    EXPECT_FLOAT_EQ(Repeat(-1, 360), 359);
    // The value climbs to 2 and then comes back, so 3 lands on 2 - 1 = 1.
    EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
    // An empty range would divide by zero, so 0 is returned.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 5), 0);
}

TEST(MathTest, CurvesHoldTheirEndsAndFollowTheirKeys) {
    const Curve linear = Curve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 10);
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);

    // Infinite tangents on the facing sides of two keys switch off blending, so the first value
    // holds until the second key's time.
    const Curve step({{0, 1, 0, kInfinity}, {1, 5, kInfinity, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);

    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
}

TEST(MathTest, GradientsBlendColourAndAlphaApart) {
    Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), kWhite);
    // Colour and alpha have separate key times. At 0.25 alpha is halfway from 1 to 0, while at 0.5
    // it has reached 0 and the colour is only halfway from red to blue.
    gradient.SetKeys({{0, Color{1, 0, 0, 1}}, {1, Color{0, 0, 1, 1}}}, {{0, 1}, {0.5f, 0}});
    const Color middle = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.25f).a, 0.5f);
}

}  // namespace
}  // namespace Engine
