/*
 * Gathers the scene's LOD objects into a GPU buffer, dispatches a compute kernel over them and
 * applies the codes it returns to the renderers. Culling drives this: it first applies the codes
 * already held, then rebuilds the lists if they are dirty, then dispatches if no result is
 * awaited. Codes come back through OnReadback in play mode, or by a direct buffer read on a later
 * pass outside it. The renderer, bounds, kernel input and code lists share one index per object,
 * so they have to be rebuilt together.
 */
#include "render/world/scene/SceneLODCullingGPU.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Runtime.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/world/culling/GPUCullingUtility.h"

namespace SrpEngine::LOD {

namespace {

// Costs are relative units weighed against budgetPerFrame. With a budget of 100, one mesh change
// costs 100 and the walk goes on, since only a cost above the budget stops it; one more change of
// 10 makes 110 and ends it.
constexpr int32_t kChangeCost = 10;
constexpr int32_t kMeshChangeCost = 100;
constexpr uint32_t kDefaultBit = static_cast<uint32_t>(RenderingLayerMask::Default);
constexpr uint32_t kShadowCasterBit = static_cast<uint32_t>(RenderingLayerMask::ShadowCaster);
constexpr uint32_t kDefaultMidLodBit = static_cast<uint32_t>(RenderingLayerMask::DefaultMidLod);

Engine::Ref<Engine::GraphicsBuffer> StructuredBuffer(size_t count, size_t stride) {
    return Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kStructured, static_cast<int>(count),
                                                  static_cast<int>(stride));
}

}  // namespace

// The shared pointer in self holds this object's address and dies with it, so a pending read-back
// can tell whether the object still exists. Keeping a strong copy elsewhere would defeat that
// test.
SceneLODCullingGPU::SceneLODCullingGPU(Engine::Ref<Engine::GameObject> cullingRoot,
                                       Engine::Ref<Modules::SRPSceneData> sceneData, Engine::Ref<SceneLODsData> data,
                                       std::shared_ptr<SceneLodMeshPool> meshPool)
    : SceneLodCulling(std::move(cullingRoot), std::move(sceneData), std::move(data), std::move(meshPool)),
      self(std::make_shared<SceneLODCullingGPU*>(this)) {}

// Frees the buffers only. Putting the renderers back is the work of Dispose, which has to be
// called while they are still wanted.
SceneLODCullingGPU::~SceneLODCullingGPU() {
    ReleaseBuffers();
}

// Nulling the references lets this run again after Dispose, and lets Culling and CullingPass tell
// that there is no buffer to use.
void SceneLODCullingGPU::ReleaseBuffers() {
    for (Engine::Ref<Engine::GraphicsBuffer>* buffer : {&cullingObjectDataBuffer, &visibleObjectDataBuffer}) {
        if (*buffer) {
            Engine::Destroy(*buffer);
        }
        *buffer = nullptr;
    }
}

void SceneLODCullingGPU::RestoreRenderers() {
    // The mask too: a cleared shadow bit would otherwise be gathered as the renderer's own.
    for (LODRenderer& renderer : rendererList) {
        renderer.SetActive(true, false);
        if (renderer.renderer) {
            renderer.renderer->SetForceRenderingOff(false);
            renderer.renderer->SetRenderingLayerMask(renderer.originalLayerMask);
        }
    }
    // Meshes go back in one call over the whole list, so the list must still be filled when this
    // runs.
    RevertAllLodRendererMeshLod(rendererList);
}

// StopCulling is final: nothing here leaves that state, so later passes return before dispatching
// and a late read-back is ignored. The renderers are restored before the list that names them is
// cleared.
void SceneLODCullingGPU::Dispose() {
    ReleaseBuffers();
    cullingState = CullingState::StopCulling;
    RestoreRenderers();
    rendererList.clear();
    boundsList.clear();
    cullingObjectDataList.clear();
    visibleObjectDataList.clear();
}

