/*
 * Decides the visibility of registered boxes on worker threads and reports changes to their
 * observers on the main thread. A slot goes from Using to CullJobing when its box is gathered, and
 * back to Using when TryCompleteJob applies the result; its observer hears of it at the slot's
 * next visit. Gathering may take several frames, and the job starts in the frame that reaches the
 * last slot. The template holds this cycle, while the two policies supply the settings, the test
 * and the notice. Job input and results may be touched on the main thread only while no job runs.
 */
#include "render/world/culling/BoundsCullings.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/CPUCullingUtility.h"

namespace SrpEngine::Modules {

namespace {

// The batch size given to the scheduler. The job body loops over whatever range it receives, so
// results do not depend on this number.
constexpr size_t kItemsPerBatch = 32;

}  // namespace

template <class Policy>
BoundsCullingModule<Policy>::~BoundsCullingModule() {
    if (isInitialized) {
        isInitialized = false;
        if (Executers* executers = Engine::ExistingService<Executers>()) {
            executers->RemoveExectuter(this);
        }
    }
    // Runs even for a module never initialised or already disposed, where it finds nothing to
    // free. The job's body holds `this`, so the job must end before the members go.
    DisposeNativeMem();
}

template <class Policy>
void BoundsCullingModule<Policy>::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    jobItemCount = 0;
    results.assign(Policy::kInitialResultCapacity, 0);
    hasNativeMem = true;
    Executers::Instance().AddExecuter(this, true);
}

template <class Policy>
void BoundsCullingModule<Policy>::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    DisposeNativeMem();
    Executers::Instance().RemoveExectuter(this);
}

template <class Policy>
void BoundsCullingModule<Policy>::DisposeNativeMem() {
    // Cleared so that TryCompleteJob applies nothing from the dropped job. The wait comes before
    // the vectors are freed because the job reads and writes them.
    isJobWaitComplete = false;
    jobHandle.Complete();
    // The slots gathered for the dropped job would otherwise never be visited again.
    for (CullingInfo& info : cullingInfos) {
        if (info.slotState == SlotState::CullJobing) {
            info.slotState = SlotState::Using;
        }
    }
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<CullingJobInfo>().swap(cullingJobInfos);
    std::vector<int32_t>().swap(itemSlots);
    jobItemCount = 0;
    std::vector<int32_t>().swap(results);
    // Stops all gathering until Initialize sets it again, even where a policy lets the module run.
    hasNativeMem = false;
    cullingInfoUpdateOffset = 0;
}

template <class Policy>
int32_t BoundsCullingModule<Policy>::GetFreeSlotIndex() {
    // The returned index may equal the size of the table: the caller then has to append the slot
    // itself. A recycled index has left the free list, so the caller must fill it or it is lost.
    if (freeSlotIndices.empty()) {
        return static_cast<int32_t>(cullingInfos.size());
    }
    const int32_t index = freeSlotIndices.back();
    freeSlotIndices.pop_back();
    return index;
}

template <class Policy>
void BoundsCullingModule<Policy>::RemoveCullingBounds(int32_t index) {
    // A slot freed twice would later be handed to two owners.
    if (!InUse(index)) {
        return;
    }
    // The default record marks the slot Free and drops the observer pointer. This is allowed while
    // a job runs, as the job works on copies.
    cullingInfos[static_cast<size_t>(index)] = CullingInfo{};
    freeSlotIndices.push_back(index);
}

template <class Policy>
void BoundsCullingModule<Policy>::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    if (processStep != ProcessStep::CamerRenderEnd || !pipelineContext.isMainCamera) {
        return;
    }
    if (Policy::TakeSettings(pipelineContext, isInitialized, maxStrideCost, cullAll)) {
        Culling(pipelineContext);
    }
}

