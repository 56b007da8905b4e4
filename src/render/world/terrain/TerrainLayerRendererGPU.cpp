/*
 * Draws a terrain layer as instanced patches whose visibility and LOD are worked out by compute
 * kernels, with indirect draws taking their arguments from a GPU buffer. Prepare rebuilds the
 * buffers and textures when the layer is dirty, fills the heightmap texture once per rebuild, then
 * dispatches the clear and culling kernels. PreDraw and Draw issue their batches from the same
 * argument buffer and id texture, so Prepare has to succeed first; isPrepared carries that result.
 * Batches number twice the LOD meshes: the first half is drawn with the Forward pass, the second
 * half repeats the same meshes with Forward_Mid.
 */
#include "render/world/terrain/TerrainLayerRendererGPU.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/core/targets/RenderTextures.h"
#include "render/world/culling/GPUCullingUtility.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

namespace {

Engine::Vector4 Point(const Engine::Vector3& value) {
    return {value, 0.0f};
}

/// Records a command buffer, runs it, and gives it back.
template <class Record>
void Run(PipelineContext& context, std::string_view name, Record&& record) {
    // The recording callback has finished by the time Run returns, so callers can capture locals
    // by reference. The buffer goes back to the pool after Execute, and must not be kept by the
    // callback.
    const std::shared_ptr<Engine::CommandBuffer> cmd = Engine::CommandBufferPool::Get(name);
    record(*cmd);
    cmd->Execute(*context.context);
    Engine::CommandBufferPool::Release(cmd);
}

// Render textures come from the temporary pool and are returned to it, unlike the buffers below,
// which are created here and destroyed. Both helpers null the reference, so releasing twice does
// nothing the second time.
void ReleaseTexture(Engine::Ref<Engine::RenderTexture>& texture) {
    if (texture) {
        RenderTextures::ReleaseTemporary(texture);
    }
    texture = nullptr;
}

void ReleaseBuffer(Engine::Ref<Engine::GraphicsBuffer>& buffer) {
    if (buffer) {
        Engine::DestroyImmediate(buffer);
    }
    buffer = nullptr;
}

}  // namespace

TerrainLayerRendererGPU::TerrainLayerRendererGPU(TerrainLayer& layer, SRPTerrainData& data)
    : TerrainLayerRenderer(layer, data) {
    UpdateHeightFieldCollider();
}

TerrainLayerRendererGPU::~TerrainLayerRendererGPU() {
    // Calls the non-virtual cleanup directly. After an earlier Dispose the references are already
    // null and this has nothing left to release.
    ClearCpBuffers();
}

// These tests guard what the later stages dereference unchecked: the settings, the render context
// that Run executes on, the layer object whose transform is read, and the culling shader.
bool TerrainLayerRendererGPU::IsDraw(PipelineContext& context) {
    if (!context.terrainSetting || context.terrainSetting->patch.analyze.off || !context.context) {
        return false;
    }
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    return object && object->ActiveInHierarchy() && context.terrainSetting->patch.cullingShader;
}

// Leaves isHeithmapCreated alone. A caller that builds new textures afterwards must reset that
// flag, as Prepare does, or the new heightmap texture would never be filled.
void TerrainLayerRendererGPU::ClearCpBuffers() {
    patchGroundRanges.clear();
    ReleaseBuffer(heightsBuffer);
    ReleaseBuffer(patchBakeInfosBuffer);
    ReleaseBuffer(bufferWithArgs);
    ReleaseTexture(heightmapRWTex);
    ReleaseTexture(patchLodLevelRWTex);
    ReleaseTexture(patchIdsRWTex);
}

void TerrainLayerRendererGPU::Dispose() {
    TerrainLayerRenderer::Dispose();
    ClearCpBuffers();
}

