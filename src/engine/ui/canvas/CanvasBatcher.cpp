#include "engine/ui/canvas/CanvasBatcher.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/CanvasRenderer.h"

namespace Engine {
namespace {

bool SameBatch(const CanvasBatch& batch, const CanvasRenderer& renderer, const Object* material) {
    return batch.texture == renderer.GetTexture() && batch.font == renderer.GetFont() && batch.material == material &&
           batch.clipped == renderer.HasRectClipping() &&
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
        const Transform* above = canvas.GetTransform().Parent();
        Collect(canvas, canvas.GetTransform(), 0, above ? CanvasGroup::AlphaOf(*above) : 1.0f);
    }
    toCanvas = canvas.GetTransform().WorldToLocal();
    int depth = 0;
    for (const Collected& each : renderers) {
        if (each.pop) {
            Append(canvas, *each.renderer, each.alpha, each.renderer->GetPopMaterial().Get());
            continue;
        }
        each.renderer->absoluteDepth = depth++;
        Append(canvas, *each.renderer, each.alpha, each.renderer->GetMaterial().Get());
    }
    renderers.clear();
    return true;
}

void CanvasBatcher::Collect(Canvas& owner, Transform& at, int depth, float alpha) {
    GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy() || depth > Transform::kMaxDepth) {
        return;
    }
    // The classes looked for are final, so comparing types is enough; this walk runs over every element of a
    // changed canvas.
    float own = 1.0f;
    bool ignoresParents = false;
    for (Component* component : object.Components()) {
        const std::type_info& type = typeid(*component);
        if (depth > 0 && type == typeid(Canvas)) {
            const auto* nested = static_cast<Canvas*>(component);
            if (nested->IsActiveAndEnabled() && nested->OverrideSorting()) {
                return;  // It draws its subtree itself.
            }
        } else if (type == typeid(CanvasGroup) && !ignoresParents) {
            const auto* group = static_cast<CanvasGroup*>(component);
            if (group->IsActiveAndEnabled()) {
                const float value = group->Alpha();
                own *= std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
                ignoresParents = group->IgnoreParentGroups();
            }
        }
    }
    const float here = ignoresParents ? own : own * alpha;
    CanvasRenderer* popping = nullptr;
    for (Component* component : object.Components()) {
        if (typeid(*component) == typeid(CanvasRenderer) && component->IsActiveAndEnabled()) {
            auto* renderer = static_cast<CanvasRenderer*>(component);
            renderer->batchedBy = &owner;
            renderers.push_back({renderer, here, false});
            if (renderer->GetPopMaterial()) {
                popping = renderer;
            }
        }
    }
    for (Transform* child : at.Children()) {
        Collect(owner, *child, depth + 1, here);
    }
    if (popping) {
        renderers.push_back({popping, here, true});
    }
}

void CanvasBatcher::Append(Canvas& owner, CanvasRenderer& renderer, float alpha, Object* material) {
    const VertexHelper& mesh = renderer.Mesh();
    if (renderer.Cull() || mesh.CurrentIndexCount() == 0) {
        return;
    }
    Color tint = renderer.GetColor();
    tint.a *= alpha;
    if (!(tint.a > 0.0f)) {
        return;
    }
    CanvasBatches& out = owner.batches;
    if (out.batches.empty() || !SameBatch(out.batches.back(), renderer, material)) {
        out.batches.push_back({renderer.GetTexture(), renderer.GetFont(), material, renderer.HasRectClipping(),
                               renderer.ClipRect(), renderer.ClipSoftness(), static_cast<uint32_t>(out.indices.size()),
                               0});
    }
    const Matrix4x4 toOwner = toCanvas * renderer.GetTransform().LocalToWorld();
    const auto base = static_cast<uint32_t>(out.vertices.size());
    const int count = mesh.CurrentVertCount();
    const auto positions = mesh.Positions();
    const auto colors = mesh.Colors();
    const auto normals = mesh.Normals();
    const auto tangents = mesh.Tangents();
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        out.vertices.push_back({MultiplyPoint(toOwner, positions[at]), MultiplyVector(toOwner, normals[at]),
                                tangents[at], Tint(colors[at], tint), mesh.Uv(0)[at], mesh.Uv(1)[at], mesh.Uv(2)[at],
                                mesh.Uv(3)[at]});
    }
    for (const uint32_t index : mesh.Indices()) {
        out.indices.push_back(base + index);
    }
    out.batches.back().indexCount += static_cast<uint32_t>(mesh.CurrentIndexCount());
}

}  // namespace Engine
