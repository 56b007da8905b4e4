/*
 * Draws a terrain layer in one of two ways: as instanced patches culled on the CPU, or as the
 * layer object's own mesh. For patches, Prepare rebuilds the arrays and buffers while the renderer
 * is dirty and then runs the culling, which leaves visible ids, counts and levels in arrays that
 * Draw uploads. Prepare therefore has to come before Draw, and Draw is what clears isDirty, after
 * the collider has been updated. The mesh renderer needs no preparation: it takes over the object
 * by zeroing its rendering layer mask and gives the mask back in Dispose.
 */
#include "render/world/terrain/TerrainLayerRendererCPU.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/object/ObjectStore.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Transform.h"
#include "render/core/passes/LightProbeUtility.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

namespace {

// patchIds holds one block of this many vectors per mesh LOD, one after another.
constexpr size_t kIdVectors = TerrainCore::PathCBufferLength;

Engine::Vector4 Point(const Engine::Vector3& value) {
    return {value, 0.0f};
}

// Accepts a null reference and leaves the reference null, so releasing twice does nothing more.
void ReleaseBuffer(Engine::Ref<Engine::GraphicsBuffer>& buffer) {
    if (buffer) {
        Engine::DestroyImmediate(buffer);
    }
    buffer = nullptr;
}

Engine::Ref<Engine::GraphicsBuffer> ConstantBuffer(size_t bytes) {
    return Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kConstant,
                                                  static_cast<int>(std::max<size_t>(bytes, 16) / 16), 16);
}

}  // namespace

TerrainLayerRendererCPU::TerrainLayerRendererCPU(TerrainLayer& layer, SRPTerrainData& data)
    : TerrainLayerRenderer(layer, data), patchCulling(data) {}

TerrainLayerRendererCPU::~TerrainLayerRendererCPU() {
    ClearCullingBuffers();
}

// Gate for Prepare, Draw and the shadow pass. Passing it also means that the layer object, the
// settings and the render context exist, which the later steps use without testing again.
bool TerrainLayerRendererCPU::IsDraw(PipelineContext& context) {
    if (hasDiposed || !context.terrainSetting || context.terrainSetting->patch.analyze.off || !context.context) {
        return false;
    }
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    return object && object->ActiveInHierarchy();
}

// One patch without bake info is enough to turn the baked path off for the whole layer. A rebuild
// asks this to decide whether to measure the heights, and the culling asks it again at each pass.
bool TerrainLayerRendererCPU::IsUseBakeInfo(PipelineContext& context) const {
    return context.terrainSetting && context.terrainSetting->patch.useBakeInfoInMobile &&
           terrainData.HasBakeInfoForAllPatches();
}

bool TerrainLayerRendererCPU::IsNeedSampleLightProbe() const {
    return terrainData.lightmapIndex >= 0;
}

// Slot 1 of each LOD's group of arguments is the instance count. An index past the end, as after
// the arrays were cleared, reads as nothing visible.
uint32_t TerrainLayerRendererCPU::InstanceCount(int lod) const {
    const auto at = static_cast<size_t>(lod * argsStride + 1);
    return at < bufferWithArgs.size() ? bufferWithArgs[at] : 0;
}

// Zeroes the instance counts only; the index count and offsets beside them are written at a
// rebuild and must survive. If no culling follows, Draw finds zeros and draws no patches.
void TerrainLayerRendererCPU::ClearPass(PipelineContext& /*context*/) {
    for (int lod = 0; lod < meshLodCount; ++lod) {
        const auto at = static_cast<size_t>(lod * argsStride + 1);
        if (at < bufferWithArgs.size()) {
            bufferWithArgs[at] = 0;
        }
    }
}

void TerrainLayerRendererCPU::ClearCullingBuffers() {
    // The culling lets go first, before the arrays it was given are emptied.
    patchCulling.ClearCullingBuffers();
    patchsPosOSArray.clear();
    patchsHeightOSArray.clear();
    patchBakeInfoArray.clear();
    patchLodSettingArray.clear();
    patchShaderLodSettingArray.clear();
    patchGroundRanges.clear();
    planes.clear();
    bufferWithArgs.clear();
    patchIds.clear();
    patchsLodLevelArray.clear();
    matrices.clear();
    ReleaseBuffer(patchPosOSBuffer);
    ReleaseBuffer(patchLodLevelBuffer);
    for (Engine::Ref<Engine::GraphicsBuffer>& buffer : patchIdsBuffers) {
        ReleaseBuffer(buffer);
    }
    patchIdsBuffers.clear();
}

