#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Math.h"
#include "render/core/modules/BoundsCullingHook.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// Told when a registered box enters or leaves the main camera's view.
class ICulling {
public:
    virtual void InVisible() = 0;
    virtual void OutVisible() = 0;

protected:
    ~ICulling() = default;
};

namespace Modules {

class ModulesSetting;

/// The state of a slot of a bounds culling.
enum class SlotState : uint8_t { Free = 0, Using = 1, CullJobing = 2 };

/// A slot whose box the job's input does not hold as it stands.
inline constexpr uint32_t kNoJobItem = ~uint32_t{0};

/// A budgeted visibility service for registered boxes. At the end of each main-camera frame it applies the results
/// of its last finished job, walks on over its slots under a cost budget (telling each observer of a change in its
/// box's visibility as the slot is visited), and once the walk has been round all slots runs one job on the worker
/// threads over copies of the gathered boxes. A job still running is not waited for: the module tries again at the
/// next main-camera end. The policy gives the slot and job records, the test, how observers are told and the
/// settings; see the two policies below.
///
/// Observers may add and remove slots while they are told; a slot index stays its owner's until removed, and a
/// slot removed twice is freed once. Main thread only, apart from the job.
template <class Policy>
class BoundsCullingModule : public IExecute {
public:
    using CullingInfo = typename Policy::CullingInfo;
    using CullingJobInfo = typename Policy::CullingJobInfo;
    using JobParams = typename Policy::JobParams;

    BoundsCullingModule(const BoundsCullingModule&) = delete;
    BoundsCullingModule& operator=(const BoundsCullingModule&) = delete;

    /// Joins the frame road (also for edit-mode cameras) and makes the job's containers.
    void Initialize();
    /// Leaves the frame road and frees the job's containers; registered slots stay.
    void Dispose();
    /// Waits for a running job and drops its results; the slots in it return to use.
    void DisposeNativeMem();
    bool IsInitialized() const { return isInitialized; }

    /// The most recently freed slot, or a new one.
    int32_t GetFreeSlotIndex();
    /// Ignored for an index out of range or a slot already free.
    void RemoveCullingBounds(int32_t index);

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
    bool IsJobsCompleted() const { return jobHandle.IsCompleted(); }

    /// The visibility last computed for the slot; false for a slot not in use.
    bool IsActive(int32_t index) const { return InUse(index) && cullingInfos[static_cast<size_t>(index)].isActive; }
    const std::vector<CullingInfo>& CullingInfos() const { return cullingInfos; }
    const std::vector<int32_t>& FreeSlotIndices() const { return freeSlotIndices; }
    size_t PendingJobItemCount() const { return jobItemCount; }
    size_t ResultCapacity() const { return results.size(); }
    int32_t CullingInfoUpdateOffset() const { return cullingInfoUpdateOffset; }

    int32_t maxStrideCost = 1000;  ///< The gathering budget, from the settings before each cycle.

protected:
    BoundsCullingModule() = default;
    ~BoundsCullingModule() override;

    bool InUse(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < cullingInfos.size() &&
               cullingInfos[static_cast<size_t>(index)].slotState != SlotState::Free;
    }
    /// Applies the last job, gathers, and schedules the next job once the walk is complete.
    void Culling(PipelineContext& pipelineContext);
    void TryCompleteJob();
    /// True when the walk has reached the last slot.
    bool UpdateCullingJobInfos();
    /// Puts the slot's box in the job's input at `at`.
    void StoreJobItem(size_t at, int32_t slot, CullingInfo& info);

    std::vector<CullingInfo> cullingInfos;
    std::vector<int32_t> freeSlotIndices;

private:
    bool isInitialized = false;
    bool hasNativeMem = false;
    bool isJobWaitComplete = false;
    int32_t cullingInfoUpdateOffset = 0;
    bool cullAll = true;  ///< False applies every result as visible.
    JobParams jobParams{};
    /// The job's input, the first `jobItemCount` entries; untouched while it runs. Its storage is kept and holds the
    /// items of the last job past the count.
    std::vector<CullingJobInfo> cullingJobInfos;
    /// The slot of each job item, the main thread's own copy: walk and results read it, not the job's records.
    std::vector<int32_t> itemSlots;
    size_t jobItemCount = 0;
    std::vector<int32_t> results;  ///< The job's output, one per item; only grows.
    Engine::Job jobHandle;         ///< Last: its destructor waits for the job.
};

/// The boxes of actors and effects: visible within the near distance, else while the box's relative height in the
/// view exceeds its threshold. There is no frustum test.
struct ActorBoundsPolicy {
    struct CullingInfo {
        Engine::Vector3 center{0.0f};
        Engine::Vector3 extents{0.0f};
        float cullingNear = 0.0f;
        float sizeCulling = 0.0f;
        IBoundsCullingObserver* cullingObserver = nullptr;
        int32_t observeParam = 0;
        SlotState slotState = SlotState::Free;
        bool isActive = true;
        bool lastSyncActiveState = true;
        bool isSynced = false;  ///< The observer was told since the slot was filled.
        /// The job item that holds this box as it stands, from the last time it was gathered; kNoJobItem after a
        /// change. A box that stands still is not copied again.
        uint32_t jobItemAt = kNoJobItem;
    };
    struct CullingJobInfo {
        int32_t slotIndex;
        Engine::Vector3 center;
        Engine::Vector3 extents;
        float cullingNear;
        float sizeCulling;
        /// Boxes of 0 and -0 count as equal, and test alike.
        bool operator==(const CullingJobInfo&) const = default;
    };
    struct JobParams {
        Engine::Vector3 cameraPos{0.0f};
        float fov = 60.0f;
        float halfFovTan = 0.57735027f;  ///< tan(fov / 2), once a job rather than once a box.
    };
    static constexpr size_t kInitialResultCapacity = 2048;

