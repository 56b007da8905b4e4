/*
 * Answers a group's questions about one element: its minimum, preferred and flexible size, and
 * whether it stays out of the layout. The size queries go through Property, which settles between
 * the element's enabled sources by priority. The answers are read from the sources as they stand,
 * so the sources must have calculated the axis beforehand.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {
namespace {

using Getter = float (LayoutSource::*)() const;

// With 50 and 80 at priority 0 and 30 at priority 1, the result is 30; without the last it is 80.
// The fallback is returned when no source has a say.
float Property(const RectTransform& rect, Getter getter, float fallback) {
    float value = fallback;
    int bestPriority = INT_MIN;
    for (Component* component : rect.GetGameObject().Components()) {
        const auto* source = dynamic_cast<const LayoutSource*>(component);
        if (!source || !component->IsActiveAndEnabled()) {
            continue;
        }
        const float said = (source->*getter)();
        // Written as a negation so that NaN fails too; infinity is caught by the second test.
        // Skipping comes before the priority is looked at, so a high-priority source that answers
        // -1 does not hide a lower one.
        if (!(said >= 0.0f) || !std::isfinite(said)) {
            continue;
        }
        const int priority = source->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            value = said;
        } else if (priority == bestPriority) {
            value = std::max(value, said);
        }
    }
    return value;
}

}  // namespace

void LayoutUtility::Describe(TypeBuilder<LayoutUtility>& type) {
    type.Named("Engine.LayoutUtility");
    type.Static<&LayoutUtility::GetMinSize>("GetMinSize");
    type.Static<&LayoutUtility::GetPreferredSize>("GetPreferredSize");
    type.Static<&LayoutUtility::GetFlexibleSize>("GetFlexibleSize");
    type.Static<&LayoutUtility::GetMinWidth>("GetMinWidth");
    type.Static<&LayoutUtility::GetPreferredWidth>("GetPreferredWidth");
    type.Static<&LayoutUtility::GetFlexibleWidth>("GetFlexibleWidth");
    type.Static<&LayoutUtility::GetMinHeight>("GetMinHeight");
    type.Static<&LayoutUtility::GetPreferredHeight>("GetPreferredHeight");
    type.Static<&LayoutUtility::GetFlexibleHeight>("GetFlexibleHeight");
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &LayoutSource::MinWidth : &LayoutSource::MinHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        Property(rect, axis == 0 ? &LayoutSource::PreferredWidth : &LayoutSource::PreferredHeight, 0.0f);
    // The two sizes are settled separately and may come from different components, so the
    // preferred one can turn out smaller: a minimum of 100 and a preferred 60 give 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &LayoutSource::FlexibleWidth : &LayoutSource::FlexibleHeight, 0.0f);
}

// One enabled ignorer that says yes is enough, whatever the others answer; a disabled one has no
// effect.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (Component* component : rect.GetGameObject().Components()) {
        const auto* ignorer = dynamic_cast<const LayoutIgnorer*>(component);
        if (ignorer && component->IsActiveAndEnabled() && ignorer->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine
