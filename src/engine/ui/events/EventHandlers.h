#pragma once

namespace Engine {

struct AxisEventData;
struct BaseEventData;
struct PointerEventData;

// The events that the event system sends to components, one interface each. A component takes an event by
// implementing its interface; the event goes to every enabled one on the target object.

class PointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;

protected:
    ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;

protected:
    ~PointerExitHandler() = default;
};

class PointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    ~PointerUpHandler() = default;
};

class PointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    ~PointerClickHandler() = default;
};

/// On press, before any drag: a chance to stop a motion or to drop the drag threshold.
class InitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

protected:
    ~InitializePotentialDragHandler() = default;
};

class BeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;

protected:
    ~BeginDragHandler() = default;
};

class DragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    ~DragHandler() = default;
};

class EndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;

protected:
    ~EndDragHandler() = default;
};

/// Released over this object at the end of a drag that began elsewhere.
class DropHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;

protected:
    ~DropHandler() = default;
};

class ScrollHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;

protected:
    ~ScrollHandler() = default;
};

/// Every frame, while selected.
class UpdateSelectedHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;

protected:
    ~UpdateSelectedHandler() = default;
};

class SelectHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;

protected:
    ~SelectHandler() = default;
};

class DeselectHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;

protected:
    ~DeselectHandler() = default;
};

class MoveHandler {
public:
    virtual void OnMove(AxisEventData& eventData) = 0;

protected:
    ~MoveHandler() = default;
};

class SubmitHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;

protected:
    ~SubmitHandler() = default;
};

class CancelHandler {
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;

protected:
    ~CancelHandler() = default;
};

}  // namespace Engine
