/*
 * Builds the GPU resources for one detail object, culls its points in a compute shader and draws
 * the survivors with indirect instancing. For each camera, Prepare runs first: it rebuilds the
 * buffers if the object is dirty, then records and executes the culling. PreDraw and Draw then
 * issue one indirect draw per LOD batch and do nothing unless that Prepare succeeded. The kernels
 * and the draws share the argument buffer and two textures, one with the matrices and one with the
 * point indices of each batch. Where asynchronous read-back is supported, counters copied back to
 * the CPU let the draws skip batches that have had no visible points.
 */
#include "render/world/detail/TerrainDetailRendererGPU.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"
#include "render/core/targets/RenderTextures.h"
#include "render/world/culling/GPUCullingUtility.h"
#include "render/world/detail/DetailSettingOf.h"
#include "render/world/detail/DetailShaderIDs.h"

namespace SrpEngine::Terrain {

namespace {

// Items per thread group assumed by every dispatch here. It has to match the thread count the
// kernels declare: with fewer threads per group, the last items would not be processed.
constexpr int32_t kGroupSize = 64;
// One single-channel texel per element of a 4x4 matrix.
constexpr int32_t kMatrixTexels = 16;

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("TerrainDetailRendererGPU");
}

// Rounds up, so a partly filled group is still dispatched: 64 items give 1 group, 65 give 2, and 0
// give 0.
int32_t Groups(int32_t items) {
    return (items + kGroupSize - 1) / kGroupSize;
}

// An empty list still gets a buffer of one element, so there is something to bind to the kernels.
Engine::Ref<Engine::GraphicsBuffer> Buffer(int target, int count, int stride) {
    return Engine::Create<Engine::GraphicsBuffer>(target, std::max(count, 1), stride);
}

// FindPass reports a missing pass as a negative index; the fallback then keeps a less specific
// pass in use.
int32_t PassOr(const Engine::Material& material, std::string_view name, int32_t fallback) {
    const int32_t pass = material.FindPass(name);
    return pass >= 0 ? pass : fallback;
}

}  // namespace

// The shared pointer holds the address of this object, not the object itself, so it controls no
// lifetime. It gives read-back callbacks something to test before they touch the renderer.
TerrainDetailRendererGPU::TerrainDetailRendererGPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData)
    : TerrainDetailRenderer(detailObject, terrainData), self(std::make_shared<TerrainDetailRendererGPU*>(this)) {}

// The qualified call names this class's own Dispose, as virtual dispatch in a destructor would
// reach no further anyway. It returns at once if the owner has already disposed the renderer.
TerrainDetailRendererGPU::~TerrainDetailRendererGPU() {
    TerrainDetailRendererGPU::Dispose();
}

// Only the main camera and edit-mode views are served. A renderer that is already built skips
// CheckValid; a dirty one must pass it before a rebuild is tried.
bool TerrainDetailRendererGPU::IsDraw(const PipelineContext& context) const {
    if (hasDisposed || (!context.isMainCamera && !context.isEditModeCamera)) {
        return false;
    }
    if (DetailSettingOf(context).analyze.off) {
        return false;
    }
    return !isDirty || CheckValid();
}

void TerrainDetailRendererGPU::Prepare(PipelineContext& context) {
    // Cleared first, so that each early return below also turns off PreDraw and Draw for this
    // camera instead of leaving them the previous camera's culling.
    isPrepared = false;
    if (!IsDraw(context)) {
        return;
    }
    if (isDirty) {
        // On failure isDirty stays set, so the build is tried again at the next Prepare.
        if (!TryUpdateBuffer(context)) {
            return;
        }
        isDirty = false;
    }
    const Engine::Ref<Engine::ComputeShader>& shader = DetailSettingOf(context).gpuSetting.cullingShader;
    // Without a culling shader the built buffers are kept. A shader assigned later starts with the
    // packing step and needs no rebuild.
    if (!shader || !objToWorldBuffer) {
        return;
    }
    // The engine has no separate compute queue: the culling runs in order with the frame's other work.
    const auto cmd = Engine::CommandBufferPool::Get("TerrainDetailCulling(GPUDriven)");
    RecordCulling(context, *cmd);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    isPrepared = true;
    // Set after recording, so the first culling requests no read-back; the draws that follow and
    // the next recording use the new value.
    isUseReadback = SystemInfos::IsSupportsAsyncGPUReadback();
}

