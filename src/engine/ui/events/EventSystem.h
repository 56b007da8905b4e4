#pragma once

#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventData.h"

namespace Engine {

/// Turns mouse, touch and key input into UI events, once a frame before the updates: ray casts front first, then
/// enter and exit, down, up and click, drag and drop, scroll, and for the selected object update, move, submit and
/// cancel. The one enabled last is current; only it sends events.
class EventSystem final : public Component {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// Seconds between two presses that make a double click.
    static constexpr double kDoubleClickTime = 0.3;

    static EventSystem* Current();

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    /// Deselects the old object and selects the new; ignored while a selection is under way.
    void SetSelectedGameObject(GameObject* object);
    bool AlreadySelecting() const { return selecting; }

    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;  ///< Pixels a pointer moves before a press becomes a drag.

    /// Everything under the pointer, front first, from all enabled ray casters.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// Whether the first hit lies in front of the second.
    static bool InFront(const RaycastResult& a, const RaycastResult& b);

    /// Whether the pointer (the mouse by default) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    /// Runs the frame's input through the UI. The runtime calls it before the updates.
    void Process();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    PointerEventData& PointerData(int pointerId);
    void Hit(PointerEventData& data);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll(PointerEventData& data);
    void HandleEnterAndExit(PointerEventData& data, GameObject* entered);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessNavigation(bool used);

    Ref<GameObject> selected;
    bool selecting = false;
    std::map<int, std::shared_ptr<PointerEventData>> pointers;
    std::shared_ptr<BaseEventData> updateSelectedData;  ///< Reused by every frame's notice to the selected object.
    std::vector<RaycastResult> raycastResults;
    Vector2 lastMousePosition{0.0f, 0.0f};
    bool mouseSeen = false;
    Subscription frame;
};

}  // namespace Engine
