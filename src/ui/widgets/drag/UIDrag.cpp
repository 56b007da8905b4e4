/*
 * Lets a UI element be dragged with the pointer and dropped on another one, with script callbacks
 * at begin, end and drop. A drag starts by lifting the element above its surroundings and noting
 * its position; each move then places it under the pointer, and the end puts it back and undoes
 * the lift. Lift and Lower form a pair and share the saved canvas and group settings. The drop is
 * handled by the component on the receiving object, which reads the data from the dragged one.
 */
#include "ui/widgets/drag/UIDrag.h"

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Game {

void UIDrag::Describe(Engine::TypeBuilder<UIDrag>& type) {
    type.Named("UIDrag").Base<Engine::Component>();
    type.Method<&UIDrag::SetDragData>("SetDragData");
    type.Method<&UIDrag::GetDragData>("GetDragData");
    type.Method<&UIDrag::SetIsCanDrag>("SetIsCanDrag");
    type.Method<&UIDrag::SetIsCanDrop>("SetIsCanDrop");
    type.Method<&UIDrag::ListenBeginDragCallback>("ListenBeginDragCallback");
    type.Method<&UIDrag::UnListenBeginDragCallback>("UnListenBeginDragCallback");
    type.Method<&UIDrag::ListenEndDragCallback>("ListenEndDragCallback");
    type.Method<&UIDrag::UnListenEndDragCallback>("UnListenEndDragCallback");
    type.Method<&UIDrag::ListenDropCallback>("ListenDropCallback");
    type.Method<&UIDrag::UnListenDropCallback>("UnListenDropCallback");
    type.Method<&UIDrag::OnBeginDrag>("OnBeginDrag");
    type.Method<&UIDrag::OnDrag>("OnDrag");
    type.Method<&UIDrag::OnEndDrag>("OnEndDrag");
    type.Method<&UIDrag::OnDrop>("OnDrop");
    type.Method<&UIDrag::Resume>("Resume");
}

void UIDrag::ListenBeginDragCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        // The lambda holds its own copy of the handler, and the handler's address is the key by
        // which the matching UnListen finds it again.
        beginDragCallback.Add([handler] { handler.Call(); }, handler.Address());
    }
}

void UIDrag::UnListenBeginDragCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        beginDragCallback.RemoveByKey(handler.Address());
    }
}

void UIDrag::ListenEndDragCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        endDragCallback.Add([handler] { handler.Call(); }, handler.Address());
    }
}

void UIDrag::UnListenEndDragCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        endDragCallback.RemoveByKey(handler.Address());
    }
}

void UIDrag::ListenDropCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        // Unlike the other two callbacks, this one hands on arguments: the dragged element's data
        // and its object.
        dropCallback.Add([handler](const Engine::ScriptValue& data,
                                   const Engine::Ref<Engine::GameObject>& dragged) { handler.Call(data, dragged); },
                         handler.Address());
    }
}

void UIDrag::UnListenDropCallback(const Engine::ScriptFunction& handler) {
    if (handler) {
        dropCallback.RemoveByKey(handler.Address());
    }
}

// Can be called again before Lower: the canvas and group from the first call are then found on the
// object, so neither the saved settings nor the added flags are overwritten with lifted values.
void UIDrag::Lift() {
    Engine::GameObject& object = GetGameObject();
    if (Engine::Ref<Engine::Canvas> own = object.GetComponent<Engine::Canvas>()) {
        // An element with a canvas of its own keeps it, and gets back what it had.
        if (!liftCanvas) {
            ownOverrideSorting = own->OverrideSorting();
            own->SetOverrideSorting(true);  // Now it tells its own order, not the one it takes from above.
            ownSortingOrder = own->SortingOrder();
        }
        liftCanvas = own;
    } else {
        liftCanvas = object.AddComponent<Engine::Canvas>();
        // Remembered so that Lower destroys the canvas instead of restoring settings that were
        // never saved.
        addedCanvas = true;
    }
    liftCanvas->SetOverrideSorting(true);
    liftCanvas->SetSortingOrder(kLiftedSortingOrder);
    // Lifted, it is no target of the pointer, so that the drop reaches what lies under it.
    if (Engine::Ref<Engine::CanvasGroup> group = object.GetComponent<Engine::CanvasGroup>()) {
        if (!liftGroup) {
            // Saved only on the first lift, since after it the group already has raycasts switched
            // off.
            ownBlocksRaycasts = group->BlocksRaycasts();
        }
        liftGroup = group;
    } else {
        liftGroup = object.AddComponent<Engine::CanvasGroup>();
        addedGroup = true;
    }
    liftGroup->SetBlocksRaycasts(false);
}

