/*
 * Brings one canvas's vertices, indices and batches up to date, by a full rebuild or by rewriting
 * vertices in place. A rebuild first walks the hierarchy to list the renderers with their group
 * alpha, then appends each mesh and notes on the renderer where its vertices landed. A later patch
 * trusts those notes only if the canvas, the generation and the vertex count still agree;
 * otherwise Build turns to a rebuild. The generation and patch counters it raises tell
 * CanvasDrawing what to upload. The renderer list and toCanvas are scratch state for the canvas in
 * hand, so one batcher handles one canvas at a time.
 */
#include "engine/ui/canvas/CanvasBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/CanvasRenderer.h"

namespace Engine {
namespace {

bool SameBatch(const CanvasBatch& batch, const CanvasRenderer& renderer, const Object* material) {
    // Clip rectangle and softness are compared only when clipping is on, so leftover values on
    // unclipped renderers do not split a batch.
    return batch.texture == renderer.GetTexture() && batch.font == renderer.GetFont() && batch.material == material &&
           batch.clipped == renderer.HasRectClipping() &&
           (!batch.clipped || (batch.clipRect == renderer.ClipRect() && batch.clipSoftness == renderer.ClipSoftness()));
}

Color32 Tint(Color32 vertex, const Color& tint) {
    const auto scale = [](uint8_t channel, float by) {
        // Adding a half rounds to the nearest step: 255 at a tint of 0.5 gives 128. The clamp
        // keeps tints above 1 from wrapping round in the byte.
        return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * by + 0.5f, 0.0f, 255.0f));
    };
    return {scale(vertex.r, tint.r), scale(vertex.g, tint.g), scale(vertex.b, tint.b), scale(vertex.a, tint.a)};
}

/// The renderer's mesh in the canvas's space, tinted, handed to `put` vertex by vertex, each made whole at once.
template <class Put>
void EachVertex(const CanvasRenderer& renderer, const Matrix4x4& toOwner, const Color& tint, Put&& put) {
    const VertexHelper& mesh = renderer.Mesh();
    const auto count = static_cast<size_t>(mesh.CurrentVertCount());
    const auto positions = mesh.Positions();
    const auto colors = mesh.Colors();
    const auto normals = mesh.Normals();
    const auto tangents = mesh.Tangents();
    const auto uv0 = mesh.Uv(0);
    const auto uv1 = mesh.Uv(1);
    const auto uv2 = mesh.Uv(2);
    const auto uv3 = mesh.Uv(3);
    const bool white = tint == kWhite;
    for (size_t i = 0; i < count; ++i) {
        // Positions take the whole matrix, normals go through as vectors, and tangents are passed
        // on just as the mesh holds them.
        put(UIVertex{MultiplyPoint(toOwner, positions[i]), MultiplyVector(toOwner, normals[i]), tangents[i],
                     white ? colors[i] : Tint(colors[i], tint), uv0[i], uv1[i], uv2[i], uv3[i]});
    }
}

/// Over the renderer's vertices in place: `out` has room for all of them.
void WriteVertices(const CanvasRenderer& renderer, const Matrix4x4& toOwner, const Color& tint, UIVertex* out) {
    EachVertex(renderer, toOwner, tint, [&out](const UIVertex& vertex) { *out++ = vertex; });
}

/// Over the colours alone of the renderer's vertices in place.
void WriteColors(const CanvasRenderer& renderer, const Color& tint, UIVertex* out) {
    const auto colors = renderer.Mesh().Colors();
    if (tint == kWhite) {
        for (const Color32 color : colors) {
            (out++)->color = color;
        }
        return;
    }
    for (const Color32 color : colors) {
        (out++)->color = Tint(color, tint);
    }
}

Color TintOf(const CanvasRenderer& renderer, float alpha) {
    Color tint = renderer.GetColor();
    // Group alpha fades the renderer's alpha alone; red, green and blue keep the renderer's own
    // tint.
    tint.a *= alpha;
    return tint;
}

}  // namespace

CanvasBatcher::Work CanvasBatcher::Build(Canvas& canvas) {
    if (!canvas.batchesDirty) {
        if (canvas.patches.empty()) {
            return Work::None;
        }
        // A patch that gives up may have rewritten some vertices and left its queue standing. That
        // does no harm, as the rebuild below clears both.
        if (Patch(canvas)) {
            return Work::Patched;
        }
    }
    Rebuild(canvas);
    return Work::Rebuilt;
}

