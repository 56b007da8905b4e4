/*
 * Combines the enabled groups on an element and its ancestors into one alpha, one interactable
 * answer and one raycast answer. The three queries walk up the parents afresh on every call and
 * cache nothing. Changes travel the other way: a setter that really alters a value calls Changed,
 * which notifies the listeners down the active subtree.
 */
#include "engine/ui/canvas/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

/// Calls `visit` for each enabled group from the element up, until one that ignores its parents.
template <class Visit>
void ForEachGroup(const Transform& element, Visit&& visit) {
    for (const Transform* at = &element; at; at = at->Parent()) {
        for (Component* component : at->GetGameObject().Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component);
            // A disabled group is passed over whole, so its ignoreParentGroups does not stop the
            // walk either.
            if (!group || !group->IsActiveAndEnabled()) {
                continue;
            }
            // The group is visited before its flag is read, so one that ignores its parents still
            // counts itself.
            if (!visit(*group) || group->IgnoreParentGroups()) {
                return;
            }
        }
    }
}

void NotifySubtree(Transform& root) {
    GameObject& object = root.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    object.Notify<CanvasGroupListener>([](CanvasGroupListener& listener) { listener.OnCanvasGroupChanged(); });
    // The list is copied because a listener may add or remove children while the loop runs.
    const std::vector<Transform*> children = root.Children();
    for (Transform* child : children) {
        NotifySubtree(*child);
    }
}

}  // namespace

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Named("Engine.CanvasGroup").Base<Component>();
    type.Stored<&CanvasGroup::alpha>("alpha");
    type.Stored<&CanvasGroup::interactable>("interactable");
    type.Stored<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
    type.Stored<&CanvasGroup::ignoreParentGroups>("ignoreParentGroups");
    type.Property<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>("alpha");
    type.Property<&CanvasGroup::Interactable, &CanvasGroup::SetInteractable>("interactable");
    type.Property<&CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts>("blocksRaycasts");
    type.Property<&CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups>("ignoreParentGroups");
}

void CanvasGroup::SetAlpha(float value) {
    // NaN or infinity keeps the present alpha, while 1.5 becomes 1.
    const float kept = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : alpha;
    if (kept != alpha) {
        alpha = kept;
        Changed();
    }
}

void CanvasGroup::SetInteractable(bool value) {
    if (value != interactable) {
        interactable = value;
        Changed();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value != blocksRaycasts) {
        blocksRaycasts = value;
        Changed();
    }
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value != ignoreParentGroups) {
        ignoreParentGroups = value;
        Changed();
    }
}

void CanvasGroup::Changed() {
    NotifySubtree(GetTransform());
}

// An alpha of 0.5 on the element and 0.4 on its parent gives 0.2. With no enabled group the result
// stays 1.
float CanvasGroup::AlphaOf(const Transform& element) {
    float product = 1.0f;
    ForEachGroup(element, [&product](const CanvasGroup& group) {
        // A stored value is taken as it comes, so it is kept in range here.
        product *= std::isfinite(group.alpha) ? std::clamp(group.alpha, 0.0f, 1.0f) : 1.0f;
        return true;
    });
    return product;
}

bool CanvasGroup::InteractableOf(const Transform& element) {
    bool result = true;
    // The assignment is also the visitor's return value, so the first group that says false ends
    // the walk and settles the answer.
    ForEachGroup(element, [&result](const CanvasGroup& group) { return result = group.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsOf(const Transform& element) {
    bool result = true;
    ForEachGroup(element, [&result](const CanvasGroup& group) { return result = group.blocksRaycasts; });
    return result;
}

}  // namespace Engine