template <class Policy>
void BoundsCullingModule<Policy>::Culling(PipelineContext& pipelineContext) {
    // Only asks, without waiting, so a slow job delays fresh results but does not stall the frame.
    if (!jobHandle.IsCompleted()) {
        return;
    }
    TryCompleteJob();
    if (!UpdateCullingJobInfos() || jobItemCount == 0) {
        return;
    }
    // Taken when the walk ends, so boxes gathered over several frames are all tested against one
    // and the same view.
    jobParams = Policy::CaptureParams(pipelineContext);
    // The body reads only the item list, the parameters and its own result entries, none of which the main thread
    // touches until the job is complete.
    jobHandle.Schedule(jobItemCount, kItemsPerBatch, [this](size_t begin, size_t end) {
        for (size_t item = begin; item < end; ++item) {
            // As with the items, an unchanged result is not stored again, so the main thread's copy stays good.
            const int32_t result = Policy::Test(cullingJobInfos[item], jobParams);
            if (results[item] != result) {
                results[item] = result;
            }
        }
    });
    isJobWaitComplete = true;
}

template <class Policy>
void BoundsCullingModule<Policy>::TryCompleteJob() {
    // With no job to collect, a walk may be partway through. The items gathered so far must then
    // survive, so jobItemCount is not reset.
    if (!isJobWaitComplete) {
        return;
    }
    isJobWaitComplete = false;
    jobHandle.Complete();
    for (size_t item = 0; item < jobItemCount; ++item) {
        const auto slot = static_cast<size_t>(itemSlots[item]);
        // A slot removed, or removed and filled again, while the job ran keeps its state.
        if (slot < cullingInfos.size() && cullingInfos[slot].slotState == SlotState::CullJobing) {
            CullingInfo& info = cullingInfos[slot];
            info.slotState = SlotState::Using;
            // Uses the setting as it is now, not as it was when the job was scheduled. With
            // cullAll false, a result of 0 still makes the box visible.
            info.isActive = !cullAll || results[item] == 1;
        }
    }
    jobItemCount = 0;
}

template <class Policy>
bool BoundsCullingModule<Policy>::UpdateCullingJobInfos() {
    if (cullingInfos.empty() || !hasNativeMem) {
        return false;
    }
    int32_t budget = maxStrideCost;
    // Fixed for this call: slots that observers append meanwhile wait for a later call.
    const auto count = static_cast<int32_t>(cullingInfos.size());
    while (cullingInfoUpdateOffset < count) {
        const auto slot = static_cast<size_t>(cullingInfoUpdateOffset++);
        if (cullingInfos[slot].slotState != SlotState::Using) {
            continue;
        }
        const int32_t cost = Policy::TrySyncToObserver(cullingInfos[slot]);
        // Read afresh: the observer may have added slots (moving the table) or removed this one.
        CullingInfo& info = cullingInfos[slot];
        if (info.slotState == SlotState::Using) {
            info.slotState = SlotState::CullJobing;
            // Most boxes stand still and keep their place, so the item is mostly what the last job read there
            // already: the main thread then leaves alone the job's records, whose cache lines the workers hold.
            const size_t at = jobItemCount++;
            // jobItemAt alone is not enough, because it outlives DisposeNativeMem, which empties
            // the storage. If slots 0, 1 and 2 fill items 0, 1 and 2 and slot 0 is removed, slots
            // 1 and 2 move to items 0 and 1 and are stored again; after that they match and are
            // skipped.
            if (info.jobItemAt != at || at >= itemSlots.size() || itemSlots[at] != static_cast<int32_t>(slot)) {
                StoreJobItem(at, static_cast<int32_t>(slot), info);
            }
        }
        // A visit costs 1 plus the observer's cost. With a budget of 1000 and observers that cost
        // nothing, 2500 used slots take three frames: 1000, 1000 and 500.
        budget -= 1 + cost;
        if (budget <= 0) {
            break;
        }
    }
    // No job is running here and the old results have been applied, so the values may be wiped.
    // 2049 items against a capacity of 2048 give 4098 entries.
    if (results.size() < jobItemCount) {
        results.assign(jobItemCount * 2, 0);
    }
    if (cullingInfoUpdateOffset < count) {
        return false;
    }
    cullingInfoUpdateOffset = 0;
    return true;
}

