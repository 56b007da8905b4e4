/*
 * Repeats the raycast when its object is clicked and forwards the event to the first hit on a
 * different object. A flag raised during forwarding keeps stacked pass-throughs from calling each
 * other without end.
 */
#include "ui/widgets/pointer/PenetratEvent.h"

#include <vector>

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace Game {

void PenetratEvent::Describe(Engine::TypeBuilder<PenetratEvent>& type) {
    type.Named("PenetratEvent").Base<Engine::Component>();
}

Engine::GameObject* PenetratEvent::Below(Engine::PointerEventData& eventData) {
    Engine::EventSystem* system = Engine::EventSystem::Current();
    if (!system) {
        return nullptr;
    }
    std::vector<Engine::RaycastResult> results;
    system->RaycastAll(eventData, results);
    // The click's own hit is the one to skip, so eventData must still carry it. If nothing else is
    // hit, the result is null and the click goes no further.
    const Engine::GameObject* clicked = eventData.pointerCurrentRaycast.gameObject.Get();
    for (const Engine::RaycastResult& hit : results) {
        if (hit.gameObject && hit.gameObject.Get() != clicked) {
            return hit.gameObject.Get();
        }
    }
    return nullptr;
}

void PenetratEvent::OnPointerClick(Engine::PointerEventData& eventData) {
    // A pass-through below another hands the click back up: the second visit stops it.
    if (passing) {
        return;
    }
    passing = true;
    // The destructor lowers the flag on every way out, exceptions included; left raised, it would
    // block all later clicks.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{passing};
    if (Engine::GameObject* below = Below(eventData)) {
        // The submit handler may destroy the target, so a reference is held and tested again
        // before the click follows.
        const Engine::Ref<Engine::GameObject> target(below);
        Engine::ExecuteEvents::Execute<Engine::SubmitHandler>(
            below, [&](Engine::SubmitHandler& handler) { handler.OnSubmit(eventData); });
        if (target) {
            Engine::ExecuteEvents::Execute<Engine::PointerClickHandler>(
                target.Get(), [&](Engine::PointerClickHandler& handler) { handler.OnPointerClick(eventData); });
        }
    }
}

}  // namespace Game