void TerrainLayerRendererCPU::Dispose() {
    TerrainLayerRenderer::Dispose();
    ClearCullingBuffers();
}

// Starts by clearing everything, so an early return leaves the arrays empty and CullingPatchPass
// then does nothing. On success all arrays and buffers fit the same patch grid and the same number
// of mesh LODs.
void TerrainLayerRendererCPU::TryUpdateCullingBuffer(PipelineContext& context) {
    ClearCullingBuffers();
    if (!terrainData.CheckPatchGrid()) {
        skipLayer = true;
        return;
    }
    const int columns = terrainData.PatchColumns();
    const int rows = terrainData.PatchRows();
    const int count = columns * rows;
    const auto side = static_cast<float>(terrainData.patchSize.x);
    // Assigned on every rebuild, so a layer that was skipped is drawn again once its grid fits.
    skipLayer = count > kMaxPatchesPerLod;
    if (skipLayer) {
        // Reported once for the life of the renderer, not at every rebuild.
        if (!reportedTooMany) {
            reportedTooMany = true;
            Engine::Log::Error("[TerrainLayerRendererCPU] {} 个Patch超过上限 {}，该层不绘制", count, kMaxPatchesPerLod);
        }
        return;
    }
    patchsPosOSArray.resize(static_cast<size_t>(count));
    patchsHeightOSArray.assign(static_cast<size_t>(count), Engine::Vector2(0.0f));
    const bool measured = !IsUseBakeInfo(context);
    for (int i = 0; i < count; ++i) {
        // Patches are numbered along the columns first: with 3 columns, patch 7 is column 1, row
        // 2, and with a side of 32 its corner is (32, 64). The second component is the offset
        // along z.
        const Engine::Vector2 corner{side * static_cast<float>(i % columns), side * static_cast<float>(i / columns)};
        patchsPosOSArray[static_cast<size_t>(i)] = corner;
        if (measured) {
            // The range comes as fractions of the terrain height: 0.1 to 0.3 on a terrain 200 high
            // becomes 20 to 60. With bake info this search is spared and the zeros stay.
            patchsHeightOSArray[static_cast<size_t>(i)] =
                terrainData.heightmap.RangeUnder(corner.x, corner.y, side, terrainData.terrainSize) *
                terrainData.terrainSize.y;
        }
    }
    // Sized to the constant block rather than to the patch count, because the whole array is
    // uploaded.
    patchsLodLevelArray.assign(kIdVectors, glm::ivec4(0));
    // Must come before the sizes below, which depend on how many meshes it makes.
    UpdateMeshLod(context);
    const size_t meshes = patchLodMeshs.size();
    // Each LOD gets a full block, since every visible patch may fall into the same one.
    patchIds.assign(kIdVectors * meshes, glm::uvec4(0));
    patchBakeInfoArray = terrainData.patchBakeInfos;
    patchGroundRanges.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < patchGroundRanges.size(); ++i) {
        // The shadow pass takes its caster boxes from these ranges. The baked branch relies on
        // IsUseBakeInfo having found bake info for every patch.
        patchGroundRanges[i] = measured ? patchsHeightOSArray[i] : patchBakeInfoArray[i].heightOS;
    }
    patchLodSettingArray.assign(meshLodSettings.begin(), meshLodSettings.end());
    patchShaderLodSettingArray.assign(3, Engine::Vector4(0.0f));
    // One for each patch, the most that a single LOD can draw.
    matrices.assign(static_cast<size_t>(count), Engine::Matrix4x4(1.0f));
    planes.assign(6, Engine::Vector4(0.0f));
    // Each group holds the index count, the instance count, the first index and the base vertex.
    // The instance count stays 0 here, as it belongs to the culling.
    bufferWithArgs.assign(meshes * argsStride, 0u);
    for (size_t lod = 0; lod < meshes; ++lod) {
        const Engine::SubMeshDescriptor& sub = patchLodMeshs[lod]->GetSubMesh(0);
        bufferWithArgs[lod * argsStride] = static_cast<uint32_t>(sub.indexCount);
        bufferWithArgs[lod * argsStride + 2] = static_cast<uint32_t>(sub.indexStart);
        bufferWithArgs[lod * argsStride + 3] = static_cast<uint32_t>(sub.baseVertex);
    }
    patchPosOSBuffer = ConstantBuffer(static_cast<size_t>(count) * sizeof(Engine::Vector2));
    patchLodLevelBuffer = ConstantBuffer(kIdVectors * sizeof(glm::ivec4));
    for (size_t lod = 0; lod < meshes; ++lod) {
        // The LODs cannot share one buffer, because Draw fills all of them before the recorded
        // draws run.
        patchIdsBuffers.push_back(ConstantBuffer(kIdVectors * sizeof(glm::uvec4)));
    }
    // The positions never change between rebuilds; a constant buffer takes whole 16-byte rows.
    std::vector<Engine::Vector2> padded = patchsPosOSArray;
    padded.resize(static_cast<size_t>(patchPosOSBuffer->Count()) * 2, Engine::Vector2(0.0f));
    patchPosOSBuffer->SetElements(padded);
}