template <class Policy>
void BoundsCullingModule<Policy>::StoreJobItem(size_t at, int32_t slot, CullingInfo& info) {
    // Both vectors grow together, one entry at a time, so `at` is at most their size. Past the
    // append case it names an existing entry to overwrite.
    if (at == cullingJobInfos.size()) {
        cullingJobInfos.push_back(Policy::MakeJobInfo(slot, info));
        itemSlots.push_back(slot);
        info.jobItemAt = static_cast<uint32_t>(at);
        return;
    }
    cullingJobInfos[at] = Policy::MakeJobInfo(slot, info);
    itemSlots[at] = slot;
    info.jobItemAt = static_cast<uint32_t>(at);
}

// The template's member functions are defined in this file, so another policy needs its own
// instantiation here and an extern declaration in the header.
template class BoundsCullingModule<ActorBoundsPolicy>;
template class BoundsCullingModule<SceneObjBoundsPolicy>;

bool ActorBoundsPolicy::TakeSettings(const PipelineContext& context, bool initialized, int32_t& budget, bool& cullAll) {
    const ModulesSetting::BoundsCullingSetting setting =
        context.modulesSetting ? context.modulesSetting->boundsCPUCulling : ModulesSetting::BoundsCullingSetting{};
    // While this refuses, finished results stay unapplied, observers are not told, and slots keep
    // their last visibility.
    if (!setting.useBoundsCpuCulling || !initialized) {
        return false;
    }
    budget = setting.budgetPerFrame;
    cullAll = true;
    return true;
}

ActorBoundsPolicy::JobParams ActorBoundsPolicy::CaptureParams(PipelineContext& context) {
    const float fov = context.camera ? context.camera->fieldOfView : 60.0f;
    return {Cameras::cameraCullingPosition(), fov, Culling::CPUCullingUtility::HalfFovTan(fov)};
}

int32_t ActorBoundsPolicy::Test(const CullingJobInfo& item, const JobParams& params) {
    const Engine::Vector3 offset = item.center - params.cameraPos;
    // Compares squares to avoid a root, and measures from the box's centre, not its nearest side.
    // With cullingNear 10 an offset of (6, 0, 8) gives 100 <= 100, so the limit itself counts as
    // visible.
    if (glm::dot(offset, offset) <= item.cullingNear * item.cullingNear) {
        return 1;
    }
    // Beyond the threshold counts as visible; a NaN height does not.
    return Culling::CPUCullingUtility::CalucRelativeHeightByTan(params.cameraPos, params.halfFovTan, item.center,
                                                                item.extents) > item.sizeCulling
               ? 1
               : 0;
}

int32_t ActorBoundsPolicy::SyncToObserver(CullingInfo& info) {
    // The state is written before the call, because the observer may add slots and move the table,
    // which leaves `info` dangling. Nothing may read it afterwards. A slot without an observer is
    // marked as told and costs 0.
    info.isSynced = true;
    info.lastSyncActiveState = info.isActive;
    return info.cullingObserver ? info.cullingObserver->OnCullingInvoke(info.isActive, info.observeParam) : 0;
}

bool SceneObjBoundsPolicy::TakeSettings(const PipelineContext& context, bool /*initialized*/, int32_t& budget,
                                        bool& cullAll) {
    const ModulesSetting::SceneObjBoundsCullingSetting setting =
        context.modulesSetting ? context.modulesSetting->sceneObjBoundsCullingSetting
                               : ModulesSetting::SceneObjBoundsCullingSetting{};
    budget = setting.budgetPerFrame;
    // Switching culling off does not stop the cycle: it goes on reporting, so that objects hidden
    // earlier become visible again.
    cullAll = setting.useBoundsCulling;
    return true;
}

SceneObjBoundsPolicy::JobParams SceneObjBoundsPolicy::CaptureParams(PipelineContext& context) {
    JobParams params;
    if (context.camera) {
        // Fetched here on the main thread, so that the workers read only the copied planes.
        params.planesArray = Cameras::GetFrustumPlanes(context);
    }
    return params;
}

int32_t SceneObjBoundsPolicy::Test(const CullingJobInfo& item, const JobParams& params) {
    return Culling::CPUCullingUtility::TestPlanesAABB(params.planesArray, item.center, item.extents) ? 1 : 0;
}

