#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Shows part of a larger content through its viewport and moves it by dragging, with inertia after a release and
/// an elastic pull back beyond the content's edges, by the scroll wheel, or through scroll bars.
class ScrollRect final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
public:
    static void Describe(TypeBuilder<ScrollRect>& type);

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    /// Units the content moves for one notch of the wheel at a sensitivity of 1.
    static constexpr float kUnitsPerNotch = 20.0f;

    /// 0 shows the content's left or bottom edge, 1 its right or top edge.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    const Vector2& Velocity() const { return velocity; }
    void SetVelocity(const Vector2& value) { velocity = value; }
    void StopMovement() { velocity = {0.0f, 0.0f}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< Its own rectangle when none.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< Seconds to pull back over the edge.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< What is left of the speed after a second.
    float scrollSensitivity = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    RectTransform& View() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void BindScrollbars();

    Rect viewBounds;
    Rect contentBounds;
    Vector2 velocity{0.0f, 0.0f};
    Vector2 pointerStart{0.0f, 0.0f};
    Vector2 contentStart{0.0f, 0.0f};
    Vector2 previousPosition{0.0f, 0.0f};
    Vector2 lastNormalized{-1.0f, -1.0f};
    bool dragging = false;
    bool scrolling = false;
    Subscription horizontalBinding;
    Subscription verticalBinding;
};

}  // namespace Engine