// Rebuilds all per-object data from the scene. The old renderers are restored first, because
// gathering and the mask read below must see their own state and not what the culling last
// applied. False means gathering failed, and the caller then disposes the culling.
bool SceneLODCullingGPU::TryUpdateBuffer(PipelineContext& pipelineContext) {
    RestoreRenderers();
    ReleaseBuffers();
    rendererList.clear();
    boundsList.clear();
    cullingObjectDataList.clear();
    if (!GatherRendererInfos(rendererList, boundsList)) {
        return false;
    }
    const LodSetting::GpuCullingSetting& gpu = pipelineContext.lodSetting->gpuCullingSetting;
    // The larger camera dimension turns relative sizes into pixels for the thresholds below.
    const auto largest = static_cast<float>(std::max(Cameras::cameraWidth(), Cameras::camerHeight()));
    for (size_t index = 0; index < rendererList.size(); ++index) {
        const LODRenderer& renderer = rendererList[index];
        // The mesh info of the object itself: objects may have been skipped while gathering.
        const SceneMeshInfo* info = MeshInfoOf(renderer);
        CullingObjectDataCS& record = cullingObjectDataList.emplace_back();
        record = {};
        record.id = static_cast<int32_t>(index);
        const CullingBounds& bounds = boundsList[index];
        std::memcpy(record.center, &bounds.center, sizeof(record.center));
        std::memcpy(record.extent, &bounds.extent, sizeof(record.extent));
        record.originalMask = renderer.renderer->RenderingLayerMask();
        // An object without mesh info keeps its place with all sizes at 0, so that record, code
        // and renderer indices still agree.
        if (!info) {
            continue;
        }
        // Unlike the other thresholds, this one stays a relative size and is not multiplied by the
        // pixel dimension.
        record.cullingSize = info->cullScreenSize * gpu.cullMulFactor;
        // The record has three slots, for levels 1 to 3. With a lodCount of 2, slots 0 and 1 are
        // filled and slot 2 stays 0. A screenSize of 0.25 with a factor of 1 and a largest
        // dimension of 1920 gives 480 pixels.
        const int32_t levels = std::min(info->lodCount, 3);
        for (int32_t level = 1; level <= levels; ++level) {
            record.lodScreenSize[level - 1] =
                std::floor(info->lods[static_cast<size_t>(level)].screenSize * gpu.screenSizeMulFactor * largest);
        }
        record.shaderLodScreenSize = std::floor(info->cullScreenSize * gpu.shaderMidLodScreenSizeMulFactor * largest);
        record.shadowCasterScreenSize =
            std::floor(info->cullScreenSize * gpu.shadowCasterScreenSizeMulFactor * largest);
    }
    visibleObjectDataList.assign(rendererList.size(), 0);
    // With no objects the buffers stay null, which CullingPass takes as nothing to do; the rebuild
    // still counts as a success.
    if (!cullingObjectDataList.empty()) {
        cullingObjectDataBuffer = StructuredBuffer(cullingObjectDataList.size(), sizeof(CullingObjectDataCS));
        cullingObjectDataBuffer->SetData(Engine::MemoryOf(cullingObjectDataList));
        visibleObjectDataBuffer = StructuredBuffer(visibleObjectDataList.size(), sizeof(int32_t));
        visibleObjectDataBuffer->SetData(Engine::MemoryOf(visibleObjectDataList));
    }
    return true;
}

void SceneLODCullingGPU::Culling(PipelineContext& pipelineContext) {
    if (!pipelineContext.lodSetting) {
        return;
    }
    const LodSetting& setting = *pipelineContext.lodSetting;
    // Runs before the camera test, so every pass with a LOD setting moves the application of codes
    // forward, even one that may not dispatch.
    UpdateRenderers(setting.gpuCullingSetting.budgetPerFrame);
    // Outside play mode no asynchronous request was made, so the codes are fetched here. They are
    // applied from the next call on, since UpdateRenderers has already run in this one.
    if (!Engine::Runtime::IsPlaying() && cullingState == CullingState::InCullingAndWaitReadback) {
        cullingState = CullingState::WaitCulling;
        if (visibleObjectDataBuffer) {
            const Engine::Bytes bytes = visibleObjectDataBuffer->GetData();
            const size_t count = bytes.size() / sizeof(int32_t);
            // The scratch array only grows, so it can be longer than the data just read; count,
            // not its size, bounds the copies.
            if (syncVisibleObjectDataArray.size() < count) {
                syncVisibleObjectDataArray.resize(count);
            }
            std::memcpy(syncVisibleObjectDataArray.data(), bytes.data(), count * sizeof(int32_t));
            std::copy_n(syncVisibleObjectDataArray.begin(), std::min(count, visibleObjectDataList.size()),
                        visibleObjectDataList.begin());
        }
    }
    if (!(pipelineContext.isMainCamera || pipelineContext.isEditModeCamera) || setting.analyze.off ||
        cullingState == CullingState::StopCulling) {
        return;
    }
    if (isDirty && !TryUpdateBuffer(pipelineContext)) {
        LogError("[SceneLODCullingGPU] TryUpdateBuffer Fail");
        Dispose();
        return;
    }
    isDirty = false;
    if (cullingState == CullingState::WaitCulling) {
        CullingPass(pipelineContext);
    }
}