int32_t SceneObjBoundsPolicy::SyncToObserver(CullingInfo& info) {
    // Recorded before the notice for the same reason as with actors: the callback may move the
    // table or remove this slot.
    info.lastSyncActiveState = info.isActive;
    if (ICulling* observer = info.cullingObserver) {
        if (info.isActive) {
            observer->InVisible();
        } else {
            observer->OutVisible();
        }
    }
    return 0;
}

BoundsCullings& BoundsCullings::Instance() {
    if (BoundsCullings* existing = Engine::ExistingService<BoundsCullings>()) {
        return *existing;
    }
    BoundsCullings& instance = Engine::Service<BoundsCullings>();
    instance.Initialize();
    return instance;
}

BoundsCullings::BoundsCullings() {
    // Published from the constructor, so users of the hook can find the service without knowing
    // this class.
    Engine::Service<BoundsCullingHook>().boundsCullings = this;
}

BoundsCullings::~BoundsCullings() {
    if (BoundsCullingHook* hook = Engine::ExistingService<BoundsCullingHook>()) {
        // Clears the hook only if it still points here, so another instance that has since taken
        // it over stays published.
        if (hook->boundsCullings == this) {
            hook->boundsCullings = nullptr;
        }
    }
}

int BoundsCullings::AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents, float cullingNear,
                                     float sizeCulling, IBoundsCullingObserver* cullingObserver, int observeParam,
                                     bool visible) {
    const int32_t index = GetFreeSlotIndex();
    if (static_cast<size_t>(index) == cullingInfos.size()) {
        cullingInfos.emplace_back();
    }
    CullingInfo& info = cullingInfos[static_cast<size_t>(index)];
    // The values follow the field order of CullingInfo. Both visibility flags start as `visible`,
    // and the final false is isSynced, which forces the first notice. jobItemAt is left at its
    // default, so the box is copied when first gathered.
    info = {center,       extents,          cullingNear, sizeCulling, cullingObserver,
            observeParam, SlotState::Using, visible,     visible,     false};
    return index;
}

void BoundsCullings::UpdateCullingBounds(int index, const Engine::Vector3& center, const Engine::Vector3& extents,
                                         float cullingNear, float sizeCulling) {
    if (InUse(index)) {
        CullingInfo& info = cullingInfos[static_cast<size_t>(index)];
        info.center = center;
        info.extents = extents;
        info.cullingNear = cullingNear;
        info.sizeCulling = sizeCulling;
        // Without this the next gathering could take the old copy for current and go on testing
        // the former box. The slot's state is left alone, so a running job's result for the old
        // box is still applied.
        info.jobItemAt = kNoJobItem;
    }
}

SceneObjBoundsCullings& SceneObjBoundsCullings::Instance() {
    if (SceneObjBoundsCullings* existing = Engine::ExistingService<SceneObjBoundsCullings>()) {
        return *existing;
    }
    SceneObjBoundsCullings& instance = Engine::Service<SceneObjBoundsCullings>();
    instance.Initialize();
    return instance;
}

int32_t SceneObjBoundsCullings::AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents,
                                                 ICulling& cullingObserver) {
    const int32_t index = GetFreeSlotIndex();
    if (static_cast<size_t>(index) == cullingInfos.size()) {
        cullingInfos.emplace_back();
    }
    // Both flags start true, so the first visit finds no change and sends no notice.
    cullingInfos[static_cast<size_t>(index)] = {center, extents, &cullingObserver, SlotState::Using, true, true};
    return index;
}

void SceneObjBoundsCullings::UpdateCullingBounds(int32_t index, const Engine::Vector3& center,
                                                 const Engine::Vector3& extents) {
    if (InUse(index)) {
        CullingInfo& info = cullingInfos[static_cast<size_t>(index)];
        info.center = center;
        info.extents = extents;
        // Forces a fresh copy at the next gathering, even if the box keeps its place in the job.
        info.jobItemAt = kNoJobItem;
    }
}

}  // namespace SrpEngine::Modules
