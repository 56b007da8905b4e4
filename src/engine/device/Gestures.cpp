/*
 * Turns each frame's input into events in two separate passes, both run from one handler in the
 * Input phase. The first pass follows each finger by itself in the fingers list, and the second
 * judges whole taps, swipes and pinches from the presses list, so the two keep their own records
 * of the same touches. The left mouse button stands in for a finger in both passes while no
 * touches are about. Listeners are called in the middle of the frame's work, so touches are
 * copied, and a finger that ends leaves its list, before they hear of it.
 */
#include "engine/device/Gestures.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

bool IsDown(TouchPhase phase) {
    return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

}  // namespace

void Gestures::Describe(TypeBuilder<Gestures>& type) {
    type.Named("Engine.Gestures");
    type.StaticEvent<&Gestures::Tap>("Tap");
    type.StaticEvent<&Gestures::Swipe>("Swipe");
    type.StaticEvent<&Gestures::Pinch>("Pinch");
}

Gestures::Gestures() {
    // Input steps its state at the start of the same phase, so it must be there first.
    Service<Input>();
    recognising = Runtime::On(FramePhase::Input).Add([this] { Recognise(); });
}

Gestures& Gestures::Self() {
    return Service<Gestures>();
}

Event<Vector2>& Gestures::Tap() {
    return Self().tap;
}
Event<Vector2>& Gestures::Swipe() {
    return Self().swipe;
}
Event<float>& Gestures::Pinch() {
    return Self().pinch;
}
Event<const Gestures::Finger&>& Gestures::TouchStart() {
    return Self().touchStart;
}
Event<const Gestures::Finger&>& Gestures::TouchDown() {
    return Self().touchDown;
}
Event<const Gestures::Finger&>& Gestures::TouchUp() {
    return Self().touchUp;
}
Event<const Gestures::Finger&>& Gestures::SwipeStart() {
    return Self().swipeStart;
}
Event<const Gestures::Finger&>& Gestures::SwipeMove() {
    return Self().swipeMove;
}
Event<const Gestures::Finger&>& Gestures::SwipeEnd() {
    return Self().swipeEnd;
}
Event<const Gestures::Finger&>& Gestures::Cancel() {
    return Self().cancel;
}

// The dragging flag sticks: a press that strays and comes back to its start is still no tap. From
// a start at (100, 100), a move to (112, 116) is exactly 20 pixels and may still be a tap, while
// (113, 116) is about 20.6 and makes it a drag.
bool Gestures::Travel(Press& press, Vector2 position) {
    press.dragging = press.dragging || glm::distance(position, press.start) > kTapSlop;
    return press.dragging;
}

void Gestures::Recognise() {
    RecogniseFingers();
    if (Input::Touches().empty() && presses.empty()) {
        RecogniseMouse();
    } else {
        // Forgets a mouse press that touches have interrupted, so that its release is not taken
        // for a tap later.
        mouseDown = false;
        RecogniseTouches();
    }
    // The wheel pinches whatever the touches do: two notches up give 80 pixels, one notch down
    // gives -40.
    if (const float notches = Input::MouseScrollDelta().y; notches != 0.0f) {
        pinch.RaiseGuarded(notches * kPixelsPerNotch);
    }
}

void Gestures::RecogniseTouches() {
    // The listeners may touch the input, so what they hear is worked out from a copy first.
    const std::vector<Touch> touches = Input::Touches();
    // An ended touch stays listed for the one frame in which it ends, so its press is still here
    // to be judged as a tap below.
    std::erase_if(presses, [&](const Press& press) {
        return std::ranges::none_of(touches, [&](const Touch& touch) { return touch.fingerId == press.id; });
    });
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            presses.push_back({touch.fingerId, touch.position, Time::UnscaledNow(), false, false});
        }
    }
    // Counts the fingers still on the screen, while presses also holds those that lifted in this
    // frame.
    const auto down = std::ranges::count_if(touches, [](const Touch& touch) { return IsDown(touch.phase); });
    if (presses.size() > 1) {
        for (Press& press : presses) {
            // Never cleared while the press lasts, so the finger left over after a pinch neither
            // taps nor swipes.
            press.shared = true;
        }
    }

    std::vector<Vector2> taps;
    Vector2 drag = kZero;
    bool dragged = false;
    for (const Touch& touch : touches) {
        const auto press = std::ranges::find(presses, touch.fingerId, &Press::id);
        if (press == presses.end()) {
            continue;
        }
        const bool dragging = Travel(*press, touch.position);
        // A cancelled touch is no tap; a press held for exactly kTapTime still is one.
        if (touch.phase == TouchPhase::Ended && !dragging && !press->shared &&
            Time::UnscaledNow() - press->startTime <= kTapTime) {
            taps.push_back(touch.position);
        }
        // Only this frame's movement is told, not what was used up inside the slop: 15 pixels and
        // then 10 more the same way give one swipe of 10.
        if (down == 1 && touch.phase == TouchPhase::Moved && dragging && !press->shared) {
            drag = touch.deltaPosition;
            dragged = true;
        }
    }

    // Compares the gap now with the gap before this frame's movement. Fingers at x = 100 and x =
    // 300 that moved by -10 and +10 were 180 apart and are 200 apart now, so the spread is 20. Two
    // fingers that move together give 0 and no pinch.
    float spread = 0.0f;
    if (touches.size() >= 2 && IsDown(touches[0].phase) && IsDown(touches[1].phase)) {
        const Touch& a = touches[0];
        const Touch& b = touches[1];
        spread = glm::distance(a.position, b.position) -
                 glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    }

    for (const Vector2& at : taps) {
        tap.RaiseGuarded(at);
    }
    if (dragged && drag != Vector2(0.0f)) {
        swipe.RaiseGuarded(drag);
    }
    if (spread != 0.0f) {
        pinch.RaiseGuarded(spread);
    }
}

