/*
 * Wires handlers and tweens to UI controls through helpers that are registered twice from one
 * function: as a static operation taking the control first, and as a method on the control's own
 * type. The Describe functions do that registration, and the helpers test the control before
 * touching it. Handlers go into the control's own event, except that toggle clicks go through a
 * ToggleClickHandler component put on the toggle's object on demand. The tween helpers return the
 * tween they start, whose step callback tests the control again on each step.
 */
#include "ui/widgets/extensions/ControlExtensions.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "ui/framework/events/EventTriggerListener.h"
#include "ui/widgets/extensions/ToggleClickHandler.h"

namespace Game {
namespace {

using Listener = Engine::Ref<Corvane::EventTriggerListener>;

/// The extension adding a handler to one of the listener's events, as a method of the listener and as a static
/// operation taking it first.
template <auto kEvent, class Handler>
void AddTo(Engine::TypeBuilder<EventTriggerListenerExtensions>& type,
           Engine::TypeBuilder<Corvane::EventTriggerListener>& listener, const char* name) {
    // The event is a template argument, so the lambda captures nothing. Taking the listener as its
    // first parameter lets the same callable serve as the static operation and as the method.
    static constexpr auto add = [](const Listener& self, Handler handler) {
        // Calling an empty std::function throws, so one is kept out of the event.
        if (self && handler) {
            (self.Get()->*kEvent).Add(std::move(handler));
        }
    };
    type.Static(name, add);
    listener.Method(name, add);
}

}  // namespace

void EventTriggerListenerExtensions::Describe(Engine::TypeBuilder<EventTriggerListenerExtensions>& type) {
    using L = Corvane::EventTriggerListener;
    type.Named("EventTriggerListenerExtensions");
    auto listener = type.Extend<L>();
    // The handler type has to match what the event passes: pointer data for the drag, drop and
    // pointer events, base data from select to cancel, axis data for moves.
    AddTo<&L::BeginDragEvent, PointerHandler>(type, listener, "AddBeginDragListener");
    AddTo<&L::DragEvent, PointerHandler>(type, listener, "AddDragListener");
    AddTo<&L::EndDragEvent, PointerHandler>(type, listener, "AddEndDragListener");
    AddTo<&L::DropEvent, PointerHandler>(type, listener, "AddDropListener");
    AddTo<&L::PointerClickEvent, PointerHandler>(type, listener, "AddPointerClickListener");
    AddTo<&L::PointerDownEvent, PointerHandler>(type, listener, "AddPointerDownListener");
    AddTo<&L::PointerUpEvent, PointerHandler>(type, listener, "AddPointerUpListener");
    AddTo<&L::PointerEnterEvent, PointerHandler>(type, listener, "AddPointerEnterListener");
    AddTo<&L::PointerExitEvent, PointerHandler>(type, listener, "AddPointerExitListener");
    AddTo<&L::SelectEvent, BaseHandler>(type, listener, "AddSelectListener");
    AddTo<&L::DeselectEvent, BaseHandler>(type, listener, "AddDeselectListener");
    AddTo<&L::UpdateSelectedEvent, BaseHandler>(type, listener, "AddUpdateSelectedListener");
    AddTo<&L::CancelEvent, BaseHandler>(type, listener, "AddCancelListener");
    AddTo<&L::MoveEvent, AxisHandler>(type, listener, "AddMoveListener");
}

void ButtonExtensions::Describe(Engine::TypeBuilder<ButtonExtensions>& type) {
    type.Named("ButtonExtensions");
    type.Static<&ButtonExtensions::AddClickListener>("AddClickListener");
    type.Extend<Engine::Button>().Method<&ButtonExtensions::AddClickListener>("AddClickListener");
}

void ButtonExtensions::AddClickListener(const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
    if (!button) {
        return;
    }
    // Clearing comes before the test of the action, so an empty action leaves the button without a
    // click handler.
    button->onClick.Clear();
    if (action) {
        button->onClick.Add(std::move(action));
    }
}

void ToggleExtensions::Describe(Engine::TypeBuilder<ToggleExtensions>& type) {
    type.Named("ToggleExtensions");
    type.Static<&ToggleExtensions::AddValueChangedListener>("AddValueChangedListener");
    type.Static<&ToggleExtensions::AddClickListener>("AddClickListener");
    type.Static<&ToggleExtensions::RemoveListeners>("RemoveListeners");
    auto toggle = type.Extend<Engine::Toggle>();
    toggle.Method<&ToggleExtensions::AddValueChangedListener>("AddValueChangedListener");
    toggle.Method<&ToggleExtensions::AddClickListener>("AddClickListener");
    toggle.Method<&ToggleExtensions::RemoveListeners>("RemoveListeners");
}

void ToggleExtensions::AddValueChangedListener(const Engine::Ref<Engine::Toggle>& toggle,
                                               std::function<void(bool)> action) {
    // Nothing is cleared here, so adding the same action twice makes it run twice for one change.
    if (toggle && action) {
        toggle->onValueChanged.Add(std::move(action));
    }
}

void ToggleExtensions::AddClickListener(const Engine::Ref<Engine::Toggle>& toggle,
                                        std::function<void(Engine::PointerEventData&)> handler) {
    if (!toggle) {
        return;
    }
    Engine::GameObject& object = toggle->GetGameObject();
    // The lookup comes before the add, so repeated calls reuse one component on the toggle's
    // object.
    Engine::Ref<Corvane::ToggleClickHandler> clicks = object.GetComponent<Corvane::ToggleClickHandler>();
    if (!clicks) {
        clicks = object.AddComponent<Corvane::ToggleClickHandler>();
    }
    // The old handlers go first. The component ignores an empty handler, so passing one leaves the
    // set cleared.
    clicks->RemoveAllListeners();
    clicks->AddClickListener(std::move(handler));
}

void ToggleExtensions::RemoveListeners(const Engine::Ref<Engine::Toggle>& toggle) {
    if (!toggle) {
        return;
    }
    // A toggle without the component has no click handlers to remove, so none is created. An
    // existing component stays on the object, ready for the next AddClickListener.
    if (const auto clicks = toggle->GetGameObject().GetComponent<Corvane::ToggleClickHandler>()) {
        clicks->RemoveAllListeners();
    }
}

void SliderExtensions::Describe(Engine::TypeBuilder<SliderExtensions>& type) {
    type.Named("SliderExtensions");
    type.Static<&SliderExtensions::AddValueChangedListener>("AddValueChangedListener");
    type.Static<&SliderExtensions::DoValueLiner>("DoValueLiner");
    auto slider = type.Extend<Engine::Slider>();
    slider.Method<&SliderExtensions::AddValueChangedListener>("AddValueChangedListener");
    slider.Method<&SliderExtensions::DoValueLiner>("DoValueLiner");
}

void SliderExtensions::AddValueChangedListener(const Engine::Ref<Engine::Slider>& slider,
                                               std::function<void(float)> action) {
    if (slider && action) {
        slider->onValueChanged.Add(std::move(action));
    }
}

std::shared_ptr<Engine::Tween> SliderExtensions::DoValueLiner(const Engine::Ref<Engine::Slider>& slider, float from,
                                                              float to, float duration, std::function<void()> complete,
                                                              bool fromNow) {
    // The start is fixed at the time of the call: with `fromNow`, a slider at 0.3 and `to` at 1,
    // the tween runs from 0.3 to 1 whatever `from` says. Without a slider, `from` is used.
    const float start = fromNow && slider ? slider->Value() : from;
    auto tween = Engine::Tweens::To(
        [slider](float value) {
            if (slider) {
                slider->SetValue(value);
            }
        },
        start, to, duration);
    tween->SetEase(Engine::Ease::Linear);
    if (complete) {
        tween->OnComplete(std::move(complete));
    }
    return tween;
}

void CanvasGroupExtensions::Describe(Engine::TypeBuilder<CanvasGroupExtensions>& type) {
    type.Named("CanvasGroupExtensions");
    type.Static<&CanvasGroupExtensions::DoAlpha>("DoAlpha");
    type.Extend<Engine::CanvasGroup>().Method<&CanvasGroupExtensions::DoAlpha>("DoAlpha");
}

std::shared_ptr<Engine::Tween> CanvasGroupExtensions::DoAlpha(const Engine::Ref<Engine::CanvasGroup>& group,
                                                              float initial, float to, float duration) {
    // The fade starts at `initial` even when the group's alpha differs at that moment, and the
    // ease is left as the tween has it by default.
    return Engine::Tweens::To(
        [group](float alpha) {
            if (group) {
                group->SetAlpha(alpha);
            }
        },
        initial, to, duration);
}

void InputFieldExtensions::Describe(Engine::TypeBuilder<InputFieldExtensions>& type) {
    type.Named("InputFieldExtensions");
    type.Static<&InputFieldExtensions::AddEndEditListener>("AddEndEditListener");
    type.Extend<Engine::InputField>().Method<&InputFieldExtensions::AddEndEditListener>("AddEndEditListener");
}

void InputFieldExtensions::AddEndEditListener(const Engine::Ref<Engine::InputField>& field,
                                              std::function<void(const std::string&)> action) {
    if (field && action) {
        // The wrapper takes the text by value and hands it on as the const reference the action
        // expects. It owns the moved action, which therefore lives as long as the wrapper.
        field->onEndEdit.Add([action = std::move(action)](std::string text) { action(text); });
    }
}

}  // namespace Game
