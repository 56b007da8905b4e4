/*
 * Queues injected events and applies them at the start of the Input phase, so that what the
 * getters answer stays the same until the next one. Each queued event is a function that changes
 * the state and answers true, or answers false when this frame already shows a change that it
 * would hide. The first refusal ends the frame's intake, and that event and all behind it wait in
 * their order.
 */
#include "engine/device/Input.h"

#include <algorithm>

#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

Input& Self() {
    return Service<Input>();
}

bool HasLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

void Touch::Describe(TypeBuilder<Touch>& type) {
    type.Named("Engine.Touch");
    type.Property<&Touch::fingerId>("fingerId");
    type.Property<&Touch::phase>("phase");
    type.Property<&Touch::position>("position");
    type.Property<&Touch::deltaPosition>("deltaPosition");
}

void Input::Describe(TypeBuilder<Input>& type) {
    type.Named("Engine.Input");
    type.Static<&Input::GetKey>("GetKey");
    type.Static<&Input::GetKeyDown>("GetKeyDown");
    type.Static<&Input::GetKeyUp>("GetKeyUp");
    type.Static<&Input::GetMouseButton>("GetMouseButton");
    type.Static<&Input::GetMouseButtonDown>("GetMouseButtonDown");
    type.Static<&Input::GetMouseButtonUp>("GetMouseButtonUp");
    type.StaticProperty<&Input::MousePosition>("mousePosition");
    type.StaticProperty<&Input::MouseDelta>("mouseDelta");
    type.StaticProperty<&Input::MouseScrollDelta>("mouseScrollDelta");
    type.StaticProperty<&Input::Touches>("touches");
    type.StaticProperty<&Input::TypedText>("typedText");
    type.Static<&Input::InjectKey>("InjectKey");
    type.Static<&Input::InjectMouseButton>("InjectMouseButton");
    type.Static<&Input::InjectMouseMove>("InjectMouseMove");
    type.Static<&Input::InjectScroll>("InjectScroll");
    type.Static<&Input::InjectTouch>("InjectTouch");
    type.Static<&Input::InjectText>("InjectText");
}

Input::Input() : frameStart(Runtime::On(FramePhase::Input).Add([this] { BeginFrame(); })) {}

// Gives true when there is nothing left to do, which includes an index out of range and a switch
// already in that state. With press and release queued together, the press sets now to true while
// before is still false; the release then finds the two unequal and waits. In the next frame they
// are equal again, and it is applied.
bool Input::Switches::Apply(size_t index, bool pressed) {
    if (index >= now.size() || now[index] == pressed) {
        return true;
    }
    if (now[index] != before[index]) {
        return false;
    }
    now[index] = pressed;
    return true;
}

void Input::BeginFrame() {
    // Last frame's changes must be closed off before the queue runs: WentDown and WentUp compare
    // against this copy, and Apply refuses while it differs.
    keys.BeginFrame();
    buttons.BeginFrame();
    mouseDelta = scrollDelta = {};
    keyStrokes.clear();
    typedText.clear();
    // A lifted finger has been seen for one frame by now. The others count as resting until a
    // queued event moves them.
    std::erase_if(touches, HasLifted);
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }

    // The search itself applies the events and stops at the first that answers false. From press,
    // release and text, only the press is applied and erased; the release and the text stay for
    // the next frame.
    const auto waiting = std::find_if_not(pending.begin(), pending.end(), [this](auto& apply) { return apply(*this); });
    pending.erase(pending.begin(), waiting);
}

// Gives false when the touch must wait for the next frame.
bool Input::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    const auto touch =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& it) { return it.fingerId == fingerId; });
    if (touch == touches.end()) {
        // A move or an end for a finger that is not down is dropped, but counts as handled so that
        // the queue goes on.
        if (phase == TouchPhase::Began) {
            touches.push_back({fingerId, phase, position});
        }
        return true;
    }
    // The frame in which a finger began or lifted must be seen as such, so a further event may not
    // overwrite its phase.
    if (touch->phase == TouchPhase::Began || HasLifted(*touch)) {
        return false;
    }
    // Several moves in one frame add up: from 10 to 14 and then to 20 gives 4 + 6 = 10.
    touch->deltaPosition += position - std::exchange(touch->position, position);
    // A second Began for a finger that is already down is taken as a move.
    touch->phase = phase == TouchPhase::Ended || phase == TouchPhase::Canceled ? phase : TouchPhase::Moved;
    return true;
}

// The key's number is its index in the switches. The highest key code is 231, well within the 512
// there are, and an index outside them reads as not held.
bool Input::GetKey(KeyCode key) {
    return Self().keys.IsHeld(static_cast<size_t>(key));
}

bool Input::GetKeyDown(KeyCode key) {
    return Self().keys.WentDown(static_cast<size_t>(key));
}

bool Input::GetKeyUp(KeyCode key) {
    return Self().keys.WentUp(static_cast<size_t>(key));
}

bool Input::GetMouseButton(MouseButton button) {
    return Self().buttons.IsHeld(static_cast<size_t>(button));
}

bool Input::GetMouseButtonDown(MouseButton button) {
    return Self().buttons.WentDown(static_cast<size_t>(button));
}

bool Input::GetMouseButtonUp(MouseButton button) {
    return Self().buttons.WentUp(static_cast<size_t>(button));
}

Vector2 Input::MousePosition() {
    return Self().mousePosition;
}

Vector2 Input::MouseDelta() {
    return Self().mouseDelta;
}

Vector2 Input::MouseScrollDelta() {
    return Self().scrollDelta;
}

