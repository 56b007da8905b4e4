/*
 * Registers the element's fields and tells the layout when they matter again. Value changes,
 * enabling, disabling and a new parent all end in SetDirty, which chooses the rectangle to mark
 * for a rebuild.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Named("Engine.LayoutElement").Base<Component>().Requires<RectTransform>();
    type.Stored<&LayoutElement::ignoreLayout>("ignoreLayout");
    type.Stored<&LayoutElement::minWidth>("minWidth");
    type.Stored<&LayoutElement::minHeight>("minHeight");
    type.Stored<&LayoutElement::preferredWidth>("preferredWidth");
    type.Stored<&LayoutElement::preferredHeight>("preferredHeight");
    type.Stored<&LayoutElement::flexibleWidth>("flexibleWidth");
    type.Stored<&LayoutElement::flexibleHeight>("flexibleHeight");
    type.Stored<&LayoutElement::layoutPriority>("layoutPriority");
    // From here on the same names are bound to getter and setter pairs, so a write through a
    // property marks the layout where a stored value does not pass through the setter.
    type.Property<&LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout>("ignoreLayout");
    type.Property<&LayoutElement::MinWidth, &LayoutElement::SetMinWidth>("minWidth");
    type.Property<&LayoutElement::MinHeight, &LayoutElement::SetMinHeight>("minHeight");
    type.Property<&LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth>("preferredWidth");
    type.Property<&LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight>("preferredHeight");
    type.Property<&LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth>("flexibleWidth");
    type.Property<&LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight>("flexibleHeight");
    type.Property<&LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority>("layoutPriority");
}

void LayoutElement::SetDirty() {
    // The pointer declared here is also in scope in the else branch, where it may be null, hence
    // the second test. An active element marks its own rectangle; an inactive one, even when just
    // a setter was called, marks its parent, and without a parent nothing is marked.
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()); rect && IsActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    } else if (rect && rect->Parent()) {
        // Leaving: the group that it left arranges the others again.
        if (auto* parent = dynamic_cast<RectTransform*>(rect->Parent())) {
            LayoutRebuilder::MarkLayoutForRebuild(*parent);
        }
    }
}

}  // namespace Engine
