/*
 * Puts MoveableObject through walking, leaping, flying, wading and culling on small grounds built
 * for each test, and compares positions and the codes or states its callbacks reported. Most tests
 * follow one path: lay the ground, create an actor, attach the listeners, give an order and step
 * the runtime by 0.02 seconds a frame. Jump physics has to be switched on with enableQingGong
 * before a leap is ordered.
 */
#include "engine/base/Base64.h"
#include "engine/base/Jobs.h"
#include "engine/content/Lzma.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorTest.h"
#include "game/actors/GridFindWay.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/BoundsCullings.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::MoveableObject;
using Game::QingGongState;
using testing::ElementsAre;

class MoveableObjectTest : public ActorTest {
protected:
    // The callbacks append to the fixture's own vectors, so movers that are listened to one after
    // another share them. A test that uses several has to clear the vectors in between.
    void Listen(MoveableObject& mover) {
        mover.SetMoveCallback([this](int32_t code) { moves.push_back(code); });
        mover.SetRotateCallback([this](int32_t code) { turns.push_back(code); });
        mover.SetStateChangeCallBack([this](QingGongState state) { states.push_back(state); });
    }

    std::vector<int32_t> moves;
    std::vector<int32_t> turns;
    std::vector<QingGongState> states;
};

Vector3 PositionOf(const MoveableObject& mover) {
    return mover.GetTransform().Position();
}

