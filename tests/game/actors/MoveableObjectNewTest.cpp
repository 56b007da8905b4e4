/*
 * Drives MoveableObjectNew through whole frames of the test runtime and checks where the actor
 * ends, what its callbacks report and which ground it picks. Grounds are laid out first, then an
 * actor is placed on or above them, and the runtime is stepped where movement needs time. A frame
 * lasts 0.02 seconds, so 50 of them make one second.
 */
#include "engine/base/Time.h"
#include "game/actors/ActorTest.h"
#include "game/actors/MoveableObjectNew.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::MoveableObjectNew;

class MoveableObjectNewTest : public ActorTest {
protected:
    // Sets the transform directly and not through the component's SetPosition, which would put the
    // actor on the ground. A walker made at a height of 5 over ground at 2 therefore really starts
    // at 5.
    static Engine::Ref<MoveableObjectNew> Walker(const Vector3& position) {
        const auto actor = Engine::GameObject::Create("walker");
        actor->GetTransform().SetPosition(position);
        return actor->AddComponent<MoveableObjectNew>();
    }
};

TEST_F(MoveableObjectNewTest, ArrivesOnTheGroundOrAtItsOwnHeightWhenWalkingFree) {
    Ground(-10, -10, 10, 10, 2);
    for (const bool free : {false, true}) {
        const auto walker = Walker({0, 5, 0});
        walker->isWalkFree = free;
        std::vector<int32_t> moves;
        walker->SetMoveCallback([&](int32_t code) { moves.push_back(code); });

        // Speeds that are no numbers are refused; the walker stays where it is.
        walker->MoveTo({3, 99, 4}, NAN);
        walker->RotateTo({3, 99, 4}, NAN);
        runtime.StepFrame();
        // Still at 5 and not at the ground's 2, so the refused move has not even corrected the
        // height.
        EXPECT_EQ(walker->GetTransform().Position(), (Vector3{0, 5, 0}));
        EXPECT_FALSE(walker->GetIsRotating());

        walker->MoveTo({3, 99, 4}, 10.0f);
        // Comes in the middle of a valid walk, which must go on at 10. The way is 5 long, as 3 and
        // 4 are the sides of a right angle, and takes 25 of the 30 frames.
        walker->SetSpeed(NAN);
        runtime.StepFrames(30);

        // The target's height of 99 is not used in either case: a free walker keeps its own 5, the
        // other takes the ground's 2.
        EXPECT_EQ(walker->GetTransform().Position(), (Vector3{3, free ? 5.0f : 2.0f, 4}));
        EXPECT_THAT(moves, testing::ElementsAre(1));
    }
}

TEST_F(MoveableObjectNewTest, RunsOnTheGamesTimeWhenAsked) {
    Ground(-10, -10, 10, 10, 0);
    const auto walker = Walker({0, 0, 0});
    walker->useScaledTime = true;
    Engine::Time::SetTimeScale(0.5f);
    walker->MoveTo({5, 0, 0}, 1.0f);
    runtime.StepFrames(50);
    // The scale is set through a static call and is not the walker's own, so it is put back before
    // anything else runs.
    Engine::Time::SetTimeScale(1.0f);
    // 50 frames are one second, half of that in scaled time, and at a speed of 1 this makes 0.5.
    EXPECT_NEAR(walker->GetTransform().Position().x, 0.5f, 1e-4f);
}

TEST_F(MoveableObjectNewTest, TellsTheGroundTypeUnderItAndCastsAgainOnlyOnceMoved) {
    const auto lake = Ground(-10, -10, 10, 10, 0);
    const auto marker = lake->GetGameObject().AddComponent<Game::NavColliderType>();
    marker->cellType = Game::GroundType::Water;
    const auto walker = Walker({0, 0, 0});
    EXPECT_EQ(walker->GridType(), 4);

    marker->cellType = Game::GroundType::Road;
    // The ground has become a road, but the walker has not moved since the last cast, so it still
    // answers with the water's 4.
    EXPECT_EQ(walker->GridType(), 4);
    std::vector<bool> water;
    walker->SetEnterWaterCallBack([&](bool inWater) { water.push_back(inWater); });
    walker->SetCheckWater(true);
    // The type is the one under the actor, so a placement sees the ground that it leaves.
    walker->SetPosition({1, 0, 0});
    EXPECT_THAT(water, testing::ElementsAre(false, true));
    EXPECT_EQ(walker->GridType(), 5);
    // The same spot again, yet the report changes to false: the type under the actor was read anew
    // in between and is now the road's 5.
    walker->SetPosition({1, 0, 0});
    EXPECT_THAT(water, testing::ElementsAre(false, true, false));

    walker->SetPosition({50, 0, 0});
    // No ground lies under x = 50, and the answer for that is 0.
    EXPECT_EQ(walker->GridType(), 0);
}

TEST_F(MoveableObjectNewTest, ChoosesTheGroundByWalkingLevel) {
    Ground(-10, -10, 10, 10, 0);
    Ground(0, -10, 10, 10, 6, kBigBuilding);
    // The first value is the height of the ordinary ground and the second that of the big
    // building, with minus infinity where there is none.
    EXPECT_EQ(MoveableObjectNew::GetHeightByLevel(5, 0), (std::tuple<float, float>{0.0f, 6.0f}));
    EXPECT_EQ(MoveableObjectNew::GetHeightByLevel(-5, 0), (std::tuple<float, float>{0.0f, -Engine::kInfinity}));
    EXPECT_EQ(MoveableObjectNew::GetWalkableLevel(5, 0), 1);
    EXPECT_EQ(MoveableObjectNew::GetWalkableLevel(-5, 0), 0);
    EXPECT_EQ(MoveableObjectNew::GetWalkableHeight(5, 0, 0), 0.0f);
    // Level -1 takes the building's floor at 6, where level 0 just above takes the ground.
    EXPECT_EQ(MoveableObjectNew::GetWalkableHeight(5, 0, -1), 6.0f);

    // Starts at 3, between the two floors, so that the level decides which one it is put on.
    const auto walker = Walker({5, 3, 0});
    walker->SetGroundLevel(-2);
    walker->SetPosition({5, 3, 0});
    EXPECT_EQ(walker->GetTransform().Position().y, 0.0f);
    walker->SetGroundLevel(1);
    walker->SetPosition({5, 3, 0});
    EXPECT_EQ(walker->GetTransform().Position().y, 6.0f);

    EXPECT_EQ(MoveableObjectNew::GetNavHeightByLevel(-2), -10.0f);
    // Level -2 shares its nav with level 0 but its mask with level -1, and those two masks differ.
    EXPECT_EQ(MoveableObjectNew::GetNavByWalkableLevel(-2), MoveableObjectNew::GetNavByWalkableLevel(0));
    EXPECT_EQ(MoveableObjectNew::GetMaskByWalkableLevel(-2), MoveableObjectNew::GetMaskByWalkableLevel(-1));
    EXPECT_NE(MoveableObjectNew::GetMaskByWalkableLevel(-1), MoveableObjectNew::GetMaskByWalkableLevel(0));
}

}  // namespace
}  // namespace Testing