// Hands the arrays and the current view to the culling and runs it. It expects the instance counts
// to have been cleared by ClearPass.
void TerrainLayerRendererCPU::CullingPatchPass(PipelineContext& context) {
    if (patchsPosOSArray.empty()) {
        return;
    }
    const bool sceneViewDebug = context.isEditModeCamera && Cameras::mainCamera() != nullptr;
    // In the edit view the main camera, if there is one, decides what is visible, so the result of
    // its culling can be looked at from outside.
    Engine::Camera* viewer = sceneViewDebug ? Cameras::mainCamera() : context.camera;
    if (!viewer) {
        return;
    }
    std::array<Engine::Vector4, 6> frustum{};
    CameraUtility::GetFrustumPlanes(*viewer, frustum);
    // planes was given six entries at the rebuild, which is the room this copy needs.
    std::copy(frustum.begin(), frustum.end(), planes.begin());
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    TerrainPatchCulling& culling = patchCulling;
    culling.patchsPosOSArraySize = static_cast<int32_t>(patchsPosOSArray.size());
    culling.cameraPosition = viewer->GetTransform().Position();
    culling.patchSize = {static_cast<float>(terrainData.patchSize.x), static_cast<float>(terrainData.patchSize.y), 0.0f,
                         0.0f};
    culling.patchUseBakeInfo = IsUseBakeInfo(context) ? 1 : 0;
    culling.terrainPos = object->GetTransform().Position();
    culling.terrainSize = Point(terrainData.terrainSize);
    culling.heightmapResoulution = terrainData.heightmap.heightmapResolution;
    // Only the rows in use; patchLodSettingArray itself has the fixed length of the whole table.
    culling.patchMaxLodCount = meshLodCount;
    culling.planes = planes;
    culling.patchsPosOSArray = patchsPosOSArray;
    culling.patchsHeightOSArray = patchsHeightOSArray;
    culling.patchBakeInfoArray = patchBakeInfoArray;
    culling.patchLodSettingArray = patchLodSettingArray;
    culling.patchShaderLodSettingArray = patchShaderLodSettingArray;
    // Draw reads the counts, ids and levels back from the renderer's own arrays, so these must
    // keep their size and storage until the culling is complete.
    culling.bufferWithArgs = bufferWithArgs;
    culling.patchIds = patchIds;
    culling.patchsLodLevelArray = patchsLodLevelArray;
    culling.Execute();
}

// isDirty is left set on purpose of the later steps: Draw still needs it to update the collider.
// Until a Draw clears it, each call rebuilds everything.
void TerrainLayerRendererCPU::Prepare(PipelineContext& context) {
    if (!IsDraw(context)) {
        return;
    }
    if (isDirty) {
        TryUpdateCullingBuffer(context);
    }
    // An earlier culling job has to end before the counts are cleared, or it could still write to
    // them afterwards.
    patchCulling.TryCompleteJob();
    ClearPass(context);
    CullingPatchPass(context);
}