// Rebuilds everything from scratch. The old resources go first, so a failed build leaves null
// handles, not data of the previous object state.
bool TerrainDetailRendererGPU::TryUpdateBuffer(const PipelineContext& context) {
    const DetailSetting::GpuSetting& gpu = DetailSettingOf(context).gpuSetting;
    isPacked = false;
    ClearCpBuffers();
    if (!FitsMatrixTexture()) {
        return false;
    }
    if (!GatherDetailInfo(gpu.densityCulling.tileSize, true) || !material || !mesh) {
        return false;
    }
    GatherLodInfo(gpu.detailLod);
    // One batch per LOD level. Each batch index is therefore also a valid index into the
    // three-element LOD arrays.
    batchCount = lodCount;
    const auto count = static_cast<int32_t>(objToWorldMatrixs.size());

    objToWorldBuffer = Buffer(Engine::GraphicsBuffer::kStructured, count, sizeof(Engine::Matrix4x4));
    objToWorldBuffer->SetElements(objToWorldMatrixs);
    // 32-bit texels: half floats would round world positions beyond 2048 and tile and point indices.
    objToWorldRWTex = RenderTextures::GetRWTexture(kMatrixTexels * count, "TerrainDetail_ObjToWorldMatrixs",
                                                   Engine::RenderTextureFormat::RFloat);
    // Each batch has room for all points, since they may all land in one level. With 1000 points
    // and 3 batches the texture has 3000 texels, and the batches start at 0, 1000 and 2000. At
    // most 3 texels per point are needed here, so the limit checked for 16 matrix texels covers
    // this texture too.
    objToWorldIndicesRWTex = RenderTextures::GetRWTexture(count * batchCount, "TerrainDetail_ObjToWorldIndices",
                                                          Engine::RenderTextureFormat::RFloat);

    bufferWithArgsData.assign(static_cast<size_t>(argsStride * batchCount), 0u);
    for (int32_t batch = 0; batch < batchCount; ++batch) {
        const Engine::Mesh& drawn = *lodMeshs[static_cast<size_t>(batch)];
        const Engine::SubMeshDescriptor sub =
            drawn.SubMeshCount() > 0 ? drawn.GetSubMesh(0) : Engine::SubMeshDescriptor{};
        // Five values per batch in the standard indexed indirect layout: index count, instance
        // count, first index, base vertex, first instance. Batch 2 starts at element 10. The
        // instance count stays 0 here, because it depends on the culling.
        uint32_t* args = &bufferWithArgsData[static_cast<size_t>(argsStride * batch)];
        args[0] = static_cast<uint32_t>(sub.indexCount);
        args[2] = static_cast<uint32_t>(sub.indexStart);
        args[3] = static_cast<uint32_t>(sub.baseVertex);
    }
    // Needs both usages: the kernels bind it as a structured buffer and the draws read their
    // arguments from it.
    bufferWithArgs = Buffer(Engine::GraphicsBuffer::kIndirectArguments | Engine::GraphicsBuffer::kStructured,
                            argsStride * batchCount, sizeof(uint32_t));
    bufferWithArgs->SetElements(bufferWithArgsData);

    // The length of bornIndices sizes all three tile buffers, so the positions and counters must
    // have one entry per born index.
    const auto tileCount = static_cast<int32_t>(tiles.bornIndices->size());
    ownTilesBuffer = Buffer(Engine::GraphicsBuffer::kStructured, tileCount, sizeof(int32_t));
    ownTilesBuffer->SetElements(*tiles.bornIndices);
    ownTilesPositionBuffer = Buffer(Engine::GraphicsBuffer::kStructured, tileCount, sizeof(Engine::Vector4));
    ownTilesPositionBuffer->SetElements(*tiles.tilesPositions);
    ownTilesCounterBuffer = Buffer(Engine::GraphicsBuffer::kStructured, tileCount, sizeof(int32_t));
    ownTilesCounterBuffer->SetElements(*tiles.counters);
    // Zero marks a batch as empty. With read-back in use, DrawBatches skips each batch until a
    // read-back brings a count above zero.
    lodVisibleCounters.assign(static_cast<size_t>(batchCount), 0u);
    lodVisibleCounterBuffer = Buffer(Engine::GraphicsBuffer::kStructured, batchCount, sizeof(uint32_t));
    lodVisibleCounterBuffer->SetElements(lodVisibleCounters);
    return true;
}

