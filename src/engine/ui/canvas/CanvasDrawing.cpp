/*
 * Carries finished canvas batches to the GPU. Before canvases render, Build goes through the
 * sorted canvases, keeps one mesh and a material list for each, and rebuilds or patches the mesh
 * by comparing its counters with those of the batches. Canvases that cameras draw get a
 * CanvasBatchRenderer on their object, while overlays are drawn by DrawOverlays in the render
 * phase, after the cameras. Sub-mesh, material and batch share one index throughout. Materials are
 * cached across canvases and checked for dead sources before reuse.
 */
#include "engine/ui/canvas/CanvasDrawing.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/text/Font.h"

namespace Engine {
namespace {

constexpr const char* kShaderName = "Wex/UIDefault";
constexpr float kZTestAlways = 8.0f;
/// Overlays lie at z 0 in pixels: the depth range only has to hold what their elements are moved by.
constexpr float kOverlayDepth = 10000.0f;

}  // namespace

void CanvasBatchRenderer::Describe(TypeBuilder<CanvasBatchRenderer>& type) {
    type.Named("Engine.CanvasBatchRenderer").Base<Renderer>();
}

CanvasDrawing::CanvasDrawing() {
    // The cameras draw first, so the overlays come after them in the same phase.
    Service<RenderPipelines>();
    willRender = Service<CanvasUpdateRegistry>().WillRenderCanvases.Add([this] { Build(); });
    frame = Runtime::On(FramePhase::Render).Add([this] { DrawOverlays(); });
}

// Null until Build has met the canvas; the search is linear over the canvases drawn so far.
Mesh* CanvasDrawing::MeshOf(const Canvas& canvas) const {
    for (const Drawn& each : drawn) {
        if (each.canvas.Get() == &canvas) {
            return each.mesh.Get();
        }
    }
    return nullptr;
}

const std::vector<Ref<Material>>* CanvasDrawing::MaterialsOf(const Canvas& canvas) const {
    for (const Drawn& each : drawn) {
        if (each.canvas.Get() == &canvas) {
            return &each.materials;
        }
    }
    return nullptr;
}

Ref<Material> CanvasDrawing::MaterialFor(const CanvasBatch& batch, bool overlay) {
    const Rect& clip = batch.clipRect;
    auto* custom = dynamic_cast<Material*>(batch.material);
    // The overlay flag is part of the key because the depth test is written into the material, and
    // so are the clip values: two batches share a material only if all of these agree.
    const MaterialKey key{batch.texture, batch.font, custom,      batch.clipped,        clip.x,
                          clip.y,        clip.width, clip.height, batch.clipSoftness.x, batch.clipSoftness.y,
                          overlay};
    Ref<Material> material;
    if (auto found = materials.find(key); found != materials.end()) {
        // A texture or material that has gone may come back at the same address: the entry must not outlive it.
        const bool sourceAlive = (!batch.texture && !batch.font) || found->second.source;
        const bool customAlive = !custom || found->second.custom;
        if (sourceAlive && customAlive && found->second.material) {
            material = found->second.material;
        } else {
            materials.erase(found);
        }
    }
    // Without a custom material a cached entry is complete. With one, the code goes on, so that
    // changes made to the custom material since are copied over.
    if (material && !custom) {
        return material;
    }
    if (!material) {
        if (!shader) {
            shader = Shader::Find(kShaderName);
        }
        // A custom material is copied rather than used directly, so the texture, clip rectangle
        // and depth test set below do not leak into the original.
        material = custom ? Create<Material>(Ref<Material>(custom)) : Create<Material>(shader);
        material->SetName(custom ? fmt::format("{} (UI)", custom->Name()) : std::string("UI Material"));
        materials[key] = {batch.font ? Ref<Object>(batch.font) : Ref<Object>(batch.texture), Ref<Object>(custom),
                          material};
    } else {
        // Copying replaces the properties, which is why texture, clipping and depth test are all
        // set again after it.
        material->CopyPropertiesFromMaterial(Ref<Material>(custom));
    }
    if (batch.font) {
        // Each font is listed once; Build goes through this list every frame to bring the atlases
        // up to date.
        if (std::none_of(fonts.begin(), fonts.end(), [&](const Ref<Font>& each) { return each.Get() == batch.font; })) {
            fonts.emplace_back(batch.font);
        }
        Texture2D& atlas = batch.font->AtlasTexture();
        material->SetMainTexture(Ref<Texture>(&atlas));
    } else if (batch.texture) {
        material->SetMainTexture(Ref<Texture>(batch.texture));
    } else if (custom) {
        // The copy brings along the custom material's own main texture, so a batch without one has
        // to put plain white in its place.
        material->SetMainTexture(Ref<Texture>(&Texture::Builtin("white")));
    }
    if (batch.clipped) {
        material->EnableKeyword("UI_CLIP_RECT");
        // The shader gets two corners, not a size: a rectangle at (10, 20) of 100 by 50 is passed
        // as (10, 20, 110, 70).
        material->SetVector("_ClipRect", {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
        material->SetVector("_ClipSoftness", {batch.clipSoftness, 0.0f, 0.0f});
    }
    if (overlay) {
        material->SetFloat("_ZTest", kZTestAlways);
    }
    return material;
}

void CanvasDrawing::Build() {
    // A canvas's batches mesh is ours alone, and goes with the canvas.
    std::erase_if(drawn, [](const Drawn& each) {
        if (each.canvas) {
            return false;
        }
        // The mesh was made here and nothing else destroys it, so it has to go before its entry is
        // dropped.
        if (each.mesh) {
            Destroy(each.mesh);
        }
        return true;
    });
    std::erase_if(fonts, [](const Ref<Font>& each) { return !each; });
    // Glyphs added since the last frame reach the GPU; an unchanged atlas uploads nothing.
    for (const Ref<Font>& font : fonts) {
        font->AtlasTexture();
    }
    for (const Ref<Canvas>& canvas : Service<CanvasUpdateRegistry>().SortedCanvases()) {
        auto found = std::find_if(drawn.begin(), drawn.end(),
                                  [&](const Drawn& each) { return each.canvas.Get() == canvas.Get(); });
        if (found == drawn.end()) {
            drawn.push_back({canvas, Create<Mesh>(), {}, 0, 0, false});
            drawn.back().mesh->SetName(fmt::format("{} batches", canvas->Name()));
            // Marked as changing often, since patches write into the mesh in place.
            drawn.back().mesh->MarkDynamic();
            found = std::prev(drawn.end());
        }
        const CanvasBatches& batches = canvas->Batches();
        // A canvas that became an overlay, or stopped being one, needs materials with the other depth test.
        const int channels = canvas->AdditionalShaderChannels();
        // Besides a new generation, a switch of overlay state or of the optional coordinate
        // streams calls for the whole mesh: the batches may be unchanged, but the materials or the
        // vertex layout are not.
        if (found->generation != batches.generation || found->overlay != canvas->DrawsAsOverlay() ||
            found->thirdUv != ((channels & kChannelTexCoord2) != 0) ||
            found->fourthUv != ((channels & kChannelTexCoord3) != 0)) {
            BuildOne(*found);
        } else if (found->patches + 1 == batches.patches) {
            // Exactly one patch behind, so the runs listed in the batches are just what this mesh
            // lacks. With 4 seen, 5 can be patched; at 6 the runs of patch 5 are already
            // overwritten. Materials stay as they were.
            PatchOne(*found);
        } else if (found->patches != batches.patches) {
            BuildOne(*found);  // Patches came that were not seen: only the whole is sure.
        }
        // A canvas that cameras draw needs a renderer beside it; an overlay none.
        const bool overlay = canvas->DrawsAsOverlay();
        Ref<CanvasBatchRenderer> renderer = canvas->GetGameObject().GetComponent<CanvasBatchRenderer>();
        if (!overlay && !renderer) {
            renderer = canvas->GetGameObject().AddComponent<CanvasBatchRenderer>();
        }
        if (renderer) {
            // A renderer left from a time as a camera canvas is switched off rather than removed,
            // so that the cameras do not draw an overlay a second time.
            renderer->SetEnabled(!overlay);
            renderer->mesh = found->mesh;
            // Set on each pass, because BuildOne may have replaced the materials and the order or
            // camera may have changed without touching the batches.
            renderer->SetSharedMaterials(found->materials);
            renderer->SetSortingOrder(canvas->SortingOrder());
            renderer->SetShadowCasting(ShadowCastingMode::Off);
            // A camera canvas stands at its camera's plane: another camera would see it hanging in its scene.
            const bool ownCamera = canvas->GetRenderMode() == RenderMode::ScreenSpaceCamera;
            renderer->SetOnlyCamera(Ref<Camera>(ownCamera ? canvas->WorldCamera() : nullptr));
        }
    }
}

void CanvasDrawing::Split(const CanvasBatches& batches, size_t first, size_t end) {
    // The arrays are members, so their memory is kept from one canvas to the next. They hold just
    // the range [first, end), shifted to start at 0.
    positions.resize(end - first);
    colors.resize(end - first);
    uvs[0].resize(end - first);
    uvs[1].resize(end - first);
    extraUvs[0].resize(end - first);
    extraUvs[1].resize(end - first);
    normals.resize(end - first);
    tangents.resize(end - first);
    for (size_t i = first; i < end; ++i) {
        const UIVertex& vertex = batches.vertices[i];
        const size_t at = i - first;
        positions[at] = vertex.position;
        colors[at] = vertex.color;
        uvs[0][at] = vertex.uv0;
        uvs[1][at] = vertex.uv1;
        extraUvs[0][at] = vertex.uv2;
        extraUvs[1][at] = vertex.uv3;
        normals[at] = vertex.normal;
        tangents[at] = vertex.tangent;
    }
}

void CanvasDrawing::BuildOne(Drawn& target) {
    const Canvas& canvas = *target.canvas;
    const CanvasBatches& batches = canvas.Batches();
    // Both counters are noted, so that the patches already contained in these vertices are not
    // applied again.
    target.generation = batches.generation;
    target.patches = batches.patches;
    ++meshBuilds;
    const bool overlay = canvas.DrawsAsOverlay();
    target.overlay = overlay;
    target.thirdUv = (canvas.AdditionalShaderChannels() & kChannelTexCoord2) != 0;
    target.fourthUv = (canvas.AdditionalShaderChannels() & kChannelTexCoord3) != 0;
    Split(batches, 0, batches.vertices.size());
    Mesh& mesh = *target.mesh;
    mesh.Clear();
    // Up to 65535 vertices the highest index is 65534, which fits 16 bits; beyond that 32-bit
    // indices are used.
    mesh.SetIndexFormat(positions.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16);
    mesh.SetVertices(positions);
    mesh.SetColors32(colors);
    mesh.SetUVs(0, uvs[0]);
    mesh.SetUVs(1, uvs[1]);
    // The extra channels carry all four components: effects pack colours and settings into them.
    if (target.thirdUv) {
        mesh.SetUVs(2, extraUvs[0]);
    }
    if (target.fourthUv) {
        mesh.SetUVs(3, extraUvs[1]);
    }
    mesh.SetNormals(normals);
    mesh.SetTangents(tangents);
    // The sub-meshes must exist before the loop fills them by number.
    mesh.SetSubMeshCount(static_cast<int>(batches.batches.size()));
    target.materials.clear();
    for (size_t i = 0; i < batches.batches.size(); ++i) {
        const CanvasBatch& batch = batches.batches[i];
        // Batch indices already count from the start of the canvas's vertex list, which the mesh
        // holds whole, so the slice is copied unchanged.
        indices.assign(batches.indices.begin() + batch.firstIndex,
                       batches.indices.begin() + batch.firstIndex + batch.indexCount);
        // SetVertices has found the bounds already.
        mesh.SetTriangles(indices, static_cast<int>(i), false);
        // Pushed in batch order, so material i belongs to sub-mesh i; DrawOverlays pairs them by
        // that number.
        target.materials.push_back(MaterialFor(batch, overlay));
    }
}

void CanvasDrawing::PatchOne(Drawn& target) {
    const CanvasBatches& batches = target.canvas->Batches();
    target.patches = batches.patches;
    ++meshPatches;
    Mesh& mesh = *target.mesh;
    // Overlays are not culled; the others' bounds must hold what moved.
    const bool overlay = target.overlay;
    // Starts from the present bounds and only widens them. Elements that move inwards leave them
    // too large until the next BuildOne, which costs some culling but hides nothing.
    Vector3 min = mesh.GetBounds().Min();
    Vector3 max = mesh.GetBounds().Max();
    for (const auto& [first, end] : batches.patched) {
        const VertexSpans run = mesh.EditVertices(static_cast<int>(first), static_cast<int>(end - first));
        // Colours move nothing, so the other streams and the bounds are left as they are.
        if (batches.patchedColorsOnly) {
            for (size_t i = 0; i < end - first; ++i) {
                run.colors[i] = batches.vertices[first + i].color;
            }
            continue;
        }
        for (size_t i = 0; i < end - first; ++i) {
            const UIVertex& vertex = batches.vertices[first + i];
            run.positions[i] = vertex.position;
            run.normals[i] = vertex.normal;
            run.tangents[i] = vertex.tangent;
            run.colors[i] = vertex.color;
            run.uvs[0][i] = vertex.uv0;
            run.uvs[1][i] = vertex.uv1;
        }
        // The channel flag sits in the loop condition: a mesh without this stream runs the loop
        // zero times and its span is not touched.
        for (size_t i = 0; target.thirdUv && i < end - first; ++i) {
            run.uvs[2][i] = batches.vertices[first + i].uv2;
            // The coordinates are written to both spans, as the wide one carries all four
            // components.
            run.wideUvs[2][i] = batches.vertices[first + i].uv2;
        }
        for (size_t i = 0; target.fourthUv && i < end - first; ++i) {
            run.uvs[3][i] = batches.vertices[first + i].uv3;
            run.wideUvs[3][i] = batches.vertices[first + i].uv3;
        }
        if (!overlay) {
            for (size_t i = first; i < end; ++i) {
                min = glm::min(min, batches.vertices[i].position);
                max = glm::max(max, batches.vertices[i].position);
            }
        }
    }
    if (!overlay) {
        mesh.SetBounds(Bounds::FromMinMax(min, max));
    }
}

void CanvasDrawing::DrawOverlays() {
    const Vector2 screen(Screen::Size());
    // The target and projection are set at the first overlay that has something to draw, so a
    // frame without overlays leaves the graphics state alone.
    bool bound = false;
    for (const Ref<Canvas>& canvas : Service<CanvasUpdateRegistry>().SortedCanvases()) {
        if (!canvas || !canvas->DrawsAsOverlay()) {
            continue;
        }
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const Drawn& each) { return each.canvas.Get() == canvas.Get(); });
        // A canvas that joined after the last Build has no entry yet and is skipped for this
        // frame.
        if (found == drawn.end() || found->materials.empty()) {
            continue;
        }
        if (!bound) {
            Graphics::SetRenderTarget(nullptr);
            // Pixels of the screen, origin at the lower left; the view flips z as every camera's does.
            const Matrix4x4 view = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
            Graphics::SetViewProjection(view,
                                        glm::ortho(0.0f, screen.x, 0.0f, screen.y, -kOverlayDepth, kOverlayDepth));
            bound = true;
        }
        // FitToScreen has put the root's scale and position in pixels, so this matrix takes canvas
        // units straight to the pixel space set up above.
        const Matrix4x4& toWorld = canvas->GetTransform().LocalToWorld();
        // Batches go out in drawing order and their depth test always passes, so later ones cover
        // earlier ones, within a canvas and from canvas to canvas.
        for (size_t i = 0; i < found->materials.size(); ++i) {
            Graphics::DrawMeshNow(*found->mesh, toWorld, found->materials[i].Get(), 0, static_cast<int>(i));
        }
    }
}

}  // namespace Engine