// Records one instanced draw for each mesh LOD that has visible patches, from the results of the
// last culling.
void TerrainLayerRendererCPU::Draw(PipelineContext& context) {
    if (!IsDraw(context)) {
        return;
    }
    TryCreateMaterial(context);
    // Has to run before isDirty is cleared below, as it does nothing on a clean renderer. It also
    // runs for a layer that is too large to draw, which thus still gets its collider.
    TerrainLayerRenderer::TryUpdateTerrainCollider(nullptr);
    if (patchLodMeshs.empty() && !skipLayer) {
        return;  // Not prepared for this camera yet: the rebuild is still due.
    }
    isDirty = false;
    if (skipLayer || !material) {
        return;
    }
    const bool lightmapped = terrainData.lightmapIndex >= 0;
    if (!lightmapped) {
        // One property block serves all LODs in this case; otherwise the loop below fills a block
        // for each.
        UpdateMaterialProperty(context, nullptr, false, false);
    }
    // From here on the levels, counts and ids are read, so the culling must have finished.
    patchCulling.TryCompleteJob();

    const TerrainShaderID& ids = TerrainShaderID::Get();
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    const Engine::Vector3 terrainPos = object->GetTransform().Position();
    patchLodLevelBuffer->SetElements(patchsLodLevelArray);
    const std::shared_ptr<Engine::CommandBuffer> cmd = Engine::CommandBufferPool::Get("TerrainLayer");
    cmd->SetGlobalBuffer(ids.PatchsPosOSArrayPerDraw, patchPosOSBuffer);
    cmd->SetGlobalBuffer(ids.PatchsLodLevelArrayPerDraw, patchLodLevelBuffer);
    cmd->SetGlobalTexture(ids.HeightmapTexture, Engine::Ref<Engine::Texture>(terrainData.heightmap.GetHeightmap()));
    cmd->SetGlobalTexture(ids.NormalmapTexture, Engine::Ref<Engine::Texture>(terrainData.heightmap.normalmap));
    cmd->SetGlobalVector(ids.TerrainPos, Point(terrainPos));
    cmd->SetGlobalVector(ids.TerrainSize, Point(terrainData.terrainSize));
    cmd->SetGlobalVector(ids.PatchSize, {static_cast<float>(terrainData.patchSize.x),
                                         static_cast<float>(terrainData.patchSize.y), 0.0f, 0.0f});
    cmd->SetGlobalFloat(ids.HeightmapResoulution, static_cast<float>(terrainData.heightmap.heightmapResolution));
    // Without a caustics texture neither global is touched.
    if (terrainData.causticsTex) {
        cmd->SetGlobalTexture(ids.CausticsTexture, Engine::Ref<Engine::Texture>(terrainData.causticsTex));
        cmd->SetGlobalVectorArray(ids.CausticsFlow, terrainData.causticsArray);
    }
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_MASK"), static_cast<bool>(terrainLayer.maskTexture));
    for (size_t lod = 0; lod < patchLodMeshs.size(); ++lod) {
        // Ids start at the front of each LOD's own buffer, so the offset is 0 for all of them.
        cmd->SetGlobalFloat(ids.PatchIdOffset, 0.0f);
        const uint32_t visible = InstanceCount(static_cast<int>(lod));
        if (visible == 0) {
            continue;
        }
        cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), true);
        // Each LOD has its own id buffer: the draws run after all of them are recorded.
        patchIdsBuffers[lod]->SetData(Engine::ByteView(
            reinterpret_cast<const uint8_t*>(patchIds.data() + lod * kIdVectors), kIdVectors * sizeof(glm::uvec4)));
        cmd->SetGlobalBuffer(ids.PatchIdsPerDraw, patchIdsBuffers[lod]);
        // Refilled for each LOD, so the probes are sampled at the patches of this draw alone.
        postions.clear();
        for (uint32_t k = 0; k < visible; ++k) {
            // Unpacks the k-th visible id: k = 9 lies in vector 2, component 1 of this LOD's
            // block.
            const uint32_t patch = patchIds[lod * kIdVectors + k / 4][static_cast<int>(k % 4)];
            const Engine::Vector2 corner = patchsPosOSArray[patch];
            Engine::Matrix4x4& matrix = matrices[k];
            matrix = Engine::Matrix4x4(1.0f);
            // The fourth column holds the translation. The corner's second component goes to z; y
            // stays at the terrain's base, because the ground height is not part of the matrix.
            matrix[3] = {terrainPos.x + corner.x, terrainPos.y, terrainPos.z + corner.y, 1.0f};
            postions.push_back(Engine::Vector3(matrix[3]));
        }
        const Engine::PropertySheet* block = &propertyBlock;
        if (lightmapped) {
            // Each LOD keeps a block of its own. The next round clears and refills propertyBlock,
            // and the draw already recorded must not see those values.
            std::unique_ptr<Engine::PropertySheet>& own = materialPropertyBlockDic[static_cast<int>(lod)];
            if (!own) {
                own = std::make_unique<Engine::PropertySheet>();
            }
            // Called again for each LOD because it clears the block, and with it the probe values
            // of the previous one.
            UpdateMaterialProperty(context, nullptr, false, false);
            LightProbeUtility::SampleLightProbe(postions, propertyBlock);
            own->CopyFrom(propertyBlock);
            block = own.get();
        }
        cmd->DrawMeshInstancedProcedural(patchLodMeshs[lod], 0, material, 0, static_cast<int>(visible), block);
    }
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
}