// Creates the resources whose sizes depend on the patch grid, and expects the old ones to have
// been released. The order matters: patchCount first, then the LOD meshes, then batchCount,
// because the id texture is sized from both counts.
void TerrainLayerRendererGPU::UpdatePatchBuffer(PipelineContext& context) {
    patchCount = terrainData.PatchCount();
    TerrainHeightmap& heightmap = terrainData.heightmap;
    const std::vector<float>& heights = heightmap.GetHeights();
    const int resolution = heightmap.heightmapResolution;
    heightsBuffer = Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kStructured,
                                                           static_cast<int>(heights.size()), 4);
    heightsBuffer->SetElements(heights);
    heightmapRWTex = RenderTextures::GetRWTexture(resolution, resolution, "TerrainLayer_Heightmap",
                                                  Engine::RenderTextureFormat::RFloat);
    // The lower bound of 1 keeps the texture from having zero size when there are no patches.
    patchLodLevelRWTex = RenderTextures::GetRWTexture(std::max(patchCount, 1), "TerrainLayer_PatchLodLevel",
                                                      Engine::RenderTextureFormat::RFloat);
    UpdateMeshLod(context);
    // Two batches per mesh, one for each entry of shaderPass. With 3 meshes, batches 0 to 2 use
    // the first pass and 3 to 5 the second.
    batchCount = static_cast<int>(patchLodMeshs.size()) * 2;
    // Each batch owns patchCount consecutive slots, enough even if every patch lands in one batch.
    // With 6 batches and 100 patches there are 600 slots, and batch 4 starts at 400. Ids and
    // offsets travel as floats, which hold whole numbers exactly up to 16,777,216.
    patchIdsRWTex = RenderTextures::GetRWTexture(std::max(batchCount * patchCount, 1), "TerrainLayer_PatchIds",
                                                 Engine::RenderTextureFormat::RFloat);
    // Records of 12 bytes: the flags and the two heights, as scalars. Without baked bounds for every patch, the
    // kernel reads the measured ground range of each patch from here instead of walking its samples every frame.
    const bool baked = context.terrainSetting->patch.useBakeInfoInMobile && terrainData.HasBakeInfoForAllPatches();
    const int records = baked ? static_cast<int>(terrainData.patchBakeInfos.size()) : std::max(patchCount, 1);
    std::vector<float> packed(static_cast<size_t>(records) * 3, 0.0f);
    patchGroundRanges.assign(static_cast<size_t>(patchCount), Engine::Vector2(0.0f));
    const int columns = terrainData.PatchColumns();
    const auto side = static_cast<float>(terrainData.patchSize.x);
    for (int i = 0; i < records; ++i) {
        SRPTerrainData::PatchBakeInfo info;
        if (baked) {
            info = terrainData.patchBakeInfos[static_cast<size_t>(i)];
        } else if (i < patchCount) {
            info.keywordFlag = 0xFFFFFFFFu;
            // Patches are numbered row by row: with 8 columns and a side of 64, patch 10 is column
            // 2, row 1, and its corner is at (128, 64). The measured range is scaled by the
            // terrain height to give object-space heights.
            info.heightOS = terrainData.heightmap.RangeUnder(side * static_cast<float>(i % columns),
                                                             side * static_cast<float>(i / columns), side,
                                                             terrainData.terrainSize) *
                            terrainData.terrainSize.y;
        }
        // Baked records may outnumber the patches; the extra ones are uploaded but have no ground
        // range on the CPU.
        if (i < patchCount) {
            patchGroundRanges[static_cast<size_t>(i)] = info.heightOS;
        }
        // Copies the bits of the flags rather than converting the value. A numeric conversion to
        // float would round large flag values such as 0xFFFFFFFF and lose bits.
        std::memcpy(&packed[static_cast<size_t>(i) * 3], &info.keywordFlag, sizeof(float));
        packed[static_cast<size_t>(i) * 3 + 1] = info.heightOS.x;
        packed[static_cast<size_t>(i) * 3 + 2] = info.heightOS.y;
    }
    patchBakeInfosBuffer = Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kStructured, records, 12);
    patchBakeInfosBuffer->SetElements(packed);
}

