#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/object/Ref.h"

namespace Engine {
struct AxisEventData;
struct BaseEventData;
struct PointerEventData;
class Button;
class CanvasGroup;
class InputField;
class Slider;
class Toggle;
class Tween;
template <class T>
class TypeBuilder;
}  // namespace Engine

namespace Corvane {
class EventTriggerListener;
}

namespace Game {

/// The scripts' ways of wiring handlers to controls, bound onto the controls as methods. A button keeps exactly one
/// click handler, a toggle's click handlers are replaced as a set, value-changed handlers add up.
class EventTriggerListenerExtensions {
public:
    static void Describe(Engine::TypeBuilder<EventTriggerListenerExtensions>& type);

    using PointerHandler = std::function<void(Engine::PointerEventData&)>;
    using BaseHandler = std::function<void(Engine::BaseEventData&)>;
    using AxisHandler = std::function<void(Engine::AxisEventData&)>;
};

class ButtonExtensions {
public:
    static void Describe(Engine::TypeBuilder<ButtonExtensions>& type);

    /// The action becomes the button's one click handler.
    static void AddClickListener(const Engine::Ref<Engine::Button>& button, std::function<void()> action);
};

class ToggleExtensions {
public:
    static void Describe(Engine::TypeBuilder<ToggleExtensions>& type);

    static void AddValueChangedListener(const Engine::Ref<Engine::Toggle>& toggle, std::function<void(bool)> action);
    /// The handler replaces the toggle's click handlers; none only removes them.
    static void AddClickListener(const Engine::Ref<Engine::Toggle>& toggle,
                                 std::function<void(Engine::PointerEventData&)> handler);
    /// Removes the click handlers; the value-changed ones stay.
    static void RemoveListeners(const Engine::Ref<Engine::Toggle>& toggle);
};

class SliderExtensions {
public:
    static void Describe(Engine::TypeBuilder<SliderExtensions>& type);

    static void AddValueChangedListener(const Engine::Ref<Engine::Slider>& slider, std::function<void(float)> action);
    /// Moves the slider's value linearly to `to` over `duration` seconds, from `from` or, with `fromNow`, from where
    /// it stands; `complete` is called at the end.
    static std::shared_ptr<Engine::Tween> DoValueLiner(const Engine::Ref<Engine::Slider>& slider, float from, float to,
                                                       float duration, std::function<void()> complete, bool fromNow);
};

class CanvasGroupExtensions {
public:
    static void Describe(Engine::TypeBuilder<CanvasGroupExtensions>& type);

    static std::shared_ptr<Engine::Tween> DoAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float initial,
                                                  float to, float duration);
};

class InputFieldExtensions {
public:
    static void Describe(Engine::TypeBuilder<InputFieldExtensions>& type);

    static void AddEndEditListener(const Engine::Ref<Engine::InputField>& field,
                                   std::function<void(const std::string&)> action);
};

}  // namespace Game