// Every early return leaves the state at WaitCulling, so the next eligible pass tries again.
void SceneLODCullingGPU::CullingPass(PipelineContext& pipelineContext) {
    const LodSetting::GpuCullingSetting& gpu = pipelineContext.lodSetting->gpuCullingSetting;
    const Engine::Ref<Engine::ComputeShader>& cs = gpu.cullingShader;
    // Nothing gathered, nothing to decide.
    if (!cs || !cullingObjectDataBuffer || !pipelineContext.context) {
        return;
    }
    // The kernel index is looked up once and kept; a failed lookup stays negative and is repeated
    // on the next pass.
    if (cullingKernelIndex < 0) {
        cullingKernelIndex = cs->FindKernel(kKernelName);
        if (cullingKernelIndex < 0) {
            return;
        }
    }
    const auto cmd = Engine::CommandBufferPool::Get("LodCulling(GPUDriven)");
    const LODCullingShaderID& ids = LODCullingShaderID::Get();
    const auto count = static_cast<int32_t>(cullingObjectDataList.size());
    cmd->SetComputeIntParam(cs, ids.CullingObjectDataArraySize, count);
    cmd->SetComputeVectorParam(cs, ids.LodParams, {gpu.minDistance, gpu.shaderMidLodDistance, 0.0f, 0.0f});
    cmd->SetComputeBufferParam(cs, cullingKernelIndex, ids.CullingObjectDataArray, cullingObjectDataBuffer);
    cmd->SetComputeBufferParam(cs, cullingKernelIndex, ids.VisibleObjectDataList, visibleObjectDataBuffer);
    // An edit-mode view decides what the main camera would see.
    const bool isSceneViewDebug =
        pipelineContext.isEditModeCamera && Engine::Runtime::IsPlaying() && Cameras::mainCamera();
    Culling::GPUCullingUtility::UseFrustumCulling(pipelineContext, *cmd, cs, isSceneViewDebug);
    Culling::GPUCullingUtility::UseHizCulling(pipelineContext, *cmd, cs, cullingKernelIndex, isSceneViewDebug);
    if (!Culling::GPUCullingUtility::UseSizeCulling(pipelineContext, *cmd, cs, isSceneViewDebug, -1.0f, -1.0f)) {
        Culling::GPUCullingUtility::UseLodCulling(pipelineContext, *cmd, cs, isSceneViewDebug);
    }
    // Rounds up so that a partly filled last group still runs: 130 objects give (130 + 63) / 64 =
    // 3 groups.
    dispatchedGroups = (count + kThreadsPerGroup - 1) / kThreadsPerGroup;
    cmd->DispatchCompute(cs, cullingKernelIndex, dispatchedGroups, 1, 1);
    // One GL queue: the dispatch runs in order with the frame, whatever the device says of compute queues.
    pipelineContext.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    if (Engine::Runtime::IsPlaying()) {
        std::weak_ptr<SceneLODCullingGPU*> owner = self;
        Engine::AsyncGPUReadback::Request(visibleObjectDataBuffer, [owner](Engine::AsyncGPUReadbackRequest& request) {
            if (const auto culling = owner.lock()) {
                (*culling)->OnReadback(request);
            }
        });
    }
    cullingState = CullingState::InCullingAndWaitReadback;
}