// Needs batchCount and patchLodMeshs, so it runs after UpdatePatchBuffer. Batch b starts at
// element argsStride * b and takes its index range from mesh b % meshes.
void TerrainLayerRendererGPU::UpdateIndirectDrawArgsBuffer() {
    bufferWithArgsData.assign(static_cast<size_t>(argsStride * std::max(batchCount, 1)), 0u);
    const int meshes = static_cast<int>(patchLodMeshs.size());
    for (int b = 0; b < batchCount && meshes > 0; ++b) {
        const Engine::Mesh& mesh = *patchLodMeshs[static_cast<size_t>(b % meshes)];
        const Engine::SubMeshDescriptor& sub = mesh.GetSubMesh(0);
        const auto at = static_cast<size_t>(argsStride * b);
        bufferWithArgsData[at] = static_cast<uint32_t>(sub.indexCount);
        // The instance count starts at zero, so a batch draws nothing until the GPU writes a count
        // here. The start instance, the fifth argument, keeps the zero from assign.
        bufferWithArgsData[at + 1] = 0;
        bufferWithArgsData[at + 2] = static_cast<uint32_t>(sub.indexStart);
        bufferWithArgsData[at + 3] = static_cast<uint32_t>(sub.baseVertex);
    }
    bufferWithArgs = Engine::Create<Engine::GraphicsBuffer>(
        Engine::GraphicsBuffer::kIndirectArguments | Engine::GraphicsBuffer::kStructured,
        static_cast<int>(bufferWithArgsData.size()), 4);
    bufferWithArgs->SetElements(bufferWithArgsData);
}

void TerrainLayerRendererGPU::Prepare(PipelineContext& context) {
    // Cleared first so that an early return also disables this frame's draws. When IsDraw fails,
    // isDirty is left as it is, and a pending rebuild waits until the layer can be drawn again.
    isPrepared = false;
    if (!IsDraw(context)) {
        return;
    }
    isPrepared = true;
    TryCreateMaterial(context);
    if (isDirty) {
        // The rebuild replaces the heightmap texture, so its contents have to be generated again
        // below.
        isHeithmapCreated = false;
        ClearCpBuffers();
        hasGrid = terrainData.CheckPatchGrid();
        if (hasGrid) {
            UpdatePatchBuffer(context);
            UpdateIndirectDrawArgsBuffer();
        }
    }
    // Clearing isDirty here means the grid is not checked again on every frame; the layer stays
    // undrawn until something marks it dirty.
    if (!hasGrid) {
        isPrepared = false;
        isDirty = false;
        return;
    }
    TerrainLayerRenderer::TryUpdateTerrainCollider(nullptr);

    const TerrainShaderID& ids = TerrainShaderID::Get();
    const Engine::Ref<Engine::ComputeShader>& cs = context.terrainSetting->patch.cullingShader;
    const int resolution = terrainData.heightmap.heightmapResolution;
    // The CPU heights are needed just for the dispatch that fills the texture. Their buffer is
    // kept through that Prepare call and released on the next one, after the dispatch has been
    // submitted.
    if (isHeithmapCreated) {
        ReleaseBuffer(heightsBuffer);
    } else {
        const int kernel = cs->FindKernel("CSTerrainCreateHeightmap");
        Run(context, "CreateHeightmap(GPUDriven)", [&](Engine::CommandBuffer& cmd) {
            cmd.SetComputeIntParam(cs, ids.HeightmapResoulution, resolution);
            cmd.SetComputeBufferParam(cs, kernel, ids.Heights, heightsBuffer);
            cmd.SetComputeTextureParam(cs, kernel, ids.HeightmapTexture,
                                       Engine::RenderTargetIdentifier{heightmapRWTex});
            // The kernel walks the remainder past the last whole group itself.
            cmd.DispatchCompute(cs, kernel, std::max(resolution / 8, 1), std::max(resolution / 8, 1), 1);
        });
        isHeithmapCreated = true;
    }

    const int clear = cs->FindKernel("CSTerrainPatchClear");
    // Goes before culling because both kernels are bound to the same argument buffer, which
    // persists between frames. Swapping the two would run the clear over the results of culling.
    Run(context, "TerrainLayer(GPUDriven)", [&](Engine::CommandBuffer& cmd) {
        cmd.SetComputeIntParam(cs, ids.PatchBatchCount, batchCount);
        cmd.SetComputeBufferParam(cs, clear, ids.BufferWithArgs, bufferWithArgs);
        cmd.DispatchCompute(cs, clear, 1, 1, 1);
    });

    const int culling = cs->FindKernel("CSTerrainPatchCulling");
    // In an edit-mode view, culling and LOD use the main camera when there is one, so that view
    // shows the patches chosen for the main camera instead of for itself.
    const bool sceneViewDebug = context.isEditModeCamera && Cameras::mainCamera() != nullptr;
    Engine::Camera* viewer = sceneViewDebug ? Cameras::mainCamera() : context.camera;
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    const bool useBakeInfo =
        context.terrainSetting->patch.useBakeInfoInMobile && terrainData.HasBakeInfoForAllPatches();
    Run(context, "TerrainLayer(GPUDriven)", [&](Engine::CommandBuffer& cmd) {
        cmd.SetComputeIntParam(cs, ids.PatchUseBakeInfo, useBakeInfo ? 1 : 0);
        cmd.SetComputeBufferParam(cs, culling, ids.PatchBakeInfoArray, patchBakeInfosBuffer);
        cmd.SetComputeTextureParam(cs, culling, ids.PatchsLodLevelRWTex,
                                   Engine::RenderTargetIdentifier{patchLodLevelRWTex});
        cmd.SetComputeIntParam(cs, ids.PatchsPosOSArraySize, patchCount);
        cmd.SetComputeTextureParam(cs, culling, ids.PatchIdsRWTex, Engine::RenderTargetIdentifier{patchIdsRWTex});
        cmd.SetComputeBufferParam(cs, culling, ids.BufferWithArgs, bufferWithArgs);
        cmd.SetComputeTextureParam(cs, culling, ids.HeightmapTexture, Engine::RenderTargetIdentifier{heightmapRWTex});
        cmd.SetComputeVectorParam(cs, ids.TerrainPos, Point(object->GetTransform().Position()));
        cmd.SetComputeVectorParam(cs, ids.TerrainSize, Point(terrainData.terrainSize));
        cmd.SetComputeVectorParam(
            cs, ids.PatchSize,
            {static_cast<float>(terrainData.patchSize.x), static_cast<float>(terrainData.patchSize.y), 0.0f, 0.0f});
        cmd.SetComputeIntParam(cs, ids.HeightmapResoulution, resolution);
        cmd.SetComputeVectorArrayParam(cs, ids.PatchLodSettingArray, meshLodSettings);
        cmd.SetComputeIntParam(cs, ids.PatchMaxLodCount, meshLodCount);
        Culling::GPUCullingUtility::UseFrustumCulling(context, cmd, cs, sceneViewDebug);
        Culling::GPUCullingUtility::UseHizCulling(context, cmd, cs, culling, sceneViewDebug);
        const Engine::Vector3 eye = viewer ? viewer->GetTransform().Position() : Engine::kZero;
        cmd.SetComputeVectorParam(cs, ids.CameraPos, Point(eye));
        // Rounds up to groups of 64 so that a partial last group is still dispatched: 64 patches
        // give 1 group, 65 give 2.
        cmd.DispatchCompute(cs, culling, (patchCount + 63) / 64, 1, 1);
    });

    // A pass index of -1 stands for no material. PreDraw tests for it and Draw then treats the
    // depth pass as absent.
    depthShaderPass = material ? material->FindPass("DepthOnly") : -1;
    shaderPass = {material ? material->FindPass("Forward") : -1, material ? material->FindPass("Forward_Mid") : -1};
    isDirty = false;
}

