#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/VertexHelper.h"
#include "engine/ui/text/Font.h"

namespace Engine {

class Canvas;
class Font;
class Texture;

/// What one UI element hands to its canvas for drawing: a mesh in the element's local space, a texture, a colour and
/// alpha that multiply the vertex colours, and an optional clipping rectangle in the canvas's space. The canvas
/// batches its renderers in hierarchy order. A change of texture, material, clipping, order or index list marks those
/// batches for rebuilding; new vertex values, a new colour or a move only rewrite the renderer's own vertices there.
class CanvasRenderer final : public Component, public CanvasGroupListener {
public:
    static void Describe(TypeBuilder<CanvasRenderer>& type);

    /// Copies the mesh, with any value that is not finite set to 0.
    void SetMesh(const VertexHelper& mesh);
    /// As SetMesh, but takes the contents of `mesh` and leaves it with memory of its own to build the next one in.
    void TakeMesh(VertexHelper& mesh);
    void Clear();
    const VertexHelper& Mesh() const { return mesh; }
    /// Gives every vertex of the mesh this colour; the batches rewrite only the vertices' colours.
    void SetMeshColor(Color32 value);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value);
    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha);

    /// The product of the canvas groups on the element and above it.
    float GetInheritedAlpha() const;

    /// A culled renderer draws nothing.
    bool Cull() const { return cull; }
    void SetCull(bool value);

    Texture* GetTexture() const { return texture.Get(); }
    void SetTexture(const Ref<Texture>& value);

    /// A font whose atlas is the texture, for a text; the atlas is made on the GPU only when it is drawn.
    Font* GetFont() const { return font.Get(); }
    void SetFont(const Ref<Font>& value);

    /// The material of the element, by its owner's choice; the canvas batches only equal ones together.
    const Ref<Object>& GetMaterial() const { return material; }
    void SetMaterial(const Ref<Object>& value);

    /// Drawn with the mesh again after the element's subtree, as a mask undoes its stencil; none for no such draw.
    const Ref<Object>& GetPopMaterial() const { return popMaterial; }
    void SetPopMaterial(const Ref<Object>& value);

    bool HasRectClipping() const { return rectClipping; }
    const Rect& ClipRect() const { return clipRect; }
    const Vector2& ClipSoftness() const { return clipSoftness; }
    void EnableRectClipping(const Rect& rect);
    void DisableRectClipping();
    void SetClipSoftness(const Vector2& softness);

    /// The place among the renderers of its canvas in drawing order; -1 until the canvas has been batched.
    int AbsoluteDepth() const { return absoluteDepth; }

    /// Grows with every change that the batches must see.
    uint64_t Version() const { return version; }

private:
    friend class CanvasBatcher;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override {
        placementKnown = false;
        Changed();
    }
    void OnTransformChanged() override {
        placementKnown = false;
        VerticesChanged();
    }
    void OnCanvasGroupChanged() override { Changed(); }

    /// Tells the canvas that draws this renderer that its batches must be built again.
    void Changed();
    /// Tells it that only the values of the vertices it holds have changed.
    void VerticesChanged();
    /// Tells it that only the colours of the vertices it holds have changed.
    void ColorsChanged();
    void QueuePatch(bool colorsOnly);

    VertexHelper mesh;
    Ref<Canvas> batchedBy;  ///< The canvas whose batches hold this renderer.
    Color color = kWhite;
    Ref<Texture> texture;
    Ref<Font> font;
    Ref<Object> material;
    Ref<Object> popMaterial;
    Rect clipRect;
    Vector2 clipSoftness{0.0f, 0.0f};
    bool rectClipping = false;
    bool cull = false;
    int absoluteDepth = -1;
    uint64_t version = 0;
    // Where the last rebuild of batchedBy's batches put the vertices; none when it drew nothing of this renderer.
    uint64_t batchedGeneration = 0;
    uint32_t batchedFirst = 0;
    uint32_t batchedCount = 0;
    float batchedAlpha = 1.0f;
    bool patchQueued = false;
    bool patchColorsOnly = false;      ///< Whether the queued patch need rewrite only the colours.
    bool placementKnown = false;       ///< Whether batchedPlacement is still where the renderer stands.
    Matrix4x4 batchedPlacement{1.0f};  ///< From the renderer into the canvas that batches it.
};

}  // namespace Engine
