/*
 * Feeds touches, mouse input and the wheel through Input and records which gestures are told.
 * Frames matter throughout: a gesture is worked out when a frame is stepped, from what was
 * injected before it. One fixture records taps, swipes and pinches, and one derived from it also
 * records the events of single fingers as short texts, so that their order can be compared.
 */
#include "engine/device/Application.h"
#include "engine/device/Gestures.h"
#include "engine/device/Input.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GesturesTest : public Testing::EngineTest {
protected:
    // Subscribes before any input is injected. The callbacks write to the members of this fixture.
    GesturesTest() {
        Gestures::Tap().Add([this](Vector2 at) { taps.push_back(at); });
        Gestures::Swipe().Add([this](Vector2 by) { swipes.push_back(by); });
        Gestures::Pinch().Add([this](float by) { pinches.push_back(by); });
    }

    /// Injects, then steps the frame that shows it.
    void Finger(int id, TouchPhase phase, Vector2 at) {
        // One frame for each call. A test that wants two fingers to change in the same frame
        // injects the first directly and calls this for the second.
        Input::InjectTouch(id, phase, at);
        runtime.StepFrame();
    }

    std::vector<Vector2> taps;
    std::vector<Vector2> swipes;
    std::vector<float> pinches;
};

// The finger ends about 14 pixels from its start, (12, 8) away, which is still near enough. The
// tap is told where the finger lifts, not where it came down.
TEST_F(GesturesTest, AShortPressThatStaysNearItsStartIsATap) {
    Finger(0, TouchPhase::Began, {100, 100});
    Finger(0, TouchPhase::Moved, {110, 105});
    Finger(0, TouchPhase::Ended, {112, 108});
    EXPECT_THAT(taps, ElementsAre(Vector2(112, 108)));
    EXPECT_THAT(swipes, IsEmpty());
}

TEST_F(GesturesTest, LongFarCanceledOrSharedPressesAreNoTaps) {
    // Each case spoils one condition of a tap and keeps the others: the time held, the distance
    // (21 pixels), the way it ends, or being the sole finger.
    struct Case {
        const char* what;
        int heldFrames;
        Vector2 end;
        TouchPhase lift;
        bool secondFinger;
    } const cases[] = {
        {"held too long", 30, {100, 100}, TouchPhase::Ended, false},
        {"went too far", 1, {100, 121}, TouchPhase::Ended, false},
        {"was canceled", 1, {100, 100}, TouchPhase::Canceled, false},
        {"shared with a finger", 1, {100, 100}, TouchPhase::Ended, true},
    };
    for (const Case& c : cases) {
        Finger(0, TouchPhase::Began, {100, 100});
        // The second finger comes and goes while the first stays down. Neither may count as a tap,
        // though the second is short and still.
        if (c.secondFinger) {
            Finger(1, TouchPhase::Began, {300, 300});
            Finger(1, TouchPhase::Ended, {300, 300});
        }
        runtime.StepFrames(c.heldFrames);
        Finger(0, c.lift, c.end);
        EXPECT_THAT(taps, IsEmpty()) << c.what;
        // An extra frame lets the lifted finger disappear before the next case puts it down again.
        runtime.StepFrame();
    }
}

// The move by 10 pixels stays within the slop and tells nothing. The next leaves it and tells (20,
// 0), the step from the frame before, not the 30 pixels from the start.
TEST_F(GesturesTest, OneFingerDragsOnceOutOfItsSlopAndTwoPinch) {
    Finger(0, TouchPhase::Began, {100, 100});
    Finger(0, TouchPhase::Moved, {110, 100});
    Finger(0, TouchPhase::Moved, {130, 100});
    Finger(0, TouchPhase::Moved, {130, 95});
    EXPECT_THAT(swipes, ElementsAre(Vector2(20, 0), Vector2(0, -5)));

    // The fingers are now 100 pixels apart. Moving one to 245 makes it 150, told as 50; moving the
    // other to 105 makes it 140, told as -10. With two fingers down no swipe is told, so their
    // count stays at 2.
    Finger(1, TouchPhase::Began, {130, 195});
    Finger(1, TouchPhase::Moved, {130, 245});
    Finger(0, TouchPhase::Moved, {130, 105});
    EXPECT_THAT(pinches, ElementsAre(50.0f, -10.0f));
    EXPECT_EQ(swipes.size(), 2u);
}