void TerrainLayerRendererCPU::DrawShadowCaster(PipelineContext& context, const Engine::Matrix4x4& viewProjection) {
    // The skipLayer test is needed because a refused rebuild clears the ground ranges but not the
    // meshes of an earlier one; without it the old meshes would be drawn as a rectangle of
    // patches.
    if (IsDraw(context) && !skipLayer) {
        DrawPatchShadows(context, terrainData.heightmap.GetHeightmap(), viewProjection);
    }
}

// Draws the whole mesh into every cascade without testing whether it reaches the tile. The
// material is made in Draw, so until one exists the object casts nothing here.
void TerrainLayerMeshRendererCPU::DrawShadowCaster(PipelineContext& context,
                                                   const Engine::Matrix4x4& /*viewProjection*/) {
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    if (!material || !object || !object->ActiveInHierarchy() || !context.context) {
        return;
    }
    const Engine::Ref<Engine::MeshFilter> filter = object->GetComponent<Engine::MeshFilter>();
    const int pass = material->FindPass("ShadowCaster");
    if (!filter || !filter->SharedMesh() || pass < 0) {
        return;
    }
    const std::shared_ptr<Engine::CommandBuffer> cmd = Engine::CommandBufferPool::Get("TerrainLayer(Shadow)");
    // The mesh is placed by its own matrix and has no patch ids, so the keyword is turned off
    // whatever an earlier draw left.
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), false);
    cmd->DrawMesh(filter->SharedMesh(), object->GetTransform().LocalToWorld(), material, 0, pass);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
}

// Takes over the drawing of the layer object's mesh. The order matters: the mask is saved before
// it is zeroed, and the collider is updated before isDirty is cleared.
void TerrainLayerMeshRendererCPU::Draw(PipelineContext& context) {
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    if (!object || !object->ActiveInHierarchy() || !context.context) {
        return;
    }
    const Engine::Ref<Engine::MeshRenderer> meshRenderer = object->GetComponent<Engine::MeshRenderer>();
    const Engine::Ref<Engine::MeshFilter> filter = object->GetComponent<Engine::MeshFilter>();
    if (!meshRenderer || !filter || !filter->SharedMesh()) {
        return;
    }
    // Saves the mask once. On later draws it already reads 0, and saving that would lose the value
    // Dispose has to restore.
    if (!oldMeshRenderer && meshRenderer->RenderingLayerMask() != 0) {
        oldMeshRenderer = meshRenderer;
        oldRenderingLayerMask = meshRenderer->RenderingLayerMask();
    }
    // The pipeline's own passes skip the object: this renderer draws it.
    meshRenderer->SetRenderingLayerMask(0);
    if (!material && context.terrainSetting && context.terrainSetting->patch.shader) {
        material = Engine::Create<Engine::Material>(context.terrainSetting->patch.shader);
        material->SetName("TerrainLayerMesh");
        // Set once at creation: this material draws an ordinary mesh and not the patch grid.
        material->SetFloat("_PatchMesh", 0.0f);
    }
    if (!material) {
        return;
    }
    const std::shared_ptr<Engine::CommandBuffer> cmd = Engine::CommandBufferPool::Get("TerrainLayer");
    // The true argument adds light probes sampled at the object's position; the lightmap and
    // reflection probes come from this class's own versions of the hooks.
    UpdateMaterialProperty(context, meshRenderer.Get(), true, false);
    TryUpdateTerrainCollider(filter->SharedMesh());
    // Looked up once and then kept, since the index stays the same for the material's shader.
    if (passIndex < 0) {
        passIndex = material->FindPass("Forward");
    }
    cmd->SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), false);
    cmd->DrawMesh(filter->SharedMesh(), object->GetTransform().LocalToWorld(), material, 0, passIndex, &propertyBlock);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
    isDirty = false;
}