bool TerrainDetailRendererGPU::FitsMatrixTexture() {
    // Checked before gathering, which is the costly part, since a renderer that cannot draw asks again every frame.
    const int64_t points = detailObject->DetailisObjCount();
    const int64_t most = RenderTextures::MaxRWTextureCount() / kMatrixTexels;
    if (points <= most) {
        // Fitting again rearms the message, so a later excess is logged once more.
        tooManyReported = false;
        return true;
    }
    // The exchange sets the flag and returns its old value, so the error is logged once, not on
    // each retry.
    if (!std::exchange(tooManyReported, true)) {
        Log().LogError(
            "[TerrainDetailRendererGPU] {0} points are more than the matrix texture holds ({1}); the "
            "detail is not drawn",
            points, most);
    }
    return false;
}

void TerrainDetailRendererGPU::GatherLodInfo(const DetailSetting::DetailLod& detailLod) {
    // All three levels first get the base mesh and passes, so a level without its own mesh or pass
    // still has something to draw with.
    lodShaders.fill(PassOr(*material, "Forward", lodShaders[0]));
    lodMeshs.fill(mesh);
    lodCount = 1;
    // Stays negative when the material has no such pass; PreDraw and Draw test level 0 to decide
    // whether there is a depth pass.
    depthOnlyLodShaders.fill(material->FindPass("DepthOnly"));
    if (!detailLod.useLod) {
        return;
    }
    if (meshLod1) {
        lodMeshs[1] = meshLod1;
        lodCount = 2;
        lodShaders[1] = PassOr(*material, "Forward_Mid", lodShaders[1]);
        depthOnlyLodShaders[1] = PassOr(*material, "DepthOnly_Mid", depthOnlyLodShaders[1]);
    }
    // Tested independently of meshLod1. With just meshLod2 present, lodCount is 3 and level 1
    // draws the base mesh with the base passes.
    if (meshLod2) {
        lodMeshs[2] = meshLod2;
        lodCount = 3;
        lodShaders[2] = PassOr(*material, "Forward_Low", lodShaders[2]);
        depthOnlyLodShaders[2] = PassOr(*material, "DepthOnly_Low", depthOnlyLodShaders[2]);
    }
}

