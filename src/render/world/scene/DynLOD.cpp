/*
 * Moves animators and effects between a visible root and a back root according to what can be
 * seen. The key lists are resolved to transforms once, when a culling is constructed; after that,
 * each Culling pass reparents just the objects whose state changed. Effects are judged by the PVS
 * alone, animators also by a screen size that a job writes into one of two lists while Culling
 * reads the other. The scene components register their cullings with LODs by raw pointer, so a
 * culling has to be taken out there before it is destroyed.
 */
#include "render/world/scene/DynLOD.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace SrpEngine::DynLOD {

namespace {

using CullingBounds = LOD::SceneLodCulling::CullingBounds;
using Engine::AnimatorCullingMode;

constexpr size_t kBoundsPerBatch = 32;

/// Moves the object under the root unless it is there, keeping its local position.
bool MoveUnder(Engine::Transform& transform, Engine::GameObject& root) {
    // The early exit spares unchanged objects a reparent, and its false tells the animator culling
    // that no state was switched.
    if (transform.Parent() == &root.GetTransform()) {
        return false;
    }
    // Read before the reparent and written back after it, so the offset from the parent survives
    // while the world position follows the new root. With unrotated, unscaled roots at y 0 and y
    // -1000, local (1, 2, 3) goes from world y 2 to -998.
    const Engine::Vector3 local = transform.LocalPosition();
    transform.SetParent(Engine::Ref<Engine::Transform>(&root.GetTransform()));
    transform.SetLocalPosition(local);
    return true;
}

}  // namespace

// The strings are the names the fields are stored under, spelled like the members, orginalGuid
// included. Renaming a member does not rename its stored field.
void AvatarSceneInfo::Describe(Engine::TypeBuilder<AvatarSceneInfo>& type) {
    type.Named("SrpEngine.DynLOD.AvatarSceneInfo");
    type.Stored<&AvatarSceneInfo::key>("key");
    type.Stored<&AvatarSceneInfo::orginalGuid>("orginalGuid");
    type.Stored<&AvatarSceneInfo::orginalFileID>("orginalFileID");
    type.Stored<&AvatarSceneInfo::cullScreenSize>("cullScreenSize");
}

void DynLODAnimatorSceneData::Describe(Engine::TypeBuilder<DynLODAnimatorSceneData>& type) {
    type.Named("SrpEngine.DynLOD.DynLODAnimatorSceneData").Base<Engine::SettingsAsset>();
    type.Stored<&DynLODAnimatorSceneData::keyList>("keyList");
    type.Stored<&DynLODAnimatorSceneData::indexAvatarMap>("indexAvatarMap");
    type.Stored<&DynLODAnimatorSceneData::avatarInfos>("avatarInfos");
    type.Stored<&DynLODAnimatorSceneData::bounds>("bounds");
}

// Goes through two tables, so objects can share an info: with indexAvatarMap {0, 0, 1}, objects 0
// and 1 both get avatarInfos[0] and object 2 gets avatarInfos[1]. The result points into
// avatarInfos and is good only until that vector changes.
const AvatarSceneInfo* DynLODAnimatorSceneData::GetAvatarSceneInfo(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= indexAvatarMap.size()) {
        Engine::Log::Error("[DynLOD] {0}: object {1} has no indexAvatarMap entry", Name(), index);
        return nullptr;
    }
    const int32_t info = indexAvatarMap[static_cast<size_t>(index)];
    if (info < 0 || static_cast<size_t>(info) >= avatarInfos.size()) {
        Engine::Log::Error("[DynLOD] {0}: indexAvatarMap[{1}] = {2} names no avatar info", Name(), index, info);
        return nullptr;
    }
    return &avatarInfos[static_cast<size_t>(info)];
}

void DynLODEffectSceneData::Describe(Engine::TypeBuilder<DynLODEffectSceneData>& type) {
    type.Named("SrpEngine.DynLOD.DynLODEffectSceneData").Base<Engine::SettingsAsset>();
    type.Stored<&DynLODEffectSceneData::keyList>("keyList");
}

DynLODAnimatorCullingCpu::DynLODAnimatorCullingCpu(Engine::Ref<DynLODAnimatorSceneData> data,
                                                   Engine::Ref<Engine::GameObject> cullingRoot,
                                                   Engine::Ref<Engine::GameObject> cullingRootBack,
                                                   Engine::Ref<Modules::SRPSceneData> sceneData)
    : data(std::move(data)),
      sceneData(std::move(sceneData)),
      cullingRoot(std::move(cullingRoot)),
      cullingRootBack(std::move(cullingRootBack)) {
    // Reads the member through this, because the parameter of the same name has been moved from.
    // The key count is an upper limit for the gathered animators, as gathering can skip or stop
    // early.
    const size_t count = this->data ? this->data->keyList.size() : 0;
    screenSizeLists[0].assign(count, 0.0f);
    screenSizeLists[1].assign(count, 0.0f);
    GatherRendererInfos();
}