TEST_F(MoveableObjectTest, WalksUpASlopeToTheTargetAndReportsTheArrivalOnce) {
    // A ramp that rises half a metre for each metre along x.
    const auto ramp = Engine::GameObject::Create("ramp");
    ramp->SetLayer(kWalkable);
    // The height is half of x at every corner, so the ramp is flat and y = x / 2 holds all over
    // it. Both triangles are wound to face up.
    ramp->AddComponent<Engine::MeshCollider>()->SetMesh({{-10, -5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, -5, 10}},
                                                        {0, 2, 1, 0, 3, 2});
    const auto mover = Actor({0, 0, 0});
    Listen(*mover);

    // Speeds that are no numbers are refused.
    mover->MoveTo({4, 99, 0}, NAN);
    mover->RotateTo({4, 99, 0}, NAN);
    runtime.StepFrame();
    EXPECT_EQ(PositionOf(*mover), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(mover->GetTransform().Rotation(), Engine::kNoRotation);

    mover->MoveTo({4, 99, 0}, 2.0f);
    runtime.StepFrames(50);
    // One second at a speed of 2 gives x = 2 and, on the ramp, y = 1. The speed is thus measured
    // along the level; counted along the slope it would give an x of only about 1.79.
    EXPECT_NEAR(PositionOf(*mover).x, 2.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(*mover).y, 1.0f, 1e-3f);
    EXPECT_TRUE(moves.empty());

    // The remaining 2 metres need 50 frames. The 10 beyond them would show a second report of the
    // arrival.
    runtime.StepFrames(60);
    EXPECT_EQ(PositionOf(*mover).x, 4.0f);
    EXPECT_EQ(PositionOf(*mover).z, 0.0f);
    // Half of x = 4; the 99 in the target does not matter.
    EXPECT_NEAR(PositionOf(*mover).y, 2.0f, 1e-5f);
    EXPECT_THAT(moves, ElementsAre(1));
}

TEST_F(MoveableObjectTest, WithJumpPhysicsWalksSmallStepsFallsOffLedgesAndStopsAtWalls) {
    struct Case {
        float step;
        std::vector<int32_t> moves;
        float height;
    };
    // Ray heights are good to a millionth of the world's size, so the cases keep clear of the limit of 1.
    for (const Case& test :
         {Case{-0.999f, {1}, -0.999f}, Case{0.999f, {1}, 0.999f}, Case{-1.01f, {0}, -1.01f}, Case{1.01f, {2}, 0.0f}}) {
        SCOPED_TRACE(test.step);
        // The two floors meet at x = 0.5, so the step lies across the way from x = 0 to x = 4.
        const auto near = Ground(-10, -10, 0.5f, 10, 0);
        const auto far = Ground(0.5f, -10, 10, 10, test.step);
        const auto mover = Actor({0, 0, 0});
        mover->enableQingGong = true;
        Listen(*mover);
        mover->SetRotation(Engine::FromEuler({0, 90, 0}));
        // The target is a little to the side of where the figure looks, and at 0.01 the turn is
        // far from done after 150 frames. It serves as a turn in progress for the fall to break
        // off.
        mover->RotateTo({1, 0, 0.05f}, 0.01f);

        // Strides of 0.8 take the whole figure past the edge at once.
        mover->GetGameObject().GetComponent<Engine::CapsuleCollider>()->SetRadius(0.25f);
        mover->MoveTo({4, 0, 0}, 40.0f);
        runtime.StepFrames(150);

        EXPECT_EQ(moves, test.moves);
        // Only the fall ends the turn, with code 0. In the other cases it is still going on and
        // nothing is reported.
        EXPECT_EQ(turns, test.moves[0] == 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        EXPECT_NEAR(PositionOf(*mover).y, test.height, 0.1f);
        EXPECT_TRUE(mover->IsOnGround());
        // The next case lays its floors in the same place and listens with the same vectors, so
        // nothing of this one may remain.
        moves.clear();
        turns.clear();
        Engine::DestroyImmediate(mover->GetGameObject());
        Engine::DestroyImmediate(near->GetGameObject());
        Engine::DestroyImmediate(far->GetGameObject());
    }
}

TEST_F(MoveableObjectTest, ALeapRisesFallsAndLandsOnTheGroundByContact) {
    Ground(-10, -10, 10, 10, 0);
    const auto mover = Actor({0, 0, 0});
    mover->enableQingGong = true;
    // With no speed along the ground the leap goes straight up and down, so any change of x must
    // come from something else.
    mover->SetJumpHorizonSpeed(0.0f);
    Listen(*mover);
    const auto leap = Leap(5.0f, 1.0f);

    mover->Jump(leap.Get());
    runtime.StepFrames(5);
    EXPECT_FALSE(mover->IsOnGround());
    EXPECT_GT(PositionOf(*mover).y, 0.3f);
    // An order to walk given in mid-air. It is not followed, neither during the leap nor after the
    // landing, as the x of 0 below shows.
    mover->MoveTo({5, 0, 5}, 1.0f);
    runtime.StepFrames(120);

    EXPECT_THAT(states, ElementsAre(QingGongState::Up, QingGongState::Down, QingGongState::ReadyToGround,
                                    QingGongState::OnGround));
    EXPECT_TRUE(mover->IsOnGround());
    EXPECT_NEAR(PositionOf(*mover).y, 0.0f, 0.05f);
    EXPECT_NEAR(PositionOf(*mover).x, 0.0f, 1e-3f);
    // The body belongs to the leap and is gone after the landing.
    EXPECT_FALSE(mover->GetGameObject().GetComponent<Engine::Rigidbody>());
}

TEST_F(MoveableObjectTest, AFallAtFourTimesGravityLandsOnAThinFloorInsteadOfPassingThroughIt) {
    Ground(-10, -10, 10, 10, 0);
    const auto mover = Actor({0, 0, 0});
    mover->enableQingGong = true;
    mover->SetJumpHorizonSpeed(0.0f);
    mover->SetGravityMultiplier(4.0f);
    Listen(*mover);
    // Left as created, with no curve enabled, so there is no rising part and the states begin with
    // Down.
    const auto fall = Engine::Create<Game::ActorQingGongObject>();

    mover->JumpFormAir(40.0f, {0, 0, 5}, fall.Get(), 0.0f);
    runtime.StepFrames(150);

    EXPECT_THAT(states, ElementsAre(QingGongState::Down, QingGongState::ReadyToGround, QingGongState::OnGround));
    // At 50 metres a second a figure covers a whole metre in one step of 0.02 seconds. Ending near
    // 0 shows that the contact was caught and not stepped over.
    EXPECT_NEAR(PositionOf(*mover).y, 0.0f, 0.05f);
}

TEST_F(MoveableObjectTest, ALeapTakenHalfWayStartsItsCurvesAtHalfTheirTime) {
    Ground(-10, -10, 10, 10, 0);
    const auto mover = Actor({0, 0, 0});
    mover->enableQingGong = true;
    mover->SetJumpHorizonSpeed(0.0f);
    Listen(*mover);
    // Half-way through, the speed of this leap has turned from rising to falling.
    const auto leap = Leap(5.0f, 2.0f);
    EXPECT_EQ(leap->Time(), 2.0f);

    // The last argument is the part of the leap already done: 0.5 of 2 seconds starts the curves
    // at 1 second, where this leap is falling. That is why the first state is Down and not Up.
    mover->JumpFormAir(6.0f, {0, 0, 5}, leap.Get(), 0.5f);
    runtime.StepFrames(150);

    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), QingGongState::Down);
    EXPECT_TRUE(mover->IsOnGround());

    const auto still = Engine::Create<Game::ActorQingGongObject>();
    still->horizonCurve = Engine::Curve::Linear(0.0f, 1.0f, 3.0f, 1.0f);
    // A curve counts towards the time only once it is enabled. The same curve of 3 seconds gives 0
    // before and 3 after.
    EXPECT_EQ(still->Time(), 0.0f);
    still->enableHorizonCurve = true;
    EXPECT_EQ(still->Time(), 3.0f);
}

