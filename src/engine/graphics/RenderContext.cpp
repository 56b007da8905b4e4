/*
 * Carries out a pipeline's drawing requests at once, on the device and through DrawSubmitter.
 * SetupCameraProperties stores the camera that later culling and sorting read. Drawing renderers
 * takes two steps: PrepareDraws filters the culling results into items with sort keys, and
 * SubmitDraws issues them in key order. Both steps share the context's member lists, which the
 * next PrepareDraws overwrites, so each list must be submitted before another is prepared. Shadows
 * and the sky go straight to the submitter without touching those lists.
 */
#include "engine/graphics/RenderContext.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RendererRegistry.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"

namespace Engine {

void RenderQueueRange::Describe(TypeBuilder<RenderQueueRange>& type) {
    type.Named("Engine.RenderQueueRange");
    type.Constructor<>();
    type.Field<&RenderQueueRange::lowerBound>("lowerBound");
    type.Field<&RenderQueueRange::upperBound>("upperBound");
    type.StaticProperty("all", [] { return RenderQueueRange::All(); });
    type.StaticProperty("opaque", [] { return RenderQueueRange::Opaque(); });
    type.StaticProperty("transparent", [] { return RenderQueueRange::Transparent(); });
}

void FilteringSettings::Describe(TypeBuilder<FilteringSettings>& type) {
    type.Named("Engine.FilteringSettings");
    type.Constructor<>();
    type.Field<&FilteringSettings::renderQueueRange>("renderQueueRange");
    type.Field<&FilteringSettings::layerMask>("layerMask");
    type.Field<&FilteringSettings::renderingLayerMask>("renderingLayerMask");
    type.Field<&FilteringSettings::excludeMotionVectorObjects>("excludeMotionVectorObjects");
}

// The fallback eye, cameraPosition and cameraForward, is not bound here, so only native code sets
// it by name.
void DrawingSettings::Describe(TypeBuilder<DrawingSettings>& type) {
    type.Named("Engine.DrawingSettings");
    type.Constructor<>();
    type.Method<&DrawingSettings::SetShaderPassName>("SetShaderPassName");
    type.Method<&DrawingSettings::GetShaderPassName>("GetShaderPassName");
    type.Field<&DrawingSettings::sortingCriteria>("sortingCriteria");
    type.Field<&DrawingSettings::overrideMaterial>("overrideMaterial");
    type.Field<&DrawingSettings::overrideMaterialPassIndex>("overrideMaterialPassIndex");
    type.Field<&DrawingSettings::mainLightIndex>("mainLightIndex");
    type.Field<&DrawingSettings::enableDynamicBatching>("enableDynamicBatching");
    type.Field<&DrawingSettings::enableInstancing>("enableInstancing");
    type.Field<&DrawingSettings::perObjectData>("perObjectData");
}

// The pass count follows the highest index set, so fill the slots from 0 up. Setting index 2 first
// makes the count 3 while slots 0 and 1 still hold id 0.
void DrawingSettings::SetShaderPassName(int index, std::string_view tag) {
    if (index < 0 || index >= kMaxPasses) {
        Throw("Drawing settings take passes 0 to {}, not {}", kMaxPasses - 1, index);
    }
    passTags[static_cast<size_t>(index)] = PropertyId(tag);
    passCount = std::max(passCount, index + 1);
}

std::string DrawingSettings::GetShaderPassName(int index) const {
    // Reading past the passes set so far gives an empty string, where setting out of range throws.
    if (index < 0 || index >= passCount) {
        return {};
    }
    return Service<ShaderNames>().NameOf(passTags[static_cast<size_t>(index)]);
}

void ScriptableRenderContext::Describe(TypeBuilder<ScriptableRenderContext>& type) {
    type.Named("Engine.ScriptableRenderContext");
    type.Method<&ScriptableRenderContext::SetupCameraProperties>("SetupCameraProperties");
    type.Method<&ScriptableRenderContext::DrawRenderers>("DrawRenderers");
    type.Method<&ScriptableRenderContext::DrawSkybox>("DrawSkybox");
    type.Method<&ScriptableRenderContext::ExecuteCommandBuffer>("ExecuteCommandBuffer");
    type.Method<&ScriptableRenderContext::Submit>("Submit");
}

void ScriptableRenderContext::SetupCameraProperties(const Camera& target) {
    // Only the address is kept, so the camera must outlive every later Cull or PrepareDraws on
    // this context, or be replaced by another setup first.
    camera = &target;
    Graphics::SetRenderTarget(target.TargetTexture());
    const Rect pixels = target.PixelRect();
    Service<Gl::Device>().SetViewport(pixels);
    const Matrix4x4 view = target.WorldToCameraMatrix();
    Service<DrawSubmitter>().SetViewProjection(view, target.ProjectionMatrix(), target.GetTransform().Position(),
                                               {ToInt(pixels.width), ToInt(pixels.height)}, target.nearClipPlane,
                                               target.farClipPlane);
    Graphics::RememberViewProjection(view, target.ProjectionMatrix());
    Service<RenderSettings>().Apply();
    const float time = Time::Now();
    // The same clock at four rates: at 10 seconds the vector is {0.5, 10, 20, 30}.
    Shader::Globals().SetVector(ShaderIds::kTime, {time / 20.0f, time, time * 2.0f, time * 3.0f});
    Shader::Globals().SetFloat(ShaderIds::kSceneTime, Scenes::TimeSinceLevelLoad());
}

CullingResults& ScriptableRenderContext::Cull(const ScriptableCullingParameters& parameters) {
    // The camera is the one from the last SetupCameraProperties, and null if there has been none.
    return Service<CullingSystem>().Cull(parameters, camera);
}

namespace {

// The combined criteria are plain sums of flags: CommonOpaque, 59, is 1 + 2 + 8 + 16 + 32 and
// lacks BackToFront, while CommonTransparent, 23, is 1 + 2 + 4 + 16 and has it.
constexpr bool Has(SortingCriteria criteria, SortingCriteria flag) {
    return (static_cast<int>(criteria) & static_cast<int>(flag)) != 0;
}

/// Distance along the view as a 0 to 1 fraction of 1000 units, squashed so that near objects get most steps.
uint64_t QuantizedDepth(float depth, int bits) {
    // The curve reaches one half at 50 units and three quarters at 150, so in 16 bits those depths
    // become 32767 and 49151.
    const float clamped = Clamp(depth / (depth + 50.0f), 0.0f, 1.0f);
    return static_cast<uint64_t>(clamped * static_cast<float>((1 << bits) - 1));
}

}  // namespace

// Works out a material's queue, state bits and passes once per PrepareDraws, however many
// renderers share it. The material itself carries the stamp and slot that lead back to its memo.
// The returned reference points into a growing vector, so it holds only until the next call.
const ScriptableRenderContext::MaterialMemo& ScriptableRenderContext::MemoOf(const Material& material,
                                                                             const DrawingSettings& drawing,
                                                                             const FilteringSettings& filtering) {
    if (material.drawListStamp == memoStamp) {
        return memos[material.drawListSlot];
    }
    MaterialMemo memo{};
    memo.queue = material.RenderQueue();
    // The queue test uses the renderer's own material even when an override is set; the override
    // changes only what is bound.
    memo.inRange =
        memo.queue >= filtering.renderQueueRange.lowerBound && memo.queue <= filtering.renderQueueRange.upperBound;
    const Material* drawn = drawing.overrideMaterial ? drawing.overrideMaterial.Get() : &material;
    // Shader bits land in 14 to 19 and material bits in 6 to 13. Ids that agree in their low bits
    // share a value, which only weakens the grouping, since the key never selects what is drawn.
    memo.stateBits = static_cast<uint64_t>(drawn->GetShader() ? drawn->GetShader()->InstanceId() & 0x3F : 0) << 14 |
                     static_cast<uint64_t>(drawn->InstanceId() & 0xFF) << 6;
    for (int tag = 0; tag < drawing.passCount; ++tag) {
        // Passes are looked up on the renderer's own material, so one without a tagged pass is
        // left out even under an override material.
        memo.passes[static_cast<size_t>(tag)] =
            static_cast<int16_t>(material.PassForTag(drawing.passTags[static_cast<size_t>(tag)]));
    }
    material.drawListStamp = memoStamp;
    // The slot is taken before the push, so it is the index the new memo is about to get.
    material.drawListSlot = static_cast<uint32_t>(memos.size());
    memos.push_back(memo);
    return memos.back();
}

void ScriptableRenderContext::DrawRenderers(const CullingResults& results, const DrawingSettings& drawing,
                                            const FilteringSettings& filtering) {
    PrepareDraws(results, drawing, filtering);
    SubmitDraws(drawing);
}

void ScriptableRenderContext::DrawRenderersWithState(const CullingResults& results, const DrawingSettings& drawing,
                                                     const FilteringSettings& filtering,
                                                     const RenderStateBlock& stateBlock) {
    DrawSubmitter& submitter = Service<DrawSubmitter>();
    PrepareDraws(results, drawing, filtering);
    // The submitter is given the address of the caller's block, so the override must be cleared
    // before this call returns. The guard below does that even if a draw throws.
    submitter.SetDepthOverride(&stateBlock);
    struct Restore {
        DrawSubmitter& submitter;
        ~Restore() { submitter.SetDepthOverride(nullptr); }
    } restore{submitter};
    SubmitDraws(drawing);
}

// Builds one item and one key for each visible renderer, submesh and matching pass, then sorts the
// keys alone, leaving items in the order found. Keys refer to items by index. Returns the number
// of draws listed, which may be 0.
size_t ScriptableRenderContext::PrepareDraws(const CullingResults& results, const DrawingSettings& drawing,
                                             const FilteringSettings& filtering) {
    RendererRegistry& registry = Service<RendererRegistry>();
    const SortingCriteria criteria = drawing.sortingCriteria;
    const bool backToFront = Has(criteria, SortingCriteria::BackToFront);
    const bool byQueue = Has(criteria, SortingCriteria::RenderQueue);
    const bool byLayer = Has(criteria, SortingCriteria::SortingLayer);
    const bool byState = Has(criteria, SortingCriteria::OptimizeStateChanges);
    const bool frontToBack = Has(criteria, SortingCriteria::QuantizedFrontToBack);
    // Without a camera from SetupCameraProperties, depth is measured from the eye given in the
    // drawing settings.
    const Vector3 eye = camera ? camera->GetTransform().Position() : drawing.cameraPosition;
    const Vector3 forward = camera ? camera->GetTransform().Forward() : drawing.cameraForward;
    const auto mask = static_cast<uint32_t>(filtering.layerMask);

    items.clear();
    keys.clear();
    memos.clear();
    // A number no other filtering has used, so that a material's memo slot from an earlier one never counts.
    struct DrawListStamps {
        uint64_t last = 0;
    };
    memoStamp = ++Service<DrawListStamps>().last;
    for (const uint32_t index : results.VisibleRenderers()) {
        // Culling results hold bare indices, so one at or beyond the registry's present count is
        // dropped before it is used to read a slot.
        if (index >= registry.Count()) {
            continue;
        }
        const RendererRegistry::Slot& slot = registry.At(index);
        // Both masks need at least one shared bit. Renderers that exist only to cast shadows are
        // dropped here and reached through DrawShadows.
        if ((slot.layerBit & mask) == 0 || (slot.renderingLayerMask & filtering.renderingLayerMask) == 0 ||
            (slot.flags & RendererRegistry::kShadowsOnly) != 0) {
            continue;
        }
        Renderer& renderer = registry.RendererAt(index);
        const Mesh* mesh = renderer.DrawnMesh();
        if (!mesh) {
            continue;
        }
        const auto& materials = renderer.SharedMaterials();
        // Depth is the bounds centre projected on the view direction, not the straight distance,
        // so objects on a plane parallel to the screen rank equal.
        const float depth = glm::dot(slot.bounds.center - eye, forward);
        // Submeshes pair with materials by index, and the shorter list decides: three submeshes
        // with two materials give two draws. With no materials the loop still runs once, and the
        // null check below skips it.
        const int subMeshes = std::min(mesh->SubMeshCount(), static_cast<int>(std::max<size_t>(materials.size(), 1)));
        for (int sub = 0; sub < subMeshes; ++sub) {
            const Material* material =
                static_cast<size_t>(sub) < materials.size() ? materials[static_cast<size_t>(sub)].Get() : nullptr;
            if (!material || !material->GetShader()) {
                continue;  // Nothing to draw with.
            }
            const MaterialMemo& memo = MemoOf(*material, drawing, filtering);
            if (!memo.inRange) {
                continue;
            }
            const int queue = memo.queue;
            for (int tag = 0; tag < drawing.passCount; ++tag) {
                const int pass = memo.passes[static_cast<size_t>(tag)];
                if (pass < 0) {
                    continue;
                }
                // 54 bits of order: queue, sorting layer and order (-32768..32767, the ends standing for all
                // beyond), then depth for transparent draws, or shader, material and a coarse depth for opaque
                // ones, then the pass tag. Transparent draws rank layer and order above the queue, so that
                // renderers given orders among canvases draw between them whatever their materials' queues.
                uint64_t key = 0;
                // Opaque keys hold, from the top, queue in bits 41 to 53, layer in 36 to 40 and
                // order in 20 to 35. Transparent keys hold layer in 49 to 53, order in 33 to 48
                // and queue in 20 to 32. Fields must not overlap, so widening one means moving
                // those above it.
                const int queueShift = backToFront ? 20 : 41;
                const int layerShift = backToFront ? 49 : 36;
                const int orderShift = backToFront ? 33 : 20;
                if (byQueue) {
                    // The clamp keeps the queue within its 13 bits, so a large value cannot spill
                    // into the field above.
                    key |= static_cast<uint64_t>(Clamp(queue, 0, 8191)) << queueShift;
                }
                if (byLayer) {
                    // The bias of 16 fits layers -16 to 15 into five unsigned bits: layer -1
                    // becomes 15 and sorts before layer 0, which becomes 16.
                    key |= static_cast<uint64_t>(Clamp(renderer.SortingLayerID() + 16, 0, 31)) << layerShift;
                    // Subtracting the minimum makes negative orders sort first: -32768 becomes 0
                    // and 0 becomes 32768.
                    key |= static_cast<uint64_t>(Clamp(renderer.SortingOrder(), kMinSortingOrder, kMaxSortingOrder) -
                                                 kMinSortingOrder)
                           << orderShift;
                }
                if (backToFront) {
                    // Depth is inverted so that an ascending sort puts far objects first: 150
                    // units gives 16384 and 50 units gives 32768. This field fills bits 4 to 19,
                    // where the opaque state bits would go, so OptimizeStateChanges has no effect
                    // on back-to-front draws.
                    key |= ((uint64_t{1} << 16) - 1 - QuantizedDepth(depth, 16)) << 4;
                } else {
                    if (byState) {
                        key |= memo.stateBits;
                    }
                    if (frontToBack) {
                        // Two bits give coarse bands: 0 up to about 25 units, 1 up to about 100,
                        // then 2. They rank below the state bits, so with both flags set depth
                        // orders only draws whose shader and material bits match.
                        key |= QuantizedDepth(depth, 2) << 4;
                    }
                }
                // With the tag in the lowest four bits, draws that are equal otherwise go pass by
                // pass: two such objects with two tags draw as A0, B0, A1, B1. Sixteen passes at
                // most fit here, which is kMaxPasses.
                key |= static_cast<uint64_t>(tag);
                items.push_back(
                    {index, static_cast<uint16_t>(sub), static_cast<uint8_t>(pass), static_cast<uint8_t>(tag)});
                keys.push_back({key, static_cast<uint32_t>(items.size() - 1)});
            }
        }
    }
    // The item's index breaks ties, so equal keys keep the order in which they were found.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        return a.order != b.order ? a.order < b.order : a.item < b.item;
    });
    return items.size();
}

