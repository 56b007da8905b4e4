/*
 * Runs the UI events of a frame: the system at the back of a shared list of enabled ones calls
 * Process from an early-update callback. Process first notifies the selected object, then handles
 * touches, the mouse and finally the keys. Each pointer has a record in `pointers` that lasts
 * between frames; a ray cast puts the current hit into it, and the press, release, drag and hover
 * steps read that hit and leave their state there for later frames. Handlers are reached through
 * ExecuteEvents, and changes of selection go through SetSelectedGameObject, which refuses nested
 * calls.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/base/ScopeGuard.h"
#include "engine/base/Time.h"
#include "engine/device/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace Engine {
namespace {

// Mouse buttons share the `pointers` map with touches, which are keyed by finger id, so these ids
// are negative to keep the two apart.
constexpr int kMouseLeft = -1;
constexpr int kMouseRight = -2;
constexpr int kMouseMiddle = -3;

// Kept in the order of enabling. The back is current, so disabling it hands input to the one
// enabled before it.
struct EventSystems {
    std::vector<Ref<EventSystem>> enabled;
};

/// The deepest object that both are in, or null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    // Null when either is missing; the climbs in HandleEnterAndExit then run up to the root.
    if (!a || !b) {
        return nullptr;
    }
    // Climbs from `a`, so the first match is the deepest. For buttons X and Y in a panel P, X is
    // rejected and P is the answer.
    for (Transform* at = &a->GetTransform(); at; at = at->Parent()) {
        if (b->GetTransform().IsChildOf(*at)) {
            return &at->GetGameObject();
        }
    }
    return nullptr;
}

}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Named("Engine.EventSystem").Base<Component>();
    type.Stored<&EventSystem::firstSelectedGameObject>("firstSelectedGameObject").Scripted();
    type.Stored<&EventSystem::sendNavigationEvents>("sendNavigationEvents").Scripted();
    type.Stored<&EventSystem::pixelDragThreshold>("pixelDragThreshold").Scripted();
    type.StaticProperty("current", [] { return Ref<EventSystem>(Current()); });
    type.Property("currentSelectedGameObject",
                  [](const EventSystem& self) { return Ref<GameObject>(self.selected.Get()); });
    type.Method("SetSelectedGameObject",
                [](EventSystem& self, const Ref<GameObject>& object) { self.SetSelectedGameObject(object.Get()); });
    type.Property<&EventSystem::AlreadySelecting>("alreadySelecting");
    // Repeats the default argument in the header and the value of kMouseLeft; the three have to
    // agree.
    type.Method<&EventSystem::IsPointerOverGameObject>("IsPointerOverGameObject").Defaults(-1);
}

EventSystem* EventSystem::Current() {
    auto& enabled = Service<EventSystems>().enabled;
    // Dead refs go first, or a destroyed system at the back would hide a living one before it.
    std::erase_if(enabled, [](const Ref<EventSystem>& each) { return !each; });
    return enabled.empty() ? nullptr : enabled.back().Get();
}

void EventSystem::OnEnable() {
    Service<EventSystems>().enabled.emplace_back(this);
    // Every enabled system subscribes, and the test for Current lets one through, so that no input
    // is processed twice. The ref turns a call after the component's destruction into nothing.
    frame = Runtime::On(FramePhase::EarlyUpdate).Add([self = Ref<EventSystem>(this)] {
        if (self && Current() == self.Get()) {
            self->Process();
        }
    });
}

void EventSystem::OnDisable() {
    frame = {};
    std::erase_if(Service<EventSystems>().enabled,
                  [this](const Ref<EventSystem>& each) { return !each || each.Get() == this; });
    // Whatever is pressed or hovered hears no more of it.
    for (auto& [id, data] : pointers) {
        // With null as the entered object, everything in the record's hover list gets its exit
        // call. This has to come before the records are cleared.
        HandleEnterAndExit(*data, nullptr);
    }
    pointers.clear();
}

void EventSystem::OnStart() {
    // A selection made before the start wins over the configured first object.
    if (firstSelectedGameObject && !selected) {
        SetSelectedGameObject(firstSelectedGameObject.Get());
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // The flag is up while both handlers below run, so a call from inside OnDeselect or OnSelect
    // ends here instead of nesting.
    if (selecting) {
        Log::Error("\"{}\" cannot be selected while a selection is under way", object ? object->Name() : "nothing");
        return;
    }
    if (object == selected.Get()) {
        return;
    }
    selecting = true;
    // The guard lowers the flag on every way out, also when a handler throws something that
    // Execute does not catch; a flag left up would block all later selections.
    const ScopeGuard done([this] { selecting = false; });
    const auto data = std::make_shared<BaseEventData>();
    // Goes out while `selected` still names the old object. The member changes before OnSelect, so
    // a handler that asks for the current selection there gets the new one.
    ExecuteEvents::Execute<DeselectHandler>(selected.Get(), [&](DeselectHandler& h) { h.OnDeselect(*data); });
    selected = object;
    data->selectedObject = object;
    ExecuteEvents::Execute<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(*data); });
}

// Comparator for the sort in RaycastAll: true puts `a` earlier. The tests go from the hits of one
// canvas to canvases of different cameras, and a later test counts only where the earlier ones did
// not decide.
bool EventSystem::InFront(const RaycastResult& a, const RaycastResult& b) {
    const Canvas* first = a.module ? a.module->SortingCanvas() : nullptr;
    const Canvas* second = b.module ? b.module->SortingCanvas() : nullptr;
    // Hits drawn in the batches of one canvas, also by the ray casters of nested canvases, go by drawing order.
    if (a.module.Get() == b.module.Get() || (first && first == second)) {
        // Depth 7 comes before depth 3 whatever their distances; only equal depths go by the
        // nearer hit.
        return a.depth != b.depth ? a.depth > b.depth : a.distance < b.distance;
    }
    if (first && second) {
        // Overlays are drawn after every camera; cameras in the order of their depth.
        const Camera* firstCamera = first->EventCamera();
        const Camera* secondCamera = second->EventCamera();
        // True when exactly one of the canvases has a camera; the one without it is in front.
        if (!firstCamera != !secondCamera) {
            return !firstCamera;
        }
        // Two overlays have no cameras and drop to the last line. Different cameras of equal depth
        // are compared like one camera, by sorting order and distance.
        if (firstCamera && secondCamera) {
            if (firstCamera != secondCamera && firstCamera->depth != secondCamera->depth) {
                return firstCamera->depth > secondCamera->depth;
            }
            // One camera draws its canvases with the transparent meshes: by sorting order, then the nearer later.
            if (first->SortingOrder() != second->SortingOrder()) {
                return first->SortingOrder() > second->SortingOrder();
            }
            if (a.distance != b.distance) {
                return a.distance < b.distance;
            }
        }
    }
    // Decides between overlays, hits without a sorting canvas, and camera canvases equal in order
    // and distance. Order 5 comes before order 2 at any depth; at equal order, depth 9 comes
    // before depth 4.
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    // The ray casters only append, so the last cast's hits must go first.
    results.clear();
    // A copy, because All() returns the live list, and a ray caster enabled or disabled during the
    // loop would change it.
    const std::vector<Ref<GraphicRaycaster>> casters = GraphicRaycaster::All();
    for (const Ref<GraphicRaycaster>& caster : casters) {
        if (caster && caster->IsActiveAndEnabled()) {
            caster->Raycast(eventData, results);
        }
    }
    // A stable sort leaves hits that InFront cannot tell apart in the order in which the ray
    // casters gave them.
    std::stable_sort(results.begin(), results.end(), InFront);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses find, since indexing would create a record for an unknown id. Such an id, for instance
    // that of a finger already lifted, gives false.
    const auto found = pointers.find(pointerId);
    return found != pointers.end() && found->second->pointerEnter;
}

PointerEventData& EventSystem::PointerData(int pointerId) {
    std::shared_ptr<PointerEventData>& data = pointers[pointerId];
    // Indexing has just added an empty pointer for a new id. The record lives on the heap, so the
    // returned reference stays good while others are added, until its own entry is erased or
    // cleared.
    if (!data) {
        data = std::make_shared<PointerEventData>();
    }
    data->pointerId = pointerId;
    return *data;
}

void EventSystem::Hit(PointerEventData& data) {
    RaycastAll(data, raycastResults);
    // With no hit the field is overwritten by an empty result, so that last frame's object is not
    // pressed or hovered again.
    data.pointerCurrentRaycast = raycastResults.empty() ? RaycastResult{} : raycastResults.front();
}

void EventSystem::Process() {
    bool used = false;
    if (GameObject* target = selected.Get()) {
        if (!updateSelectedData) {
            updateSelectedData = std::make_shared<BaseEventData>();
        }
        BaseEventData& data = *updateSelectedData;
        // The object is reused from frame to frame, so it is reset before the handlers see it; a
        // `used` left over would hold back navigation.
        data.Reset();
        data.selectedObject = target;
        ExecuteEvents::Execute<UpdateSelectedHandler>(target,
                                                      [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
        // A handler that marks the event as used, as a text field might while it takes typing,
        // keeps move, submit and cancel from being sent this frame.
        used = data.used;
    }
    ProcessTouches();
    ProcessMouse();
    // Comes last, so keys go to whatever this frame's presses have left selected.
    ProcessNavigation(used);
}

void EventSystem::ProcessTouches() {
    for (const Touch& touch : Input::Touches()) {
        PointerEventData& data = PointerData(touch.fingerId);
        data.button = MouseButton::Left;
        // Has to be worked out before the position is overwritten: from (100, 50) to (104, 50)
        // gives (4, 0). A finger that has just landed has no earlier position, so its delta is
        // zero.
        data.delta = touch.phase == TouchPhase::Began ? Vector2(0.0f) : touch.position - data.position;
        data.position = touch.position;
        Hit(data);
        if (touch.phase == TouchPhase::Began) {
            // A finger does not hover before it lands, so the enter calls are made here, ahead of
            // the down call. While it moves, its hover is not updated.
            HandleEnterAndExit(data, data.pointerCurrentRaycast.gameObject.Get());
            ProcessPress(data);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            ProcessRelease(data);
            HandleEnterAndExit(data, nullptr);
            // `data` refers to the record erased here, so the release and the exits come before,
            // and the `continue` keeps ProcessDrag from using it afterwards.
            pointers.erase(touch.fingerId);
            continue;
        }
        ProcessDrag(data);
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 position = Input::MousePosition();
    // Without the flag, a mouse first seen at (640, 360) would report that whole distance from the
    // origin as movement.
    const Vector2 delta = mouseSeen ? position - lastMousePosition : Vector2(0.0f);
    mouseSeen = true;
    lastMousePosition = position;

    PointerEventData& left = PointerData(kMouseLeft);
    left.position = position;
    left.delta = delta;
    left.button = MouseButton::Left;
    left.scrollDelta = Input::MouseScrollDelta();
    Hit(left);
    // One cast serves all three buttons. The copy keeps the hit the same for each, whatever
    // handlers do to the left button's record.
    const RaycastResult hit = left.pointerCurrentRaycast;

    struct Button {
        int id;
        MouseButton button;
    };
    for (const Button& each : {Button{kMouseLeft, MouseButton::Left}, Button{kMouseRight, MouseButton::Right},
                               Button{kMouseMiddle, MouseButton::Middle}}) {
        PointerEventData& data = PointerData(each.id);
        data.position = position;
        data.delta = delta;
        data.button = each.button;
        data.pointerCurrentRaycast = hit;
        // Down and up are tested separately, so a button pressed and released within one frame
        // still gets both, in that order.
        if (Input::GetMouseButtonDown(each.button)) {
            ProcessPress(data);
        }
        if (Input::GetMouseButtonUp(each.button)) {
            ProcessRelease(data);
        }
        // After a release `pointerDrag` is null, and this returns at once.
        ProcessDrag(data);
        if (each.id == kMouseLeft) {
            // Only the left button's record follows hovering, which the others share.
            HandleEnterAndExit(data, hit.gameObject.Get());
            ProcessScroll(data);
        }
    }
}

void EventSystem::ProcessPress(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    data.eligibleForClick = true;
    data.delta = {0.0f, 0.0f};
    data.dragging = false;
    // Set again on each press, so a handler that drops the threshold in OnInitializePotentialDrag
    // does so for that press alone.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.Reset();

    // Pressing elsewhere than on the selection, or on nothing, gives up the selection.
    if (ExecuteEvents::GetEventHandler<SelectHandler>(over) != selected.Get()) {
        // This only clears. It comes before the down call, so a selection that a handler makes in
        // OnPointerDown stays.
        SetSelectedGameObject(nullptr);
    }
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(
        over, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that takes clicks but not presses is still remembered as pressed; otherwise
    // ProcessRelease could never click it.
    if (!pressed) {
        pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
    }
    const double now = Time::UnscaledNow();
    // Each press is compared with the one before. On the same object, presses at 10.0, 10.2 and
    // 10.6 seconds count 1, 2 and 1, because the last gap of 0.4 is over the limit.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < kDoubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Unlike `pointerPress`, this is kept on release, so that the next press can be compared with
    // it.
    data.lastPress = pressed;
    // Looked up apart from the pressed object, so it may be another one, such as a scrolling list
    // around a button. If it is null, ProcessDrag does nothing for this press.
    data.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(over);
    ExecuteEvents::Execute<InitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    // Goes to the object that was pressed, wherever the pointer is now.
    ExecuteEvents::Execute<PointerUpHandler>(data.pointerPress.Get(),
                                             [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
    // A click needs the release over the same handler as the press. Pressing A and releasing over
    // B gives A its up call and clicks neither.
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<PointerClickHandler>(data.pointerPress.Get(),
                                                    [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<DropHandler>(over, [&](DropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The drag fields are cleared only after this, so OnEndDrag, like OnDrop before it, still
    // finds them set.
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<EndDragHandler>(data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const auto threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares, which spares a root. With a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) {
            return;
        }
        ExecuteEvents::Execute<BeginDragHandler>(data.pointerDrag.Get(),
                                                 [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so OnBeginDrag still sees `dragging` as false.
        data.dragging = true;
    }
    // A drag is no click: the press is let go.
    if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get()) {
        // Reached when press and drag belong to different objects: a button in a list that starts
        // to scroll gets its up call and no click. If one object takes both, its press is kept and
        // may still end in a click.
        ExecuteEvents::Execute<PointerUpHandler>(data.pointerPress.Get(),
                                                 [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // The call that begins a drag also sends the first OnDrag.
    ExecuteEvents::Execute<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessScroll(PointerEventData& data) {
    if (data.scrollDelta == Vector2(0.0f)) {
        return;
    }
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    ExecuteEvents::ExecuteHierarchy<ScrollHandler>(over, [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::HandleEnterAndExit(PointerEventData& data, GameObject* entered) {
    if (!entered || !data.pointerEnter) {
        // Leaving everything: each object that was hovered hears of it.
        const std::vector<Ref<GameObject>> left = std::exchange(data.hovered, {});
        // The list has been moved out of the record, so changes that handlers make to `hovered` do
        // not disturb this loop.
        for (const Ref<GameObject>& object : left) {
            ExecuteEvents::Execute<PointerExitHandler>(object.Get(),
                                                       [&](PointerExitHandler& h) { h.OnPointerExit(data); });
        }
        data.pointerEnter = nullptr;
        if (!entered) {
            return;
        }
    }
    if (data.pointerEnter.Get() == entered) {
        return;
    }
    // Moving from an icon in button A to button B of the same panel, the icon and A get exits and
    // B an enter; the panel and everything above it hear nothing.
    GameObject* common = CommonRoot(data.pointerEnter.Get(), entered);
    if (data.pointerEnter) {
        for (Transform* at = &data.pointerEnter->GetTransform(); at; at = at->Parent()) {
            GameObject* object = &at->GetGameObject();
            if (object == common) {
                break;
            }
            ExecuteEvents::Execute<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
            // Takes the object off the list, so that a later leaving of everything does not send
            // it a second exit.
            std::erase_if(data.hovered,
                          [object](const Ref<GameObject>& each) { return !each || each.Get() == object; });
        }
    }
    const Ref<GameObject> target = entered;
    // Set before the enter calls, so handlers already find the new object in the record.
    data.pointerEnter = entered;
    for (Transform* at = target ? &target->GetTransform() : nullptr; at; at = at->Parent()) {
        GameObject* object = &at->GetGameObject();
        if (object == common) {
            break;
        }
        data.hovered.emplace_back(object);
        ExecuteEvents::Execute<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ProcessNavigation(bool used) {
    if (!sendNavigationEvents || used) {
        return;
    }
    GameObject* target = selected.Get();
    if (!target) {
        return;
    }
    for (const KeyCode key : Input::KeyStrokes()) {
        const auto data = std::make_shared<AxisEventData>();
        AxisEventData& move = *data;
        switch (key) {
            case KeyCode::LeftArrow:
                move.moveDir = MoveDirection::Left;
                break;
            case KeyCode::RightArrow:
                move.moveDir = MoveDirection::Right;
                break;
            case KeyCode::UpArrow:
                move.moveDir = MoveDirection::Up;
                break;
            case KeyCode::DownArrow:
                move.moveDir = MoveDirection::Down;
                break;
            default:
                // Continues the loop over the strokes, not the switch: other keys send no move.
                continue;
        }
        move.selectedObject = target;
        // Reads the selection anew for each stroke, since a move handler may have changed it. Two
        // Down strokes in one frame can so go from A to B and on to C.
        ExecuteEvents::Execute<MoveHandler>(selected.Get(), [&](MoveHandler& h) { h.OnMove(move); });
    }
    const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    const bool cancel = Input::GetKeyDown(KeyCode::Escape);
    if (!submit && !cancel) {
        return;
    }
    const auto shared = std::make_shared<BaseEventData>();
    BaseEventData& data = *shared;
    data.selectedObject = selected;
    if (submit) {
        ExecuteEvents::Execute<SubmitHandler>(selected.Get(), [&](SubmitHandler& h) { h.OnSubmit(data); });
    }
    // Submit and cancel share one event object, and the selection is read again because OnSubmit
    // may have changed it.
    if (cancel) {
        ExecuteEvents::Execute<CancelHandler>(selected.Get(), [&](CancelHandler& h) { h.OnCancel(data); });
    }
}

}  // namespace Engine
