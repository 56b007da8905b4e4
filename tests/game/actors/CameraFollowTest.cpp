/*
 * Checks a camera rig that follows a target at an angle and a distance. Gestures change the wanted
 * values, and stepping frames lets the rig move towards them, with building colliders and a
 * minimum height holding it back. The fixture records each distance the rig reports, while other
 * tests compare the rig's position with the geometry worked out by hand. A child camera carries
 * the field of view that the tween changes.
 */
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/Tween.h"
#include "game/actors/ActorTest.h"
#include "game/actors/CameraFollow.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::CameraFollow;

class CameraFollowTest : public ActorTest {
protected:
    CameraFollowTest() {
        rig = CameraFollow::Bind(Engine::GameObject::Create("rig").Get());
        const auto lens = Engine::GameObject::Create("lens");
        // The camera is a child of the rig and not a component on it, so the field of view has to
        // be passed down to it.
        lens->GetTransform().SetParent(rig->GetTransform());
        lens->AddComponent<Engine::Camera>();
        target = Engine::GameObject::Create("hero");
        rig->SetDistanceChangeCallback([this] { distances.push_back(rig->Distance()); });
    }

    Vector3 RigPosition() const { return rig->GetTransform().Position(); }

    Engine::Ref<CameraFollow> rig;
    Engine::Ref<Engine::GameObject> target;
    std::vector<float> distances;
};

TEST_F(CameraFollowTest, PinchesWithinTheLimitsTellingTheUnclampedAndTheClampedDistance) {
    // The listener is told twice: first the raw 15, then 13 after the clamp. A listener must
    // therefore bear a value beyond the limit for a moment.
    rig->Pinch(-200.0f);
    EXPECT_THAT(distances, testing::ElementsAre(15.0f, 13.0f));

    rig->AllowZoom = false;
    rig->Pinch(100.0f);
    EXPECT_EQ(rig->Distance(), 13.0f);
}

TEST_F(CameraFollowTest, DraggingAtTheLowestPitchZoomsUntilTheLimitAndThenTurns) {
    // Pitch comes first and yaw second, as in Angle(), where x is the pitch. 15 degrees is the
    // lowest pitch here.
    rig->ChangeAngle(15.0f, 0.0f);
    rig->SetDistance(1.5f);

    // The pitch cannot go lower, so the drag shortens the distance instead, from 1.5 down to the
    // limit of 1. The second drag finds both at their limits and changes neither.
    rig->Swipe(0.0f, 10.0f);
    EXPECT_EQ(rig->Distance(), 1.0f);
    rig->Swipe(0.0f, 10.0f);
    EXPECT_EQ(rig->Angle().x, 15.0f);
    EXPECT_EQ(rig->Distance(), 1.0f);

    rig->SetDistance(13.0f);
    // The opposite drag turns the rig and leaves the distance alone. Half a degree per unit takes
    // the pitch from 15 to 20 and the yaw from 0 to 1.
    rig->Swipe(2.0f, -10.0f);
    EXPECT_EQ(rig->Angle(), (Engine::Vector2{20.0f, 1.0f}));
    EXPECT_EQ(rig->Distance(), 13.0f);
}

TEST_F(CameraFollowTest, PullsInBeforeABigBuildingAndReturnsOnceTheViewIsClear) {
    Ground(-50, -50, 50, 50, 0);
    const auto wall = Engine::GameObject::Create("wall");
    wall->SetLayer(kBigBuilding);
    wall->GetTransform().SetPosition({0, 5, -5});
    // The box is 1 deep around z = -5, so the face towards the target is at z = -4.5. The rig
    // stops 2 units short of the hit: 4.5 / cos 20 is about 4.79, which leaves about 2.79.
    wall->AddComponent<Engine::BoxCollider>()->SetSize({40, 10, 1});
    rig->ChangeAngle(20.0f, 0.0f);
    rig->OriginAngle = {20.0f, 0.0f};
    rig->SetTarget(target->GetTransform());

    runtime.StepFrame();
    // From the focal point up and back at 20 degrees, the wall's face at z = -4.5 is 4.5 / cos 20 away.
    EXPECT_NEAR(rig->Distance(), 4.5f / std::cos(20.0f * Engine::kDegToRad) - 2.0f, 1e-3f);

    // Immediate destruction takes the collider away before the next frame looks for obstacles.
    Engine::DestroyImmediate(wall);
    runtime.StepFrame();
    // The wanted distance jumps back to 9 at once, but the rig itself still has to travel.
    // Smoothing is 20 during that return and goes back to 10 afterwards.
    EXPECT_EQ(rig->Distance(), 9.0f);
    EXPECT_EQ(rig->ZoomSmoothing, 20.0f);
    runtime.StepFrames(60);
    EXPECT_EQ(rig->ZoomSmoothing, 10.0f);
    const float pitch = 20.0f * Engine::kDegToRad;
    EXPECT_NEAR(RigPosition().z, -std::cos(pitch) * 9.0f, 0.1f);
    EXPECT_NEAR(RigPosition().y, std::sin(pitch) * 9.0f, 0.1f);

    // A building that comes back during the return cuts it short; the next return still ends at the old smoothing.
    const auto again = Engine::GameObject::Create("again");
    again->SetLayer(kBigBuilding);
    again->GetTransform().SetPosition({0, 5, -5});
    again->AddComponent<Engine::BoxCollider>()->SetSize({40, 10, 1});
    runtime.StepFrame();
    Engine::DestroyImmediate(again);
    runtime.StepFrame();
    EXPECT_EQ(rig->ZoomSmoothing, 20.0f);
    const auto third = Engine::GameObject::Create("third");
    third->SetLayer(kBigBuilding);
    third->GetTransform().SetPosition({0, 5, -5});
    third->AddComponent<Engine::BoxCollider>()->SetSize({40, 10, 1});
    runtime.StepFrame();
    Engine::DestroyImmediate(third);
    // The value to restore must be the 10 from before the first return. If a cut-short return
    // saved the 20 in force at that time, the smoothing would end at 20 here.
    runtime.StepFrames(60);
    EXPECT_EQ(rig->ZoomSmoothing, 10.0f);
    EXPECT_EQ(rig->Distance(), 9.0f);
    EXPECT_NEAR(RigPosition().z, -std::cos(pitch) * 9.0f, 0.1f);
    EXPECT_NEAR(RigPosition().y, std::sin(pitch) * 9.0f, 0.1f);
}

