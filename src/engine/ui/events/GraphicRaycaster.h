#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/events/EventData.h"

namespace Engine {

class Canvas;
class Graphic;

/// Finds the graphics of its canvas under a screen point, front first. It stands beside a canvas, and covers the
/// nested canvases that have no ray caster of their own.
class GraphicRaycaster final : public Component {
public:
    static void Describe(TypeBuilder<GraphicRaycaster>& type);

    /// Appends what lies under the event's position, front first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    /// The order of the canvas's batches among all canvases; the event system puts higher ones first.
    int SortOrderPriority() const;
    /// The canvas whose batches hold its graphics' order: its own, or the nearest above that sorts itself.
    const Canvas* SortingCanvas() const;

    /// All enabled ray casters, in the order enabled.
    static const std::vector<Ref<GraphicRaycaster>>& All();

private:
    void OnEnable() override;
    void OnDisable() override;

    void Collect(Transform& at, int depth, std::vector<Graphic*>& found);
    static bool HasOwnRaycaster(const GameObject& object);

    std::vector<Graphic*> candidates;
    std::vector<std::pair<Graphic*, int>> hits;
};

}  // namespace Engine
