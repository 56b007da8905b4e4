/*
 * Collects the renderers below its object once, on creation, and gives them the stored sorting
 * order then and whenever the order is set.
 */
#include "game/presentation/effects/SortingOrderOverrider.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

void SortingOrderOverrider::Describe(Engine::TypeBuilder<SortingOrderOverrider>& type) {
    type.Named("Corvane.SortingOrderOverrider").Base<Engine::Component>();
    type.Stored<&SortingOrderOverrider::sortingOrder>("sortingOrder");
    type.Property<&SortingOrderOverrider::SortingOrder, &SortingOrderOverrider::SetSortingOrder>("SortingOrder");
}

// Renderers added below the object later are not in the list.
void SortingOrderOverrider::OnCreate() {
    renderers = GetGameObject().GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include);
    SetSortingOrder(sortingOrder);
}

void SortingOrderOverrider::SetSortingOrder(int value) {
    sortingOrder = value;
    // Before OnCreate the list is empty, so the value is only stored and OnCreate applies it.
    for (const auto& renderer : renderers) {
        if (renderer) {
            renderer->SetSortingOrder(value);
        }
    }
}

}  // namespace Corvane
