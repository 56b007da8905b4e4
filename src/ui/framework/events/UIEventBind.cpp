/*
 * Lets widgets raise named signals of an event table. Each bind finds its table when it is
 * created, then turns a pointer notification or a widget's change event into a call of Raise,
 * which looks the signal up by name and remembers it. Binds on change events subscribe when
 * enabled and unsubscribe when disabled. The signals belong to the table, so every remembered
 * pointer is paired with a reference to the table and used only while that table is alive.
 */
#include "ui/framework/events/UIEventBind.h"

#include "engine/base/Log.h"
#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/framework/events/UIEventTable.h"

namespace Corvane {
namespace {

// The shared empty list for signals that carry no value.
const Engine::ScriptArguments kNoArguments;

/// Subscribes `raise` to a widget's change event on the bind's object, holding the bind weakly.
template <class Widget, class Value, class Bind>
Engine::Subscription Listen(Bind& bind, Engine::Event<Value> Widget::*event, void (*raise)(Bind&, const Value&)) {
    // Callers spell out all the template arguments, because a lambda converts to the function
    // pointer only when nothing is left to deduce from it. An object without the widget gives an
    // empty subscription, so the bind stays silent.
    const auto widget = bind.GetGameObject().template GetComponent<Widget>();
    if (!widget) {
        return {};
    }
    // The callback may outlive the bind, so it holds a reference it can test rather than a bare
    // this.
    const Engine::Ref<Bind> self(&bind);
    return ((*widget).*event).Add([self, raise](Value value) {
        if (self) {
            raise(*self, value);
        }
    });
}

}  // namespace

void UIEventBind::Describe(Engine::TypeBuilder<UIEventBind>& type) {
    type.Named("Corvane.UIEventBind").Base<Engine::Component>();
    type.Stored<&UIEventBind::eventTable>("eventTable");
    type.Method<&UIEventBind::RefreshEventTable>("RefreshEventTable");
    type.Property("EventTable", [](const UIEventBind& self) { return Engine::Ref<UIEventTable>(self.EventTable()); });
}

UIEventTable* UIEventBind::EventTable() const {
    return eventTable.Get();
}

void UIEventBind::RefreshEventTable() {
    // A table that is already set and alive is kept, even if the object has since moved under
    // another one. The search takes inactive parents too, so a bind in a hidden window still finds
    // its table.
    if (!eventTable) {
        eventTable = GetGameObject().GetComponentInParent<UIEventTable>(Engine::Inactive::Include);
    }
}

Signal* UIEventBind::FindEvent(const std::string& name) const {
    return eventTable ? eventTable->GetEventSignal(name) : nullptr;
}

// Returns the remembered signal, or looks it up again when there is none or its table is gone. A
// name that was not found is not remembered as missing: each raise searches again, so an event
// added later is picked up. Once found, the signal stays for as long as its table lives, even if
// the name or the bind's table changes meanwhile.
Signal* UIEventBind::Cached::Resolve(const UIEventBind& bind, const std::string& name) {
    // The signal lives in its table: it is good while that table is.
    if (!signal || !table) {
        signal = bind.FindEvent(name);
        // The table is recorded only along with a signal, so a failed search leaves both empty.
        table = Engine::Ref<UIEventTable>(signal ? bind.EventTable() : nullptr);
    }
    return table ? signal : nullptr;
}

void UIEventBind::Raise(Cached& cached, const std::string& name, const Engine::ScriptArguments& arguments) {
    // An event that cannot be found is skipped without a message.
    if (Signal* signal = cached.Resolve(*this, name)) {
        signal->Invoke(arguments);
    }
}

// An object without a Selectable counts as free; only a control that is present and not
// interactable blocks. It is looked up each time, so the answer follows the control's current
// state.
bool UIEventBind::Blocked() const {
    const auto control = GetGameObject().GetComponent<Engine::Selectable>();
    return control && !control->Interactable();
}

void UIEventBind::OnCreate() {
    RefreshEventTable();
}

void UIEventBindClick::Describe(Engine::TypeBuilder<UIEventBindClick>& type) {
    type.Named("Corvane.UIEventBindClick").Base<UIEventBind>();
    type.Stored<&UIEventBindClick::eventName>("eventName").Scripted();
}

void UIEventBindClick::OnPointerClick(Engine::PointerEventData&) {
    if (!Blocked()) {
        Raise(cached, eventName, kNoArguments);
    }
}

void UIEventBindPressDown::Describe(Engine::TypeBuilder<UIEventBindPressDown>& type) {
    type.Named("Corvane.UIEventBindPressDown").Base<UIEventBind>();
    type.Stored<&UIEventBindPressDown::eventName>("eventName").Scripted();
}

void UIEventBindPressDown::OnPointerDown(Engine::PointerEventData&) {
    if (!Blocked()) {
        Raise(cached, eventName, kNoArguments);
    }
}

void UIEventBindPressUp::Describe(Engine::TypeBuilder<UIEventBindPressUp>& type) {
    type.Named("Corvane.UIEventBindPressUp").Base<UIEventBind>();
    type.Stored<&UIEventBindPressUp::eventName>("eventName").Scripted();
}

void UIEventBindPressUp::OnPointerUp(Engine::PointerEventData&) {
    // Checked at the release, so a control that was switched off while held down raises nothing
    // here, although its press may have been reported.
    if (!Blocked()) {
        Raise(cached, eventName, kNoArguments);
    }
}

void UIEventBindTouch::Describe(Engine::TypeBuilder<UIEventBindTouch>& type) {
    type.Named("Corvane.UIEventBindTouch").Base<UIEventBind>();
    type.Stored<&UIEventBindTouch::downEventName>("downEventName").Scripted();
    type.Stored<&UIEventBindTouch::upEventName>("upEventName").Scripted();
}

// Unlike the press and click binds, neither half asks Blocked, so a control that is not
// interactable still reports touches.
void UIEventBindTouch::OnPointerDown(Engine::PointerEventData&) {
    Raise(down, downEventName, kNoArguments);
}

void UIEventBindTouch::OnPointerUp(Engine::PointerEventData&) {
    Raise(up, upEventName, kNoArguments);
}

void UIEventBindToggle::Describe(Engine::TypeBuilder<UIEventBindToggle>& type) {
    type.Named("Corvane.UIEventBindToggle").Base<UIEventBind>();
    type.Stored<&UIEventBindToggle::eventName>("eventName").Scripted();
}

void UIEventBindToggle::OnEnable() {
    listening = Listen<Engine::Toggle, bool, UIEventBindToggle>(
        *this, &Engine::Toggle::onValueChanged, [](UIEventBindToggle& self, const bool& on) {
            // The new state travels as the signal's single argument.
            self.Raise(self.cached, self.eventName, {Engine::ScriptValue(on)});
        });
}

void UIEventBindToggle::OnDisable() {
    // Ends the subscription, so changes made while the bind is disabled raise nothing; OnEnable
    // subscribes afresh.
    listening.Reset();
}

void UIEventBindSlider::Describe(Engine::TypeBuilder<UIEventBindSlider>& type) {
    type.Named("Corvane.UIEventBindSlider").Base<UIEventBind>();
    type.Stored<&UIEventBindSlider::eventName>("eventName").Scripted();
}

void UIEventBindSlider::OnEnable() {
    listening = Listen<Engine::Slider, float, UIEventBindSlider>(
        *this, &Engine::Slider::onValueChanged, [](UIEventBindSlider& self, const float& value) {
            // Widened to double for the script value.
            self.Raise(self.cached, self.eventName, {Engine::ScriptValue(static_cast<double>(value))});
        });
}

void UIEventBindSlider::OnDisable() {
    listening.Reset();
}

void UIEventBindDropdown::Describe(Engine::TypeBuilder<UIEventBindDropdown>& type) {
    type.Named("Corvane.UIEventBindDropdown").Base<UIEventBind>();
    type.Stored<&UIEventBindDropdown::valueChangedEventName>("valueChangedEventName").Scripted();
}

void UIEventBindDropdown::OnEnable() {
    listening = Listen<Engine::Dropdown, int, UIEventBindDropdown>(
        *this, &Engine::Dropdown::onValueChanged, [](UIEventBindDropdown& self, const int& index) {
            // Handlers get the index of the chosen entry, not its text.
            self.Raise(self.cached, self.valueChangedEventName, {Engine::ScriptValue(index)});
        });
}

void UIEventBindDropdown::OnDisable() {
    listening.Reset();
}

void UIEventBindInputField::Describe(Engine::TypeBuilder<UIEventBindInputField>& type) {
    type.Named("Corvane.UIEventBindInputField").Base<UIEventBind>();
    type.Stored<&UIEventBindInputField::valueChangedEventName>("valueChangedEventName").Scripted();
    type.Stored<&UIEventBindInputField::endEditEventName>("endEditEventName").Scripted();
}

void UIEventBindInputField::OnEnable() {
    // The two events have different names, and a Cached holds one signal, so each has its own
    // cache and its own subscription.
    listeningChanged = Listen<Engine::InputField, std::string, UIEventBindInputField>(
        *this, &Engine::InputField::onValueChanged, [](UIEventBindInputField& self, const std::string& text) {
            self.Raise(self.changed, self.valueChangedEventName, {Engine::ScriptValue(text)});
        });
    listeningEnded = Listen<Engine::InputField, std::string, UIEventBindInputField>(
        *this, &Engine::InputField::onEndEdit, [](UIEventBindInputField& self, const std::string& text) {
            self.Raise(self.ended, self.endEditEventName, {Engine::ScriptValue(text)});
        });
}

void UIEventBindInputField::OnDisable() {
    listeningChanged.Reset();
    listeningEnded.Reset();
}

void UIEventBindInputFieldKey::FocusKeyEvent::Describe(Engine::TypeBuilder<FocusKeyEvent>& type) {
    type.Named("Corvane.UIEventBindInputFieldKey.FocusKeyEvent");
    type.Constructor<>();
    type.Stored<&FocusKeyEvent::eventName>("eventName").Scripted();
    type.Stored<&FocusKeyEvent::keyCode>("keyCode").Scripted();
}

void UIEventBindInputFieldKey::Describe(Engine::TypeBuilder<UIEventBindInputFieldKey>& type) {
    type.Named("Corvane.UIEventBindInputFieldKey").Base<UIEventBind>();
    type.Stored<&UIEventBindInputFieldKey::keyEvents>("keyEvents");
}

// Resolves all the key events once, up front, instead of at each raise. An event added to the
// table later is therefore not seen, and if the table goes, the keys stay silent.
void UIEventBindInputFieldKey::OnCreate() {
    // Must come first: it finds the table that the lines below read.
    UIEventBind::OnCreate();
    resolvedFrom = Engine::Ref<UIEventTable>(EventTable());
    signals.clear();
    for (const FocusKeyEvent& key : keyEvents) {
        Signal* signal = FindEvent(key.eventName);
        if (!signal) {
            Engine::Log::Warning("Can not find event: {}", key.eventName);
        }
        // A missing event still takes a slot, because signals and keyEvents are matched by index.
        // If the second of three is missing, the list holds a signal, null and a signal, and the
        // third key keeps its own.
        signals.push_back(signal);
    }
}

void UIEventBindInputFieldKey::OnUpdate() {
    const auto field = GetGameObject().GetComponent<Engine::InputField>();
    // The signals are bare pointers into the table, so nothing may be read from them once
    // resolvedFrom is empty.
    if (!field || !field->IsFocused() || !resolvedFrom) {
        return;
    }
    // The second bound covers a key list that has grown since the signals were resolved. Focus was
    // tested once before the loop, so several keys released in the same frame all fire, in list
    // order, even if a handler moves the focus.
    for (size_t i = 0; i < keyEvents.size() && i < signals.size(); ++i) {
        if (signals[i] && Engine::Input::GetKeyUp(keyEvents[i].keyCode)) {
            signals[i]->Invoke(kNoArguments);
            if (!resolvedFrom) {
                return;  // A handler took the table away.
            }
        }
    }
}

}  // namespace Corvane