// Undoes Lift: components it added are destroyed, those that were there get their settings back.
// With no lift in force it does nothing, so repeated calls do no harm.
void UIDrag::Lower() {
    if (!liftCanvas) {
        return;
    }
    if (addedCanvas) {
        Engine::Destroy(Engine::Ref<Engine::Object>(liftCanvas.Get()));
    } else {
        liftCanvas->SetOverrideSorting(ownOverrideSorting);
        liftCanvas->SetSortingOrder(ownSortingOrder);
    }
    // Clearing the reference marks the element as not lifted, so the next Lift saves its settings
    // afresh.
    liftCanvas = {};
    addedCanvas = false;
    if (liftGroup) {
        if (addedGroup) {
            Engine::Destroy(Engine::Ref<Engine::Object>(liftGroup.Get()));
        } else {
            liftGroup->SetBlocksRaycasts(ownBlocksRaycasts);
        }
    }
    liftGroup = {};
    addedGroup = false;
}

void UIDrag::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    if (!isCanDrag) {
        return;
    }
    Lift();
    isOnTouch = true;
    // Taken before any move, in the same terms that Resume passes to SetPosition.
    orginalPos = GetTransform().Position();
    beginDragCallback.RaiseGuarded();
    Engine::Log::Info("OnBeginDrag");
}

void UIDrag::OnDrag(Engine::PointerEventData& eventData) {
    if (!isCanDrag) {
        return;
    }
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&GetTransform());
    if (!rect) {
        return;
    }
    // The ray has to come from the camera of the canvas that took the press. With no raycaster,
    // canvas or event camera, the pointer is treated as over an overlay.
    const Engine::GraphicRaycaster* caster = eventData.pointerPressRaycast.module.Get();
    const Engine::Ref<Engine::Canvas> pressed =
        caster ? caster->GetGameObject().GetComponent<Engine::Canvas>() : Engine::Ref<Engine::Canvas>();
    Engine::Camera* camera = pressed ? pressed->EventCamera() : nullptr;
    const Engine::Ray ray = camera ? camera->ScreenPointToRay({eventData.position, 0.0f})
                                   : Engine::RectTransformUtility::OverlayRay(eventData.position);
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(*rect, ray);
    if (!local) {
        return;
    }
    if (isOnTouch) {
        // The hit is local to the element, so it is turned into a world position, which brings the
        // element's pivot under the pointer.
        GetTransform().SetPosition(rect->TransformPoint({*local, 0.0f}));
    } else {
        endDragCallback.RaiseGuarded();
    }
}

void UIDrag::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    if (!isCanDrag) {
        return;
    }
    // Comes before the callback, so handlers find the element back in place and no longer lifted.
    Resume();
    endDragCallback.RaiseGuarded();
    isOnTouch = false;
    Engine::Log::Info("OnEndDrag");
}

void UIDrag::Resume() {
    // Zero counts as no recorded start, and the element then keeps its position; the lift is
    // undone either way.
    if (orginalPos != Engine::Vector3(0.0f, 0.0f, 0.0f)) {
        GetTransform().SetPosition(orginalPos);
    }
    Lower();
}

void UIDrag::OnDrop(Engine::PointerEventData& eventData) {
    // The permission checked is that of the receiving element, not of the dragged one.
    if (!isCanDrop || !eventData.pointerDrag) {
        return;
    }
    const Engine::Ref<UIDrag> dragged = eventData.pointerDrag->GetComponent<UIDrag>();
    // Objects dragged without this component carry no data to hand over and are ignored.
    if (!dragged) {
        return;
    }
    dropCallback.RaiseGuarded(dragged->dragData, eventData.pointerDrag);
    Engine::Log::Info("OnDrop");
}

}  // namespace Game
