/*
 * Picks each scene renderer's visibility, mesh level and materials on the CPU from how large its
 * box appears on screen. Init gathers renderers and boxes. Culling, run for the main camera,
 * schedules a job that fills one of two size lists through ScreenSize, swaps the lists once the
 * job is done, and lets UpdateRenderer act on the readable one. Job and main thread share the
 * boxes, parameters and lists, so the job has to be completed before these change or go. Dispose
 * ends the job and reverts the renderers.
 */
#include "render/world/scene/SceneLODCullingCPU.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace SrpEngine::LOD {

namespace {

constexpr size_t kBoundsPerBatch = 32;

constexpr std::array<Engine::Vector3, 8> kCornerSigns{
    {{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}}};

}  // namespace

SceneLODCullingCPU::SceneLODCullingCPU(Engine::Ref<Engine::GameObject> cullingRoot,
                                       Engine::Ref<Modules::SRPSceneData> sceneData, Engine::Ref<SceneLODsData> data,
                                       std::shared_ptr<SceneLodMeshPool> meshPool)
    : SceneLodCulling(std::move(cullingRoot), std::move(sceneData), std::move(data), std::move(meshPool)) {
    Init();
}

SceneLODCullingCPU::~SceneLODCullingCPU() {
    // The job holds a pointer to this object and to one of its lists, so it has to end before the
    // members are freed.
    jobHandle.Complete();
}

void SceneLODCullingCPU::Init() {
    const size_t count = data ? data->keyList.size() : 0;
    screenSizeLists[0].assign(count, 1.0f);
    screenSizeLists[1].assign(count, 0.0f);
    std::vector<CullingBounds> bounds;
    // When gathering fails, the object ends up disposed, and Culling returns at its first check.
    if (!GatherRendererInfos(rendererList, bounds)) {
        Dispose();
        return;
    }
    boundsArray = std::move(bounds);
}

void SceneLODCullingCPU::SetDirty() {
    isDirty = true;
    for (LODRenderer& renderer : rendererList) {
        renderer.RevertAll();
    }
}

void SceneLODCullingCPU::ReleaseNativeMemory() {
    if (hasDiposed) {
        return;
    }
    hasDiposed = true;
    // Completed before the memory goes, as a running job still reads the boxes and writes a list.
    jobHandle.Complete();
    waitJobFinish = false;
    for (std::vector<float>& sizes : screenSizeLists) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<float>().swap(sizes);
    }
    std::vector<CullingBounds>().swap(boundsArray);
}

void SceneLODCullingCPU::Dispose() {
    ReleaseNativeMemory();
    Modules::StaticSortingOrders& sortingOrders = Modules::StaticSortingOrders::Instance();
    for (LODRenderer& renderer : rendererList) {
        // Left as they were, the renderers would be gathered by the next culling with their LOD meshes and
        // materials as level 0, or stay hidden for good.
        renderer.RevertAll();
        renderer.SetActive(true, false);
        if (renderer.renderer) {
            renderer.renderer->SetForceRenderingOff(false);
        }
        if (renderer.midMat) {
            sortingOrders.RemoveMaterial(renderer.midMat);
        }
        if (renderer.lowMat) {
            sortingOrders.RemoveMaterial(renderer.lowMat);
        }
    }
    rendererList.clear();
}

