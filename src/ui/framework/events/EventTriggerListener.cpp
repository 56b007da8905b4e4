/*
 * Connects pointer notifications to listeners, to the object below and to a sound hook. The pass
 * components share one routine: it raycasts again, picks the first hit that is not the current one
 * and runs a handler there, with a flag per component that stops a notification from coming round
 * again. One service object holds both the hit list for those raycasts and the click hook, so they
 * are common to all the components here.
 */
#include "ui/framework/events/EventTriggerListener.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace Corvane {
namespace {

/// The hit list that every pass reuses, and the click hook.
struct PassState {
    // Refilled by each search, so its contents count only until the next one; NextBelow takes its
    // result out before any handler runs.
    std::vector<Engine::RaycastResult> results;
    // One hook serves every ClickSound; OnClick hands it out by reference for the application to
    // assign.
    ClickSound::ClickDelegate onClick;
};

}  // namespace

// Each string is the name a member is registered under, separate from its C++ identifier, so a
// renamed member needs its string looked at too.
void EventTriggerListener::Describe(Engine::TypeBuilder<EventTriggerListener>& type) {
    type.Named("Corvane.EventTriggerListener").Base<Engine::Component>();
    type.WritableEvent<&EventTriggerListener::BeginDragEvent>("BeginDragEvent");
    type.WritableEvent<&EventTriggerListener::CancelEvent>("CancelEvent");
    type.WritableEvent<&EventTriggerListener::DragEvent>("DragEvent");
    type.WritableEvent<&EventTriggerListener::DropEvent>("DropEvent");
    type.WritableEvent<&EventTriggerListener::EndDragEvent>("EndDragEvent");
    type.WritableEvent<&EventTriggerListener::PointerClickEvent>("PointerClickEvent");
    type.WritableEvent<&EventTriggerListener::PointerDownEvent>("PointerDownEvent");
    type.WritableEvent<&EventTriggerListener::PointerEnterEvent>("PointerEnterEvent");
    type.WritableEvent<&EventTriggerListener::PointerExitEvent>("PointerExitEvent");
    type.WritableEvent<&EventTriggerListener::PointerUpEvent>("PointerUpEvent");
    type.WritableEvent<&EventTriggerListener::SelectEvent>("SelectEvent");
    type.WritableEvent<&EventTriggerListener::DeselectEvent>("DeselectEvent");
    type.WritableEvent<&EventTriggerListener::UpdateSelectedEvent>("UpdateSelectedEvent");
    type.WritableEvent<&EventTriggerListener::MoveEvent>("MoveEvent");
    type.Method<&EventTriggerListener::OnBeginDrag>("OnBeginDrag");
    type.Method<&EventTriggerListener::OnCancel>("OnCancel");
    type.Method<&EventTriggerListener::OnDrag>("OnDrag");
    type.Method<&EventTriggerListener::OnDrop>("OnDrop");
    type.Method<&EventTriggerListener::OnEndDrag>("OnEndDrag");
    type.Method<&EventTriggerListener::OnPointerClick>("OnPointerClick");
    type.Method<&EventTriggerListener::OnPointerDown>("OnPointerDown");
    type.Method<&EventTriggerListener::OnPointerEnter>("OnPointerEnter");
    type.Method<&EventTriggerListener::OnPointerExit>("OnPointerExit");
    type.Method<&EventTriggerListener::OnPointerUp>("OnPointerUp");
    type.Method<&EventTriggerListener::OnSelect>("OnSelect");
    type.Method<&EventTriggerListener::OnDeselect>("OnDeselect");
    type.Method<&EventTriggerListener::OnUpdateSelected>("OnUpdateSelected");
    type.Method<&EventTriggerListener::OnMove>("OnMove");
}

void PassEvent::Describe(Engine::TypeBuilder<PassEvent>& type) {
    type.Named("Corvane.PassEvent").Base<Engine::Component>();
}

