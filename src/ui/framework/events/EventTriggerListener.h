#pragma once

#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventHandlers.h"

namespace Corvane {

/// Turns the pointer, drag, selection and navigation notifications that its object receives into callback lists.
class EventTriggerListener final : public Engine::Component,
                                   public Engine::BeginDragHandler,
                                   public Engine::CancelHandler,
                                   public Engine::DragHandler,
                                   public Engine::DropHandler,
                                   public Engine::EndDragHandler,
                                   public Engine::PointerClickHandler,
                                   public Engine::PointerDownHandler,
                                   public Engine::PointerEnterHandler,
                                   public Engine::PointerExitHandler,
                                   public Engine::PointerUpHandler,
                                   public Engine::SelectHandler,
                                   public Engine::DeselectHandler,
                                   public Engine::UpdateSelectedHandler,
                                   public Engine::MoveHandler {
public:
    static void Describe(Engine::TypeBuilder<EventTriggerListener>& type);

    void OnBeginDrag(Engine::PointerEventData& eventData) override { BeginDragEvent.Raise(eventData); }
    void OnCancel(Engine::BaseEventData& eventData) override { CancelEvent.Raise(eventData); }
    void OnDrag(Engine::PointerEventData& eventData) override { DragEvent.Raise(eventData); }
    void OnDrop(Engine::PointerEventData& eventData) override { DropEvent.Raise(eventData); }
    void OnEndDrag(Engine::PointerEventData& eventData) override { EndDragEvent.Raise(eventData); }
    void OnPointerClick(Engine::PointerEventData& eventData) override { PointerClickEvent.Raise(eventData); }
    void OnPointerDown(Engine::PointerEventData& eventData) override { PointerDownEvent.Raise(eventData); }
    void OnPointerEnter(Engine::PointerEventData& eventData) override { PointerEnterEvent.Raise(eventData); }
    void OnPointerExit(Engine::PointerEventData& eventData) override { PointerExitEvent.Raise(eventData); }
    void OnPointerUp(Engine::PointerEventData& eventData) override { PointerUpEvent.Raise(eventData); }
    void OnSelect(Engine::BaseEventData& eventData) override { SelectEvent.Raise(eventData); }
    void OnDeselect(Engine::BaseEventData& eventData) override { DeselectEvent.Raise(eventData); }
    void OnUpdateSelected(Engine::BaseEventData& eventData) override { UpdateSelectedEvent.Raise(eventData); }
    void OnMove(Engine::AxisEventData& eventData) override { MoveEvent.Raise(eventData); }

    Engine::Event<Engine::PointerEventData&> BeginDragEvent;
    Engine::Event<Engine::BaseEventData&> CancelEvent;
    Engine::Event<Engine::PointerEventData&> DragEvent;
    Engine::Event<Engine::PointerEventData&> DropEvent;
    Engine::Event<Engine::PointerEventData&> EndDragEvent;
    Engine::Event<Engine::PointerEventData&> PointerClickEvent;
    Engine::Event<Engine::PointerEventData&> PointerDownEvent;
    Engine::Event<Engine::PointerEventData&> PointerEnterEvent;
    Engine::Event<Engine::PointerEventData&> PointerExitEvent;
    Engine::Event<Engine::PointerEventData&> PointerUpEvent;
    Engine::Event<Engine::BaseEventData&> SelectEvent;
    Engine::Event<Engine::BaseEventData&> DeselectEvent;
    Engine::Event<Engine::BaseEventData&> UpdateSelectedEvent;
    Engine::Event<Engine::AxisEventData&> MoveEvent;
};

/// The base of the components that hand a pointer notification that they receive on to the next object under the
/// pointer, so that an overlay can react and still let the control below it work.
class PassEvent : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PassEvent>& type);

protected:
    /// Sends `call` to the first object under the pointer other than the one that received the notification. Does
    /// nothing for a notification that is itself being passed on.
    template <class Handler, class Call>
    void PassDown(Engine::PointerEventData& eventData, Call&& call);

private:
    /// The first hit under the pointer other than the receiving object, or null.
    Engine::GameObject* NextBelow(Engine::PointerEventData& eventData);

    bool passing = false;
};

/// Passes a click on as a submit and then as a click.
class PassPointerClickEvent final : public PassEvent, public Engine::PointerClickHandler {
public:
    static void Describe(Engine::TypeBuilder<PassPointerClickEvent>& type);
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

/// Passes a press on.
class PassPointerDownEvent final : public PassEvent, public Engine::PointerDownHandler {
public:
    static void Describe(Engine::TypeBuilder<PassPointerDownEvent>& type);
    void OnPointerDown(Engine::PointerEventData& eventData) override;
};

/// Passes a release on.
class PassPointerUpEvent final : public PassEvent, public Engine::PointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<PassPointerUpEvent>& type);
    void OnPointerUp(Engine::PointerEventData& eventData) override;
};

/// Asks the game to play its sound when the object is clicked, through the hook that the application sets.
class ClickSound final : public Engine::Component, public Engine::PointerClickHandler {
public:
    static void Describe(Engine::TypeBuilder<ClickSound>& type);

    using ClickDelegate = std::function<void(const std::string& bundleName, const std::string& assetName)>;
    /// Called with the bundle and asset names of the sound of a click; empty until the application sets it.
    static ClickDelegate& OnClick();

    void OnPointerClick(Engine::PointerEventData& eventData) override;

    AssetID audioAsset;
};

}  // namespace Corvane
