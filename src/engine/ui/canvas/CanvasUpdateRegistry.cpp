/*
 * Runs the UI's frame before rendering: scales and fits canvases, rebuilds queued layouts, clips,
 * rebuilds queued elements, then sorts the canvases and builds their batches. Components register
 * themselves or mark work between updates, and PerformUpdate drains the queues. Each queue is
 * swapped into a work list before it is processed, so work marked during its own rebuild waits for
 * the next update.
 */
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {
namespace {

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = transform.Parent(); at; at = at->Parent()) {
        ++depth;
    }
    return depth;
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    // Entries whose object is gone are swept out in the same pass.
    std::erase_if(list, [&item](const Ref<T>& entry) { return !entry || entry.Get() == &item; });
}

}  // namespace

CanvasUpdateRegistry::CanvasUpdateRegistry() {
    Runtime::On(FramePhase::PreRender).Add([this] { PerformUpdate(); });
}

void CanvasUpdateRegistry::AddCanvas(Canvas& canvas) {
    canvases.emplace_back(&canvas);
    canvasesSorted = false;
}

void CanvasUpdateRegistry::RemoveCanvas(Canvas& canvas) {
    RemoveFrom(canvases, canvas);
    // SortCanvases resets only canvases still in the list, so a removed one has to lose its order
    // here.
    canvas.renderOrder = -1;
    canvasesSorted = false;
}

void CanvasUpdateRegistry::AddScaler(CanvasScaler& scaler) {
    scalers.emplace_back(&scaler);
}

void CanvasUpdateRegistry::RemoveScaler(CanvasScaler& scaler) {
    RemoveFrom(scalers, scaler);
}

void CanvasUpdateRegistry::AddClipper(RectMask2D& mask) {
    clippers.emplace_back(&mask);
}

void CanvasUpdateRegistry::RemoveClipper(RectMask2D& mask) {
    RemoveFrom(clippers, mask);
}

void CanvasUpdateRegistry::PerformClipping() {
    // An index and a copied Ref stay usable if a mask adds clippers and the vector reallocates.
    for (size_t i = 0; i < clippers.size(); ++i) {
        if (const Ref<RectMask2D> mask = clippers[i]) {
            mask->PerformClipping();
        }
    }
}

bool CanvasUpdateRegistry::MarkLayoutForRebuild(RectTransform& root) {
    // While the layout is rebuilt, the queue is the next frame's.
    const bool queued = std::any_of(layoutQueue.begin(), layoutQueue.end(),
                                    [&root](const Ref<RectTransform>& entry) { return entry.Get() == &root; });
    if (!queued) {
        layoutQueue.emplace_back(&root);
    }
    // False tells the caller that the request came from inside a layout rebuild and has been put
    // off.
    return !rebuildingLayout;
}

// Unlike layout roots, elements are not checked for duplicates: one marked twice is rebuilt twice.
// The owner is kept beside the element so that the rebuild can skip the entry once the owner is
// gone.
bool CanvasUpdateRegistry::MarkElementForRebuild(Component& owner, CanvasElement& element) {
    // While the graphics are rebuilt, the queue is the next frame's.
    elementQueue.push_back({&owner, &element});
    return !rebuildingGraphics;
}

// The order carries results forward within one frame. Layouts run with the new scale, and elements
// marked during layout or clipping are still picked up by RebuildElements. Sorting has to precede
// BuildBatches, which walks the sorted list, and the event comes last so that its handlers find
// the batches built.
void CanvasUpdateRegistry::PerformUpdate() {
    for (size_t i = 0; i < scalers.size(); ++i) {
        if (const Ref<CanvasScaler> scaler = scalers[i]) {
            scaler->Handle();
        }
    }
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (const Ref<Canvas> canvas = canvases[i]) {
            canvas->FitToScreen();
        }
    }
    RebuildLayouts();
    PerformClipping();
    RebuildElements();
    SortCanvases();
    BuildBatches();
    WillRenderCanvases.RaiseGuarded();
}