// Follows one press over several frames. The frame of the press only records it, which is enough
// because Input never shows a press and its release in the same frame.
void Gestures::RecogniseMouse() {
    const Vector2 position = Input::MousePosition();
    if (Input::GetMouseButtonDown(MouseButton::Left)) {
        mouseDown = true;
        mouse = {0, position, Time::UnscaledNow(), false, false};
        return;
    }
    // A button that is held without a recorded press, such as one that touches interrupted, is
    // ignored until it is pressed again.
    if (!mouseDown) {
        return;
    }
    const bool dragging = Travel(mouse, position);
    if (!Input::GetMouseButton(MouseButton::Left)) {
        mouseDown = false;
        if (!dragging && Time::UnscaledNow() - mouse.startTime <= kTapTime) {
            tap.RaiseGuarded(position);
        }
        return;
    }
    if (dragging && Input::MouseDelta() != Vector2(0.0f)) {
        swipe.RaiseGuarded(Input::MouseDelta());
    }
}

void Gestures::FollowFinger(size_t slot, Vector2 position) {
    FingerPress& press = fingers[slot];
    // Must be read before the new position is stored, or the finger would never seem to have
    // moved.
    const Vector2 before = press.finger.position;
    press.finger.position = position;
    const Finger finger = press.finger;
    touchDown.RaiseGuarded(finger);
    // The frame that leaves the slop raises SwipeStart and no SwipeMove; later frames raise
    // SwipeMove only when the position changed. TouchDown comes first in either case.
    if (!press.swiping) {
        if (glm::distance(position, finger.startPosition) > kTapSlop) {
            fingers[slot].swiping = true;
            swipeStart.RaiseGuarded(finger);
        }
    } else if (position != before) {
        swipeMove.RaiseGuarded(finger);
    }
}

// Copies the finger out and erases it before raising anything, so the events don't refer to a slot
// that is gone. A cancelled finger gets Cancel in place of SwipeEnd and TouchUp. Later slots move
// down by one, which callers that loop must allow for.
void Gestures::EndFinger(size_t slot, bool cancelled) {
    const FingerPress press = fingers[slot];
    fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(slot));
    if (cancelled) {
        cancel.RaiseGuarded(press.finger);
        return;
    }
    if (press.swiping) {
        swipeEnd.RaiseGuarded(press.finger);
    }
    touchUp.RaiseGuarded(press.finger);
}

void Gestures::RecogniseFingers() {
    // Losing the focus cancels every finger that is down.
    if (!Service<Application>().IsFocused()) {
        while (!fingers.empty()) {
            EndFinger(fingers.size() - 1, true);
        }
        mouseFinger = false;
        return;
    }
    const std::vector<Touch> touches = Input::Touches();
    // Gives fingers.size() when no finger has this index; callers compare with it before they use
    // the slot.
    const auto slotOf = [&](int index) {
        const auto found =
            std::ranges::find_if(fingers, [&](const FingerPress& press) { return press.finger.index == index; });
        return static_cast<size_t>(found - fingers.begin());
    };
    // The mouse may act only if it already owns finger 0 or no finger is down. Touch fingers left
    // behind by an empty list go on to be cancelled below.
    if (touches.empty() && (mouseFinger || fingers.empty())) {
        const Vector2 position = Input::MousePosition();
        if (Input::GetMouseButtonDown(MouseButton::Left) && !mouseFinger) {
            mouseFinger = true;
            fingers.push_back({{0, position, position}, false});
            touchStart.RaiseGuarded(fingers.back().finger);
        }
        if (!mouseFinger) {
            return;
        }
        const size_t slot = slotOf(0);
        if (slot == fingers.size()) {
            mouseFinger = false;
            return;
        }
        if (Input::GetMouseButton(MouseButton::Left)) {
            FollowFinger(slot, position);
        } else {
            // Stored first, so that TouchUp tells where the button was released.
            fingers[slot].finger.position = position;
            mouseFinger = false;
            EndFinger(slot, false);
        }
        return;
    }
    // Done before the touches are matched, since a touch may also have the id 0 and would
    // otherwise carry on the mouse's finger.
    if (mouseFinger) {
        mouseFinger = false;
        if (const size_t slot = slotOf(0); slot < fingers.size()) {
            EndFinger(slot, true);  // Touches took over from the mouse.
        }
    }
    // Fingers that are gone without a word are cancelled.
    for (size_t slot = fingers.size(); slot-- > 0;) {
        // Going from the back, an erased slot moves only fingers that have been checked already.
        const int index = fingers[slot].finger.index;
        if (std::ranges::none_of(touches, [&](const Touch& touch) { return touch.fingerId == index; })) {
            EndFinger(slot, true);
        }
    }
    for (const Touch& touch : touches) {
        size_t slot = slotOf(touch.fingerId);
        if (touch.phase == TouchPhase::Began && slot == fingers.size()) {
            fingers.push_back({{touch.fingerId, touch.position, touch.position}, false});
            touchStart.RaiseGuarded(fingers.back().finger);
            slot = slotOf(touch.fingerId);
        }
        // A touch that was cancelled with the lost focus and is still held comes here when the
        // focus returns, and is passed over until it begins anew.
        if (slot >= fingers.size()) {
            continue;
        }
        if (touch.phase == TouchPhase::Canceled) {
            EndFinger(slot, true);
        } else if (touch.phase == TouchPhase::Ended) {
            fingers[slot].finger.position = touch.position;
            EndFinger(slot, false);
        } else {
            FollowFinger(slot, touch.position);
        }
    }
}

}  // namespace Engine