TEST_F(CameraFollowTest, KeepsAboveTheFocalPointWithoutGroundUnlessLeaping) {
    rig->MinPitchAngle = 10.0f;
    rig->OriginAngle = {10.0f, 0.0f};
    // At 10 degrees a distance of 6 puts the camera only 6 * sin 10, about 1.04, above the focal
    // point. The rig lifts it to 1.5 although there is no ground to measure from.
    rig->SetDistance(6.0f);
    rig->SetTarget(target->GetTransform());
    runtime.StepFrame();
    EXPECT_NEAR(RigPosition().y, 1.5f, 1e-4f);

    // This switch turns the minimum height off, so the camera sinks to the plain geometric height
    // of about 1.04.
    rig->IsQingGongEnable = true;
    runtime.StepFrame();
    EXPECT_NEAR(RigPosition().y, 6.0f * std::sin(10.0f * Engine::kDegToRad), 1e-3f);
}

TEST_F(CameraFollowTest, FollowsTheTargetAndStandsStillWithoutOne) {
    rig->SetTarget(target->GetTransform());
    runtime.StepFrame();
    const Vector3 before = RigPosition();
    // The rig has to cover the target's whole step within one frame; following a moving target has
    // no lag.
    target->GetTransform().SetPosition({3, 0, 4});
    runtime.StepFrame();
    EXPECT_NEAR(glm::distance(RigPosition() - before, Vector3{3, 0, 4}), 0.0f, 1e-3f);

    // Without a target the rig keeps its last position, which is the start plus the 3 units it has
    // already followed.
    rig->SetTarget(nullptr);
    target->GetTransform().SetPosition({30, 0, 40});
    runtime.StepFrames(3);
    EXPECT_NEAR(RigPosition().x, before.x + 3, 1e-3f);
}

TEST_F(CameraFollowTest, TurnsItselfBehindTheTargetWhenAutoRotating) {
    rig->OriginAngle = {30.0f, 90.0f};
    rig->SetTarget(target->GetTransform());
    runtime.StepFrame();
    // The camera looks along +x from the target's left while the target faces +z.
    rig->SetAutoRotation(true);
    runtime.StepFrames(20);
    const float yaw = rig->Angle().y;
    EXPECT_LT(yaw, 90.0f);
    // At 5 times 5 degrees a second.
    EXPECT_NEAR(yaw, 90.0f - 20 * 0.02f * 25.0f, 0.5f);

    // Turning ends at once, without easing out, so the yaw must be exactly equal after five more
    // frames.
    rig->SetAutoRotation(false);
    runtime.StepFrames(5);
    EXPECT_EQ(rig->Angle().y, yaw);
}

TEST_F(CameraFollowTest, ALongFrameZoomsNoFurtherThanTheWantedDistance) {
    rig->ChangeDistance = 0.0f;
    rig->SetTarget(target->GetTransform());
    runtime.StepFrame();
    rig->SetDistance(3.0f);
    // A frame of half a second: at a zoom smoothing of 10 the step would be two and a half times the way.
    Engine::Time::SetTimeScale(25.0f);
    runtime.StepFrame();
    // The time scale is global state, so it goes back to 1 before the test ends or later tests
    // would run at 25 times the speed.
    Engine::Time::SetTimeScale(1.0f);

    // The step is cut off at the wanted distance: the camera lands 3 units from the focal point
    // and does not shoot past it.
    EXPECT_NEAR(glm::distance(RigPosition(), rig->FocalPoint()), 3.0f, 1e-3f);
}

TEST_F(CameraFollowTest, TweensTheFieldOfViewOfTheChildCameraAndLetsGoOfARigThatIsGone) {
    const auto lens = rig->GetGameObject().GetComponentInChildren<Engine::Camera>();
    std::vector<float> seen;
    const auto tween = rig->DOFieldOfView(60.0f, 0.5f);
    tween->SetEase(Engine::Ease::Linear);
    // Half a second takes about 25 frames; the bound of 40 ends the loop even if the tween never
    // finishes.
    for (int frame = 0; frame < 40 && tween->IsActive(); ++frame) {
        runtime.StepFrame();
        // The value is read from the child camera, not from the rig, to prove that the tween
        // reaches it.
        seen.push_back(lens->fieldOfView);
    }
    // The checks below read the first and last sample, so the test stops here if too few were
    // taken.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_GT(seen.front(), 45.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 60.0f);
    EXPECT_EQ(rig->FieldOfView(), 60.0f);

    // The next tween starts where the last one ended; destroying the rig under it leaves the tween harmless.
    const auto back = rig->DOFieldOfView(30.0f, 0.5f);
    runtime.StepFrame();
    EXPECT_LT(rig->FieldOfView(), 60.0f);
    Engine::DestroyImmediate(rig->GetGameObject());
    // 40 frames are 0.8 s, longer than the tween of 0.5 s, so it has every chance to write to the
    // destroyed rig before it is found inactive.
    runtime.StepFrames(40);
    EXPECT_FALSE(back->IsActive());
}

}  // namespace
}  // namespace Testing