// Called inside both the depth and the colour command buffers, so each sets up its own inputs. It
// reads the layer object without a check, relying on the test made in Prepare.
void TerrainLayerRendererGPU::BindDrawGlobals(Engine::CommandBuffer& cmd, PipelineContext& /*context*/) {
    const TerrainShaderID& ids = TerrainShaderID::Get();
    cmd.SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_MASK"), static_cast<bool>(terrainLayer.maskTexture));
    cmd.SetGlobalTexture(ids.PatchsLodLevelRWTex, Engine::RenderTargetIdentifier{patchLodLevelRWTex});
    cmd.SetGlobalTexture(ids.PatchIdsRWTex, Engine::RenderTargetIdentifier{patchIdsRWTex});
    cmd.SetGlobalTexture(ids.HeightmapTexture, Engine::RenderTargetIdentifier{heightmapRWTex});
    cmd.SetGlobalTexture(ids.NormalmapTexture, Engine::Ref<Engine::Texture>(terrainData.heightmap.normalmap));
    const Engine::Ref<Engine::GameObject> object = terrainLayer.layerObject();
    cmd.SetGlobalVector(ids.TerrainPos, Point(object->GetTransform().Position()));
    cmd.SetGlobalVector(ids.TerrainSize, Point(terrainData.terrainSize));
    cmd.SetGlobalVector(ids.PatchSize, {static_cast<float>(terrainData.patchSize.x),
                                        static_cast<float>(terrainData.patchSize.y), 0.0f, 0.0f});
    cmd.SetGlobalFloat(ids.HeightmapResoulution, static_cast<float>(terrainData.heightmap.heightmapResolution));
    if (terrainData.causticsTex) {
        cmd.SetGlobalTexture(ids.CausticsTexture, Engine::Ref<Engine::Texture>(terrainData.causticsTex));
        cmd.SetGlobalVectorArray(ids.CausticsFlow, terrainData.causticsArray);
    }
    // Off because this path supplies patch ids through a texture, while the CPU-driven one uploads
    // them in constant buffers.
    cmd.SetShaderKeyword(Engine::PropertyId("ENABLE_TERRAIN_CBUFFER"), false);
}