// Issues the list left by the last PrepareDraws. Items hold registry indices and submesh numbers
// that are not checked again, so renderers, their meshes and their materials must not change in
// between.
void ScriptableRenderContext::SubmitDraws(const DrawingSettings& drawing) {
    RendererRegistry& registry = Service<RendererRegistry>();
    DrawSubmitter& submitter = Service<DrawSubmitter>();
    const Material* override = drawing.overrideMaterial.Get();
    const int64_t frame = Time::FrameCount();
    for (const SortKey& key : keys) {
        const Item& item = items[key.item];
        Renderer& renderer = registry.RendererAt(item.renderer);
        // This runs for each item, not each renderer: two submeshes with two passes each make four
        // calls.
        renderer.PrepareDraw();
        Mesh* mesh = renderer.DrawnMesh();
        const Material* material = renderer.SharedMaterials()[item.subMesh].Get();
        int pass = item.pass;
        // The override replaces the pass as well as the material. The item's own pass only earned
        // it a place in the list, so a material matching two tags is drawn twice with the same
        // override pass.
        if (override) {
            material = override;
            pass = drawing.overrideMaterialPassIndex;
        }
        int keyword = renderer.ExtraKeyword();
        const PropertySheet* baked = nullptr;
        if (drawing.perObjectData != 0) {
            const Renderer::BakedLight light =
                renderer.BakedLightFor(registry.At(item.renderer).bounds.center, drawing.perObjectData);
            baked = light.values;
            // A renderer's own extra keyword wins; the baked light's keyword is used only when
            // that is negative. The baked values are passed along either way.
            keyword = keyword < 0 ? light.keyword : keyword;
        }
        submitter.Draw(*mesh, item.subMesh, material, pass, renderer.DrawMatrix(), renderer.PropertyBlock(), 1, keyword,
                       baked);
        registry.LastDrawn(item.renderer) = frame;
    }
}

