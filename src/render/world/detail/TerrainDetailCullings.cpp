/*
 * Culls detail points in a job and hands the results to observers. Each Culling call first
 * delivers what the last job wrote and then schedules the next, so results arrive one call late at
 * the earliest, even in sync mode. Groups are flattened into parallel lists of points and results;
 * a change of groups only sets isDirty, and the lists are rebuilt after the job has completed. An
 * unfinished delivery resumes at updateGroupOffset, and no job starts until it is through.
 * Initialize must come before Culling.
 */
#include "render/world/detail/TerrainDetailCullings.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/CPUCullingUtility.h"
#include "render/world/detail/DetailSettingOf.h"

namespace SrpEngine::Terrain {

namespace {

constexpr size_t kPointsPerBatch = 32;
// Replaces the configured budget in sync mode, so that ordinary costs do not spread a delivery
// over several calls.
constexpr int32_t kSyncBudget = 99999999;
// A visibility of -1 equals neither 0 nor 1, so the first job marks every point as changed.
// Observers can also receive this value itself, as a delivery precedes the first job after a
// rebuild.
const DetailCullResult kFreshResult{-1.0f, 0.0f, 1.0f};

// The coarser of the size and distance tests wins. With sizes (0.1, 0.3) and distances (20, 50),
// size 0.2 at distance 10 gives level 1, and size 0.5 at distance 60 gives level 2.
int32_t LodLevel(float size, float distance, const Engine::Vector2& sizes, const Engine::Vector2& distances) {
    if (size <= sizes.x || distance >= distances.y) {
        return 2;
    }
    if (size <= sizes.y || distance >= distances.x) {
        return 1;
    }
    return 0;
}

}  // namespace

TerrainDetailCullings::CullJob TerrainDetailCullings::CullJob::From(const DetailSetting::CpuSetting& cpu,
                                                                    const Engine::Vector3& cameraPos,
                                                                    const std::array<Engine::Vector4, 6>& planes,
                                                                    float fov) {
    CullJob job;
    job.cameraPos = cameraPos;
    job.planes = planes;
    job.minDistance = cpu.densityCulling.distance.min;
    job.maxDistance = cpu.densityCulling.distance.max;
    // Each range is packed as x = min, y = max; LodLevel depends on that order.
    job.meshLodDistance = {cpu.meshLod.cameraDistance.min, cpu.meshLod.cameraDistance.max};
    job.shaderLodDistance = {cpu.shaderLod.cameraDistance.min, cpu.shaderLod.cameraDistance.max};
    job.meshLodSize = {cpu.meshLod.cameraSize.min, cpu.meshLod.cameraSize.max};
    job.shaderLodSize = {cpu.shaderLod.cameraSize.min, cpu.shaderLod.cameraSize.max};
    job.useSizeCull = cpu.sizeCulling.useSizeCulling;
    job.cullingNear = cpu.sizeCulling.cullingNear;
    job.cullSize = cpu.sizeCulling.screenSizeCulling;
    job.fov = fov;
    return job;
}

DetailCullResult TerrainDetailCullings::CullJob::Execute(const DetailInfo& info, const DetailCullResult& last) const {
    const float distance = glm::distance(cameraPos, info.position);
    // A point that is too far or outside the planes keeps size 0, which skips the height
    // calculation.
    float visible = 0.0f;
    float size = 0.0f;
    if (distance < maxDistance && Culling::CPUCullingUtility::TestPlanesAABB(planes, info.position, info.extent)) {
        size = Culling::CPUCullingUtility::CalucRelativeHeight(cameraPos, fov, info.position, info.extent);
        visible = useSizeCull && distance > cullingNear && size <= cullSize ? 0.0f : 1.0f;
    }
    const int32_t meshLevel = LodLevel(size, distance, meshLodSize, meshLodDistance);
    const int32_t shaderLevel = LodLevel(size, distance, shaderLodSize, shaderLodDistance);
    // Mesh level 1 with shader level 2 gives 1 * 3 + 2 = 5. Such small whole numbers are exact as
    // floats, so the comparison below is reliable.
    const auto lod = static_cast<float>(meshLevel * 3 + shaderLevel);
    // A new LOD counts only for a visible point; a change of visibility counts in both directions.
    const bool changed = (lod != last.y && visible == 1.0f) || visible != last.x;
    return {visible, lod, changed ? 1.0f : 0.0f};
}

void TerrainDetailCullings::Describe(Engine::TypeBuilder<TerrainDetailCullings>& type) {
    type.Named("SrpEngine.Terrain.TerrainDetailCullings");
}

// Waits before any member is destroyed, as the job's body reaches them through the captured this.
TerrainDetailCullings::~TerrainDetailCullings() {
    jobHandle.Complete();
}

void TerrainDetailCullings::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    isDisposed = false;
    // Groups survive Dispose, so the emptied lists must be rebuilt from them.
    isDirty = true;
    resultLists.clear();
    detailPositions.clear();
    jobGroups.clear();
    cullJob = CullJob{};
}