bool CanvasBatcher::Patch(Canvas& canvas) {
    CanvasBatches& out = canvas.batches;
    toCanvas = canvas.GetTransform().WorldToLocal();
    const Ref<Canvas> self(&canvas);
    out.patched.clear();
    // Holds until one renderer needs more than its colours; from then on all runs of this patch
    // count as full rewrites.
    out.patchedColorsOnly = true;
    for (const Ref<CanvasRenderer>& queued : canvas.patches) {
        CanvasRenderer* renderer = queued.Get();
        if (!renderer) {
            continue;  // Its going has marked the batches dirty.
        }
        renderer->patchQueued = false;
        // Uses the group alpha noted at the last rebuild, so a patch does not walk the canvas
        // groups again.
        const Color tint = TintOf(*renderer, renderer->batchedAlpha);
        // The same canvas and generation prove that batchedFirst still points into the present
        // vertex list. The count must match because the indices stay as they are. A renderer with
        // a pop material was appended twice but remembers only its last place, and one with no
        // alpha would have been left out, so both need a rebuild.
        const bool fits = renderer->batchedBy == self && renderer->batchedGeneration == out.generation &&
                          renderer->batchedCount > 0 &&
                          renderer->Mesh().CurrentVertCount() == static_cast<int>(renderer->batchedCount) &&
                          !renderer->Cull() && !renderer->GetPopMaterial() && tint.a > 0.0f;
        if (!fits) {
            return false;
        }
        UIVertex* at = &out.vertices[renderer->batchedFirst];
        if (renderer->patchColorsOnly) {
            WriteColors(*renderer, tint, at);
        } else {
            // A new colour keeps the place; only a move has to look at the transforms again.
            if (!renderer->placementKnown) {
                renderer->batchedPlacement = toCanvas * renderer->GetTransform().LocalToWorld();
                renderer->placementKnown = true;
            }
            WriteVertices(*renderer, renderer->batchedPlacement, tint, at);
            out.patchedColorsOnly = false;
        }
        out.patched.emplace_back(renderer->batchedFirst, renderer->batchedFirst + renderer->batchedCount);
    }
    canvas.patches.clear();
    // The patch counter stays put when all queued renderers have gone, so nothing is uploaded.
    if (out.patched.empty()) {
        return true;
    }
    // Neighbours in drawing order become one run.
    std::sort(out.patched.begin(), out.patched.end());
    // `kept` is the last finished run. Sorted runs [0, 4), [4, 8) and [12, 16) become [0, 8) and
    // [12, 16): touching or overlapping ones are joined, and a gap starts a new one.
    size_t kept = 0;
    for (size_t i = 1; i < out.patched.size(); ++i) {
        if (out.patched[i].first <= out.patched[kept].second) {
            out.patched[kept].second = std::max(out.patched[kept].second, out.patched[i].second);
        } else {
            out.patched[++kept] = out.patched[i];
        }
    }
    out.patched.resize(kept + 1);
    ++out.patches;
    return true;
}

void CanvasBatcher::Rebuild(Canvas& canvas) {
    for (const Ref<CanvasRenderer>& queued : canvas.patches) {
        if (queued) {
            queued->patchQueued = false;
        }
    }
    canvas.patches.clear();
    canvas.batchesDirty = false;
    CanvasBatches& out = canvas.batches;
    out.vertices.clear();
    out.indices.clear();
    out.batches.clear();
    // Raised before Collect, which stamps the new number on each renderer it finds.
    ++out.generation;
    renderers.clear();
    // A canvas that sorts with its parent ends up with empty lists; the canvas that owns its
    // sorting collects its renderers.
    if (canvas.SortsItself()) {
        const Transform* above = canvas.GetTransform().Parent();
        // Groups above the canvas still fade it, so the walk starts with their product rather than
        // with 1.
        Collect(canvas, canvas.GetTransform(), 0, above ? CanvasGroup::AlphaOf(*above) : 1.0f);
    }
    toCanvas = canvas.GetTransform().WorldToLocal();
    int depth = 0;
    for (const Collected& each : renderers) {
        // Pop draws take no depth number: a mask with two children gets 0, the children 1 and 2,
        // and its closing draw leaves the count at 3.
        if (each.pop) {
            Append(canvas, *each.renderer, each.alpha, each.renderer->GetPopMaterial().Get());
            continue;
        }
        each.renderer->absoluteDepth = depth++;
        Append(canvas, *each.renderer, each.alpha, each.renderer->GetMaterial().Get());
    }
    renderers.clear();
}

