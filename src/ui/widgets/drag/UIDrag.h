#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/object/Marshal.h"
#include "engine/object/ScriptValue.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace Game {

/// Makes a UI element draggable by the pointer and a drop target for the scripts. While dragged it is lifted above
/// every canvas (a canvas of its own at sorting order 999999) and follows the pointer; when the drag ends it goes
/// back where it was. A drop target tells its handlers which element was dropped on it, with that element's data.
class UIDrag : public Engine::Component,
               public Engine::BeginDragHandler,
               public Engine::DragHandler,
               public Engine::EndDragHandler,
               public Engine::DropHandler {
public:
    static void Describe(Engine::TypeBuilder<UIDrag>& type);

    static constexpr int kLiftedSortingOrder = 999999;

    /// The value handed to a drop target, held until replaced or until the element goes.
    void SetDragData(Engine::ScriptValue value) { dragData = std::move(value); }
    const Engine::ScriptValue& GetDragData() const { return dragData; }
    void SetIsCanDrag(bool value) { isCanDrag = value; }
    void SetIsCanDrop(bool value) { isCanDrop = value; }

    void ListenBeginDragCallback(const Engine::ScriptFunction& handler);
    void UnListenBeginDragCallback(const Engine::ScriptFunction& handler);
    void ListenEndDragCallback(const Engine::ScriptFunction& handler);
    void UnListenEndDragCallback(const Engine::ScriptFunction& handler);
    /// The handler gets the dragged element's data and its scene object.
    void ListenDropCallback(const Engine::ScriptFunction& handler);
    void UnListenDropCallback(const Engine::ScriptFunction& handler);

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnDrop(Engine::PointerEventData& eventData) override;
    /// Back to where the drag started (unless that was the origin), and down from the lifted order.
    void Resume();

    Engine::Event<> beginDragCallback;
    Engine::Event<> endDragCallback;
    Engine::Event<const Engine::ScriptValue&, const Engine::Ref<Engine::GameObject>&> dropCallback;

protected:
    void OnDestroy() override { dragData = {}; }

private:
    void Lift();
    void Lower();

    bool isCanDrag = false;
    bool isCanDrop = false;
    Engine::ScriptValue dragData;
    Engine::Vector3 orginalPos{0.0f, 0.0f, 0.0f};
    bool isOnTouch = false;

    // The canvas that lifts it: one the drag added, or the element's own with what it had before.
    Engine::Ref<Engine::Canvas> liftCanvas;
    bool addedCanvas = false;
    bool ownOverrideSorting = false;
    int ownSortingOrder = 0;
    Engine::Ref<Engine::CanvasGroup> liftGroup;
    bool addedGroup = false;
    bool ownBlocksRaycasts = true;
};

}  // namespace Game