    /// False keeps the module from running; else the budget and whether results count.
    static bool TakeSettings(const PipelineContext& context, bool initialized, int32_t& budget, bool& cullAll);
    static JobParams CaptureParams(PipelineContext& context);
    static CullingJobInfo MakeJobInfo(int32_t slot, const CullingInfo& info) {
        return {slot, info.center, info.extents, info.cullingNear, info.sizeCulling};
    }
    static int32_t Test(const CullingJobInfo& item, const JobParams& params);
    /// Tells the observer when the visibility changed or the slot is new; the observer's cost.
    static int32_t TrySyncToObserver(CullingInfo& info) {
        return info.isActive == info.lastSyncActiveState && info.isSynced ? 0 : SyncToObserver(info);
    }
    static int32_t SyncToObserver(CullingInfo& info);
};

/// The boxes of scene objects, against the main camera's six frustum planes.
struct SceneObjBoundsPolicy {
    struct CullingInfo {
        Engine::Vector3 center{0.0f};
        Engine::Vector3 extents{0.0f};
        ICulling* cullingObserver = nullptr;
        SlotState slotState = SlotState::Free;
        bool isActive = true;
        bool lastSyncActiveState = true;
        uint32_t jobItemAt = kNoJobItem;  ///< As for the actors' boxes.
    };
    struct CullingJobInfo {
        int32_t slotIndex;
        Engine::Vector3 center;
        Engine::Vector3 extents;
        bool operator==(const CullingJobInfo&) const = default;
    };
    struct JobParams {
        std::array<Engine::Vector4, 6> planesArray{};
    };
    static constexpr size_t kInitialResultCapacity = 1024;

    static bool TakeSettings(const PipelineContext& context, bool initialized, int32_t& budget, bool& cullAll);
    static JobParams CaptureParams(PipelineContext& context);
    static CullingJobInfo MakeJobInfo(int32_t slot, const CullingInfo& info) {
        return {slot, info.center, info.extents};
    }
    static int32_t Test(const CullingJobInfo& item, const JobParams& params);
    /// Tells the observer when the visibility changed; costs nothing.
    static int32_t TrySyncToObserver(CullingInfo& info) {
        return info.isActive == info.lastSyncActiveState ? 0 : SyncToObserver(info);
    }
    static int32_t SyncToObserver(CullingInfo& info);
};

extern template class BoundsCullingModule<ActorBoundsPolicy>;
extern template class BoundsCullingModule<SceneObjBoundsPolicy>;

/// The bounds culling of actors and effects, a service; effects reach it through `BoundsCullingHook`.
class BoundsCullings final : public BoundsCullingModule<ActorBoundsPolicy>, public IBoundsCullings {
public:
    /// Made and initialised on first use.
    static BoundsCullings& Instance();

    BoundsCullings();
    ~BoundsCullings() override;

    /// The slot of the new box; `observeParam` comes back with every notice. The observer is told once at the
    /// slot's first visit even when `visible` holds.
    int AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents, float cullingNear,
                         float sizeCulling, IBoundsCullingObserver* cullingObserver, int observeParam,
                         bool visible) override;
    /// A change to a slot in a running job counts from its next visit. Ignored for a slot not in use.
    void UpdateCullingBounds(int index, const Engine::Vector3& center, const Engine::Vector3& extents,
                             float cullingNear, float sizeCulling) override;
    void RemoveCullingBounds(int index) override { BoundsCullingModule::RemoveCullingBounds(index); }
};

/// The bounds culling of scene objects, a service. A new box counts as visible and is first reported when that
/// changes; with the setting's culling off every box is reported visible.
class SceneObjBoundsCullings final : public BoundsCullingModule<SceneObjBoundsPolicy> {
public:
    /// Made and initialised on first use.
    static SceneObjBoundsCullings& Instance();

    SceneObjBoundsCullings() = default;
    ~SceneObjBoundsCullings() override = default;

    int32_t AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents, ICulling& cullingObserver);
    /// A change to a slot in a running job counts from its next visit. Ignored for a slot not in use.
    void UpdateCullingBounds(int32_t index, const Engine::Vector3& center, const Engine::Vector3& extents);
};

}  // namespace Modules
}  // namespace SrpEngine
