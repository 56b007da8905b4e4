/*
 * Registers the UI event structures and their members with the type descriptions, under the names
 * given as strings. The axis and pointer events name BaseEventData as their base and list only
 * what they add to it. Nothing here runs while an event is dispatched; the data itself is plain
 * fields in the header.
 */
#include "engine/ui/events/EventData.h"

#include "engine/ui/events/GraphicRaycaster.h"

namespace Engine {

void RaycastResult::Describe(TypeBuilder<RaycastResult>& type) {
    type.Named("Engine.RaycastResult");
    type.Field<&RaycastResult::gameObject>("gameObject");
    type.Field<&RaycastResult::module>("module");
    type.Field<&RaycastResult::distance>("distance");
    type.Field<&RaycastResult::depth>("depth");
    type.Field<&RaycastResult::sortingOrder>("sortingOrder");
    type.Field<&RaycastResult::screenPosition>("screenPosition");
    type.Field<&RaycastResult::worldPosition>("worldPosition");
    // Given a getter but no setter, since validity follows from gameObject being set.
    type.Property<&RaycastResult::IsValid>("isValid");
}

void BaseEventData::Describe(TypeBuilder<BaseEventData>& type) {
    type.Named("Engine.BaseEventData");
    type.Field<&BaseEventData::used>("used");
    type.Field<&BaseEventData::selectedObject>("selectedObject");
    // Use only sets the used field, which is registered as well, so a handler can also read or
    // clear the mark directly.
    type.Method<&BaseEventData::Use>("Use");
}

void AxisEventData::Describe(TypeBuilder<AxisEventData>& type) {
    type.Named("Engine.AxisEventData").Base<BaseEventData>();
    type.Field<&AxisEventData::moveDir>("moveDir");
    type.Field<&AxisEventData::moveVector>("moveVector");
}

// A field added to the struct is not described until it is listed here; lastPress and hovered are
// not.
void PointerEventData::Describe(TypeBuilder<PointerEventData>& type) {
    type.Named("Engine.PointerEventData").Base<BaseEventData>();
    type.Field<&PointerEventData::pointerId>("pointerId");
    type.Field<&PointerEventData::button>("button");
    type.Field<&PointerEventData::position>("position");
    type.Field<&PointerEventData::delta>("delta");
    type.Field<&PointerEventData::pressPosition>("pressPosition");
    type.Field<&PointerEventData::scrollDelta>("scrollDelta");
    type.Field<&PointerEventData::clickCount>("clickCount");
    type.Field<&PointerEventData::clickTime>("clickTime");
    type.Field<&PointerEventData::eligibleForClick>("eligibleForClick");
    type.Field<&PointerEventData::dragging>("dragging");
    // The slider and the scroll bar clear this flag in OnInitializePotentialDrag.
    type.Field<&PointerEventData::useDragThreshold>("useDragThreshold");
    type.Field<&PointerEventData::pointerEnter>("pointerEnter");
    type.Field<&PointerEventData::pointerPress>("pointerPress");
    type.Field<&PointerEventData::rawPointerPress>("rawPointerPress");
    type.Field<&PointerEventData::pointerDrag>("pointerDrag");
    type.Field<&PointerEventData::pointerCurrentRaycast>("pointerCurrentRaycast");
    type.Field<&PointerEventData::pointerPressRaycast>("pointerPressRaycast");
    // Computed from delta on each read: a delta of (3, 4) gives 25 and counts as moving, (0, 0)
    // does not.
    type.Property<&PointerEventData::IsPointerMoving>("IsPointerMoving");
}

}  // namespace Engine