DynLODAnimatorCullingCpu::~DynLODAnimatorCullingCpu() {
    // The job works through this and a pointer to one of the lists, so it has to end before the
    // members go. Putting the animators back is left to DisposeNativeMem.
    jobHandle.Complete();
}

void DynLODAnimatorCullingCpu::GatherRendererInfos() {
    if (!sceneData) {
        LOD::SceneLodCulling::LogError("[SceneLOD] SRPSceneData丢失");
        return;
    }
    if (!data || !cullingRoot) {
        return;
    }
    const Engine::Transform& root = cullingRoot->GetTransform();
    for (size_t position = 0; position < data->keyList.size(); ++position) {
        Engine::Transform* transform = nullptr;
        const int32_t sceneIndex = sceneData->GetTransform(data->keyList[position], root, transform);
        // A key that finds no transform ends the gathering, and so does a missing animator below;
        // entries gathered so far stay in use.
        if (sceneIndex < 0) {
            LOD::SceneLodCulling::LogError("[SceneLOD] Transform结点数量对不上！请点击构建数据！");
            break;
        }
        const Engine::Ref<Engine::Animator> animator = transform->GetGameObject().GetComponent<Engine::Animator>();
        if (!animator) {
            LOD::SceneLodCulling::LogError(
                fmt::format("[SceneLOD] animator 组件丢失！请点击构建数据！{0}", transform->GetGameObject().Name()));
            break;
        }
        // A broken entry costs its own object only.
        const AvatarSceneInfo* info = data->GetAvatarSceneInfo(static_cast<int32_t>(position));
        if (!info) {
            continue;
        }
        if (position >= data->bounds.size()) {
            Engine::Log::Error("[DynLOD] {0}: object {1} has no baked box", data->Name(), position);
            continue;
        }
        // Records the parent, sibling index and culling mode before Culling changes them, for
        // DisposeNativeMem to restore. The box is pushed right after, so animators[i] and
        // boundsArray[i] stay the same object even when keys were skipped; sceneIndex is a
        // separate index, used for the PVS.
        animators.push_back({animator, sceneIndex, Engine::Ref<Engine::Transform>(transform->Parent()),
                             transform->SiblingIndex(), animator->cullingMode, info->cullScreenSize});
        boundsArray.push_back(data->bounds[position]);
    }
}

float DynLODAnimatorCullingCpu::ScreenSize(const CullingBounds& bounds,
                                           const LOD::SceneLODCullingCPU::ScreenSizeParams& params) {
    const Engine::Vector3 offset = bounds.center - params.cameraPos;
    // Compares squares to avoid a root: with minDistance 10, an offset of (6, 0, 8) gives 100 <=
    // 100 and returns 2. Culling exempts sizes of 2 and up from the size test, so a near animator
    // is parked only if the PVS hides it.
    if (glm::dot(offset, offset) <= params.minDistance * params.minDistance) {
        return 2.0f;
    }
    const float size = LOD::SceneLODCullingCPU::ScreenSize(
        bounds, {params.cameraVPMatrix, params.planes, params.cameraPos, 0.0f, params.fov, params.useEvalute});
    return size < 0.0f ? size : std::max(size, 0.0f);
}

void DynLODAnimatorCullingCpu::StartJob(PipelineContext& pipelineContext) {
    const LodSetting::CpuCullingSetting& setting = pipelineContext.lodSetting->cpuCullingSetting;
    if (setting.jobDelayFrame > 0) {
        // With jobDelayFrame 2, two calls return here and the third starts the job and resets the
        // counter. The count runs only while no job is pending.
        if (++frameIndex <= setting.jobDelayFrame) {
            return;
        }
        frameIndex = 0;
    }
    const Engine::Camera& camera = *pipelineContext.camera;
    // The workers read jobParams through this, so it may be written only while no job is pending;
    // Culling ensures that by calling StartJob only when waitJobFinish is false.
    jobParams.cameraVPMatrix = Cameras::GetCpuVpMatrix(pipelineContext);
    jobParams.planes = Cameras::GetFrustumPlanes(pipelineContext);
    jobParams.cameraPos = camera.GetTransform().Position();
    jobParams.minDistance = setting.minAnimatorCullDistance;
    jobParams.fov = camera.fieldOfView;
    jobParams.useEvalute = useEvalute;
    // The list is chosen at scheduling time, and the index is not flipped until the job has
    // completed, so Culling never reads the list being written.
    std::vector<float>* output = &screenSizeLists[curScreenSizeListIndex];
    const size_t count = std::min(boundsArray.size(), output->size());
    // Each range writes just its own indices, so the batches need no lock.
    jobHandle.Schedule(count, kBoundsPerBatch, [this, output](size_t begin, size_t end) {
        for (size_t index = begin; index < end; ++index) {
            (*output)[index] = ScreenSize(boundsArray[index], jobParams);
        }
    });
    waitJobFinish = true;
}