void TerrainDetailCullings::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    isDisposed = true;
    // The job must be finished before its lists are freed. The swaps release the memory, which
    // clear() would keep.
    TryCompleteJob();
    jobHandle.Complete();
    std::vector<DetailCullResult>().swap(resultLists);
    std::vector<Engine::Vector3>().swap(detailPositions);
    std::vector<JobGroup>().swap(jobGroups);
    updateGroupOffset = 0;
}

// Reuses freed slots and never moves a group to another, so an index stays valid until its
// removal. The points are copied at the next rebuild; later edits to the list go unseen until
// another one.
int32_t TerrainDetailCullings::AddDetailCulling(const std::vector<Engine::Vector3>& points,
                                                const Engine::Vector3& extents, ITerrainDetailObserver& observer) {
    size_t slot = 0;
    while (slot < cullingGroups.size() && cullingGroups[slot].isValid) {
        ++slot;
    }
    if (slot == cullingGroups.size()) {
        cullingGroups.emplace_back();
    }
    CullingGroup& group = cullingGroups[slot];
    group.observer = &observer;
    group.detailsPoints = &points;
    group.extents = extents;
    group.isValid = true;
    isDirty = true;
    return static_cast<int32_t>(slot);
}

void TerrainDetailCullings::RemoveDetailCulling(int32_t cullingGroupIndex) {
    if (cullingGroupIndex < 0 || static_cast<size_t>(cullingGroupIndex) >= cullingGroups.size()) {
        return;
    }
    // The slot is emptied, not erased, which would shift the other indices. A running job is not
    // disturbed, since it reads jobGroups and not this list.
    cullingGroups[static_cast<size_t>(cullingGroupIndex)] = CullingGroup{};
    isDirty = true;
}

void TerrainDetailCullings::TryUpdateDetailInfos() {
    if (!isDirty) {
        return;
    }
    isDirty = false;
    // The job may still be writing to these lists, so a rebuild waits for it, in async mode too.
    TryCompleteJob();
    resultLists.clear();
    detailPositions.clear();
    jobGroups.clear();
    for (size_t slot = 0; slot < cullingGroups.size(); ++slot) {
        CullingGroup& group = cullingGroups[slot];
        if (!group.isValid) {
            continue;
        }
        // Groups of 40 and 10 points get offsets 0 and 40; an empty slot between them takes no
        // room. All results start fresh, including those of groups that did not change.
        group.offset = static_cast<int32_t>(detailPositions.size());
        group.length = static_cast<int32_t>(group.detailsPoints->size());
        if (group.length > 0) {
            jobGroups.push_back({detailPositions.size(), static_cast<int32_t>(slot), group.extents});
        }
        detailPositions.insert(detailPositions.end(), group.detailsPoints->begin(), group.detailsPoints->end());
        resultLists.resize(detailPositions.size(), kFreshResult);
    }
    // A delivery cut short by the rebuild starts again from the first group.
    updateGroupOffset = 0;
}

