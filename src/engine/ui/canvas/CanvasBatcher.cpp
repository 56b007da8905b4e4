#include "engine/ui/canvas/CanvasBatcher.h"

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/CanvasRenderer.h"

namespace Engine {
namespace {

bool SameBatch(const CanvasBatch& batch, const CanvasRenderer& renderer) {
    return batch.texture == renderer.GetTexture() && batch.font == renderer.GetFont() &&
           batch.material == renderer.GetMaterial().Get() && batch.clipped == renderer.HasRectClipping() &&
           (!batch.clipped || (batch.clipRect == renderer.ClipRect() && batch.clipSoftness == renderer.ClipSoftness()));
}

Color32 Tint(Color32 vertex, const Color& tint) {
    const auto scale = [](uint8_t channel, float by) {
        return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * by + 0.5f, 0.0f, 255.0f));
    };
    return {scale(vertex.r, tint.r), scale(vertex.g, tint.g), scale(vertex.b, tint.b), scale(vertex.a, tint.a)};
}

}  // namespace

bool CanvasBatcher::Build(Canvas& canvas) {
    if (!canvas.batchesDirty) {
        return false;
    }
    canvas.batchesDirty = false;
    CanvasBatches& out = canvas.batches;
    out.vertices.clear();
    out.indices.clear();
    out.batches.clear();
    ++out.generation;
    renderers.clear();
    if (canvas.SortsItself()) {
        Collect(canvas, canvas.GetTransform(), 0);
    }
    for (size_t i = 0; i < renderers.size(); ++i) {
        renderers[i]->absoluteDepth = static_cast<int>(i);
        Append(canvas, *renderers[i]);
    }
    renderers.clear();
    return true;
}

void CanvasBatcher::Collect(Canvas& owner, Transform& at, int depth) {
    GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy() || depth > Transform::kMaxDepth) {
        return;
    }
    for (Component* component : object.Components()) {
        if (depth > 0) {
            if (auto* nested = dynamic_cast<Canvas*>(component);
                nested && nested->IsActiveAndEnabled() && nested->OverrideSorting()) {
                return;  // It draws its subtree itself.
            }
        }
    }
    for (Component* component : object.Components()) {
        if (auto* renderer = dynamic_cast<CanvasRenderer*>(component); renderer && renderer->IsActiveAndEnabled()) {
            renderer->batchedBy = &owner;
            renderers.push_back(renderer);
        }
    }
    for (Transform* child : at.Children()) {
        Collect(owner, *child, depth + 1);
    }
}

void CanvasBatcher::Append(Canvas& owner, CanvasRenderer& renderer) {
    const VertexHelper& mesh = renderer.Mesh();
    if (renderer.Cull() || mesh.CurrentIndexCount() == 0) {
        return;
    }
    Color tint = renderer.GetColor();
    tint.a *= renderer.GetInheritedAlpha();
    if (!(tint.a > 0.0f)) {
        return;
    }
    CanvasBatches& out = owner.batches;
    if (out.batches.empty() || !SameBatch(out.batches.back(), renderer)) {
        out.batches.push_back({renderer.GetTexture(), renderer.GetFont(), renderer.GetMaterial().Get(),
                               renderer.HasRectClipping(), renderer.ClipRect(), renderer.ClipSoftness(),
                               static_cast<uint32_t>(out.indices.size()), 0});
    }
    const Matrix4x4 toCanvas = owner.GetTransform().WorldToLocal() * renderer.GetTransform().LocalToWorld();
    const auto base = static_cast<uint32_t>(out.vertices.size());
    const int count = mesh.CurrentVertCount();
    const auto positions = mesh.Positions();
    const auto colors = mesh.Colors();
    const auto normals = mesh.Normals();
    const auto tangents = mesh.Tangents();
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        out.vertices.push_back({MultiplyPoint(toCanvas, positions[at]), MultiplyVector(toCanvas, normals[at]),
                                tangents[at], Tint(colors[at], tint), mesh.Uv(0)[at], mesh.Uv(1)[at], mesh.Uv(2)[at],
                                mesh.Uv(3)[at]});
    }
    for (const uint32_t index : mesh.Indices()) {
        out.indices.push_back(base + index);
    }
    out.batches.back().indexCount += static_cast<uint32_t>(mesh.CurrentIndexCount());
}

}  // namespace Engine
