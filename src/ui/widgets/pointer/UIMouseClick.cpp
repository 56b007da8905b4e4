/*
 * Polls input on each update and, when a press begins over the UI, asks the event dispatcher for a
 * click effect. The canvas passed along is fetched once at start; choosing and showing the effect
 * is left to the dispatcher's side.
 */
#include "ui/widgets/pointer/UIMouseClick.h"

#include "core/script/EventDispatcher.h"
#include "engine/device/Input.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"

namespace Game {

void UIMouseClick::Describe(Engine::TypeBuilder<UIMouseClick>& type) {
    type.Named("UIMouseClick").Base<Engine::Component>();
    type.Stored<&UIMouseClick::effects>("effects");
    type.Stored<&UIMouseClick::effectInstance>("effectInstance");
}

void UIMouseClick::OnStart() {
    rect = GetGameObject().GetComponent<Engine::RectTransform>();
    canvas = GetGameObject().GetComponent<Engine::Canvas>();
}

void UIMouseClick::OnUpdate() {
    // The pointer that pressed: the mouse for a button press, else the finger that has just touched.
    int pointerId = 0;
    // The mouse is tested first, so a frame with both a mouse press and a new touch sends one
    // request, for the mouse.
    if (Engine::Input::GetMouseButtonDown(Engine::MouseButton::Left)) {
        pointerId = -1;
    } else {
        const std::vector<Engine::Touch>& touches = Engine::Input::Touches();
        // Just the front touch counts, and just in the frame it begins: a finger being held, or a
        // second one added while the first rests, ends here.
        if (touches.empty() || touches.front().phase != Engine::TouchPhase::Began) {
            return;
        }
        pointerId = touches.front().fingerId;
    }
    Engine::EventSystem* system = Engine::EventSystem::Current();
    const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance();
    if (!system || !dispatcher || !system->IsPointerOverGameObject(pointerId)) {
        return;
    }
    // A vector of GameObject references does not convert to a vector of Object references, so the
    // elements are copied into one of the base type.
    std::vector<Engine::Ref<Engine::Object>> templates(effects.begin(), effects.end());
    dispatcher->OnUIMouseClickEffect(effectInstance, templates, canvas,
                                     Engine::Ref<Engine::Transform>(&GetTransform()));
}

}  // namespace Game