TEST_F(MoveableObjectTest, ForcedLandingActsOncePerLeapAndKeepsAFasterFall) {
    Ground(-10, -10, 10, 10, 0);
    const auto mover = Actor({0, 0, 0});
    mover->enableQingGong = true;
    mover->Jump(Leap(5.0f, 1.0f).Get());
    runtime.StepFrames(3);
    const Engine::Ref<Engine::Rigidbody> body = mover->GetGameObject().GetComponent<Engine::Rigidbody>();
    ASSERT_TRUE(body);

    mover->ForceLanding();
    // The forced landing replaces the whole velocity, not only its upward part.
    EXPECT_EQ(body->Velocity(), (Vector3{0, -10, 0}));
    body->SetVelocity({0, -3, 0});
    mover->ForceLanding();
    // The second call in the same leap does nothing, or the speed would be back at -10.
    EXPECT_EQ(body->Velocity().y, -3.0f);

    runtime.StepFrames(100);
    ASSERT_TRUE(mover->IsOnGround());
    mover->Jump(Leap(5.0f, 1.0f).Get());
    runtime.StepFrames(3);
    // Fetched anew, as the body of the first leap went with its landing.
    const Engine::Ref<Engine::Rigidbody> next = mover->GetGameObject().GetComponent<Engine::Rigidbody>();
    next->SetVelocity({0, -20, 0});
    mover->ForceLanding();
    // The new leap may be forced down again, but -20 is already faster than the -10 of a forced
    // landing, so it stays.
    EXPECT_EQ(next->Velocity().y, -20.0f);
}

TEST_F(MoveableObjectTest, SamplesTheGroundUnderItselfForTheOriginAndKeepsTheHeightWhereThereIsNone) {
    const auto ground = Ground(-1, -1, 1, 1, 3);
    const auto mover = Actor({0, 0, 0});

    EXPECT_EQ(mover->Height(kWalkable, {0, 0, 0}), 3.0f);
    // Where no ground is found Height answers minus infinity, which must never end up in a
    // position. FixToGround below gives back the point it was handed instead.
    EXPECT_EQ(mover->Height(kWalkable, {5, 0, 5}), -Engine::kInfinity);
    EXPECT_EQ(mover->FixToGround({5, 7, 5}), (Vector3{5, 7, 5}));

    mover->SetIsRaycastOptimize(true);
    EXPECT_EQ(mover->Height(kWalkable, {0.5f, 0, 0}), 3.0f);
    ground->GetTransform().SetPosition({0, 2, 0});
    // The ground has risen to 5, but the question is for the same point as before, so the earlier
    // answer of 3 is used again. Only another point leads to a new cast.
    EXPECT_EQ(mover->Height(kWalkable, {0.5f, 0, 0}), 3.0f);
    EXPECT_EQ(mover->Height(kWalkable, {0.25f, 0, 0}), 5.0f);
}