// Runs for the main camera only, since there is one set of sizes and one parent per animator. It
// does not wait for the job: until a new result is in, it decides with the previous sizes and the
// current PVS state.
void DynLODAnimatorCullingCpu::Culling(PipelineContext& pipelineContext) {
    if (disposed || !pipelineContext.isMainCamera || !pipelineContext.camera || !pipelineContext.lodSetting ||
        !cullingRoot || !cullingRootBack) {
        return;
    }
    if (!waitJobFinish) {
        StartJob(pipelineContext);
    } else if (jobHandle.IsCompleted()) {
        jobHandle.Complete();
        waitJobFinish = false;
        // With index 0 the job filled list 0 while list 1 was read; after the flip list 0 is read
        // and the next job fills list 1. That job starts on a later call, not on this one.
        curScreenSizeListIndex = 1 - curScreenSizeListIndex;
    }
    const float factor = pipelineContext.lodSetting->cpuCullingSetting.screenSizeAnimatorMulFactor;
    const std::vector<float>& sizes = screenSizeLists[1 - curScreenSizeListIndex];
    for (size_t index = 0; index < animators.size(); ++index) {
        AnimatorIndex& entry = animators[index];
        Engine::Animator* animator = entry.animator.Get();
        if (!animator) {
            continue;
        }
        // The lists start out as zeros, so until the first job is collected an animator with a
        // positive cullScreenSize counts as too small and is parked.
        const float x = index < sizes.size() ? sizes[index] : 0.0f;
        // A negative size parks at once, without asking the PVS. With factor 0.5 and
        // cullScreenSize 0.1, a size of 0.15 gives 0.075 and parks, while 0.3 gives 0.15 and
        // stays.
        const bool parked = x < 0.0f || !PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(entry.sceneIndex) ||
                            (x < 2.0f && x * factor < entry.cullScreenSize);
        // The mode is written only on a move, so an animator that has been under cullingRoot from
        // the start keeps its gathered mode until it is first parked.
        if (MoveUnder(animator->GetTransform(), parked ? *cullingRootBack : *cullingRoot)) {
            animator->cullingMode =
                parked ? AnimatorCullingMode::CullCompletely : AnimatorCullingMode::CullUpdateTransforms;
        }
    }
}

void DynLODAnimatorCullingCpu::DisposeNativeMem() {
    if (disposed) {
        return;
    }
    disposed = true;
    // Has to come before the buffers are freed, as a running job still reads boundsArray and
    // writes one of the lists.
    jobHandle.Complete();
    waitJobFinish = false;
    for (std::vector<float>& sizes : screenSizeLists) {
        // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
        std::vector<float>().swap(sizes);
    }
    std::vector<CullingBounds>().swap(boundsArray);
    // Left parked, the animators would be looked for among moved children by the next culling's keys.
    for (AnimatorIndex& entry : animators) {
        Engine::Animator* animator = entry.animator.Get();
        if (!animator) {
            continue;
        }
        Engine::Transform& transform = animator->GetTransform();
        if (entry.parent && transform.Parent() != entry.parent.Get()) {
            const Engine::Vector3 local = transform.LocalPosition();
            transform.SetParent(entry.parent);
            transform.SetLocalPosition(local);
        }
        // Set even when the parent is already right, because the animator may have been parked and
        // brought back since it was gathered. Without a live parent it stays where it is and only
        // its culling mode is restored.
        if (entry.parent) {
            transform.SetSiblingIndex(entry.siblingIndex);
        }
        animator->cullingMode = entry.cullingMode;
    }
}

// Takes the roots before the data, unlike the animator culling. A missing input or an unresolved
// key leaves a usable object with the effects found so far, possibly none.
DynLODEffectCullingCpu::DynLODEffectCullingCpu(Engine::Ref<Engine::GameObject> cullingRoot,
                                               Engine::Ref<Engine::GameObject> cullingRootBack,
                                               Engine::Ref<DynLODEffectSceneData> data,
                                               Engine::Ref<Modules::SRPSceneData> sceneData)
    : cullingRoot(std::move(cullingRoot)),
      cullingRootBack(std::move(cullingRootBack)),
      data(std::move(data)),
      sceneData(std::move(sceneData)) {
    if (!this->sceneData) {
        LOD::SceneLodCulling::LogError("[SceneLOD] SRPSceneData丢失");
        return;
    }
    if (!this->data || !this->cullingRoot) {
        return;
    }
    const Engine::Transform& root = this->cullingRoot->GetTransform();
    for (const int32_t key : this->data->keyList) {
        Engine::Transform* transform = nullptr;
        const int32_t sceneIndex = this->sceneData->GetTransform(key, root, transform);
        if (sceneIndex < 0) {
            LOD::SceneLodCulling::LogError("[SceneLOD] Transform结点数量对不上！请点击构建数据！");
            break;
        }
        effects.push_back({Engine::Ref<Engine::Transform>(transform), sceneIndex});
    }
}

