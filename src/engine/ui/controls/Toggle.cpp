/*
 * Implements an on/off control and the group that makes such controls exclusive. Clicks and
 * submits go through Flip to Toggle::Set, which may refuse to turn off the last one on, and
 * otherwise tells the group, fades the graphic and raises onValueChanged. The group answers by
 * calling Set(false) on its other members, so the two classes call each other and depend on isOn
 * being written before the group is told. Only enabled toggles are registered with their group.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/ui/graphic/Graphic.h"

namespace Engine {

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Named("Engine.ToggleGroup").Base<Component>();
    type.Stored<&ToggleGroup::allowSwitchOff>("allowSwitchOff");
    type.Property<&ToggleGroup::AllowSwitchOff, &ToggleGroup::SetAllowSwitchOff>("allowSwitchOff");
    type.Method<&ToggleGroup::AnyTogglesOn>("AnyTogglesOn");
    type.Method<&ToggleGroup::ActiveToggles>("ActiveToggles");
    type.Method<&ToggleGroup::GetFirstActiveToggle>("GetFirstActiveToggle");
    // A pointer to a member function carries no default arguments, so the header's default is
    // stated again here.
    type.Method<&ToggleGroup::SetAllTogglesOff>("SetAllTogglesOff").Defaults(true);
    type.Method<&ToggleGroup::EnsureValidState>("EnsureValidState");
    // The lambda leaves out sendCallback, so a call by this name always lets the other toggles
    // raise their events.
    type.Method("NotifyToggleOn", [](ToggleGroup& self, Toggle& toggle) { self.NotifyToggleOn(toggle); });
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const Ref<Toggle>& each : toggles) {
        if (each.Get() == &toggle) {
            return;
        }
    }
    toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
    // Also sweeps out references that have become empty.
    std::erase_if(toggles, [&toggle](const Ref<Toggle>& each) { return !each || each.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Works on a copy, because listeners called from Set may register or unregister toggles and
    // would otherwise invalidate the loop.
    const std::vector<Ref<Toggle>> members = toggles;
    for (const Ref<Toggle>& each : members) {
        if (each && each.Get() != &toggle) {
            each->Set(false, sendCallback);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return static_cast<bool>(GetFirstActiveToggle());
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (const Ref<Toggle>& each : toggles) {
        if (each && each->IsOn()) {
            on.push_back(each);
        }
    }
    return on;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& each : toggles) {
        if (each && each->IsOn()) {
            return each;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Lifted for the duration of the loop, as Toggle::Set would otherwise refuse to turn off the
    // last toggle that is on.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> members = toggles;
    for (const Ref<Toggle>& each : members) {
        if (each) {
            each->Set(false, sendCallback);
        }
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    // Empty references go first, so that front() below refers to a live toggle. The order of
    // registration decides which one is turned on.
    std::erase_if(toggles, [](const Ref<Toggle>& each) { return !each; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        NotifyToggleOn(*toggles.front());
    }
    // More than one on, from a document or from code: the first keeps it.
    const std::vector<Ref<Toggle>> on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*on.front());
    }
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Named("Engine.Toggle").Base<Selectable>();
    type.Stored<&Toggle::isOn>("isOn");
    type.Stored<&Toggle::toggleTransition>("toggleTransition");
    type.Stored<&Toggle::graphic>("graphic");
    type.Stored<&Toggle::group>("group");
    type.Property<&Toggle::IsOn, &Toggle::SetIsOn>("isOn");
    type.Method<&Toggle::SetIsOnWithoutNotify>("SetIsOnWithoutNotify");
    // Assignments go through SetGroup, which keeps the membership of the old and new groups in
    // step with the reference.
    type.Property(
        "group", [](const Toggle& self) { return Ref<ToggleGroup>(self.Group()); },
        [](Toggle& self, const Ref<ToggleGroup>& group) { self.SetGroup(group); });
    type.Field<&Toggle::graphic>("graphic");
    type.Field<&Toggle::toggleTransition>("toggleTransition");
    type.Event<&Toggle::onValueChanged>("onValueChanged");
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    PlayEffect(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group) {
        // Registered before the group is told: the others may turn off only if they find this
        // toggle among the active ones. With the group already active, the toggle enabled last
        // wins, without events; otherwise the group's own OnEnable later keeps the first one
        // registered.
        group->RegisterToggle(*this);
        if (isOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this, false);
        }
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (group) {
        group->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::SetGroup(const Ref<ToggleGroup>& value) {
    if (group) {
        group->UnregisterToggle(*this);
    }
    group = value;
    // A toggle that is not enabled only remembers the group; OnEnable registers it.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn) {
            group->NotifyToggleOn(*this);
        }
    }
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (value == isOn) {
        return;
    }
    // The one toggle that is on in a group that may not be empty stays on.
    if (!value && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        bool another = false;
        for (const Ref<Toggle>& each : group->ActiveToggles()) {
            another = another || each.Get() != this;
        }
        if (!another) {
            return;
        }
    }
    isOn = value;
    if (group && isOn && group->IsActiveAndEnabled()) {
        // The others turn off, and raise their events, before this toggle raises its own.
        group->NotifyToggleOn(*this, sendCallback);
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) {
        onValueChanged.RaiseGuarded(isOn);
    }
}

void Toggle::PlayEffect(bool instant) {
    if (graphic) {
        graphic->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
    }
}

// The state checks sit here so that clicks and submits obey the same rule; SetIsOn from code is
// not held to it.
void Toggle::Flip() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        Flip();
    }
}

void Toggle::OnSubmit(BaseEventData&) {
    Flip();
}

}  // namespace Engine
