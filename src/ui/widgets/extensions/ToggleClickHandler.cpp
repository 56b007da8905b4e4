/*
 * Passes pointer clicks on an object to the handlers added here, which stay until they are all
 * removed together.
 */
#include "ui/widgets/extensions/ToggleClickHandler.h"

#include "engine/ui/events/EventData.h"

namespace Corvane {

void ToggleClickHandler::Describe(Engine::TypeBuilder<ToggleClickHandler>& type) {
    type.Named("Corvane.ToggleClickHandler").Base<Engine::Component>();
    type.Event<&ToggleClickHandler::PointerClickEvent>("PointerClickEvent");
    type.Method<&ToggleClickHandler::OnPointerClick>("OnPointerClick");
    type.Method<&ToggleClickHandler::AddClickListener>("AddClickListener");
    type.Method<&ToggleClickHandler::RemoveAllListeners>("RemoveAllListeners");
}

void ToggleClickHandler::AddClickListener(PointerEventDelegate handler) {
    // An empty std::function would throw when the click is raised, so it is not added.
    if (handler) {
        PointerClickEvent.Add(std::move(handler));
    }
}

}  // namespace Corvane
