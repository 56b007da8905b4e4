#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Math.h"
#include "render/core/pipeline/DetailSetting.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Terrain {

/// The culling result of a point: x visible (1 or 0, -1 before the first culling), y the LOD combination 0 to 8
/// (mesh level x 3 + shader level), z whether it changed (1 or 0).
using DetailCullResult = Engine::Vector3;

/// Receives the results of its culling group.
class ITerrainDetailObserver {
public:
    /// `results` is the whole flat list; the group's entries are [offset, offset + length). Returns the work's cost.
    virtual int32_t OnCullingInvoke(std::span<const DetailCullResult> results, int32_t offset, int32_t length) = 0;

protected:
    ~ITerrainDetailObserver() = default;
};

/// One point as the culling job sees it.
struct DetailInfo {
    int32_t cullingGroupIndex = 0;
    Engine::Vector3 position{0.0f};
    Engine::Vector3 extent{0.0f};
};

/// The CPU culling of the instanced terrain details of one terrain. Renderers register their points as groups; once
/// per camera a job over all points decides each point's visibility and LOD combination, and the results go back to
/// the renderers group by group under a per-frame cost budget. A new job starts only once every group has had the
/// last results. Main thread only, apart from the job, whose data the main thread leaves alone until it completes.
class TerrainDetailCullings final : public ITerrainCullingPass {
public:
    /// Nothing of it is stored: the asset makes it, and it lives with the asset.
    static void Describe(Engine::TypeBuilder<TerrainDetailCullings>& type);

    /// What the job reads for every point.
    struct CullJob {
        Engine::Vector3 cameraPos{0.0f};
        std::array<Engine::Vector4, 6> planes{};
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        Engine::Vector2 meshLodDistance{0.0f};
        Engine::Vector2 shaderLodDistance{0.0f};
        Engine::Vector2 meshLodSize{0.0f};
        Engine::Vector2 shaderLodSize{0.0f};
        bool useSizeCull = false;
        float cullingNear = 0.0f;
        float cullSize = 0.0f;
        float fov = 60.0f;

        /// The new result of a point, given its last one.
        DetailCullResult Execute(const DetailInfo& info, const DetailCullResult& last) const;
        static CullJob From(const DetailSetting::CpuSetting& cpu, const Engine::Vector3& cameraPos,
                            const std::array<Engine::Vector4, 6>& planes, float fov);
    };

    struct CullingGroup {
        ITerrainDetailObserver* observer = nullptr;
        const std::vector<Engine::Vector3>* detailsPoints = nullptr;  ///< The renderer's world positions.
        Engine::Vector3 extents{0.0f};
        int32_t offset = 0;
        int32_t length = 0;
        bool isValid = false;
    };

    TerrainDetailCullings() = default;
    TerrainDetailCullings(const TerrainDetailCullings&) = delete;
    TerrainDetailCullings& operator=(const TerrainDetailCullings&) = delete;
    ~TerrainDetailCullings() override;

    /// Once until disposed: makes the lists.
    void Initialize();
    /// Only when initialised: waits for a running job and frees the lists. Groups stay registered.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    /// The group's slot: the first free one, else a new one. The point list must outlive the group.
    int32_t AddDetailCulling(const std::vector<Engine::Vector3>& points, const Engine::Vector3& extents,
                             ITerrainDetailObserver& observer);
    /// Ignored for an index out of range.
    void RemoveDetailCulling(int32_t cullingGroupIndex);

    /// The per-camera step: delivers the last results, then starts the next job.
    void Culling(PipelineContext& context) override;
    /// The same with the settings and the culling camera given.
    void Culling(const DetailSetting::CpuSetting& cpu, const Engine::Vector3& cameraPos,
                 const std::array<Engine::Vector4, 6>& planes, float fov);

    void TryCompleteJob();
    bool CheckJobsCompleted() const { return !isJobWaitComplete || jobHandle.IsCompleted(); }

    const std::vector<CullingGroup>& CullingGroups() const { return cullingGroups; }
    std::span<const DetailCullResult> Results() const { return resultLists; }
    bool IsDirty() const { return isDirty; }
    int32_t UpdateGroupOffset() const { return updateGroupOffset; }

    int32_t maxStrideCost = 10000;  ///< The budget of the current delivery.

private:
    void TryUpdateDetailInfos();
    /// True once every group has been served.
    bool UpdateCullingGroups();
    /// The job's body over the points [begin, end).
    void CullPoints(size_t begin, size_t end);

    bool isInitialized = false;
    bool isDisposed = false;
    bool isDirty = true;
    bool isJobWaitComplete = false;
    int32_t updateGroupOffset = 0;
    std::vector<CullingGroup> cullingGroups;
    std::vector<DetailCullResult> resultLists;
    /// Where a group's points begin in the job's input; every point of a group has its extents.
    struct JobGroup {
        size_t first;
        int32_t slot;
        Engine::Vector3 extents;
    };
    /// The job's input: every group's points, group after group, and where each group begins.
    std::vector<Engine::Vector3> detailPositions;
    std::vector<JobGroup> jobGroups;
    CullJob cullJob;
    Engine::Job jobHandle;  ///< Last: its destructor waits for the job.
};

}  // namespace SrpEngine::Terrain