// This is the live list, which the next BeginFrame changes; copy it to keep it longer.
const std::vector<Touch>& Input::Touches() {
    return Self().touches;
}

const std::vector<KeyCode>& Input::KeyStrokes() {
    return Self().keyStrokes;
}

const std::string& Input::TypedText() {
    return Self().typedText;
}

const std::string& Input::Composition() {
    return Self().composition;
}

// Apply also answers true for a key that is already held, so a repeat adds a key stroke without
// showing as a new press. A press that has to wait adds none until it is applied, or it would be
// listed twice.
void Input::InjectKey(KeyCode key, bool pressed) {
    Self().pending.emplace_back([=](Input& input) {
        const bool applied = input.keys.Apply(static_cast<size_t>(key), pressed);
        if (applied && pressed) {
            input.keyStrokes.push_back(key);
        }
        return applied;
    });
}

void Input::InjectMouseButton(MouseButton button, bool pressed) {
    Self().pending.emplace_back(
        [=](Input& input) { return input.buttons.Apply(static_cast<size_t>(button), pressed); });
}

void Input::InjectMouseMove(Vector2 position) {
    Self().pending.emplace_back([=](Input& input) {
        // A click must show where it happened, not where the pointer went afterwards.
        if (input.buttons.AnyChanged()) {
            // Any button that changed in this frame holds the move back, and with it all events
            // queued later.
            return false;
        }
        // A position that is not finite is skipped but still answered with true; false would leave
        // it at the head of the queue for good.
        if (IsFinite(position)) {
            input.mouseDelta += position - std::exchange(input.mousePosition, position);
        }
        return true;
    });
}

void Input::InjectScroll(Vector2 notches) {
    Self().pending.emplace_back([=](Input& input) {
        // Scrolls in one frame add up and never wait.
        input.scrollDelta += IsFinite(notches) ? notches : Vector2();
        return true;
    });
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // A position that is not finite drops the whole event before it reaches the touches.
    Self().pending.emplace_back(
        [=](Input& input) { return !IsFinite(position) || input.ApplyTouch(fingerId, phase, position); });
}

// Adds to the text of this frame, and ends the composition that the typed text replaces.
void Input::InjectText(std::string text) {
    Self().pending.emplace_back([text = std::move(text)](Input& input) {
        input.typedText += text;
        input.composition.clear();
        return true;
    });
}

// Replaces the composition as a whole. It lasts across frames until other text replaces it or
// typed text clears it.
void Input::InjectComposition(std::string text) {
    Self().pending.emplace_back([text = std::move(text)](Input& input) {
        input.composition = text;
        return true;
    });
}

// Gives the registry the names of the enumerators. The lists are written out by hand, so a new
// enumerator must be added here too.
void RegisterInputEnums(TypeRegistry& types) {
    types.AddEnum<MouseButton>(
        "Engine.MouseButton",
        {{"Left", MouseButton::Left}, {"Right", MouseButton::Right}, {"Middle", MouseButton::Middle}});
    types.AddEnum<TouchPhase>("Engine.TouchPhase", {{"Began", TouchPhase::Began},
                                                    {"Moved", TouchPhase::Moved},
                                                    {"Stationary", TouchPhase::Stationary},
                                                    {"Ended", TouchPhase::Ended},
                                                    {"Canceled", TouchPhase::Canceled}});

    using enum KeyCode;
    // clang-format off
    types.AddEnum<KeyCode>("Engine.KeyCode", {
        {"None", None}, {"A", A}, {"B", B}, {"C", C}, {"D", D}, {"E", E}, {"F", F}, {"G", G}, {"H", H}, {"I", I},
        {"J", J}, {"K", K}, {"L", L}, {"M", M}, {"N", N}, {"O", O}, {"P", P}, {"Q", Q}, {"R", R}, {"S", S}, {"T", T},
        {"U", U}, {"V", V}, {"W", W}, {"X", X}, {"Y", Y}, {"Z", Z}, {"Alpha1", Alpha1}, {"Alpha2", Alpha2},
        {"Alpha3", Alpha3}, {"Alpha4", Alpha4}, {"Alpha5", Alpha5}, {"Alpha6", Alpha6}, {"Alpha7", Alpha7},
        {"Alpha8", Alpha8}, {"Alpha9", Alpha9}, {"Alpha0", Alpha0}, {"Return", Return}, {"Escape", Escape},
        {"Backspace", Backspace}, {"Tab", Tab}, {"Space", Space}, {"Minus", Minus}, {"Equals", Equals},
        {"BackQuote", BackQuote}, {"F1", F1}, {"F2", F2}, {"F3", F3}, {"F4", F4}, {"F5", F5}, {"F6", F6}, {"F7", F7},
        {"F8", F8}, {"F9", F9}, {"F10", F10}, {"F11", F11}, {"F12", F12}, {"Insert", Insert}, {"Home", Home},
        {"PageUp", PageUp}, {"Delete", Delete}, {"End", End}, {"PageDown", PageDown}, {"RightArrow", RightArrow},
        {"LeftArrow", LeftArrow}, {"DownArrow", DownArrow}, {"UpArrow", UpArrow}, {"KeypadEnter", KeypadEnter},
        {"LeftControl", LeftControl}, {"LeftShift", LeftShift}, {"LeftAlt", LeftAlt}, {"LeftCommand", LeftCommand},
        {"RightControl", RightControl}, {"RightShift", RightShift}, {"RightAlt", RightAlt},
        {"RightCommand", RightCommand},
    });
    // clang-format on
}

}  // namespace Engine