// Records packing, clearing and culling in that order: culling must find the counters and
// arguments already reset for this camera.
void TerrainDetailRendererGPU::RecordCulling(PipelineContext& context, Engine::CommandBuffer& cmd) {
    const DetailShaderIDs& ids = DetailShaderIDs::Get();
    const DetailSetting::GpuSetting& gpu = DetailSettingOf(context).gpuSetting;
    const Engine::Ref<Engine::ComputeShader>& cs = gpu.cullingShader;
    const auto count = static_cast<int32_t>(objToWorldMatrixs.size());
    const auto tileCount = static_cast<int32_t>(tiles.bornIndices->size());

    // The matrices change only with a rebuild, which resets isPacked, so copying them into the
    // texture once is enough.
    if (!isPacked) {
        const int packing = cs->FindKernel("CSTerrainDetailPacking");
        cmd.SetComputeIntParam(cs, ids.ObjectToWorldArraySize, count);
        cmd.SetComputeBufferParam(cs, packing, ids.ObjectToWorldArray, objToWorldBuffer);
        cmd.SetComputeTextureParam(cs, packing, ids.ObjectToWorldRWTex,
                                   Engine::RenderTargetIdentifier{objToWorldRWTex});
        cmd.DispatchCompute(cs, packing, Groups(count), 1, 1);
        isPacked = true;
    }

    const int clear = cs->FindKernel("CSTerrainDetailClear");
    cmd.SetComputeIntParam(cs, ids.DetailBatchCount, batchCount);
    cmd.SetComputeBufferParam(cs, clear, ids.BufferWithArgs, bufferWithArgs);
    cmd.SetComputeBufferParam(cs, clear, ids.DetailOwnTilesCounters, ownTilesCounterBuffer);
    cmd.SetComputeIntParam(cs, ids.DetailOwnTilesCountersSize, tileCount);
    // At least one group runs even with no tiles, because the same kernel also has the draw
    // arguments bound. 130 tiles give 3 groups.
    cmd.DispatchCompute(cs, clear, std::max(Groups(std::min(tileCount, gpu.maxCount)), 1), 1, 1);

    const int culling = cs->FindKernel("CSTerrainDetailCulling");
    // Points beyond maxCount are left out of the culling. With a maxCount of 100 and 500 points, 2
    // groups start 128 threads, so the array size is set again to pass the real limit of 100.
    const int32_t culled = std::min(gpu.maxCount, count);
    cmd.SetComputeIntParam(cs, ids.ObjectToWorldArraySize, culled);
    cmd.SetComputeBufferParam(cs, culling, ids.ObjectToWorldArray, objToWorldBuffer);
    cmd.SetComputeBufferParam(cs, culling, ids.BufferWithArgs, bufferWithArgs);
    const DetailSetting::DetailDensityCulling& density = gpu.densityCulling;
    // Maximum density comes before minimum, matching the order of near and far distance. When
    // density culling is off, both densities are 1, so distance makes no difference between them.
    const Engine::Vector4 densityParams =
        density.useDensityCulling
            ? Engine::Vector4(density.distance.min, density.distance.max, density.density.max, density.density.min)
            : Engine::Vector4(0.0f, 1000.0f, 1.0f, 1.0f);
    cmd.SetComputeVectorParam(cs, ids.DetailCulling, densityParams);
    cmd.SetComputeFloatParam(cs, ids.DetailMulDensity, density.mulDensity);
    cmd.SetComputeVectorParam(
        cs, ids.DetailLodParams,
        {gpu.detailLod.cameraDistance.min, gpu.detailLod.cameraDistance.max, gpu.detailLod.useLod ? 1.0f : 0.0f, 0.0f});
    cmd.SetComputeBufferParam(cs, culling, ids.DetailOwnTilesBornIndices, ownTilesBuffer);
    cmd.SetComputeBufferParam(cs, culling, ids.DetailOwnTilesPositions, ownTilesPositionBuffer);
    cmd.SetComputeBufferParam(cs, culling, ids.DetailOwnTilesCounters, ownTilesCounterBuffer);
    cmd.SetComputeBufferParam(cs, culling, ids.DetailLodVisibleCounters, lodVisibleCounterBuffer);
    cmd.SetComputeVectorParam(cs, ids.DetailBoundsExtents, Engine::Vector4(boundsExtents, 0.0f));
    cmd.SetComputeIntParam(cs, ids.DetailMaxLodCount, lodCount);
    // The counters gathered so far; they are never cleared, so a batch that once had points keeps drawing, and one
    // read a frame tells as much as one for each camera.
    if (isUseReadback && readbackFrame != Engine::Time::FrameCount()) {
        readbackFrame = Engine::Time::FrameCount();
        std::weak_ptr<TerrainDetailRendererGPU*> owner = self;
        Engine::AsyncGPUReadback::Request(lodVisibleCounterBuffer, [owner](Engine::AsyncGPUReadbackRequest& request) {
            if (const auto renderer = owner.lock()) {
                (*renderer)->OnRequestAsyncReadback(request);
            }
        });
    }
    // An edit-mode view culls what the main camera would see.
    Engine::Camera* main = Cameras::mainCamera();
    const bool isSceneViewDebug = context.isEditModeCamera && main;
    // An edit-mode view without a main camera culls for itself, and with no camera at all the
    // position falls back to the origin.
    Engine::Camera* cullingCamera = isSceneViewDebug ? main : context.camera;
    const Engine::Vector3 cameraPos = cullingCamera ? cullingCamera->GetTransform().Position() : Engine::Vector3(0.0f);
    cmd.SetComputeVectorParam(cs, ids.CameraPos, Engine::Vector4(cameraPos, 0.0f));
    Culling::GPUCullingUtility::UseFrustumCulling(context, cmd, cs, isSceneViewDebug);
    Culling::GPUCullingUtility::UseHizCulling(context, cmd, cs, culling, isSceneViewDebug);
    if (gpu.sizeCulling.useSizeCulling) {
        Culling::GPUCullingUtility::UseSizeCulling(context, cmd, cs, isSceneViewDebug,
                                                   gpu.sizeCulling.screenSizeCulling, gpu.sizeCulling.cullingNear);
    } else {
        // Written explicitly: the shader comes from the shared settings, so a flag set by another
        // user of it must not carry over.
        cmd.SetComputeIntParam(cs, Culling::CullingShaderID::Get().IsUseSizeCulling, 0);
    }
    cmd.SetComputeTextureParam(cs, culling, ids.ObjectToWorldIndicesRWTex,
                               Engine::RenderTargetIdentifier{objToWorldIndicesRWTex});
    if (culled > 0) {
        cmd.DispatchCompute(cs, culling, Groups(culled), 1, 1);
    }
}