// Takes the codes of a finished request, unless the culling was stopped or the wait has already
// ended.
void SceneLODCullingGPU::OnReadback(Engine::AsyncGPUReadbackRequest& request) {
    if (cullingState != CullingState::InCullingAndWaitReadback) {
        return;
    }
    // The state is reset before the error check, so a failed read-back keeps the previous codes
    // and the next pass can dispatch again.
    cullingState = CullingState::WaitCulling;
    if (!request.Done() || request.HasError()) {
        LogError("[SceneLODCullingGPU] CullingRequestAsyncReadback Error");
        return;
    }
    const Engine::Bytes& bytes = request.GetData();
    // Bounded by both sizes, as the list may have been rebuilt with another length since the
    // request.
    const size_t count = std::min(bytes.size() / sizeof(int32_t), visibleObjectDataList.size());
    std::memcpy(visibleObjectDataList.data(), bytes.data(), count * sizeof(int32_t));
}

// Each code packs four decimal digits. In 1121, from the right, 1 means visible, 2 is the mesh
// level, 1 is the shader level and the leading 1 means it casts shadows. A budget of 0 or less
// sets no limit, and the walk stops at the end of the list without wrapping within one call.
int32_t SceneLODCullingGPU::UpdateRenderers(int32_t budgetPerFrame) {
    const auto count = static_cast<int32_t>(rendererList.size());
    if (count == 0 || rendererList.size() != visibleObjectDataList.size()) {
        return 0;
    }
    int32_t cost = 0;
    while (handleObjectIndex < count) {
        LODRenderer& renderer = rendererList[static_cast<size_t>(handleObjectIndex)];
        const int32_t code = visibleObjectDataList[static_cast<size_t>(handleObjectIndex)];
        // Advanced before any skip or break, so the next call resumes with the following object.
        ++handleObjectIndex;
        // What UpdateLodRendererVisibility, UpdateShadowCaster and UpdateLodRendererShaderLod do one after the
        // other, with the renderer looked up once and its mask set once; each still counts its own change.
        Engine::MeshRenderer* target = renderer.renderer.Get();
        if (!target || renderer.IsInValid()) {
            continue;
        }
        const bool visible = code % 10 == 1;
        const bool shadow = code / 1000 % 10 == 1;
        // Hidden while it casts shadows, an object keeps rendering.
        if (visible != renderer.IsActive()) {
            renderer.SetActive(visible, !shadow);
            cost += kChangeCost;
        }
        const uint32_t mask = target->RenderingLayerMask();
        uint32_t withShadow = mask;
        // Only renderers that had the shadow bit originally are changed. The bit is cleared just
        // for an active object whose shadow digit is not 1; an inactive one gets it back.
        if ((renderer.originalLayerMask & kShadowCasterBit) != 0) {
            withShadow = !renderer.IsActive() || shadow ? mask | kShadowCasterBit : mask & ~kShadowCasterBit;
        }
        uint32_t withShader = withShadow;
        // A hidden object keeps its shader bits. Levels 0 and 1 swap the two bits, and other
        // digits leave them alone.
        if (renderer.IsActive()) {
            const int32_t shaderLevel = code / 100 % 10;
            if (shaderLevel == 1) {
                withShader = (withShadow & ~kDefaultBit) | kDefaultMidLodBit;
            } else if (shaderLevel == 0) {
                withShader = (withShadow & ~kDefaultMidLodBit) | kDefaultBit;
            }
        }
        cost += (withShadow != mask ? kChangeCost : 0) + (withShader != withShadow ? kChangeCost : 0);
        if (withShader != mask) {
            target->SetRenderingLayerMask(withShader);
        }
        if (UpdateLodRendererMeshLod(renderer, code / 10 % 10)) {
            cost += kMeshChangeCost;
        }
        if (budgetPerFrame > 0 && cost > budgetPerFrame) {
            break;
        }
    }
    // Starts over after the last object, and also brings the position back into range if a rebuild
    // made the list shorter.
    handleObjectIndex %= count;
    return cost;
}

}  // namespace SrpEngine::LOD
