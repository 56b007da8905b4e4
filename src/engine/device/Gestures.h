#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"

namespace Engine {

template <class T>
class TypeBuilder;

/// Taps, drags and pinches, recognised each frame from the touches, and from the left mouse button and the wheel; a
/// service. Positions and distances are screen pixels.
class Gestures {
public:
    static void Describe(TypeBuilder<Gestures>& type);

    /// A press that travels further than this is a drag, not a tap.
    static constexpr float kTapSlop = 20.0f;

    /// A press held longer than this, in seconds, is not a tap.
    static constexpr float kTapTime = 0.5f;

    /// The pinch of one notch of the wheel.
    static constexpr float kPixelsPerNotch = 40.0f;

    Gestures();

    /// A single finger, or the left button, went down and up again near where it began; given where it went up.
    static Event<Vector2>& Tap();

    /// A single finger, or the left button, moved by this much in this frame, once it has left its tap slop.
    static Event<Vector2>& Swipe();

    /// The gap between two fingers grew by this much in this frame (negative when they close), or the wheel turned
    /// up (positive) or down.
    static Event<float>& Pinch();

    /// One finger, or the left mouse button as finger 0: where it went down and where it is now.
    struct Finger {
        int index = 0;
        Vector2 startPosition{0.0f, 0.0f};
        Vector2 position{0.0f, 0.0f};
    };

    /// Each finger on its own: it went down; it is down (every frame, the first included); it went up.
    static Event<const Finger&>& TouchStart();
    static Event<const Finger&>& TouchDown();
    static Event<const Finger&>& TouchUp();
    /// Each finger on its own, once it has left its tap slop: it began to swipe, moved, and went up.
    static Event<const Finger&>& SwipeStart();
    static Event<const Finger&>& SwipeMove();
    static Event<const Finger&>& SwipeEnd();
    /// The finger's touch was cancelled, or the application lost the focus while it was down.
    static Event<const Finger&>& Cancel();

private:
    struct Press {
        int id;
        Vector2 start;
        float startTime;
        bool dragging;  ///< Has left its tap slop.
        bool shared;    ///< Another finger was down meanwhile.
    };

    static Gestures& Self();

    void Recognise();
    void RecogniseTouches();
    void RecogniseMouse();
    void RecogniseFingers();
    /// Moves a finger on and tells of its swipe; gives nothing.
    void FollowFinger(size_t slot, Vector2 position);
    void EndFinger(size_t slot, bool cancelled);

    /// Moves a press on; gives whether it now drags.
    static bool Travel(Press& press, Vector2 position);

    Event<Vector2> tap;
    Event<Vector2> swipe;
    Event<float> pinch;
    Event<const Finger&> touchStart;
    Event<const Finger&> touchDown;
    Event<const Finger&> touchUp;
    Event<const Finger&> swipeStart;
    Event<const Finger&> swipeMove;
    Event<const Finger&> swipeEnd;
    Event<const Finger&> cancel;
    struct FingerPress {
        Finger finger;
        bool swiping = false;
    };
    std::vector<FingerPress> fingers;  ///< The fingers down, one by one.
    bool mouseFinger = false;          ///< The mouse's finger 0 is among them.
    std::vector<Press> presses;
    bool mouseDown = false;
    Press mouse{};
    Subscription recognising;
};

}  // namespace Engine