// Gives 1 within the minimum distance, -1 for a box outside the frustum, and otherwise its size on
// screen. The distance test comes first, so a near box counts as 1 even behind the camera.
float SceneLODCullingCPU::ScreenSize(const CullingBounds& bounds, const ScreenSizeParams& params) {
    const Engine::Vector3 offset = bounds.center - params.cameraPos;
    const float sqrDistance = glm::dot(offset, offset);
    if (sqrDistance <= params.minDistance * params.minDistance) {
        return 1.0f;
    }
    for (const Engine::Vector4& plane : params.planes) {
        const Engine::Vector3 normal(plane);
        // The last term is the box's reach along the normal. For normal (1, 0, 0), w 0 and centre
        // x -3, an extent of 2 gives -1, wholly outside; an extent of 4 gives 1 and passes.
        if (plane.w + glm::dot(normal, bounds.center) + glm::dot(glm::abs(normal), bounds.extent) < 0.0f) {
            return -1.0f;
        }
    }
    if (params.useEvalute) {
        const float largest = std::max({bounds.extent.x, bounds.extent.y, bounds.extent.z});
        // A largest extent of 2 at distance 10 with a field of view of 90 degrees gives 2 / (10 *
        // 1) = 0.2. The result is not clamped and can exceed 1.
        return largest / (std::sqrt(sqrDistance) * std::tan(params.fov * 0.017453292f / 2.0f));
    }
    Engine::Vector2 low(1.0f);
    Engine::Vector2 high(-1.0f);
    for (const Engine::Vector3& sign : kCornerSigns) {
        const Engine::Vector4 clip =
            params.cameraVPMatrix * Engine::Vector4(bounds.center + bounds.extent * sign, 1.0f);
        const Engine::Vector2 ndc = Engine::Vector2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Clamping makes the on-screen part alone count: corners from -0.5 to 0.5 become 0.25 to 0.75,
    // a size of 0.5.
    low = glm::clamp(low * 0.5f + 0.5f, 0.0f, 1.0f);
    high = glm::clamp(high * 0.5f + 0.5f, 0.0f, 1.0f);
    const Engine::Vector2 size = high - low;
    return std::clamp(std::max(size.x, size.y), 0.0f, 1.0f);
}

void SceneLODCullingCPU::StartJob(PipelineContext& pipelineContext) {
    const LodSetting::CpuCullingSetting& setting = pipelineContext.lodSetting->cpuCullingSetting;
    if (setting.jobDelayFrame > 0) {
        // With a delay of 2, two calls return here and the third starts the job and resets the
        // counter.
        if (++frameIndex <= setting.jobDelayFrame) {
            return;
        }
        frameIndex = 0;
    }
    const Engine::Camera& camera = *pipelineContext.camera;
    jobParams.cameraVPMatrix = Cameras::GetCpuVpMatrix(pipelineContext);
    jobParams.planes = Cameras::GetFrustumPlanes(pipelineContext);
    jobParams.cameraPos = camera.GetTransform().Position();
    jobParams.minDistance = setting.minDistance;
    jobParams.fov = camera.fieldOfView;
    jobParams.useEvalute = useEvalute;
    // The job reads the boxes and parameters and writes the buffer that the main thread does not read; neither
    // changes until the job is completed.
    std::vector<float>* output = &screenSizeLists[1 - curScreenSizeListIndex];
    // The smaller count keeps the job from reading past the boxes or writing past the list.
    const size_t count = std::min(boundsArray.size(), output->size());
    jobHandle.Schedule(count, kBoundsPerBatch, [this, output](size_t begin, size_t end) {
        for (size_t index = begin; index < end; ++index) {
            (*output)[index] = ScreenSize(boundsArray[index], jobParams);
        }
    });
    waitJobFinish = true;
}

void SceneLODCullingCPU::Culling(PipelineContext& pipelineContext) {
    if (hasDiposed || !pipelineContext.isMainCamera || pipelineContext.isEditModeCamera || !pipelineContext.camera ||
        !pipelineContext.lodSetting) {
        return;
    }
    const bool sync = pipelineContext.lodSetting->cpuCullingSetting.sync;
    if (sync) {
        // Sync mode waits for the job of an earlier call, takes its sizes and starts the next one,
        // so the sizes applied below still come from that earlier camera.
        if (waitJobFinish) {
            jobHandle.Complete();
            waitJobFinish = false;
            curScreenSizeListIndex = 1 - curScreenSizeListIndex;
        }
        StartJob(pipelineContext);
    } else if (!waitJobFinish) {
        // Without sync the main thread does not wait for a running job: a call starts one, finds
        // it unfinished, or collects it. Until the swap, UpdateRenderer goes on with the old
        // sizes.
        StartJob(pipelineContext);
    } else if (jobHandle.IsCompleted()) {
        jobHandle.Complete();
        waitJobFinish = false;
        curScreenSizeListIndex = 1 - curScreenSizeListIndex;
    }
    UpdateRenderer(pipelineContext, sync);
}

void SceneLODCullingCPU::UpdateRenderer(PipelineContext& pipelineContext, bool sync) {
    const LodSetting::CpuCullingSetting& s = pipelineContext.lodSetting->cpuCullingSetting;
    const LodSetting::MaterialSetting& m = s.materialSetting;
    const auto count = static_cast<int32_t>(rendererList.size());
    if (count == 0) {
        return;
    }
    int32_t visits = std::min(s.updateSceneObjPerFrame, count);
    // A limit of 0 or less, or sync mode, visits the whole list. Otherwise the position carries
    // over between calls: with 250 renderers and 100 visits, the third call covers 200 to 249 and
    // then 0 to 49.
    if (visits <= 0 || sync) {
        visits = count;
    }
    const bool midLod = pipelineContext.optimize && pipelineContext.optimize->useForwardMidLod;
    const Engine::Vector3 cameraPos = pipelineContext.camera->GetTransform().Position();
    const std::vector<float>& sizes = screenSizeLists[curScreenSizeListIndex];
    const auto square = [](float value) { return value * value; };
    for (int32_t visit = 0; visit < visits; ++visit) {
        if (curObjectIndex >= count) {
            curObjectIndex = 0;
        }
        LODRenderer& renderer = rendererList[static_cast<size_t>(curObjectIndex)];
        const auto position = static_cast<size_t>(curObjectIndex);
        ++curObjectIndex;
        if (renderer.IsInValid() || !renderer.renderer->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (!PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(renderer.sceneIndex)) {
            renderer.SetActive(false, true);
            continue;
        }
        const float c = position < sizes.size() ? sizes[position] : 1.0f;
        // Outside the frustum the renderer stays as last set, which saves mesh and material
        // switches nobody would see.
        if (c < 0.0f) {
            continue;
        }
        const SceneMeshInfo* info = MeshInfoOf(renderer);
        if (!info) {
            continue;
        }
        const Engine::Vector3 offset = renderer.renderer->GetTransform().Position() - cameraPos;
        const float d2 = glm::dot(offset, offset);
        // Small size alone does not hide a renderer; it also has to be beyond the minimum
        // distance. Distances are compared squared, which saves the root.
        if (d2 > square(s.minCullDistance) && c < info->cullScreenSize * s.cullMulFactor) {
            renderer.SetActive(false, true);
            continue;
        }
        renderer.SetActive(true, false);
        renderer.UseShaderMid(midLod && d2 > square(s.minShaderMidDistance) && c <= s.shaderMidSize);

        int32_t level = info->CalculateLodLevel(c * s.screenSizeMulFactor) + s.levelOffset;
        // The offset can push the level out of range: with a lodCount of 3, level 3 plus 1 is held
        // at 3, and level 0 minus 1 at 0.
        level = std::max(std::min(level, info->lodCount), 0);
        if (level != renderer.GetLodLevel()) {
            if (level == 0) {
                SetSharedMesh(renderer, renderer.originalMesh, 0);
            } else {
                Engine::Ref<Engine::Mesh> mesh;
                int32_t meshLevel = -1;
                // The pool may hand out a mesh of another level. It is used meanwhile under its
                // own level, and the wanted one is requested; with no mesh at all, the original
                // stands in.
                if (meshPool && meshPool->TryGetMesh(info->key, level, mesh, meshLevel)) {
                    SetSharedMesh(renderer, mesh, meshLevel);
                    if (meshLevel != level) {
                        meshPool->LoadMesh(*info, level, true);
                    }
                } else {
                    SetSharedMesh(renderer, renderer.originalMesh, 0);
                    if (meshPool) {
                        meshPool->LoadMesh(*info, level, true);
                    }
                }
            }
        }

        if (!m.openLowMaterial || d2 <= square(m.minDistance)) {
            // Low is tested before mid because a small size meets both limits: with low 0.05 and
            // mid 0.2, a size of 0.03 gets low and 0.1 gets mid. Being far enough away brings
            // either one at any size.
            renderer.RevertSharedMat();
        } else if (c <= m.lowScreenSize || d2 > square(m.maxLowDistance)) {
            renderer.SwitchLowMat();
        } else if (c <= m.midScreenSize || d2 > square(m.maxMidDistance)) {
            renderer.SwitchMidMat();
        } else {
            renderer.RevertSharedMat();
        }
    }
}

}  // namespace SrpEngine::LOD
