#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/device/Input.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class Graphic;
class GraphicRaycaster;

/// What a ray cast from the screen hit. Overlays come first; camera and world canvases after, by their camera, the
/// sorting order of their canvas and then distance, as their batches are drawn; within one canvas by `depth`.
struct RaycastResult {
    static void Describe(TypeBuilder<RaycastResult>& type);

    bool IsValid() const { return static_cast<bool>(gameObject); }

    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;  ///< The ray caster that found it.
    float distance = 0.0f;
    int depth = 0;         ///< Within the batches of its canvas, later drawn is higher.
    int sortingOrder = 0;  ///< The render order of its canvas.
    Vector2 screenPosition{0.0f, 0.0f};
    Vector3 worldPosition{0.0f, 0.0f, 0.0f};
};

/// What every UI event carries. A handler that uses the event keeps later ones from acting on it. The event system
/// makes its events shared, so that a script handler can be handed one, keep it and pass it on.
struct BaseEventData : std::enable_shared_from_this<BaseEventData> {
    static void Describe(TypeBuilder<BaseEventData>& type);

    virtual ~BaseEventData() = default;

    void Use() { used = true; }
    void Reset() { used = false; }

    bool used = false;
    Ref<GameObject> selectedObject;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// A move among selectables, from the arrow keys.
struct AxisEventData : BaseEventData {
    static void Describe(TypeBuilder<AxisEventData>& type);

    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector{0.0f, 0.0f};
};

/// One pointer, a mouse button or a finger, from press to release.
struct PointerEventData : BaseEventData {
    static void Describe(TypeBuilder<PointerEventData>& type);

    /// Mouse buttons are -1, -2 and -3; fingers their ids.
    int pointerId = 0;
    MouseButton button = MouseButton::Left;
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    Vector2 scrollDelta{0.0f, 0.0f};
    double clickTime = 0.0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
};

}  // namespace Engine