// Uses nothing from the context, so it runs for whichever camera calls it, and the result depends
// on the PVS state alone.
void DynLODEffectCullingCpu::Culling(PipelineContext& /*pipelineContext*/) {
    if (!cullingRoot || !cullingRootBack) {
        return;
    }
    for (const EffectIndex& effect : effects) {
        if (Engine::Transform* transform = effect.transform.Get()) {
            const bool visible = PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(effect.sceneIndex);
            MoveUnder(*transform, visible ? *cullingRoot : *cullingRootBack);
        }
    }
}

void DynLODAnimatorSRPScene::Describe(Engine::TypeBuilder<DynLODAnimatorSRPScene>& type) {
    type.Named("SrpEngine.DynLOD.DynLODAnimatorSRPScene").Base<Engine::Component>();
    type.Stored<&DynLODAnimatorSRPScene::dynLodAniCullingRoot>("dynLodAniCullingRoot");
    type.Stored<&DynLODAnimatorSRPScene::dynLodAniCullingRootBack>("dynLodAniCullingRootBack");
    type.Stored<&DynLODAnimatorSRPScene::sceneLODsData>("sceneLODsData");
    type.Stored<&DynLODAnimatorSRPScene::sceneData>("sceneData");
}

DynLODAnimatorSRPScene::~DynLODAnimatorSRPScene() = default;

void DynLODAnimatorSRPScene::OnEnable() {
    if (!dynLODAnimatorCullingCpu) {
        dynLODAnimatorCullingCpu = std::make_unique<DynLODAnimatorCullingCpu>(sceneLODsData, dynLodAniCullingRoot,
                                                                              dynLodAniCullingRootBack, sceneData);
    }
    LOD::LODs::Instance().AddLodCulling(dynLODAnimatorCullingCpu.get());
}

void DynLODAnimatorSRPScene::OnDisable() {
    if (!dynLODAnimatorCullingCpu) {
        return;
    }
    // Taken out of LODs first, then restored, then freed, so LODs is not left with a pointer to a
    // dead culling. The lookup does not create the service if it is already gone.
    if (LOD::LODs* lods = Engine::ExistingService<LOD::LODs>()) {
        lods->RemoveLodCulling(dynLODAnimatorCullingCpu.get());
    }
    dynLODAnimatorCullingCpu->DisposeNativeMem();
    dynLODAnimatorCullingCpu.reset();
}

void DynLODEffectSRPScene::Describe(Engine::TypeBuilder<DynLODEffectSRPScene>& type) {
    type.Named("SrpEngine.DynLOD.DynLODEffectSRPScene").Base<Engine::Component>();
    type.Stored<&DynLODEffectSRPScene::dynLodEffectCullingRoot>("dynLodEffectCullingRoot");
    type.Stored<&DynLODEffectSRPScene::dynLodEffectCullingRootBack>("dynLodEffectCullingRootBack");
    type.Stored<&DynLODEffectSRPScene::sceneLODsData>("sceneLODsData");
    type.Stored<&DynLODEffectSRPScene::sceneData>("sceneData");
}

// OnDisable keeps the culling alive, so the destructor has to take it out of LODs itself before
// the unique_ptr frees it.
DynLODEffectSRPScene::~DynLODEffectSRPScene() {
    if (dynLODEffectCullingCpu) {
        if (LOD::LODs* lods = Engine::ExistingService<LOD::LODs>()) {
            lods->RemoveLodCulling(dynLODEffectCullingCpu.get());
        }
    }
}

void DynLODEffectSRPScene::OnEnable() {
    // Reuses the transforms resolved at the first enable. Resolving again would search from the
    // visible root while parked effects sit under the other one.
    if (!dynLODEffectCullingCpu) {
        dynLODEffectCullingCpu = std::make_unique<DynLODEffectCullingCpu>(
            dynLodEffectCullingRoot, dynLodEffectCullingRootBack, sceneLODsData, sceneData);
    }
    LOD::LODs::Instance().AddLodCulling(dynLODEffectCullingCpu.get());
}

void DynLODEffectSRPScene::OnDisable() {
    if (dynLODEffectCullingCpu) {
        if (LOD::LODs* lods = Engine::ExistingService<LOD::LODs>()) {
            lods->RemoveLodCulling(dynLODEffectCullingCpu.get());
        }
    }
}

}  // namespace SrpEngine::DynLOD
