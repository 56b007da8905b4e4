#pragma once

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

/// Which way a slider or a scroll bar grows.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// 0 for a horizontal direction, 1 for a vertical one.
constexpr int AxisOf(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

/// Whether the value grows toward the left or the bottom.
constexpr bool IsReversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

/// A value between a minimum and a maximum, set by dragging the handle or pressing on the track, or with the arrow
/// keys along its direction. The fill and the handle show it by their anchors.
class Slider final : public Selectable, public DragHandler, public InitializePotentialDragHandler {
public:
    static void Describe(TypeBuilder<Slider>& type);

    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnMove(AxisEventData& eventData) override;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    int Axis() const { return AxisOf(direction); }
    bool Reversed() const { return IsReversed(direction); }
    float Clamp(float input) const;
    void Set(float input, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Vector2 handleOffset{0.0f, 0.0f};
};

/// A handle that shows which part of a longer content a view shows, and moves it: a value from 0 to 1 and the
/// handle's size as a fraction of the track.
class Scrollbar final : public Selectable,
                        public BeginDragHandler,
                        public DragHandler,
                        public InitializePotentialDragHandler {
public:
    static void Describe(TypeBuilder<Scrollbar>& type);

    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size; }
    void SetSize(float value);
    int NumberOfSteps() const { return numberOfSteps; }
    void SetNumberOfSteps(int value);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnMove(AxisEventData& eventData) override;

    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    int Axis() const { return AxisOf(direction); }
    bool Reversed() const { return IsReversed(direction); }
    void Set(float input, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float value = 0.0f;
    float size = 0.2f;
    int numberOfSteps = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Vector2 handleOffset{0.0f, 0.0f};
};

}  // namespace Engine
