/*
 * Keeps what one element draws and turns changes to it into one of two requests to its canvas.
 * Changes of texture, font, material, clipping or culling ask through Changed() for new batches.
 * New vertex values, colours and moves go to QueuePatch, which asks only for the renderer's own
 * vertices to be rewritten and falls back to Changed() when the batches do not hold one current
 * copy of them. Both paths raise the version.
 */
#include "engine/ui/graphic/CanvasRenderer.h"

#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

namespace Engine {
namespace {

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

template <class Vector>
Vector Finite(Vector value) {
    for (int i = 0; i < Vector::length(); ++i) {
        value[i] = Finite(value[i]);
    }
    return value;
}

// One sum tests four channels: a NaN or an infinity in any of them survives the addition, and
// opposite infinities add up to NaN.
bool IsFinite(const Color& color) {
    return std::isfinite(color.r + color.g + color.b + color.a);
}

}  // namespace

void CanvasRenderer::Describe(TypeBuilder<CanvasRenderer>& type) {
    type.Named("Engine.CanvasRenderer").Base<Component>();
    type.Method<&CanvasRenderer::Clear>("Clear");
    type.Method<&CanvasRenderer::GetColor>("GetColor");
    type.Method<&CanvasRenderer::SetColor>("SetColor");
    type.Method<&CanvasRenderer::GetAlpha>("GetAlpha");
    type.Method<&CanvasRenderer::SetAlpha>("SetAlpha");
    type.Method<&CanvasRenderer::GetInheritedAlpha>("GetInheritedAlpha");
    type.Property<&CanvasRenderer::Cull, &CanvasRenderer::SetCull>("cull");
    type.Property<&CanvasRenderer::HasRectClipping>("hasRectClipping");
    type.Property<&CanvasRenderer::AbsoluteDepth>("absoluteDepth");
    type.Method<&CanvasRenderer::EnableRectClipping>("EnableRectClipping");
    type.Method<&CanvasRenderer::DisableRectClipping>("DisableRectClipping");
    type.Property<&CanvasRenderer::ClipSoftness, &CanvasRenderer::SetClipSoftness>("clippingSoftness");
    type.Method("SetTexture", [](CanvasRenderer& self, const Ref<Texture>& texture) { self.SetTexture(texture); });
    type.Property("vertexCount", [](const CanvasRenderer& self) { return self.mesh.CurrentVertCount(); });
}

// TakeMesh swaps its argument's contents away, so the caller's const mesh is copied first.
void CanvasRenderer::SetMesh(const VertexHelper& source) {
    VertexHelper copy;
    copy.CopyFrom(source);
    TakeMesh(copy);
}

void CanvasRenderer::TakeMesh(VertexHelper& source) {
    // By hand: a quad's six indices are compared sooner than a library call gets going.
    const auto indices = source.Indices();
    // Compared before the swap, after which `mesh` is already the new one. With equal vertex
    // counts and indices only vertex values can differ, which a patch covers; a mesh grown from 4
    // to 8 vertices needs new batches.
    const auto old = mesh.Indices();
    bool sameShape = source.CurrentVertCount() == mesh.CurrentVertCount() && indices.size() == old.size();
    for (size_t i = 0; sameShape && i < indices.size(); ++i) {
        sameShape = indices[i] == old[i];
    }
    mesh.Swap(source);
    mesh.ReplaceNonFinite();
    if (sameShape) {
        VerticesChanged();
    } else {
        Changed();
    }
}

void CanvasRenderer::SetMeshColor(Color32 value) {
    mesh.SetAllColors(value);
    ColorsChanged();
}

void CanvasRenderer::Clear() {
    mesh.Clear();
    Changed();
}

// A colour that is not finite is dropped and the old one stays. An equal one makes no request, so
// setting the same colour every frame costs no patch.
void CanvasRenderer::SetColor(const Color& value) {
    if (IsFinite(value) && value != color) {
        color = value;
        ColorsChanged();
    }
}

void CanvasRenderer::SetAlpha(float alpha) {
    Color value = color;
    value.a = alpha;
    SetColor(value);
}

float CanvasRenderer::GetInheritedAlpha() const {
    return CanvasGroup::AlphaOf(GetTransform());
}

void CanvasRenderer::SetCull(bool value) {
    if (value != cull) {
        cull = value;
        Changed();
    }
}

void CanvasRenderer::SetTexture(const Ref<Texture>& value) {
    if (value.Get() != texture.Get()) {
        texture = value;
        Changed();
    }
}

void CanvasRenderer::SetFont(const Ref<Font>& value) {
    if (value.Get() != font.Get()) {
        font = value;
        Changed();
    }
}

void CanvasRenderer::SetMaterial(const Ref<Object>& value) {
    if (value.Get() != material.Get()) {
        material = value;
        Changed();
    }
}

void CanvasRenderer::SetPopMaterial(const Ref<Object>& value) {
    if (value.Get() != popMaterial.Get()) {
        popMaterial = value;
        Changed();
    }
}

// The old rectangle is kept after clipping is disabled, so the flag is tested too: enabling again
// with the same rectangle is still a change.
void CanvasRenderer::EnableRectClipping(const Rect& rect) {
    if (!rectClipping || rect != clipRect) {
        rectClipping = true;
        clipRect = rect;
        Changed();
    }
}

void CanvasRenderer::DisableRectClipping() {
    if (rectClipping) {
        rectClipping = false;
        Changed();
    }
}

void CanvasRenderer::SetClipSoftness(const Vector2& softness) {
    // Cleaned before the comparison: a NaN is unequal even to itself and would ask for new batches
    // on every call.
    const Vector2 clean = Finite(softness);
    if (clean != clipSoftness) {
        clipSoftness = clean;
        Changed();
    }
}

void CanvasRenderer::OnEnable() {
    WatchTransform();
    Changed();
}

void CanvasRenderer::OnDisable() {
    Changed();
}

void CanvasRenderer::VerticesChanged() {
    QueuePatch(false);
}

void CanvasRenderer::ColorsChanged() {
    QueuePatch(true);
}

void CanvasRenderer::QueuePatch(bool colorsOnly) {
    Canvas* owner = batchedBy.Get();
    // A renderer that these batches do not hold yet, or hold twice (under its pop material), needs them made again.
    if (!owner || owner->BatchesDirty() || batchedGeneration != owner->Batches().generation || batchedCount == 0 ||
        popMaterial) {
        Changed();
        return;
    }
    ++version;
    if (!patchQueued) {
        patchQueued = true;
        patchColorsOnly = colorsOnly;
        owner->MarkVerticesDirty(*this);
    } else {
        // One queued patch serves several changes, and stays colours-only while all of them are: a
        // colour change followed by a move gives true && false.
        patchColorsOnly = patchColorsOnly && colorsOnly;
    }
}

// After a change of parent two canvases can be concerned: the one whose batches still hold the
// renderer, and the one that now stands above it.
void CanvasRenderer::Changed() {
    ++version;
    if (batchedBy) {
        batchedBy->MarkBatchesDirty();
    }
    if (Canvas* canvas = Canvas::Of(GetTransform())) {
        canvas->MarkBatchesDirty();
    }
}

}  // namespace Engine