void TerrainDetailRendererGPU::OnRequestAsyncReadback(Engine::AsyncGPUReadbackRequest& request) {
    // A failed request leaves the previous counters in place, so the draws go on with the last
    // known state.
    if (!request.Done() || request.HasError()) {
        Log().LogError("[TerrainDetailRendererGPU] OnRequestAsyncReadback Error");
        return;
    }
    const Engine::Bytes& data = request.GetData();
    const size_t read = data.size() / sizeof(uint32_t);
    for (size_t batch = 0; batch < lodVisibleCounters.size(); ++batch) {
        uint32_t value = 0;
        // The copy is bounded by the data received; batches beyond it count as zero.
        if (batch < read) {
            std::memcpy(&value, data.data() + batch * sizeof(uint32_t), sizeof(uint32_t));
        }
        lodVisibleCounters[batch] = value;
    }
}

void TerrainDetailRendererGPU::DrawBatches(PipelineContext& context, std::string_view bufferName, bool depthOnly,
                                           bool preZ) {
    const DetailShaderIDs& ids = DetailShaderIDs::Get();
    const auto cmd = Engine::CommandBufferPool::Get(bufferName);
    cmd->SetShaderKeyword(ids.gpuDrivenKeyword, true);
    if (!depthOnly) {
        // Set to on or off in each colour pass, so the state from an earlier draw does not leak
        // into this one.
        cmd->SetShaderKeyword(ids.offAlphaTest, preZ);
    }
    ApplyTouchEffect(*cmd);
    cmd->SetGlobalTexture(ids.ObjectToWorldRWTex, Engine::RenderTargetIdentifier{objToWorldRWTex});
    cmd->SetGlobalTexture(ids.ObjectToWorldIndicesRWTex, Engine::RenderTargetIdentifier{objToWorldIndicesRWTex});
    const auto count = static_cast<float>(objToWorldMatrixs.size());
    for (int32_t batch = 0; batch < batchCount; ++batch) {
        // Without read-back every batch is issued, and an empty one is left to its instance count
        // in the argument buffer.
        if (isUseReadback && lodVisibleCounters[static_cast<size_t>(batch)] == 0) {
            continue;
        }
        const auto level = static_cast<size_t>(batch % lodCount);
        // Selects this batch's section of the index texture, using the same spacing the build
        // reserved.
        cmd->SetGlobalFloat(ids.ObjectToWorldIndexOffset, count * static_cast<float>(batch));
        // The argument offset is in bytes: batch 2 starts at 2 * 5 * 4 = 40. Submesh 0 is the one
        // whose index range the build wrote into the arguments.
        cmd->DrawMeshInstancedIndirect(
            lodMeshs[level], 0, material, depthOnly ? depthOnlyLodShaders[level] : lodShaders[level], bufferWithArgs,
            batch * argsStride * static_cast<int>(sizeof(uint32_t)), depthOnly ? nullptr : &propertyBlock);
    }
    // Other detail passes read their matrices from constant storage.
    cmd->SetShaderKeyword(ids.gpuDrivenKeyword, false);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void TerrainDetailRendererGPU::PreDraw(PipelineContext& context) {
    if (!isPrepared || depthOnlyLodShaders[0] < 0 || !DetailSettingOf(context).usePreZPass) {
        return;
    }
    DrawBatches(context, "TerrainDetailDraw(GPUDriven+PreZ)", true, true);
}

void TerrainDetailRendererGPU::Draw(PipelineContext& context) {
    if (!isPrepared || !material) {
        return;
    }
    const DetailShaderIDs& ids = DetailShaderIDs::Get();
    // Must repeat PreDraw's condition. If it claimed a depth pass that had not run, the colour
    // pass would write no depth and test against depth that is not there.
    const bool preZ = depthOnlyLodShaders[0] >= 0 && DetailSettingOf(context).usePreZPass;
    UpdateMaterialProperty(context);
    // Both values are set on every draw, since the material keeps them and the setting can change
    // between frames.
    material->SetFloat(ids.ZWrite, preZ ? 0.0f : 1.0f);
    material->SetFloat(ids.ZTest, preZ ? 3.0f : 4.0f);
    DrawBatches(context, "TerrainDetailDraw(GPUDriven)", false, preZ);
}

// Buffers are owned and destroyed, while the textures are temporaries and go back to their pool.
// Setting the handles to null makes a second call harmless, as when Dispose follows a failed
// build.
void TerrainDetailRendererGPU::ClearCpBuffers() {
    for (Engine::Ref<Engine::GraphicsBuffer>* buffer :
         {&objToWorldBuffer, &bufferWithArgs, &ownTilesBuffer, &ownTilesPositionBuffer, &ownTilesCounterBuffer,
          &lodVisibleCounterBuffer}) {
        if (*buffer) {
            Engine::DestroyImmediate(*buffer);
        }
        *buffer = nullptr;
    }
    for (Engine::Ref<Engine::RenderTexture>* texture : {&objToWorldRWTex, &objToWorldIndicesRWTex}) {
        if (*texture) {
            Engine::RenderTexture::ReleaseTemporary(*texture);
        }
        *texture = nullptr;
    }
}

void TerrainDetailRendererGPU::Dispose() {
    if (hasDisposed) {
        return;
    }
    // Also makes IsDraw refuse from now on, so a later Prepare cannot build the resources again.
    hasDisposed = true;
    // A read-back still on its way finds no renderer.
    self.reset();
    ClearCpBuffers();
}

}  // namespace SrpEngine::Terrain