void CanvasBatcher::Collect(Canvas& owner, Transform& at, int depth, float alpha) {
    GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy() || depth > Transform::kMaxDepth) {
        return;
    }
    // The classes looked for are final, so comparing their descriptions is enough; this walk runs over every
    // element of a changed canvas.
    const TypeInfo& canvasType = TypeOf<Canvas>();
    const TypeInfo& groupType = TypeOf<CanvasGroup>();
    const TypeInfo& rendererType = TypeOf<CanvasRenderer>();
    float own = 1.0f;
    bool ignoresParents = false;
    for (Component* component : object.Components()) {
        const TypeInfo* type = &component->Type();
        // Depth 0 is the canvas being built. Without that test a canvas that overrides sorting
        // would stop at itself and collect nothing.
        if (depth > 0 && type == &canvasType) {
            const auto* nested = static_cast<Canvas*>(component);
            if (nested->IsActiveAndEnabled() && nested->OverrideSorting()) {
                return;  // It draws its subtree itself.
            }
        } else if (type == &groupType && !ignoresParents) {
            const auto* group = static_cast<CanvasGroup*>(component);
            if (group->IsActiveAndEnabled()) {
                const float value = group->Alpha();
                // An alpha that is not finite counts as 1, and others are held to 0 to 1, so one
                // bad value cannot spoil the product for the whole subtree.
                own *= std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
                ignoresParents = group->IgnoreParentGroups();
            }
        }
    }
    // With 0.8 from above and a group of 0.5 here, the subtree gets 0.4, or 0.5 if the group
    // ignores its parents.
    const float here = ignoresParents ? own : own * alpha;
    CanvasRenderer* popping = nullptr;
    for (Component* component : object.Components()) {
        if (&component->Type() == &rendererType && component->IsActiveAndEnabled()) {
            auto* renderer = static_cast<CanvasRenderer*>(component);
            renderer->batchedBy = &owner;
            renderer->batchedGeneration = owner.batches.generation;
            // Append sets the real count if the mesh is drawn. Left at 0 for culled or transparent
            // ones, it makes a later patch fail and forces the rebuild that lets them in.
            renderer->batchedCount = 0;
            // A patch queued with a canvas that has gone since was never made; this rebuild covers it.
            renderer->patchQueued = false;
            renderers.push_back({renderer, here, false});
            if (renderer->GetPopMaterial()) {
                popping = renderer;
            }
        }
    }
    for (Transform* child : at.Children()) {
        Collect(owner, *child, depth + 1, here);
    }
    // Comes after the children, so that the pop material draws once everything inside the subtree
    // has been drawn.
    if (popping) {
        renderers.push_back({popping, here, true});
    }
}

void CanvasBatcher::Append(Canvas& owner, CanvasRenderer& renderer, float alpha, Object* material) {
    const VertexHelper& mesh = renderer.Mesh();
    if (renderer.Cull() || mesh.CurrentIndexCount() == 0) {
        return;
    }
    const Color tint = TintOf(renderer, alpha);
    if (!(tint.a > 0.0f)) {
        return;
    }
    CanvasBatches& out = owner.batches;
    // Only the last batch is tried. Joining an earlier one would change the drawing order and with
    // it what covers what.
    if (out.batches.empty() || !SameBatch(out.batches.back(), renderer, material)) {
        out.batches.push_back({renderer.GetTexture(), renderer.GetFont(), material, renderer.HasRectClipping(),
                               renderer.ClipRect(), renderer.ClipSoftness(), static_cast<uint32_t>(out.indices.size()),
                               0});
    }
    const auto base = static_cast<uint32_t>(out.vertices.size());
    const auto count = static_cast<uint32_t>(mesh.CurrentVertCount());
    renderer.batchedPlacement = toCanvas * renderer.GetTransform().LocalToWorld();
    renderer.placementKnown = true;
    // Appended as they are made: growing the list first would write every vertex twice.
    EachVertex(renderer, renderer.batchedPlacement, tint,
               [&vertices = out.vertices](const UIVertex& vertex) { vertices.push_back(vertex); });
    renderer.batchedFirst = base;
    renderer.batchedCount = count;
    renderer.batchedAlpha = alpha;
    // Mesh indices count from 0 and are moved to where the vertices went: after 8 earlier
    // vertices, 0, 1, 2 become 8, 9, 10.
    for (const uint32_t index : mesh.Indices()) {
        out.indices.push_back(base + index);
    }
    out.batches.back().indexCount += static_cast<uint32_t>(mesh.CurrentIndexCount());
}

}  // namespace Engine
