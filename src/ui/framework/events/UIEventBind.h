#pragma once

#include <string>
#include <vector>

#include "core/signals/Signal.h"
#include "engine/base/Event.h"
#include "engine/device/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Corvane {

class UIEventTable;

/// The base of the components that raise events of the nearest event table above them by name. A signal is looked
/// up when first raised and kept while its table lives; an event that no table declares is dropped.
class UIEventBind : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIEventBind>& type);

    void RefreshEventTable();
    /// Null without a table or for a name that it does not declare.
    Signal* FindEvent(const std::string& name) const;
    UIEventTable* EventTable() const;

protected:
    /// A signal kept by name.
    class Cached {
    public:
        Signal* Resolve(const UIEventBind& bind, const std::string& name);

    private:
        Engine::Ref<UIEventTable> table;
        Signal* signal = nullptr;
    };

    /// Raises the event unless it cannot be found.
    void Raise(Cached& cached, const std::string& name, const Engine::ScriptArguments& arguments);
    /// The selectable control on the object has its own interactable flag off.
    bool Blocked() const;

    void OnCreate() override;

private:
    Engine::Ref<UIEventTable> eventTable;
};

/// Raises its event when the object is clicked.
class UIEventBindClick final : public UIEventBind, public Engine::PointerClickHandler {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindClick>& type);
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    Signal* ClickSignal() { return cached.Resolve(*this, eventName); }

    std::string eventName;

private:
    Cached cached;
};

/// Raises its event when the object is pressed.
class UIEventBindPressDown final : public UIEventBind, public Engine::PointerDownHandler {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindPressDown>& type);
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    Signal* ClickSignal() { return cached.Resolve(*this, eventName); }

    std::string eventName;

private:
    Cached cached;
};

/// Raises its event when a press on the object is released.
class UIEventBindPressUp final : public UIEventBind, public Engine::PointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindPressUp>& type);
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    Signal* ClickSignal() { return cached.Resolve(*this, eventName); }

    std::string eventName;

private:
    Cached cached;
};

/// Raises one event when the object is pressed and another when the press is released, whatever the control says.
class UIEventBindTouch final : public UIEventBind, public Engine::PointerDownHandler, public Engine::PointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindTouch>& type);
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    Signal* UIDownEvent() { return down.Resolve(*this, downEventName); }
    Signal* UIUpEvent() { return up.Resolve(*this, upEventName); }

    std::string downEventName;
    std::string upEventName;

private:
    Cached down;
    Cached up;
};

/// Raises its event with the new state when the toggle on the object changes, while the bind is enabled.
class UIEventBindToggle final : public UIEventBind {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindToggle>& type);
    Signal* ValueChangedSignal() { return cached.Resolve(*this, eventName); }

    std::string eventName;

private:
    void OnEnable() override;
    void OnDisable() override;

    Cached cached;
    Engine::Subscription listening;
};

/// Raises its event with the new value when the slider on the object changes, while the bind is enabled.
class UIEventBindSlider final : public UIEventBind {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindSlider>& type);
    Signal* ValueChangedSignal() { return cached.Resolve(*this, eventName); }

    std::string eventName;

private:
    void OnEnable() override;
    void OnDisable() override;

    Cached cached;
    Engine::Subscription listening;
};

/// Raises its event with the new index when the dropdown on the object changes, while the bind is enabled.
class UIEventBindDropdown final : public UIEventBind {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindDropdown>& type);
    Signal* ValueChangedSignal() { return cached.Resolve(*this, valueChangedEventName); }

    std::string valueChangedEventName;

private:
    void OnEnable() override;
    void OnDisable() override;

    Cached cached;
    Engine::Subscription listening;
};

/// Raises its events with the text when the input field on the object changes and when its editing ends.
class UIEventBindInputField final : public UIEventBind {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindInputField>& type);
    Signal* ValueChangedSignal() { return changed.Resolve(*this, valueChangedEventName); }
    Signal* EndEditSignal() { return ended.Resolve(*this, endEditEventName); }

    std::string valueChangedEventName;
    std::string endEditEventName;

private:
    void OnEnable() override;
    void OnDisable() override;

    Cached changed;
    Cached ended;
    Engine::Subscription listeningChanged;
    Engine::Subscription listeningEnded;
};

/// Raises an event for each listed key that is released while the input field on the object is being edited.
class UIEventBindInputFieldKey final : public UIEventBind {
public:
    static void Describe(Engine::TypeBuilder<UIEventBindInputFieldKey>& type);

    struct FocusKeyEvent {
        static void Describe(Engine::TypeBuilder<FocusKeyEvent>& type);

        std::string eventName;
        Engine::KeyCode keyCode = Engine::KeyCode::None;
    };

    std::vector<FocusKeyEvent> keyEvents;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Ref<UIEventTable> resolvedFrom;
    std::vector<Signal*> signals;  ///< One a key event, null where its name has no signal; valid while the table is.
};

}  // namespace Corvane
