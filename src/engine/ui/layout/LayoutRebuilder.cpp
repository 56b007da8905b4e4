/*
 * Finds which tree a changed element belongs to, queues it, and runs its layout in four walks.
 * Calculate goes from the children up, so that a group's sources run after those of its children;
 * Control goes from the parents down, so that a child is arranged after its parent has sized it.
 * Both skip inactive objects and stop below the depth limit. Only enabled components take part,
 * through ForEachEnabled.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {
namespace {

enum class Pass { Horizontal, Vertical };

template <class T, class Visit>
void ForEachEnabled(const RectTransform& rect, Visit&& visit) {
    // Copied: a callback may add or remove components.
    const std::vector<Component*> components = rect.GetGameObject().Components();
    // The enabled state is read when a component's turn comes, so one that an earlier callback
    // disabled is passed over.
    for (Component* component : components) {
        if (auto* wanted = dynamic_cast<T*>(component); wanted && component->IsActiveAndEnabled()) {
            visit(*wanted);
        }
    }
}

void Calculate(RectTransform& rect, Pass pass, int depth) {
    if (!rect.GetGameObject().ActiveInHierarchy() || depth > Transform::kMaxDepth) {
        return;
    }
    // Only a group reads its children's sizes, so only below a group are they worked out.
    if (LayoutRebuilder::HasLayoutGroup(rect)) {
        const std::vector<Transform*> children = rect.Children();
        for (Transform* child : children) {
            if (auto* rectChild = dynamic_cast<RectTransform*>(child)) {
                Calculate(*rectChild, pass, depth + 1);
            }
        }
    }
    ForEachEnabled<LayoutSource>(rect, [pass](LayoutSource& source) {
        pass == Pass::Horizontal ? source.CalculateLayoutInputHorizontal() : source.CalculateLayoutInputVertical();
    });
}

// An element without an enabled controller ends the walk, so groups further down behind such a gap
// are not reached from this root.
void Control(RectTransform& rect, Pass pass, int depth) {
    if (!rect.GetGameObject().ActiveInHierarchy() || depth > Transform::kMaxDepth ||
        !LayoutRebuilder::HasController(rect)) {
        return;
    }
    const auto apply = [pass](LayoutController& controller) {
        pass == Pass::Horizontal ? controller.SetLayoutHorizontal() : controller.SetLayoutVertical();
    };
    // Controllers that set their own rectangle run in a first sweep, whatever their place among
    // the components. A group on the same object then arranges its children within the new size,
    // not the old one.
    ForEachEnabled<LayoutController>(rect, [&](LayoutController& controller) {
        if (controller.ControlsItself()) {
            apply(controller);
        }
    });
    ForEachEnabled<LayoutController>(rect, [&](LayoutController& controller) {
        if (!controller.ControlsItself()) {
            apply(controller);
        }
    });
    const std::vector<Transform*> children = rect.Children();
    for (Transform* child : children) {
        if (auto* rectChild = dynamic_cast<RectTransform*>(child)) {
            Control(*rectChild, pass, depth + 1);
        }
    }
}

}  // namespace

void LayoutRebuilder::Describe(TypeBuilder<LayoutRebuilder>& type) {
    type.Named("Engine.LayoutRebuilder");
    type.Static<&LayoutRebuilder::MarkLayoutForRebuild>("MarkLayoutForRebuild");
    type.Static<&LayoutRebuilder::ForceRebuildLayoutImmediate>("ForceRebuildLayoutImmediate");
}

bool LayoutRebuilder::HasController(const RectTransform& rect) {
    bool found = false;
    ForEachEnabled<LayoutController>(rect, [&found](LayoutController&) { found = true; });
    return found;
}

bool LayoutRebuilder::HasLayoutGroup(const RectTransform& rect) {
    bool found = false;
    ForEachEnabled<LayoutController>(
        rect, [&found](LayoutController& controller) { found = found || controller.IsLayoutGroup(); });
    return found;
}

// Climbs while the direct parent has an enabled group. If A and B are groups and C lies in B,
// which lies in A, marking C queues A; if B has no group, the climb ends at C even though A is
// one.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    while (auto* parent = dynamic_cast<RectTransform*>(root->Parent())) {
        if (!HasLayoutGroup(*parent)) {
            break;
        }
        root = parent;
    }
    // Having climbed, the root is known to have a group. An element that stayed its own root needs
    // a controller, or there is nothing to lay out.
    if (root == &rect && !HasController(rect)) {
        return;
    }
    Service<CanvasUpdateRegistry>().MarkLayoutForRebuild(*root);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    // The widths are applied before the heights are calculated, so a source can work out its
    // height from the width it has just been given.
    Calculate(root, Pass::Horizontal, 0);
    Control(root, Pass::Horizontal, 0);
    Calculate(root, Pass::Vertical, 0);
    Control(root, Pass::Vertical, 0);
}

}  // namespace Engine
