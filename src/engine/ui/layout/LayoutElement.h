/*
 * Holds sizes and a priority that the layout reads through the LayoutSource interface, and an
 * opt-out read through LayoutIgnorer. The getters return the fields as stored. Each setter goes
 * through Change, which asks for a rebuild only if the value differs, while the component's events
 * call SetDirty directly.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Sizes written by hand for the group that arranges this element, over those that its graphics give: by default at
/// a priority of 1. A size below 0 has no say.
class LayoutElement final : public Component, public LayoutSource, public LayoutIgnorer {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    bool IgnoreLayout() const override { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { Change(ignoreLayout, value); }
    float MinWidth() const override { return minWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredWidth() const override { return preferredWidth; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    // Negative values are stored as given, so setting one withdraws a size that was set before.
    void SetMinWidth(float value) { Change(minWidth, value); }
    void SetMinHeight(float value) { Change(minHeight, value); }
    void SetPreferredWidth(float value) { Change(preferredWidth, value); }
    void SetPreferredHeight(float value) { Change(preferredHeight, value); }
    void SetFlexibleWidth(float value) { Change(flexibleWidth, value); }
    void SetFlexibleHeight(float value) { Change(flexibleHeight, value); }
    void SetLayoutPriority(int value) { Change(layoutPriority, value); }

private:
    // These events alter the layout without changing a field, so they bypass the comparison in
    // Change.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnParentChanged() override { SetDirty(); }

    // T is deduced from both arguments, so the field and the value must have the same type. The
    // field is written before SetDirty, so whatever that sets off sees the new value.
    template <class T>
    void Change(T& field, T value) {
        if (field != value) {
            field = value;
            SetDirty();
        }
    }
    void SetDirty();

    bool ignoreLayout = false;
    // The sizes start below 0, so a new element overrides nothing. 0 is different: it is a real
    // size that takes part.
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;
};

}  // namespace Engine