void CanvasUpdateRegistry::RebuildLayouts() {
    if (layoutQueue.empty()) {
        return;
    }
    layoutWork.swap(layoutQueue);
    // Empty entries must go before the sort, whose comparison dereferences both sides.
    std::erase_if(layoutWork, [](const Ref<RectTransform>& root) { return !root; });
    // Outer layouts first: they decide the sizes that the inner ones fill.
    std::stable_sort(layoutWork.begin(), layoutWork.end(),
                     [](const auto& a, const auto& b) { return DepthOf(*a) < DepthOf(*b); });
    rebuildingLayout = true;
    // The guard lowers the flag even when something other than a std::exception leaves the loop.
    const ScopeGuard done([this] { rebuildingLayout = false; });
    for (const Ref<RectTransform>& root : layoutWork) {
        // An earlier rebuild in this loop may have destroyed this root.
        if (!root) {
            continue;
        }
        try {
            LayoutRebuilder::Rebuild(*root);
        } catch (const std::exception& error) {
            Log::Error("The layout of \"{}\" failed: {}", root->Name(), error.what());
        }
        // Failed rebuilds are counted too.
        ++layoutRebuilds;
    }
    layoutWork.clear();
}

void CanvasUpdateRegistry::RebuildElements() {
    if (elementQueue.empty()) {
        return;
    }
    elementWork.swap(elementQueue);
    rebuildingGraphics = true;
    const ScopeGuard done([this] { rebuildingGraphics = false; });
    for (const QueuedElement& queued : elementWork) {
        if (!queued.owner) {
            continue;
        }
        // One element that fails must not keep the others from being drawn.
        try {
            queued.element->Rebuild();
        } catch (const std::exception& error) {
            Log::Error("Rebuilding \"{}\" failed: {}", queued.owner->Name(), error.what());
        }
        ++elementRebuilds;
    }
    // A second pass, so that each element is finished only after all have had their rebuild,
    // including those whose rebuild threw. The flag is still up, so marks made here wait as well.
    for (const QueuedElement& queued : elementWork) {
        if (!queued.owner) {
            continue;
        }
        try {
            queued.element->GraphicUpdateComplete();
        } catch (const std::exception& error) {
            Log::Error("Finishing the update of \"{}\" failed: {}", queued.owner->Name(), error.what());
        }
    }
    elementWork.clear();
}

// Sorts on demand, so the list is current even between updates. The reference is to the member
// that the next sort refills.
const std::vector<Ref<Canvas>>& CanvasUpdateRegistry::SortedCanvases() {
    SortCanvases();
    return sorted;
}

void CanvasUpdateRegistry::SortCanvases() {
    if (canvasesSorted) {
        return;
    }
    canvasesSorted = true;
    sorted.clear();
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas) {
            // Canvases that do not sort themselves keep -1, and the others get their index below.
            canvas->renderOrder = -1;
            if (canvas->SortsItself()) {
                sorted.push_back(canvas);
            }
        }
    }
    const auto key = [](const Canvas& canvas) {
        // Overlays draw over what the cameras draw, so they come last.
        const bool overlay = canvas.DrawsAsOverlay();
        // Compared from left to right, false before true: a camera canvas of order 10 precedes an
        // overlay of order 0. On equal orders the shallower canvas comes first, and full ties keep
        // the order of registration.
        return std::tuple(overlay, canvas.SortingOrder(), DepthOf(canvas.GetTransform()));
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&key](const auto& a, const auto& b) { return key(*a) < key(*b); });
    for (size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->renderOrder = static_cast<int>(i);
    }
}

}  // namespace Engine

namespace Engine {

void CanvasUpdateRegistry::BuildBatches() {
    for (const Ref<Canvas>& canvas : sorted) {
        // A canvas may have gone since the list was last sorted.
        if (!canvas) {
            continue;
        }
        // Rebuilds and patches are counted apart, and a canvas that needed no work adds to
        // neither.
        switch (batcher.Build(*canvas)) {
            case CanvasBatcher::Work::Rebuilt:
                ++batchRebuilds;
                break;
            case CanvasBatcher::Work::Patched:
                ++batchPatches;
                break;
            case CanvasBatcher::Work::None:
                break;
        }
    }
}

}  // namespace Engine