TEST_F(MoveableObjectTest, FliesAtItsHeightAndRisesOverHigherGround) {
    const auto ground = Ground(-10, -10, 10, 10, 0);
    const auto mover = Actor({0, 0, 0});
    mover->SetIsFly(true);
    runtime.StepFrame();
    // Without a height being set the figure flies 2 above the ground.
    EXPECT_NEAR(PositionOf(*mover).y, 2.0f, 1e-5f);

    mover->SetFlyHeight(6.0f);
    runtime.StepFrame();
    EXPECT_NEAR(PositionOf(*mover).y, 6.0f, 1e-5f);
    // With the ground at 5, flying at 6 would leave a clearance of 1. The least clearance wins and
    // gives 5 + 2 = 7; the flying height is not added to the new ground, which would make 11.
    ground->GetTransform().SetPosition({0, 5, 0});
    runtime.StepFrame();
    // Never closer than the least clearance of 2 to the ground below.
    EXPECT_NEAR(PositionOf(*mover).y, 7.0f, 1e-5f);

    mover->SetIsFly(false);
    // Ending the flight puts the figure on the ground at once, with no frame in between.
    EXPECT_NEAR(PositionOf(*mover).y, 5.0f, 1e-5f);
}

TEST_F(MoveableObjectTest, ReportsWaterOnceAtOnceAndThenOnlyOnChanges) {
    Ground(-10, -10, 10, 10, 0);
    Ground(2, -10, 10, 10, 1.5f, kWater);
    const auto mover = Actor({0, 0, 0});
    mover->SetCheckWater(true);
    mover->SetWaterHeight(1.0f);
    std::vector<bool> water;
    mover->SetEnterWaterCallBack([&](bool inWater) { water.push_back(inWater); });
    // Setting the callback is enough to get the present state, before any frame has run.
    EXPECT_THAT(water, ElementsAre(false));

    // The water begins at x = 2, and the way of 5 takes 50 of the 60 frames. Several frames pass
    // in the water, yet true is reported once.
    mover->MoveTo({5, 0, 0}, 5.0f);
    runtime.StepFrames(60);

    EXPECT_THAT(water, ElementsAre(false, true));
    // The height is that of the water's surface at 1.5, not that of the floor at 0 below it.
    EXPECT_NEAR(PositionOf(*mover).y, 1.5f, 1e-5f);
    EXPECT_TRUE(mover->IsInWater());
}

/// A listener that writes down what it is told.
class VisibilityProbe final : public Game::MoveableObjCullingElement {
public:
    static void Describe(Engine::TypeBuilder<VisibilityProbe>& type) {
        type.Named("VisibilityProbe").Base<Game::MoveableObjCullingElement>();
    }

    std::vector<bool> told;

private:
    void OnVisibleChanged(bool visible) override { told.push_back(visible); }
};

