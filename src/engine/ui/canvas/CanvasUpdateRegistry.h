#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/canvas/CanvasBatcher.h"

namespace Engine {

class Canvas;
class CanvasScaler;
class Component;
class RectMask2D;
class RectTransform;

/// Something of the UI that is brought up to date once a frame, after the layout, when it has asked for it.
class CanvasElement {
public:
    virtual void Rebuild() = 0;
    /// Once every element queued for the frame has been rebuilt: for work that needs the others' results, such as
    /// the materials that the masks above have handed out.
    virtual void GraphicUpdateComplete() {}

protected:
    ~CanvasElement() = default;
};

/// The UI's part of the frame, a service: scalers, screen fitting, the layout, clipping, then the graphics, each only
/// where something has asked for it, and then the order and batches of the canvases. An idle frame does no work beyond
/// a look at the screen size.
class CanvasUpdateRegistry {
public:
    CanvasUpdateRegistry();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddScaler(CanvasScaler& scaler);
    void RemoveScaler(CanvasScaler& scaler);
    void AddClipper(RectMask2D& mask);
    void RemoveClipper(RectMask2D& mask);

    /// The canvas order must be worked out again before the next draw.
    void MarkCanvasesUnsorted() { canvasesSorted = false; }

    /// Canvases that draw batches of their own, in drawing order: by sorting order, and an outer one before a nested
    /// one of the same order. Sorts when something changed.
    const std::vector<Ref<Canvas>>& SortedCanvases();

    /// Queues the layout under `root` for this frame. While the layout is being rebuilt it goes to the next frame, with
    /// false, so that what a rebuild changes cannot start it again at once.
    bool MarkLayoutForRebuild(RectTransform& root);

    /// Queues an element for the graphics step. `owner` is the component that the element is. While the graphics are
    /// being rebuilt it goes to the next frame, with false.
    bool MarkElementForRebuild(Component& owner, CanvasElement& element);

    bool IsRebuildingLayout() const { return rebuildingLayout; }
    bool IsRebuildingGraphics() const { return rebuildingGraphics; }

    /// Runs the UI's part of the frame; the runtime calls it before the cameras.
    void PerformUpdate();

    /// Raised at the end of PerformUpdate, when everything is up to date, for those that draw canvases.
    Event<> WillRenderCanvases;

    /// Counted since the runtime began, for tests and benchmarks that show that idle frames do no work.
    uint64_t LayoutRebuildCount() const { return layoutRebuilds; }
    uint64_t ElementRebuildCount() const { return elementRebuilds; }
    uint64_t BatchRebuildCount() const { return batchRebuilds; }
    /// Canvases whose batches had vertices rewritten in place, without a rebuild.
    uint64_t BatchPatchCount() const { return batchPatches; }

private:
    struct QueuedElement {
        Ref<Component> owner;
        CanvasElement* element;
    };

    void RebuildLayouts();
    void RebuildElements();
    void PerformClipping();
    void SortCanvases();
    void BuildBatches();

    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<Canvas>> sorted;
    std::vector<Ref<CanvasScaler>> scalers;
    std::vector<Ref<RectMask2D>> clippers;
    std::vector<Ref<RectTransform>> layoutQueue;
    std::vector<Ref<RectTransform>> layoutWork;
    std::vector<QueuedElement> elementQueue;
    std::vector<QueuedElement> elementWork;
    bool canvasesSorted = false;
    bool rebuildingLayout = false;
    bool rebuildingGraphics = false;
    uint64_t layoutRebuilds = 0;
    uint64_t elementRebuilds = 0;
    uint64_t batchRebuilds = 0;
    uint64_t batchPatches = 0;
    CanvasBatcher batcher;
};

}  // namespace Engine
