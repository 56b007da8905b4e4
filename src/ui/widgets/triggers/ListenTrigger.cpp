/*
 * Passes each 2D trigger entry on to one replaceable script handler, giving it the object that
 * owns the entering collider.
 */
#include "ui/widgets/triggers/ListenTrigger.h"

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Game {

void ListenTrigger::Describe(Engine::TypeBuilder<ListenTrigger>& type) {
    type.Named("ListenTrigger").Base<Engine::Component>();
    type.Field<&ListenTrigger::triggerenter>("triggerenter");
}

void ListenTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    // A copy: the handler may replace itself.
    const TriggerEnterDelegate handler = triggerenter;
    if (!handler) {
        return;
    }
    // A std::exception from the handler is logged here, so it does not travel into the code that
    // reported the contact.
    try {
        handler(Engine::Ref<Engine::GameObject>(&other.GetGameObject()));
    } catch (const std::exception& error) {
        Corvane::LogSystem::GetLogger("ListenTrigger").Log(Corvane::LogSeverity::Error, error);
    }
}

}  // namespace Game