void TerrainLayerRendererGPU::PreDraw(PipelineContext& context) {
    // isPrepared is tested first on purpose: it implies that terrainSetting was found non-null,
    // which the later condition dereferences.
    if (!isPrepared || depthShaderPass < 0 || !context.terrainSetting->patch.usePreZPass || !material) {
        return;
    }
    const TerrainShaderID& ids = TerrainShaderID::Get();
    const int meshes = static_cast<int>(patchLodMeshs.size());
    Run(context, "TerrainLayer(GPUDriven+PreZ)", [&](Engine::CommandBuffer& cmd) {
        BindDrawGlobals(cmd, context);
        for (int b = 0; b < batchCount && meshes > 0; ++b) {
            // Points the shader at the batch's own slice of the id texture; it must match the
            // layout sized in UpdatePatchBuffer.
            cmd.SetGlobalFloat(ids.PatchIdOffset, static_cast<float>(patchCount * b));
            // The last argument is a byte offset: five arguments of 4 bytes make 20 per batch, so
            // batch 4 reads from byte 80. It has to change together with argsStride.
            cmd.DrawMeshInstancedIndirect(patchLodMeshs[static_cast<size_t>(b % meshes)], 0, material, depthShaderPass,
                                          bufferWithArgs, 20 * b);
        }
    });
}

void TerrainLayerRendererGPU::DrawShadowCaster(PipelineContext& context, const Engine::Matrix4x4& viewProjection) {
    // The heightmap texture must already be filled, as the shadow draw is given it as its source
    // of heights.
    if (isPrepared && isHeithmapCreated) {
        DrawPatchShadows(context, heightmapRWTex, viewProjection);
    }
}

void TerrainLayerRendererGPU::Draw(PipelineContext& context) {
    if (!isPrepared || !material) {
        return;
    }
    // Repeats the conditions under which PreDraw draws, so the material and the keyword below
    // assume a depth prepass exactly when one is enabled.
    const bool preZ = depthShaderPass >= 0 && context.terrainSetting->patch.usePreZPass;
    UpdateMaterialProperty(context, nullptr, true, preZ);
    const TerrainShaderID& ids = TerrainShaderID::Get();
    const int meshes = static_cast<int>(patchLodMeshs.size());
    Run(context, "TerrainLayer(GPUDriven)", [&](Engine::CommandBuffer& cmd) {
        cmd.SetShaderKeyword(Engine::PropertyId("_OFF_ALPHA_TEST"), preZ);
        BindDrawGlobals(cmd, context);
        for (int b = 0; b < batchCount && meshes > 0; ++b) {
            cmd.SetGlobalFloat(ids.PatchIdOffset, static_cast<float>(patchCount * b));
            // Uses the same mesh and argument record as the depth pass for this batch. The
            // quotient picks the pass: with 3 meshes, batch 4 draws mesh 1 with pass entry 1. The
            // loop condition keeps meshes from being zero in either division.
            cmd.DrawMeshInstancedIndirect(patchLodMeshs[static_cast<size_t>(b % meshes)], 0, material,
                                          shaderPass[static_cast<size_t>(b / meshes)], bufferWithArgs, 20 * b,
                                          &propertyBlock);
        }
    });
}

}  // namespace SrpEngine::Terrain
