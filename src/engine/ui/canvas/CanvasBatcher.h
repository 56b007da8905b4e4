#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace Engine {

class Canvas;
class Object;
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
    /// `alpha` is the product of the canvas groups above `at` that count for it.
    void Collect(Canvas& owner, Transform& at, int depth, float alpha);
    void Append(Canvas& owner, CanvasRenderer& renderer, float alpha, Object* material);

    struct Collected {
        CanvasRenderer* renderer;
        float alpha;  ///< Of the canvas groups on the renderer's object and above it.
        bool pop;     ///< The draw with the pop material after the subtree.
    };
    std::vector<Collected> renderers;
    Matrix4x4 toCanvas{1.0f};  ///< From the world into the canvas being built.
};

}  // namespace Engine