TEST_F(MoveableObjectTest, PassesItsVisibilityInTheMainCameraToItsListeners) {
    // The probe's type has to be registered before a component of it can be added further down.
    types.Add<VisibilityProbe>();
    SrpEngine::RegisterRenderCoreTypes(types);
    Engine::Service<Engine::Jobs>().runInline = true;
    const auto camera = Engine::GameObject::Create("camera");
    camera->SetTag("MainCamera");
    // The scene objects' culling runs as the main camera's frame ends, and a result reaches its listeners one
    // culling later.
    const auto settings = Engine::Create<SrpEngine::Modules::ModulesSetting>();
    SrpEngine::PipelineContext context{nullptr};
    context.modulesSetting = settings.Get();
    context.SetCamera(camera->AddComponent<Engine::Camera>().Get());
    SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 0}, true);
    // Stands for the end of two frames of the main camera, since one culling finds the result and
    // the next one hands it on. The flag is cleared each time so that both runs start alike.
    const auto endMainCamera = [&] {
        for (int time = 0; time < 2; ++time) {
            context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
            SrpEngine::Modules::SceneObjBoundsCullings::Instance().Execute(SrpEngine::ProcessStep::CamerRenderEnd,
                                                                           context);
        }
    };
    const auto mover = Actor({0, 0, 10});
    std::vector<bool> scripts;
    mover->visibleChangeCallBack = [&](bool visible) { scripts.push_back(visible); };
    const auto probe = Engine::GameObject::Create("probe")->AddComponent<VisibilityProbe>();
    probe->SetCullingRoot(mover);
    // SetCullingRoot has already entered the probe with the mover, so this is a second entry. It
    // is logged and must not make the probe hear everything twice.
    mover->AddCullingObj(*probe);
    EXPECT_EQ(TakeLogs("[MoveableObject] AddCullingObj 重复插入"), 1);

    // From 10 in front of the camera to 10 behind it, which takes the mover out of sight.
    mover->SetPosition({0, 0, -10});
    runtime.StepFrames(2);
    endMainCamera();
    mover->SetEnableCulling(false);
    // Switching the culling off tells the listeners that the mover is visible again. The script's
    // callback hears only of the disappearance.
    EXPECT_THAT(probe->told, ElementsAre(true, false, true));
    EXPECT_THAT(scripts, ElementsAre(false));

    // A listener that goes takes itself off its mover without a word.
    Engine::DestroyImmediate(probe->GetGameObject());
    EXPECT_EQ(TakeLogs("移除失败"), 0);

    const auto other = Engine::GameObject::Create("other")->AddComponent<VisibilityProbe>();
    other->SetCullingRoot(mover);
    // Clear drops the mover's listeners without their knowing. When this one then leaves by itself
    // it is no longer found, which is logged once.
    mover->Clear();
    other->SetCullingRoot(nullptr);
    EXPECT_EQ(TakeLogs("[MoveableObject] RemoveCullingObj 移除失败"), 1);
}

TEST_F(MoveableObjectTest, ALeapStopsAtABorderCellOfTheMapAndTheLookUpsNeedACellSize) {
    Ground(-20, -20, 20, 20, 0);
    const auto mover = Actor({0.5f, 0, 0.5f});
    mover->enableQingGong = true;
    Listen(*mover);
    // Cells of 1 m from the world's origin; the row at z = 3 is a border.
    auto grid = std::make_shared<Game::GridFindWay>(8, 8);
    std::string rows;
    for (int z = 0; z < 8; ++z) {
        rows += z == 3 ? "BBBBBBBB" : "........";
    }
    Engine::Bytes cells;
    for (const char cell : rows) {
        // One byte per cell, row after row: 8 is a border and 1 an ordinary way. LoadData takes
        // these bytes compressed and then written as Base64.
        cells.push_back(cell == 'B' ? 8 : 1);
    }
    grid->LoadData(8, 8, Engine::Base64::Encode(Engine::Lzma::Compress(cells)));
    // The grid and the map's origin and cell size are set through static calls, so they serve the
    // leap's border check as well as each mover.
    MoveableObject::SetGridFindWay(grid);
    MoveableObject::SetLogicMap(0, 0, 0, 0);
    // With a cell size of 0 no position can be turned into a cell, and the look-ups answer false
    // instead of dividing by it.
    EXPECT_FALSE(Game::ActorQingGong::IsBorder({0.5f, 0, 3.5f}));
    EXPECT_FALSE(mover->IsTunnelArea({0.5f, 0, 3.5f}));
    MoveableObject::SetLogicMap(0, 0, 1, 1);
    // With cells of 1 metre, z = 3.5 falls into row 3, the border.
    EXPECT_TRUE(Game::ActorQingGong::IsBorder({0.5f, 0, 3.5f}));

    const auto leap = Leap(5.0f, 1.0f);
    // A steady 4 metres a second is 0.08 per step. From z = 0.5 the figure passes 3 in the 32nd
    // step, at about 3.06; unstopped, it would go on to 4.5 within the curve's one second.
    leap->horizonCurve = Engine::Curve::Linear(0.0f, 4.0f, 1.0f, 4.0f);
    leap->enableHorizonCurve = true;
    mover->Jump(leap.Get());
    runtime.StepFrames(150);

    ASSERT_TRUE(mover->IsOnGround());
    // Stopped in the step that found the border under the figure: at most one step of 0.08 into it.
    EXPECT_GE(PositionOf(*mover).z, 3.0f);
    EXPECT_LE(PositionOf(*mover).z, 3.08f + 1e-4f);
}

}  // namespace
}  // namespace Testing