Engine::GameObject* PassEvent::NextBelow(Engine::PointerEventData& eventData) {
    Engine::EventSystem* system = Engine::EventSystem::Current();
    if (!system) {
        return nullptr;
    }
    std::vector<Engine::RaycastResult>& results = Engine::Service<PassState>().results;
    // Hits of an earlier pass must go first, or an object that is no longer under the pointer
    // could be returned.
    results.clear();
    system->RaycastAll(eventData, results);
    // The object to skip comes from the event's current raycast, not from this component, so it is
    // the object that was hit even when the component sits elsewhere.
    const Engine::GameObject* receiver = eventData.pointerCurrentRaycast.gameObject.Get();
    for (const Engine::RaycastResult& hit : results) {
        // Hits are tried in the order the event system lists them. With hits A, A, B and A as the
        // receiver, B is returned; hits without an object are passed over.
        if (hit.gameObject && hit.gameObject.Get() != receiver) {
            return hit.gameObject.Get();
        }
    }
    return nullptr;
}

// The template's body is in this source file, so it is the pass components defined here that can
// instantiate it.
template <class Handler, class Call>
void PassEvent::PassDown(Engine::PointerEventData& eventData, Call&& call) {
    // The flag belongs to one component. Say A lies over B and both pass clicks: A hands the click
    // to B, whose own search still skips A, since the event data is the same, and so finds B.
    // Running B's handler again stops here, because B is already passing.
    if (passing) {
        return;
    }
    Engine::GameObject* below = NextBelow(eventData);
    passing = true;
    if (below) {
        Engine::ExecuteEvents::Execute<Handler>(below, call);
    }
    // Cleared also when nothing lay below, so that the next notification gets through.
    passing = false;
}

void PassPointerClickEvent::Describe(Engine::TypeBuilder<PassPointerClickEvent>& type) {
    type.Named("Corvane.PassPointerClickEvent").Base<PassEvent>();
}

void PassPointerClickEvent::OnPointerClick(Engine::PointerEventData& eventData) {
    // Submit and click are two complete passes, each with its own raycast. A control that handles
    // both gets both, and if the submit changes what lies under the pointer, the click goes to
    // whatever is there then.
    PassDown<Engine::SubmitHandler>(eventData, [&](Engine::SubmitHandler& handler) { handler.OnSubmit(eventData); });
    PassDown<Engine::PointerClickHandler>(
        eventData, [&](Engine::PointerClickHandler& handler) { handler.OnPointerClick(eventData); });
}

void PassPointerDownEvent::Describe(Engine::TypeBuilder<PassPointerDownEvent>& type) {
    type.Named("Corvane.PassPointerDownEvent").Base<PassEvent>();
}

void PassPointerDownEvent::OnPointerDown(Engine::PointerEventData& eventData) {
    PassDown<Engine::PointerDownHandler>(
        eventData, [&](Engine::PointerDownHandler& handler) { handler.OnPointerDown(eventData); });
}

void PassPointerUpEvent::Describe(Engine::TypeBuilder<PassPointerUpEvent>& type) {
    type.Named("Corvane.PassPointerUpEvent").Base<PassEvent>();
}

void PassPointerUpEvent::OnPointerUp(Engine::PointerEventData& eventData) {
    // The target is searched for at the moment of release, so it can differ from the object that
    // got the press.
    PassDown<Engine::PointerUpHandler>(eventData,
                                       [&](Engine::PointerUpHandler& handler) { handler.OnPointerUp(eventData); });
}

void ClickSound::Describe(Engine::TypeBuilder<ClickSound>& type) {
    type.Named("Corvane.ClickSound").Base<Engine::Component>();
    type.Stored<&ClickSound::audioAsset>("audioAsset").Scripted();
    type.Method<&ClickSound::OnPointerClick>("OnPointerClick");
}

ClickSound::ClickDelegate& ClickSound::OnClick() {
    return Engine::Service<PassState>().onClick;
}

void ClickSound::OnPointerClick(Engine::PointerEventData&) {
    const ClickDelegate& hook = OnClick();
    // The hook is tested as well as the asset, since calling an empty std::function throws.
    if (!audioAsset.IsEmpty() && hook) {
        // A name that is not set reaches the hook as an empty string.
        hook(audioAsset.bundleName.value_or(""), audioAsset.assetName.value_or(""));
    }
}

}  // namespace Corvane