TEST_F(GesturesTest, TheMouseTapsDragsAndItsWheelPinches) {
    Input::InjectMouseMove({50, 60});
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    Input::InjectMouseButton(MouseButton::Left, false);
    runtime.StepFrame();
    EXPECT_THAT(taps, ElementsAre(Vector2(50, 60)));

    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    Input::InjectMouseMove({90, 60});
    runtime.StepFrame();
    Input::InjectMouseButton(MouseButton::Left, false);
    // Scrolled in the same frame as the release. Two notches down are told as a negative pinch,
    // scaled to pixels.
    Input::InjectScroll({0, -2});
    runtime.StepFrames(2);
    EXPECT_THAT(swipes, ElementsAre(Vector2(40, 0)));
    // Still the tap from before: releasing after a drag does not add one.
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_THAT(pinches, ElementsAre(-2 * Gestures::kPixelsPerNotch));
}

TEST_F(GesturesTest, ScriptsHearTaps) {
    // The variable heard is global, so the later RunLua call can read what this callback stored.
    RunLua(R"(
        Engine.Gestures.Tap:Add(function(at) heard = string.format("%d,%d", at.x, at.y) end)
    )");
    Finger(0, TouchPhase::Began, {7, 9});
    Finger(0, TouchPhase::Ended, {7, 9});
    EXPECT_EQ(RunLua("return heard"), "7,9");
}

/// What each finger's own gestures told, as "kind finger x", in order.
class FingerGesturesTest : public GesturesTest {
protected:
    FingerGesturesTest() {
        const std::pair<Event<const Gestures::Finger&>*, const char*> kinds[] = {
            {&Gestures::TouchStart(), "start"}, {&Gestures::TouchUp(), "up"},   {&Gestures::SwipeStart(), "swipe"},
            {&Gestures::SwipeMove(), "move"},   {&Gestures::SwipeEnd(), "end"}, {&Gestures::Cancel(), "cancel"}};
        for (const auto& [event, name] : kinds) {
            // The name is copied into the callback, which outlives the loop.
            event->Add([this, name = std::string(name)](const Gestures::Finger& finger) {
                heard.push_back(fmt::format("{} {} {}", name, finger.index, finger.position.x));
            });
        }
        // Counted rather than listed, because it is told in every frame in which a finger is down
        // and would drown the other events.
        Gestures::TouchDown().Add([this](const Gestures::Finger&) { ++downs; });
    }

    std::vector<std::string> heard;
    int downs = 0;
};

TEST_F(FingerGesturesTest, EachFingerStartsSwipesAndEndsOnItsOwn) {
    Finger(3, TouchPhase::Began, {10, 10});
    Finger(3, TouchPhase::Moved, {50, 10});
    Input::InjectTouch(3, TouchPhase::Moved, {60, 10});
    Finger(5, TouchPhase::Began, {200, 10});
    // A finger that stays still adds nothing to the list, but its frame still counts as one in
    // which it is down.
    Input::InjectTouch(3, TouchPhase::Stationary, {60, 10});
    Finger(5, TouchPhase::Canceled, {200, 10});
    Finger(3, TouchPhase::Ended, {61, 10});
    // Within a frame, finger 3 is told before finger 5. A lifted finger ends its swipe before it
    // goes up, and a canceled one tells "cancel" without "up".
    EXPECT_THAT(heard, ElementsAre("start 3 10", "swipe 3 50", "move 3 60", "start 5 200", "cancel 5 200", "end 3 61",
                                   "up 3 61"));
    EXPECT_EQ(downs, 5);  // Finger 3 for four frames, finger 5 for one.
}

TEST_F(FingerGesturesTest, TheMouseIsFingerZeroAndLosingTheFocusCancels) {
    Input::InjectMouseMove({30, 40});
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    Input::InjectMouseButton(MouseButton::Left, false);
    runtime.StepFrame();
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    // The button is still down here. Losing the focus ends the press as canceled, so no "up"
    // follows and getting the focus back tells nothing more.
    Application::SetFocused(false);
    runtime.StepFrame();
    Application::SetFocused(true);
    EXPECT_THAT(heard, ElementsAre("start 0 30", "up 0 30", "start 0 30", "cancel 0 30"));
}

}  // namespace
}  // namespace Engine
