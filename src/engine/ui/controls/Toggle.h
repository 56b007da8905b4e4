#pragma once

#include <vector>

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on, and with `allowSwitchOff` off exactly one once any is.
class ToggleGroup final : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

    /// Turns the others off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(const Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    Ref<Toggle> GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    /// Without switching off, turns the first toggle on when none is.
    void EnsureValidState();

private:
    void OnEnable() override { EnsureValidState(); }

    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

/// A selectable that is on or off, flipped by a click or a submit, with a graphic that shows when it is on.
class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    enum class ToggleTransition { None = 0, Fade = 1 };

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(const Ref<ToggleGroup>& value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;  ///< Shown while on.
    Event<bool> onValueChanged;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void Flip();

    bool isOn = true;
    Ref<ToggleGroup> group;
};

}  // namespace Engine
