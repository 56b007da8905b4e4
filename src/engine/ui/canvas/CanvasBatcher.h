#pragma once

#include <vector>

namespace Engine {

class Canvas;
class CanvasRenderer;
class Transform;

/// Turns the renderers of a canvas into its batches: its subtree in hierarchy order, less the subtrees of nested
/// canvases that sort themselves, each mesh moved into the canvas's space and tinted by its renderer. Neighbours
/// that share texture, material and clipping become one batch.
class CanvasBatcher {
public:
    /// Rebuilds the canvas's batches when they are marked dirty; true when it did.
    bool Build(Canvas& canvas);

private:
    void Collect(Canvas& owner, Transform& at, int depth);
    void Append(Canvas& owner, CanvasRenderer& renderer);

    std::vector<CanvasRenderer*> renderers;
};

}  // namespace Engine