// The reverse of the base version: the height field goes and the collider follows the drawn mesh
// itself. It depends on isDirty alone and does not look at colliderCurrent.
void TerrainLayerMeshRendererCPU::TryUpdateTerrainCollider(const Engine::Ref<Engine::Mesh>& mesh) {
    if (!isDirty) {
        return;
    }
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    if (!object) {
        return;
    }
    if (const Engine::Ref<Engine::HeightFieldCollider> field = object->GetComponent<Engine::HeightFieldCollider>()) {
        Engine::DestroyImmediate(field);
    }
    object->GetOrAddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);
}

// The index and the scale and offset come from the mesh renderer, not from the terrain data. A
// null renderer gives index -1, which ends in the branch that turns the keyword off.
void TerrainLayerMeshRendererCPU::UpdateLightmapMaterialProperty(Engine::MeshRenderer* meshRenderer) {
    const auto& lightmaps = Engine::Service<Engine::LightmapSettings>().lightmaps;
    const int index = meshRenderer ? meshRenderer->LightmapIndex() : -1;
    if (index >= 0 && static_cast<size_t>(index) < lightmaps.size() &&
        lightmaps[static_cast<size_t>(index)].lightmapColor) {
        propertyBlock.SetTexture(Engine::PropertyId("_Lightmap"), lightmaps[static_cast<size_t>(index)].lightmapColor);
        propertyBlock.SetVector(Engine::PropertyId("_LightmapST"), meshRenderer->LightmapScaleOffset());
        material->EnableKeyword("LIGHTMAP_ON");
        return;
    }
    material->DisableKeyword("LIGHTMAP_ON");
}

// Writes only the slots it finds a probe for; the others stay as UpdateMaterialProperty left them
// when it cleared the block.
void TerrainLayerMeshRendererCPU::UpdateReflectionProbesMaterialProperty(PipelineContext& /*context*/,
                                                                         Engine::MeshRenderer* meshRenderer) {
    if (!meshRenderer) {
        return;
    }
    // The probes whose boxes hold the renderer, nearest first; the first two with a texture fill the two slots.
    const Engine::Vector3 at = meshRenderer->GetTransform().Position();
    // The list is a member so that its storage is reused; its pointers are collected anew on each
    // call.
    nearProbes.clear();
    for (const Engine::ReflectionProbe* probe : Engine::ReflectionProbe::EnabledProbes()) {
        if (probe->WorldBounds().Contains(at)) {
            nearProbes.push_back(probe);
        }
    }
    // The stable sort keeps probes at equal distance in their listed order, so the choice does not
    // flicker between draws.
    std::ranges::stable_sort(nearProbes, [&](const Engine::ReflectionProbe* a, const Engine::ReflectionProbe* b) {
        return glm::distance(a->WorldBounds().center, at) < glm::distance(b->WorldBounds().center, at);
    });
    int slot = 0;
    for (const Engine::ReflectionProbe* probe : nearProbes) {
        // A probe without a texture does not use up a slot: if the second of three has none, the
        // first fills slot 0 and the third slot 1. Both get the full weight of 1.
        if (slot < 2 && probe->ProbeTexture()) {
            UpdateReflectionProbeMaterialProperty(*probe, slot++, 1.0f);
        }
    }
}

void TerrainLayerMeshRendererCPU::Dispose() {
    TerrainLayerRenderer::Dispose();
    // Gives the object back to the pipeline's own passes. If its mask was already 0 when first
    // seen, nothing was saved and nothing is restored.
    if (oldMeshRenderer && oldRenderingLayerMask != 0) {
        oldMeshRenderer->SetRenderingLayerMask(oldRenderingLayerMask);
    }
    oldMeshRenderer = nullptr;
}

}  // namespace SrpEngine::Terrain