void ScriptableRenderContext::DrawSkybox(const Camera& /*target*/) {
    const Ref<Material>& sky = Service<RenderSettings>().skybox;
    if (!sky || !sky->GetShader()) {
        return;
    }
    // A cube around the eye; the sky shader puts it on the far plane.
    struct SkyMesh {
        Ref<Mesh> mesh;
    };
    // The cube is built on the first call that has a sky to draw, then kept in a service and
    // reused by every context.
    SkyMesh& cube = Service<SkyMesh>();
    if (!cube.mesh) {
        cube.mesh = Create<Mesh>();
        cube.mesh->SetName("Sky Cube");
        std::vector<Vector3> corners;
        for (int corner = 0; corner < 8; ++corner) {
            // The corner's bits 0, 1 and 2 choose the sign of x, y and z: corner 5, binary 101, is
            // (1, -1, 1). The triangle indices below rely on this numbering.
            corners.emplace_back((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        }
        cube.mesh->SetVertices(corners);
        // Wound to face inward, so that back-face culling keeps the inside.
        cube.mesh->SetTriangles({0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                 2, 3, 6, 6, 3, 7, 0, 2, 4, 4, 2, 6, 1, 5, 3, 3, 5, 7},
                                0);
        cube.mesh->UploadMeshData(true);
    }
    // Centred on the eye of the view in force, which a mirrored view moves below the mirror.
    const Matrix4x4 model = glm::translate(Matrix4x4(1.0f), Graphics::ViewPosition());
    Service<DrawSubmitter>().Draw(*cube.mesh, 0, sky.Get(), 0, model);
}

// Goes through the whole registry instead of the visible renderers, since an object outside the
// view can still cast a shadow into it. The culling results serve only to find the light.
void ScriptableRenderContext::DrawShadows(const CullingResults& results, int lightIndex, const ShadowSplitData& split,
                                          bool useRenderingLayerMaskTest) {
    if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= results.VisibleLights().size()) {
        return;
    }
    const Light* light = results.VisibleLights()[static_cast<size_t>(lightIndex)].light.Get();
    // With the layer test off, or the light gone, the mask has all bits set and keeps every
    // renderer that has any rendering layer.
    const uint32_t layers = useRenderingLayerMaskTest && light ? light->renderingLayerMask : 0xFFFFFFFFu;
    // Interned once per run: this runs for every cascade of every frame.
    struct ShadowCasterTag {
        int id = PropertyId("ShadowCaster");
    };
    const int tag = Service<ShadowCasterTag>().id;
    RendererRegistry& registry = Service<RendererRegistry>();
    DrawSubmitter& submitter = Service<DrawSubmitter>();
    const std::span<const Plane> planes(split.cullingPlanes.data(), static_cast<size_t>(split.cullingPlaneCount));
    for (size_t index = 0; index < registry.Count(); ++index) {
        const RendererRegistry::Slot& slot = registry.At(index);
        if ((slot.flags & RendererRegistry::kCastsShadows) == 0 || (slot.flags & RendererRegistry::kForcedOff) != 0 ||
            (slot.renderingLayerMask & layers) == 0) {
            continue;
        }
        // A split without culling planes skips this test, so casters are then kept wherever they
        // are.
        if (!planes.empty() && !TestPlanes(planes, slot.bounds)) {
            continue;
        }
        Renderer& renderer = registry.RendererAt(index);
        Mesh* mesh = renderer.DrawnMesh();
        if (!mesh) {
            continue;
        }
        const auto& materials = renderer.SharedMaterials();
        for (size_t sub = 0; sub < materials.size() && sub < static_cast<size_t>(mesh->SubMeshCount()); ++sub) {
            const Material* material = materials[sub].Get();
            // A missing material or shader counts as having no caster pass, so that submesh casts
            // nothing while the others still can.
            const int pass = material && material->GetShader() ? material->GetShader()->FindPassByTag(tag) : -1;
            if (pass >= 0) {
                // Preparation waits until a caster pass is found, sparing renderers that have
                // none. Casters go out in registry order, unsorted, and LastDrawn is left alone,
                // so casting a shadow does not mark a renderer as drawn.
                renderer.PrepareDraw();
                submitter.Draw(*mesh, static_cast<int>(sub), material, pass, renderer.DrawMatrix(),
                               renderer.PropertyBlock(), 1, renderer.ExtraKeyword());
            }
        }
    }
}

// The buffer receives this context to issue its work through. If that work prepares draws, it
// replaces any list still waiting for SubmitDraws.
void ScriptableRenderContext::ExecuteCommandBuffer(CommandBuffer& buffer) {
    buffer.Execute(*this);
}

void ScriptableRenderContext::Submit() {
    Service<Gl::Device>().CheckErrors("drawing the frame");
}

}  // namespace Engine
