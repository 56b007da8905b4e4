/*
 * Checks how elements on a canvas follow a target in the world: UIFollowDistance scales and sorts
 * a plate by its distance, and UIFollowTarget puts an element where the target shows on the
 * screen. The camera is left where it was created, so with x and y at 0 the target's z serves as
 * its distance. Tests either set the target on the plate, which gives a result at once, or move it
 * and step frames to watch the plate catch up.
 */
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/actors/ActorsModule.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/follow/UIFollowTarget.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector3;

class WorldFollowTest : public Testing::EngineTest {
protected:
    WorldFollowTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterActorTypes(types);
        RegisterUiWidgetsTypes(types);
        Engine::Screen::SetResolution(400, 300, false);
        const auto eye = GameObject::Create("camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Engine::Camera>();
        screen = GameObject::Create("screen")->AddComponent<Engine::Canvas>();
        screen->SetSortingOrder(100);
        target = GameObject::Create("hero");
    }

    Ref<UIFollowDistance> Plate(const char* name, float minimum, float maximum, bool ownCanvas = false) {
        const auto plate = GameObject::Create(name, &screen->GetTransform());
        plate->AddComponent<Engine::RectTransform>();
        if (ownCanvas) {
            plate->AddComponent<Engine::Canvas>();
        }
        const auto distance = plate->AddComponent<UIFollowDistance>();
        distance->minDistance = minimum;
        distance->maxDistance = maximum;
        // One frame runs after the limits are set, so tests receive a plate that is past its first
        // frame.
        runtime.StepFrame();
        return distance;
    }

    float ScaleAt(UIFollowDistance& plate, float z) {
        target->GetTransform().SetPosition({0, 0, z});
        // Setting the target makes the plate measure immediately, even when it is the same target
        // as before, so the scale can be read without a step.
        plate.SetTargetTransform(Ref<Engine::Transform>(&target->GetTransform()));
        return plate.GetTransform().LocalScale().x;
    }

    Ref<Engine::Camera> camera;
    Ref<Engine::Canvas> screen;
    Ref<GameObject> target;
};

TEST_F(WorldFollowTest, APlateShrinksWithDistanceAndVanishesFarOrBehind) {
    const auto plate = Plate("plate", 10, 30);
    // The distance becomes a place between the limits: (20 - 10) / (30 - 10) = 0.5. Nearer than 10
    // the plate keeps its full size, and beyond 30 it shrinks to nothing.
    EXPECT_FLOAT_EQ(ScaleAt(*plate, 20), 0.5f);  // The default curve at its middle.
    EXPECT_FLOAT_EQ(ScaleAt(*plate, 35), 0.0f);
    EXPECT_FLOAT_EQ(ScaleAt(*plate, 5), 1.0f);
    EXPECT_FLOAT_EQ(ScaleAt(*plate, -5), 0.0f);  // Near, but behind the camera.
}

TEST_F(WorldFollowTest, NearerPlatesDrawAboveFartherOnesAndStillOnesAreLeftAlone) {
    // This plate has a canvas of its own, which is what lets it be sorted apart from the screen it
    // sits on.
    const auto plate = Plate("plate", 10, 30, true);
    const auto own = plate->GetGameObject().GetComponent<Engine::Canvas>();
    plate->animationCurve = Engine::Create<UIFollowDistanceAnimationCurve>();
    // A straight fall from 1 to 0, so the scale is one minus the place between the limits: at 15
    // that is 1 - 5 / 20 = 0.75.
    plate->animationCurve->curve = Engine::Curve::Linear(0, 1, 1, 0);
    // Without a fade the size is reached at once, so it can be compared exactly.
    plate->fadeTime = 0;
    runtime.StepFrame();
    ScaleAt(*plate, 15);
    EXPECT_FLOAT_EQ(plate->GetTransform().LocalScale().x, 0.75f);
    EXPECT_TRUE(own->OverrideSorting());
    EXPECT_EQ(own->SortingOrder(), 850);

    // Moving away fades over half a second of game time, ending exactly at the size to reach.
    plate->fadeTime = 0.5f;
    plate->SetMaxDistance(30.5f);
    plate->SetMaxDistance(30.0f);
    // The limit is back at 30, so the size to reach is 1 - (25 - 10) / 20 = 0.25. After three
    // frames the plate must be strictly between that and 0.75.
    target->GetTransform().SetPosition({0, 0, 25});
    runtime.StepFrames(3);
    const float fading = plate->GetTransform().LocalScale().x;
    EXPECT_LT(fading, 0.75f);
    EXPECT_GT(fading, 0.25f);
    runtime.StepFrames(40);
    EXPECT_FLOAT_EQ(plate->GetTransform().LocalScale().x, 0.25f);
    // With nothing moving, nothing is measured again.
    plate->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(plate->GetTransform().LocalScale().x, 0.6f);
}

TEST_F(WorldFollowTest, AnElementStandsWhereItsTargetShowsOnTheScreen) {
    const auto plate = GameObject::Create("name", &screen->GetTransform());
    plate->AddComponent<Engine::RectTransform>();
    const auto follow = plate->AddComponent<UIFollowTarget>();
    follow->canvas = screen;
    target->GetTransform().SetPosition({2, 1, 10});
    follow->target = Ref<Engine::Transform>(&target->GetTransform());
    runtime.StepFrames(2);
    // The camera itself supplies the expected point. It is compared directly with the plate's
    // world position, as world units on this canvas match screen pixels.
    const Vector3 shown = camera->WorldToScreenPoint(target->GetTransform().Position());
    EXPECT_NEAR(plate->GetTransform().Position().x, shown.x, 1e-3f);
    EXPECT_NEAR(plate->GetTransform().Position().y, shown.y, 1e-3f);
    // With nothing given for the second and fourth arguments, the answer is the zero vector.
    EXPECT_EQ(UIFollowTarget::CalculateScreenPosition({0, 0, 0}, nullptr, screen, nullptr), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace Game
