#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/device/KeyCode.h"
#include "engine/object/Object.h"

namespace Engine {

class TypeRegistry;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger in this frame. Positions are screen pixels from the bottom left.
struct Touch {
    static void Describe(TypeBuilder<Touch>& type);

    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;
};

/// The keyboard, mouse and touches, a service. Events come from the window or are injected, and show from the next
/// frame on; a press and its release never show in the same frame, so polling misses nothing.
class Input {
public:
    static void Describe(TypeBuilder<Input>& type);

    Input();

    /// Held; went down in this frame; went up in this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);

    /// In screen pixels from the bottom left.
    static Vector2 MousePosition();
    static Vector2 MouseDelta();

    /// In notches; up and right are positive.
    static Vector2 MouseScrollDelta();
    static const std::vector<Touch>& Touches();

    /// For text entry: the keys that went down or repeated in this frame, the text typed in it, and the text that
    /// an input method is still composing.
    static const std::vector<KeyCode>& KeyStrokes();
    static const std::string& TypedText();
    static const std::string& Composition();

    /// A key that is pressed while it is held repeats.
    static void InjectKey(KeyCode key, bool pressed);
    static void InjectMouseButton(MouseButton button, bool pressed);
    static void InjectMouseMove(Vector2 position);
    static void InjectScroll(Vector2 notches);
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectText(std::string text);
    static void InjectComposition(std::string text);

private:
    /// The states of a set of keys or buttons.
    class Switches {
    public:
        /// False when the switch has changed in this frame already, and the event must wait.
        bool Apply(size_t index, bool pressed);
        void BeginFrame() { before = now; }

        bool IsHeld(size_t index) const { return index < now.size() && now[index]; }
        bool WentDown(size_t index) const { return IsHeld(index) && !before[index]; }
        bool WentUp(size_t index) const { return index < now.size() && !now[index] && before[index]; }
        bool AnyChanged() const { return now != before; }

    private:
        std::bitset<512> now;
        std::bitset<512> before;
    };

    /// Answers false when it must wait for the next frame, and with it all later events.
    using Pending = std::function<bool(Input&)>;

    void BeginFrame();
    bool ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);

    std::vector<Pending> pending;
    Switches keys;
    Switches buttons;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 scrollDelta;
    std::vector<Touch> touches;
    std::vector<KeyCode> keyStrokes;
    std::string typedText;
    std::string composition;
    Subscription frameStart;  ///< Last, so that it goes first.
};

void RegisterInputEnums(TypeRegistry& types);

}  // namespace Engine
