/*
 * Checks how a tap on the screen is turned into a click on an object or a point on the ground. The
 * camera looks down on a flat ground, tests tap at world points projected to the screen, and the
 * results arrive as click counts or collected ground points. Objects that are switched off and an
 * area reserved for the UI change where a tap may land. The last test goes through injected
 * touches and the shared manager instance.
 */
#include "engine/device/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/actors/ActorTest.h"
#include "game/actors/ClickManager.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::Clickable;
using Game::ClickableObject;
using Game::ClickManager;

class ClickManagerTest : public ActorTest {
protected:
    static constexpr int kClickable = 9;

    ClickManagerTest() {
        // Looking straight down on the ground from 20 m up.
        const auto eye = Engine::GameObject::Create("eye");
        eye->GetTransform().SetPosition({0, 20, 0});
        eye->GetTransform().SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Engine::Camera>();
        manager = eye->AddComponent<ClickManager>();
        Ground(-50, -50, 50, 50, 0);
        manager->clickGroundEvent.Add([this](Engine::RaycastHit hit) { grounds.push_back(hit.point); });
    }

    /// A box on the clickable layer at `position`, with a Clickable of `owner` when given.
    Engine::Ref<Engine::GameObject> Box(const Vector3& position, const Engine::Ref<ClickableObject>& owner) const {
        const auto box = Engine::GameObject::Create("box");
        box->SetLayer(kClickable);
        box->GetTransform().SetPosition(position);
        box->AddComponent<Engine::BoxCollider>();
        if (owner) {
            // The owner is set while the box is inactive, so that Clickable already has it when it
            // goes live and can take over the owner's state, such as being switched off.
            box->SetActive(false);
            box->AddComponent<Clickable>()->owner = owner;
            box->SetActive(true);
        }
        return box;
    }

    Engine::Ref<ClickableObject> Selectable(int& clicks) const {
        const auto object = Engine::GameObject::Create("npc")->AddComponent<ClickableObject>();
        // The listener holds a reference to the caller's counter, so that variable must outlive
        // any tap on the object.
        object->SetClickListener([&clicks] { ++clicks; });
        return object;
    }

    void TapAt(const Vector3& world) {
        // Only x and y are passed on. The manager casts its own ray through that point, so the tap
        // hits whatever lies nearest on the way to `world`.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        manager->OnTap({screen.x, screen.y});
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<ClickManager> manager;
    std::vector<Vector3> grounds;
};

TEST_F(ClickManagerTest, PicksTheNearestClickableObjectBehindCollidersThatBelongToNone) {
    int clicks = 0;
    const auto npc = Selectable(clicks);
    // The box without an owner is at height 5, nearer to the eye than the npc's at height 1. It
    // has to be passed over, and it must not turn the tap into a ground click either.
    Box({2, 5, 2}, nullptr);
    Box({2, 1, 2}, npc);

    TapAt({2, 0, 2});

    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(grounds.empty());
}

TEST_F(ClickManagerTest, ReportsTheGroundOrWaterUnderATapThatPicksNothing) {
    const auto pool = Ground(5, 5, 10, 10, 0.5f, kWater);
    TapAt({-3, 0, 4});
    // The ray runs from (0, 20, 0) to (7, 0, 7) and crosses the water level of 0.5 at x = z =
    // 6.825, still over the pool. The water is met before the ground, so the reported height is
    // 0.5.
    TapAt({7, 0, 7});

    ASSERT_EQ(grounds.size(), 2u);
    EXPECT_NEAR(grounds[0].x, -3.0f, 1e-3f);
    EXPECT_NEAR(grounds[0].z, 4.0f, 1e-3f);
    EXPECT_NEAR(grounds[1].y, 0.5f, 1e-4f);
}

TEST_F(ClickManagerTest, IgnoresTapsInTheReservedAreaAndObjectsSwitchedOff) {
    int clicks = 0;
    const auto npc = Selectable(clicks);
    Box({0, 1, 0}, npc);
    // A switched-off object does not block the tap, which goes on to the ground and is reported
    // there.
    npc->SetClickable(false);
    TapAt({0, 0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grounds.size(), 1u);

    // A member that comes later starts switched off too.
    Box({4, 1, 0}, npc);
    TapAt({4, 0, 0});
    EXPECT_EQ(clicks, 0);

    const auto panel = Engine::GameObject::Create("panel")->AddComponent<Engine::RectTransform>();
    panel->SetOffsetMin({0, 0});
    // The panel is made far larger than the screen, so each tap falls inside it.
    panel->SetOffsetMax({10000, 10000});
    manager->SetResearveArea(panel.Get());
    // The two taps over switched-off boxes have already left two ground points. A count still at 2
    // shows that this tap was dropped altogether.
    TapAt({-3, 0, -3});
    EXPECT_EQ(grounds.size(), 2u);
}

TEST_F(ClickManagerTest, TakesTapsFromTouchesAndLeavesANewerInstanceInPlace) {
    const Vector3 screen = camera->WorldToScreenPoint({1, 0, 1});
    Engine::Input::InjectTouch(0, Engine::TouchPhase::Began, {screen.x, screen.y});
    runtime.StepFrame();
    // Press and release come in separate frames at the same position, so the manager sees a tap
    // and not a drag. OnTap is not called by the test here.
    Engine::Input::InjectTouch(0, Engine::TouchPhase::Ended, {screen.x, screen.y});
    runtime.StepFrame();
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_NEAR(grounds[0].x, 1.0f, 1e-3f);

    const auto newer = Engine::GameObject::Create("second")->AddComponent<ClickManager>();
    EXPECT_EQ(ClickManager::Instance(), newer);
    // The newer manager has taken over as the shared instance, so the older one must not clear it
    // when it is destroyed.
    Engine::DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(ClickManager::Instance(), newer);
}

}  // namespace
}  // namespace Testing
