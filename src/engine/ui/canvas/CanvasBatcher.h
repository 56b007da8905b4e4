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
/// that share texture, material and clipping become one batch. Where only vertex values changed, it rewrites the
/// changed renderers' vertices in place instead.
class CanvasBatcher {
public:
    enum class Work { None, Patched, Rebuilt };

    /// Brings the canvas's batches up to date: rebuilds them when they are marked dirty, else patches the renderers
    /// that asked for it.
    Work Build(Canvas& canvas);

private:
    /// False when a renderer no longer fits its place, so that only a rebuild will do.
    bool Patch(Canvas& canvas);
    void Rebuild(Canvas& canvas);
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
