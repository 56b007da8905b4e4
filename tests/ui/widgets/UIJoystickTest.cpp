/*
 * Feeds injected touches to a UIJoystick and checks what its listeners hear and where the stick
 * stands. Stick assembles the object on an 800 by 600 screen and hooks up four listeners that
 * write to one list, so the list records the order of events as well as their values. Finger
 * injects a touch and then steps frames, which gives the stick the chance to read it. Tests clear
 * the list when only later touches matter.
 */
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/joystick/UIJoystick.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;
using testing::ElementsAre;

class UIJoystickTest : public Testing::EngineTest {
protected:
    UIJoystickTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        Engine::Screen::SetResolution(800, 600, false);
        screen = GameObject::Create("screen")->AddComponent<Engine::Canvas>();
        runtime.StepFrame();
    }

    /// A stick 200 units wide whose centre shows at (150, 150) on the screen.
    Engine::Ref<UIJoystick> Stick(JoystickMode mode, bool autoFade = false) {
        const auto root = GameObject::Create("stick");
        root->GetTransform().SetParent(&screen->GetTransform());
        const auto rect = root->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({200, 200});
        // Measured from the screen's centre at (400, 300): 250 to the left and 150 down give (150,
        // 150).
        rect->SetAnchoredPosition({-250, -150});
        for (const char* part : {"bg", "thumb"}) {
            const auto child = GameObject::Create(part, Engine::Ref<Engine::Transform>(&root->GetTransform()));
            child->AddComponent<Engine::RectTransform>()->SetSizeDelta({50, 50});
        }
        // The object stays inactive while the fields are filled in, so the stick first becomes
        // active with its root, mode and fade already set.
        root->SetActive(false);
        const auto stick = root->AddComponent<UIJoystick>();
        stick->visibleRoot = root;
        stick->mode = mode;
        stick->isAutoFade = autoFade;
        root->SetActive(true);
        stick->AddIsTouchedListener(
            [this](bool on, int finger) { heard.push_back(fmt::format("touched {} {}", on, finger)); });
        stick->AddDragBeginListener([this](float x, float y) { heard.push_back(fmt::format("begin {} {}", x, y)); });
        stick->AddDragUpdateListener([this](float x, float y) { heard.push_back(fmt::format("update {} {}", x, y)); });
        stick->AddDragEndListener([this](float x, float y) { heard.push_back(fmt::format("end {} {}", x, y)); });
        runtime.StepFrame();
        return stick;
    }

    // The touch is injected once, before the frames. With more than one frame the finger simply
    // rests at `at`, which lets time pass during a drag.
    void Finger(int id, TouchPhase phase, Vector2 at, int frames = 1) {
        Input::InjectTouch(id, phase, at);
        runtime.StepFrames(frames);
    }

    Engine::Ref<Engine::Canvas> screen;
    std::vector<std::string> heard;
};

TEST_F(UIJoystickTest, AFixedStickFollowsItsFingerWithinItsRadiusAndReportsTheOffset) {
    Stick(JoystickMode::Fixed);
    Finger(3, TouchPhase::Began, {150, 150});
    Finger(4, TouchPhase::Began, {160, 160});  // A second finger is ignored.
    // Injected without a frame of its own, so the end of finger 4 and the move of finger 3 arrive
    // together. The stick must tell them apart by id and not end its drag.
    Input::InjectTouch(4, TouchPhase::Ended, {160, 160});
    Finger(3, TouchPhase::Moved, {310, 150}, 6);  // Twice the radius to the right, held for 0.12 s.
    Finger(3, TouchPhase::Ended, {310, 150});
    // The finger is 160 units from the centre, but the offset is held at 80. The six frames bring
    // one update, so updates are not sent on every frame. The release reports -1 in place of the
    // finger's id.
    EXPECT_THAT(heard, ElementsAre("touched true 3", "begin 0 0", "update 80 0", "end 80 0", "touched false -1"));

    heard.clear();
    // The stick covers 50 to 250 on both axes, and this point is outside that on both.
    Finger(5, TouchPhase::Began, {600, 500});  // Off the stick.
    Finger(5, TouchPhase::Ended, {600, 500});
    EXPECT_TRUE(heard.empty());
}

TEST_F(UIJoystickTest, ALocalDynamicStickJumpsOnlyInItsCorner) {
    const auto stick = Stick(JoystickMode::LocalDynamic);
    // 50 units left of the resting centre and 50 above it, so a jump has to change both
    // coordinates.
    Finger(1, TouchPhase::Began, {100, 200});
    EXPECT_NEAR(stick->GetTransform().Position().x, 100, 1e-3f);
    EXPECT_NEAR(stick->GetTransform().Position().y, 200, 1e-3f);
    Finger(1, TouchPhase::Ended, {100, 200});
    EXPECT_NEAR(stick->GetTransform().Position().x, 150, 1e-3f);  // Back where it was.
    heard.clear();
    Finger(2, TouchPhase::Began, {500, 200});  // Outside the corner, and off the stick.
    EXPECT_TRUE(heard.empty());
}

TEST_F(UIJoystickTest, ACancelledTouchEndsWithoutADragEnd) {
    Stick(JoystickMode::Fixed);
    Finger(1, TouchPhase::Began, {150, 150});
    Finger(1, TouchPhase::Canceled, {150, 150});
    // The release is still reported, but no drag end comes before it. A listener that tidies up
    // only on a drag end would miss a cancelled touch.
    EXPECT_THAT(heard, ElementsAre("touched true 1", "begin 0 0", "touched false -1"));
}

TEST_F(UIJoystickTest, ADynamicStickShowsWhereASwipeStartsAndFadesAfter) {
    const auto stick = Stick(JoystickMode::Dynamic, true);
    // The stick hides the very object it sits on, so it has to go on noticing touches while that
    // object is inactive.
    EXPECT_FALSE(stick->GetGameObject().ActiveSelf());
    heard.clear();
    Finger(1, TouchPhase::Began, {400, 300});
    EXPECT_TRUE(heard.empty());  // A touch that has not left its slop is no swipe yet.
    Finger(1, TouchPhase::Moved, {440, 300});
    EXPECT_TRUE(stick->GetGameObject().ActiveSelf());
    // The stick appears at 400, where the touch began, and not at 440, where it was recognised as
    // a swipe.
    EXPECT_NEAR(stick->GetTransform().Position().x, 400, 1e-3f);
    Finger(1, TouchPhase::Ended, {440, 300});
    EXPECT_FALSE(stick->GetGameObject().ActiveSelf());
    // The 40 units that brought the stick up do not count as a drag: there is no update, and the
    // end reports an offset of 0.
    EXPECT_THAT(heard, ElementsAre("touched true 1", "begin 0 0", "end 0 0", "touched false -1"));
}

}  // namespace
}  // namespace Game
