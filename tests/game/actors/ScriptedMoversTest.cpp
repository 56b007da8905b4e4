/*
 * Drives the scripted movers frame by frame and checks where they end up and how often they call
 * back. Each test builds its objects in code, starts a move, follow or animation, and steps the
 * runtime, where one frame lasts 0.02 s. Callbacks count into one member, so a missing or a
 * repeated call shows as a wrong number. The animation and trail tests assemble their objects
 * while inactive, because the components under test read their surroundings when they are
 * activated.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/particles/TrailRenderer.h"
#include "game/actors/ActorTest.h"
#include "game/actors/ScriptedMovers.h"

namespace Testing {
namespace {

using Engine::Vector3;

class ScriptedMoversTest : public ActorTest {
protected:
    ScriptedMoversTest() {
        Engine::RegisterAnimationTypes(types);
        Engine::RegisterParticleTypes(types);
    }

    // Places the node before adding the component, so the component already finds itself at the
    // right position when it is added.
    template <class T>
    static Engine::Ref<T> On(const char* name, const Vector3& position = Vector3{0.0f}) {
        const auto node = Engine::GameObject::Create(name);
        node->GetTransform().SetPosition(position);
        return node->AddComponent<T>();
    }

    // Counts the end callbacks. Every test runs on a fresh fixture, so it starts at 0.
    int ends = 0;
};

TEST_F(ScriptedMoversTest, CurveMoveSlidesAlongItsCurvesAndCallsBackAtTheEnd) {
    const auto mover = On<Game::CurveMove>("mover", {1, 2, 3});
    mover->elasticY = Engine::Curve::Linear(0.0f, 0.0f, 0.5f, 1.0f);  // the height arrives at half time
    mover->MoveTo({3, 4, 1}, 0.2f, [this] { ++ends; });
    EXPECT_TRUE(mover->IsMoveing());
    // Five frames are 0.1 s, half of the move: x is halfway from 1 to 3, y has already arrived at
    // 4, and z has gone half of the difference of 2, from 3 to 4.
    runtime.StepFrames(5);
    // A smaller z still moves toward larger z by the difference.
    EXPECT_TRUE(Engine::NearlyEqual(mover->GetTransform().LocalPosition(), Vector3{2, 4, 4}));
    EXPECT_EQ(ends, 0);
    // One frame more than the remaining 0.1 s needs, so rounding in the summed time cannot leave
    // the move unfinished.
    runtime.StepFrames(6);
    EXPECT_TRUE(Engine::NearlyEqual(mover->GetTransform().LocalPosition(), Vector3{3, 4, 5}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(mover->IsMoveing());
    runtime.StepFrames(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(ScriptedMoversTest, CurveMoveStoppedMidwayStaysAndNeverCallsBack) {
    const auto mover = On<Game::CurveMove>("mover");
    mover->Move({0, 0, 10}, 1.0f, [this] { ++ends; });
    runtime.StepFrames(10);
    mover->StopMove();
    // 60 frames are 1.2 s, longer than the whole move, so a callback that was still pending would
    // have come by now.
    runtime.StepFrames(60);
    EXPECT_TRUE(Engine::NearlyEqual(mover->GetTransform().LocalPosition(), Vector3{0, 0, 2}));
    EXPECT_EQ(ends, 0);
}

TEST_F(ScriptedMoversTest, FollowTargetHopsOntoAMovingTargetAndCompletesOnce) {
    const auto flyer = On<Game::FollowTarget>("flyer");
    flyer->speedCurve = Engine::Curve::Constant(10.0f);
    flyer->jumpCurve = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    flyer->jumpHeight = 2.0f;
    const auto goal = Engine::GameObject::Create("goal");
    goal->GetTransform().SetPosition({4, 0, 0});
    flyer->Follow(Engine::Ref<Engine::Transform>(&goal->GetTransform()), [this] { ++ends; });
    runtime.StepFrames(5);
    // 0.1 s at 10 m/s, aimed each frame from the raised position, and raised by the hop of 0.1 s.
    EXPECT_NEAR(flyer->GetTransform().Position().x, 1.0f, 1e-2f);
    // The hop adds 2 * 0.02 = 0.04 a frame, 0.2 in all, but aiming down at the goal from the
    // raised position takes about 0.022 back.
    EXPECT_NEAR(flyer->GetTransform().Position().y, 0.178f, 1e-2f);
    goal->GetTransform().SetPosition({2, 0, 0});
    runtime.StepFrames(20);
    EXPECT_EQ(flyer->GetTransform().Position(), (Vector3{2, 0, 0}));
    EXPECT_EQ(ends, 1);
    // After completing, the flyer stays attached: it follows the goal's next step within one frame
    // without calling back again.
    goal->GetTransform().SetPosition({2, 0, 0.1f});
    runtime.StepFrame();
    EXPECT_EQ(flyer->GetTransform().Position(), (Vector3{2, 0, 0.1f}));
    EXPECT_EQ(ends, 1);
}

TEST_F(ScriptedMoversTest, FollowTargetWhoseTargetIsDestroyedCompletesNextFrameWhereItIs) {
    const auto flyer = On<Game::FollowTarget>("flyer");
    flyer->speedCurve = Engine::Curve::Constant(1.0f);
    const auto goal = Engine::GameObject::Create("goal");
    goal->GetTransform().SetPosition({0, 0, 10});
    flyer->Follow(Engine::Ref<Engine::Transform>(&goal->GetTransform()), [this] { ++ends; });
    runtime.StepFrames(10);
    Engine::Destroy(Engine::Ref<Engine::Object>(goal.Get()));
    runtime.StepFrames(2);
    EXPECT_EQ(ends, 1);
    // Without a target there is nothing left to follow, so this position must hold from here on.
    const Vector3 reached = flyer->GetTransform().Position();
    runtime.StepFrames(3);
    EXPECT_EQ(flyer->GetTransform().Position(), reached);
    EXPECT_EQ(ends, 1);

    // Disabled, a pending callback is forgotten.
    const auto other = Engine::GameObject::Create("other");
    flyer->Follow(Engine::Ref<Engine::Transform>(&other->GetTransform()), [this] { ++ends; });
    // Disabling and enabling happen with no frame between them. Destroying the target afterwards
    // would complete a live follow, as above, so the unchanged count shows that the callback was
    // dropped.
    flyer->SetEnabled(false);
    flyer->SetEnabled(true);
    Engine::Destroy(Engine::Ref<Engine::Object>(other.Get()));
    runtime.StepFrames(2);
    EXPECT_EQ(ends, 1);
}

TEST_F(ScriptedMoversTest, FazhenScalesToTheAskedSizeAndIgnoresZeroSizes) {
    const auto circle = On<Game::Fazhen>("circle");
    circle->GetTransform().SetLocalScale({7, 7, 7});
    struct Case {
        Engine::Vector2 original;
        Engine::Vector2 size;
        Vector3 scale;
    };
    // The cases with a zero come first and must leave the scale of 7 untouched; a later case would
    // overwrite it. Otherwise x is size.x / original.x, while y and z both take size.y /
    // original.y: 4 / 2 = 2 and 2 / 4 = 0.5 in the last case.
    for (const Case& c : {Case{{2, 4}, {0, 0}, {7, 7, 7}}, Case{{0, 0}, {1, 1}, {7, 7, 7}},
                          Case{{0, 4}, {1, 1}, {7, 7, 7}}, Case{{2, 0}, {1, 1}, {7, 7, 7}},
                          Case{{2, 4}, {1, 2}, {0.5f, 0.5f, 0.5f}}, Case{{2, 4}, {4, 2}, {2, 0.5f, 0.5f}}}) {
        circle->originalSize = c.original;
        circle->SetSize(c.size);
        EXPECT_EQ(circle->GetTransform().LocalScale(), c.scale) << c.original.x << "," << c.original.y;
    }
    circle->GetTransform().SetEulerAngles({10, 20, 30});
    circle->SetRotateY(75);
    EXPECT_TRUE(Engine::NearlyEqual(circle->GetTransform().EulerAngles(), Vector3{10, 75, 30}));
}

TEST_F(ScriptedMoversTest, FazhenPlaysItsAnimationOverTheAskedTime) {
    const auto clip = Engine::Create<Engine::AnimationClip>();
    clip->frameRate = 1.0f;
    clip->bones.emplace_back().path = "ring";
    // Three keys at one frame a second span two seconds, which is the original time expected
    // below.
    clip->bones.back().positions = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    const auto controller = Engine::Create<Engine::AnimatorController>();
    Engine::AnimatorControllerLayer& base = controller->layers.emplace_back();
    base.name = "Base Layer";
    base.defaultState = "Spin";
    base.states.emplace_back().name = "Spin";
    base.states.back().motion = clip;
    const auto object = Engine::GameObject::Create("circle");
    // Kept inactive until the controller and the animator reference are set, since the original
    // time is expected as soon as the object is activated.
    object->SetActive(false);
    // The child's name matches the bone path of the clip.
    Engine::GameObject::Create("ring", object->GetTransform());
    const auto animator = object->AddComponent<Engine::Animator>();
    animator->SetRuntimeController(controller);
    const auto circle = object->AddComponent<Game::Fazhen>();
    circle->animator = animator;
    object->SetActive(true);
    ASSERT_EQ(circle->originalTime, 2.0f);

    // Starting at 1 of 4 seconds gives a normalized time of 0.25, and fitting a 2 s clip into 4 s
    // gives a speed of 0.5. One frame then adds 0.02 * 0.5 / 2 = 0.005.
    circle->Play(1.0f, 4.0f);
    EXPECT_EQ(animator->speed, 0.5f);
    runtime.StepFrame();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 0.02f * 0.5f / 2.0f, 1e-5f);
    // A total time of zero cannot give a speed, so the earlier one stays.
    circle->Play(0.0f, 0.0f);
    EXPECT_EQ(animator->speed, 0.5f);
}

TEST_F(ScriptedMoversTest, TrailControllerClearsTheTrailsThatJumpedAndForgetsTheGoneOnes) {
    const auto rider = Engine::GameObject::Create("rider");
    rider->SetActive(false);
    const auto trailAt = [&](const char* name, const Vector3& position) {
        const auto node = Engine::GameObject::Create(name, rider->GetTransform());
        node->GetTransform().SetPosition(position);
        const auto trail = node->AddComponent<Engine::TrailRenderer>();
        // With no minimum distance even small movements lay points.
        trail->minVertexDistance = 0.0f;
        return trail;
    };
    const auto nearTrail = trailAt("near", {1, 0, 0});
    const auto farTrail = trailAt("far", {10, 0, 0});
    // An inactive trail is not collected, which leaves two items.
    trailAt("sheathed", {0, 0, 0})->GetGameObject().SetActive(false);
    const auto controller = rider->AddComponent<Game::TrailRendererController>();
    rider->SetActive(true);
    ASSERT_EQ(controller->Items().size(), 2u);

    // Moves the rider a little and gives the trails frames to lay points, so that a count of 0
    // afterwards means they were cleared.
    const auto laid = [&] {
        rider->GetTransform().Translate({0, 0, 0.5f}, Engine::Space::World);
        runtime.StepFrames(3);
    };
    laid();
    // Measured from the origin at first: the far trail counts as a jump.
    controller->RefreshTrailRender();
    // The near trail is about 1.1 from the origin, which is no jump yet; the far one is about 10
    // away.
    EXPECT_GT(nearTrail->PositionCount(), 0);
    EXPECT_EQ(farTrail->PositionCount(), 0);

    laid();
    // Together with the half unit just laid, the near trail is now 5.5 from where it was at the
    // last refresh, which counts as a jump.
    rider->GetTransform().Translate({0, 0, 5}, Engine::Space::World);
    Engine::Destroy(Engine::Ref<Engine::Object>(&farTrail->GetGameObject()));
    // The destroyed trail's object is gone after this frame, and the refresh then drops its item.
    runtime.StepFrame();
    controller->RefreshTrailRender();
    EXPECT_EQ(controller->Items().size(), 1u);
    EXPECT_EQ(nearTrail->PositionCount(), 0);

    laid();
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    EXPECT_EQ(nearTrail->PositionCount(), 0);
    // Enabling again starts the measuring over from the origin.
    EXPECT_EQ(controller->Items().front().lastPosition, Vector3{0.0f});
}

TEST_F(ScriptedMoversTest, ScriptsDriveTheMoversAndNonFiniteNumbersRaiseErrors) {
    const auto mover = On<Game::CurveMove>("mover");
    On<Game::Fazhen>("circle");
    RunLua(R"(
        local mover = Engine.GameObject.Find("mover"):GetComponent(CurveMove)
        mover:Move(Engine.Vector3(0, 1, 0), 0.1, function() ended = true end))");
    runtime.StepFrames(6);
    EXPECT_EQ(RunLua("return ended"), "true");
    // 0/0 is not a number and 1/0 below is infinite; both must raise an error in the script.
    EXPECT_NE(
        LuaError(
            R"(Engine.GameObject.Find("mover"):GetComponent(CurveMove):MoveTo(Engine.Vector3(0, 0/0, 0), 1, nil))"),
        "");
    EXPECT_NE(LuaError(R"(Engine.GameObject.Find("circle"):GetComponent(Fazhen):Play(0, 1/0))"), "");
    // The first move has ended and the rejected one must not have started.
    EXPECT_FALSE(mover->IsMoveing());
}

}  // namespace
}  // namespace Testing
