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

    /// Moves a press on; gives whether it now drags.
    static bool Travel(Press& press, Vector2 position);

    Event<Vector2> tap;
    Event<Vector2> swipe;
    Event<float> pinch;
    std::vector<Press> presses;
    bool mouseDown = false;
    Press mouse{};
    Subscription recognising;
};

}  // namespace Engine
