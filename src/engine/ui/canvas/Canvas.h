#pragma once

#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphic/VertexHelper.h"

namespace Engine {

class Camera;
class CanvasRenderer;
class RectTransform;
class Font;
class Texture;

/// A run of triangles that draws with one texture, material and clipping rectangle.
struct CanvasBatch {
    Texture* texture = nullptr;  ///< Null for plain white, unless a font gives its atlas.
    Font* font = nullptr;
    Object* material = nullptr;
    bool clipped = false;
    Rect clipRect;
    Vector2 clipSoftness{0.0f, 0.0f};
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The drawing of one canvas: vertices in the canvas's local space, and the batches over them in drawing order.
/// A rebuild makes all of it again; a patch rewrites some vertices in place and leaves indices and batches alone.
struct CanvasBatches {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<CanvasBatch> batches;
    uint64_t generation = 0;  ///< Grows with each rebuild, for those that upload the batches.
    uint64_t patches = 0;     ///< Grows with each patch.
    /// The runs of vertices [first, end) that the last patch rewrote, in order and apart.
    std::vector<std::pair<uint32_t, uint32_t>> patched;
    bool patchedColorsOnly = false;  ///< The last patch rewrote only the colours of those runs.
};

/// Told when the scale of the canvas above has changed.
class CanvasScaleListener {
public:
    virtual void OnCanvasScaleChanged() = 0;

protected:
    ~CanvasScaleListener() = default;
};

/// How a root canvas relates its rectangle to the screen.
enum class RenderMode {
    ScreenSpaceOverlay = 0,  ///< Covers the screen, one unit a pixel over the scale factor, drawn over everything.
    ScreenSpaceCamera = 1,  ///< As the overlay, but drawn by its camera at the plane distance; without one, an overlay.
    WorldSpace = 2,         ///< A rectangle in the scene like any other object.
};

/// The vertex streams beyond position, colour and the first texture coordinates that a canvas's meshes carry, as bits:
/// the second coordinates, normals and tangents always go; the third and fourth only when asked for.
enum AdditionalCanvasShaderChannels : int {
    kChannelsNone = 0,
    kChannelTexCoord1 = 1,
    kChannelTexCoord2 = 2,
    kChannelTexCoord3 = 4,
    kChannelNormal = 8,
    kChannelTangent = 16,
};

/// The root of a tree of UI elements, or a nested canvas that groups its elements into batches of their own. A nested
/// canvas takes the root's render mode and scale, and its sorting order too unless it overrides sorting.
class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    RenderMode GetRenderMode() const;
    void SetRenderMode(RenderMode mode);

    /// The order among canvases that draw in the same space: higher draws later, over lower ones.
    int SortingOrder() const;
    void SetSortingOrder(int order);

    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);

    /// Units of the rectangle a pixel, for the root; a nested canvas gives the root's.
    float ScaleFactor() const;
    /// A change tells the canvas's elements, so that texts are made again at the new size in pixels.
    void SetScaleFactor(float factor);

    float ReferencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float value);

    /// Distance from a screen-space camera at which its canvas stands.
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float distance);

    /// The camera that draws a screen-space camera canvas, and that points into a world canvas for events; the root's
    /// for a nested canvas. Null when unset or gone.
    Camera* WorldCamera() const;
    void SetWorldCamera(const Ref<Camera>& camera);

    /// Drawn over everything in screen pixels: an overlay, or a camera canvas without a camera.
    bool DrawsAsOverlay() const;

    /// The camera whose rays find the canvas's graphics: the world camera, else for a world canvas the main camera;
    /// null for what draws as an overlay.
    Camera* EventCamera() const;

    int AdditionalShaderChannels() const { return additionalShaderChannels; }
    void SetAdditionalShaderChannels(int channels) { additionalShaderChannels = channels; }
    bool PixelPerfect() const { return pixelPerfect; }
    void SetPixelPerfect(bool value) { pixelPerfect = value; }

    /// No enabled canvas above it.
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    Canvas& RootCanvas();

    /// The nearest enabled canvas on an ancestor, or null.
    Canvas* ParentCanvas() const;

    /// Draws batches of its own, sorted by its own order: a root, or a nested canvas that overrides sorting.
    bool SortsItself() const { return overrideSorting || IsRootCanvas(); }

    /// The place of this canvas's batches among all canvases this frame, 0 first; -1 before it has been sorted.
    int RenderOrder() const { return renderOrder; }

    /// The canvas that draws an element: the nearest enabled one on the object or above it, or null.
    static Canvas* Of(const Transform& element);

    /// Fits a screen-space root to the screen: over it, or in front of its camera at the plane distance so that a
    /// unit covers as many pixels as on an overlay. Part of the UI's frame.
    void FitToScreen();

    /// Something that this canvas draws has changed: its batches are built again before the next draw.
    void MarkBatchesDirty();
    /// Only the vertices of `renderer`, which the last rebuild of these batches placed, have changed: they are
    /// rewritten in place before the next draw, unless something asks for a rebuild.
    void MarkVerticesDirty(CanvasRenderer& renderer);
    bool BatchesDirty() const { return batchesDirty; }

    /// Up to date after the UI's part of the frame. Empty for a canvas that sorts with its parent.
    const CanvasBatches& Batches() const { return batches; }

private:
    friend class CanvasBatcher;
    friend class CanvasUpdateRegistry;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    RectTransform& Rect() const;
    static void NotifyScale(Transform& at);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    int additionalShaderChannels = kChannelsNone;
    int sortingOrder = 0;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    float planeDistance = 100.0f;
    Ref<Camera> worldCamera;
    int renderOrder = -1;
    bool batchesDirty = true;
    CanvasBatches batches;
    std::vector<Ref<CanvasRenderer>> patches;  ///< Renderers whose vertices are to be rewritten, each once.
};

}  // namespace Engine
