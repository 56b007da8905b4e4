#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/graphic/Graphic.h"

namespace Engine {

/// The tints of a selectable's target graphic in each state.
struct ColorBlock {
    static void Describe(TypeBuilder<ColorBlock>& type);

    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  ///< Seconds of real time.
};

class Selectable;

/// Which selectable the arrow keys lead to.
struct Navigation {
    static void Describe(TypeBuilder<Navigation>& type);

    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

/// The base of the controls: it can be pointed at, pressed, selected and navigated to, and tints its target graphic
/// by its state. It is not interactable while a canvas group above says so.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler,
                   public CanvasGroupListener {
public:
    static void Describe(TypeBuilder<Selectable>& type);

    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(const Ref<Graphic>& graphic);
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);
    const Navigation& GetNavigation() const { return navigation; }
    void SetNavigation(const Navigation& value) { navigation = value; }

    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return IsActiveAndEnabled() && isPointerDown && isPointerInside; }

    /// The selectable that a move in this direction reaches, or null.
    Selectable* FindSelectable(Vector2 direction) const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;

    /// Makes it the event system's selection.
    void Select();

    static const std::vector<Ref<Selectable>>& AllSelectables();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    Transition transition = Transition::ColorTint;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override { Evaluate(false); }

    /// Shows the state: tints the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void Evaluate(bool instant);

private:
    void Navigate(Selectable* target);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    Navigation navigation;
    bool isPointerInside = false;
    bool isPointerDown = false;
    bool hasSelection = false;
};

}  // namespace Engine