void TerrainDetailCullings::Culling(PipelineContext& context) {
    if (!isInitialized || isDisposed || !context.camera) {
        return;
    }
    Engine::Camera* cullingCamera = context.camera;
    // An edit mode camera is culled with the main camera's planes and position when there is one.
    if (context.isEditModeCamera) {
        if (Engine::Camera* main = Cameras::mainCamera()) {
            cullingCamera = main;
        }
    }
    std::array<Engine::Vector4, 6> planes{};
    Engine::Vector3 position{0.0f};
    if (cullingCamera != context.camera) {
        CameraUtility::GetFrustumPlanes(*cullingCamera, planes);
        position = cullingCamera->GetTransform().Position();
    } else {
        planes = Cameras::GetFrustumPlanes(context);
        position = Cameras::cameraCullingPosition();
    }
    Culling(DetailSettingOf(context).cpuSetting, position, planes, context.camera->fieldOfView);
}

void TerrainDetailCullings::Culling(const DetailSetting::CpuSetting& cpu, const Engine::Vector3& cameraPos,
                                    const std::array<Engine::Vector4, 6>& planes, float fov) {
    if (!isInitialized || isDisposed) {
        return;
    }
    TryUpdateDetailInfos();
    if (detailPositions.empty()) {
        return;
    }
    // In async mode a running job is left alone and this call delivers nothing; in sync mode the
    // next line waits for it.
    if (!cpu.isSync && !CheckJobsCompleted()) {
        return;
    }
    TryCompleteJob();
    maxStrideCost = cpu.isSync ? kSyncBudget : cpu.maxStrideCost;
    if (!UpdateCullingGroups()) {
        return;
    }
    // An observer may have changed the groups while it was told; the job must see the lists as they now are.
    TryUpdateDetailInfos();
    if (detailPositions.empty()) {
        return;
    }
    cullJob = CullJob::From(cpu, cameraPos, planes, fov);
    // The body reads the point list and the parameters and writes its own results; the main thread touches none of
    // them until the job is complete.
    jobHandle.Schedule(detailPositions.size(), kPointsPerBatch,
                       [this](size_t begin, size_t end) { CullPoints(begin, end); });
    // Makes the next call complete this job before its results are read.
    isJobWaitComplete = true;
}

void TerrainDetailCullings::CullPoints(size_t begin, size_t end) {
    // The group of the first point, then group by group: a group's extents are read once, not once a point.
    auto group = std::upper_bound(jobGroups.begin(), jobGroups.end(), begin,
                                  [](size_t point, const JobGroup& each) { return point < each.first; });
    // Safe to step back: the first entry begins at point 0, so upper_bound never returns the
    // beginning. With groups at 0 and 40, the batch [32, 64) starts in the first group, takes 32
    // to 39 there and 40 to 63 in the second.
    --group;
    for (size_t point = begin; point < end; ++group) {
        const size_t groupEnd = std::next(group) == jobGroups.end() ? end : std::min(end, std::next(group)->first);
        for (; point < groupEnd; ++point) {
            resultLists[point] =
                cullJob.Execute({group->slot, detailPositions[point], group->extents}, resultLists[point]);
        }
    }
}

void TerrainDetailCullings::TryCompleteJob() {
    if (!isJobWaitComplete) {
        return;
    }
    isJobWaitComplete = false;
    jobHandle.Complete();
}

// The budget is checked after a slot is served, so every call advances by at least one. With
// budget 100 and three groups costing 60 each, the first call serves two and returns false, the
// second serves the last and returns true.
bool TerrainDetailCullings::UpdateCullingGroups() {
    const auto count = static_cast<int32_t>(cullingGroups.size());
    int32_t budget = maxStrideCost;
    while (updateGroupOffset < count) {
        // A copy, because the observer may add a group and so reallocate the vector.
        const CullingGroup group = cullingGroups[static_cast<size_t>(updateGroupOffset++)];
        if (group.isValid && group.observer) {
            budget -= group.observer->OnCullingInvoke(resultLists, group.offset, group.length);
        }
        if (budget <= 0) {
            break;
        }
    }
    if (updateGroupOffset < count) {
        return false;
    }
    updateGroupOffset = 0;
    return true;
}

}  // namespace SrpEngine::Terrain
