#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Math.h"
#include "render/world/terrain/SRPTerrainData.h"

namespace SrpEngine::Terrain {

/// One patch's result of a culling run.
struct VisiblePatch {
    int32_t patchId = -1;      ///< -1 when the patch is not drawn.
    int32_t index = 0;         ///< The mesh LOD index.
    int32_t meshLodLevel = 0;  ///< The LOD level recorded for seam stitching.
};

/// A patch's bounds and flags.
struct PatchInfo {
    uint32_t keywordFlag = 0;
    Engine::Vector2 heightOS{0.0f};
    Engine::Vector3 center{0.0f};
    Engine::Vector3 extent{0.0f};
};

/// The mesh LOD of a patch at `distance` from the camera whose ground heights span `height`, from rows of (level,
/// camera distance, height); leaves the outputs alone when no row applies. The culling runs and the shadow casters
/// share it, so that a patch casts with the mesh that draws it.
void ChoosePatchMeshLod(std::span<const Engine::Vector4> rows, float distance, float height, int32_t& lodLevel,
                        int32_t& lodIndex);

/// What a culling run reads: the camera, the terrain's placement and the owning renderer's arrays.
struct PatchCullingInputs {
    int32_t patchsPosOSArraySize = 0;
    Engine::Vector3 cameraPosition{0.0f};
    Engine::Vector4 patchSize{0.0f};
    int32_t patchUseBakeInfo = 0;
    Engine::Vector3 terrainPos{0.0f};
    Engine::Vector4 terrainSize{0.0f};
    int32_t heightmapResoulution = 0;
    int32_t patchMaxLodCount = 0;
    uint32_t patchGlobalKeyWordFlag = 0;
    std::span<const Engine::Vector4> planes;
    std::span<const Engine::Vector2> patchsPosOSArray;
    std::span<const Engine::Vector2> patchsHeightOSArray;
    std::span<const SRPTerrainData::PatchBakeInfo> patchBakeInfoArray;
    std::span<const Engine::Vector4> patchLodSettingArray;
    std::span<const Engine::Vector4> patchShaderLodSettingArray;
};

/// The per-patch step of a culling run, by value, over the owner's arrays. A patch is visible when its box is not
/// wholly behind a plane; its camera distance is the distance from the camera to the box centre and its height the
/// range of its own ground heights. The patch-culling kernel applies the same rule.
struct CullJob : PatchCullingInputs {
    void Execute(size_t index) const;
    PatchInfo GetPatchInfo(int32_t patchId) const;
    /// Leaves the outputs alone when no row applies.
    void GetMeshLodLevel(float distance, float height, int32_t& lodLevel, int32_t& lodIndex) const;
    int32_t GetShaderLodLevel(float distance) const;

    std::span<VisiblePatch> visiblePatches;
};

/// The CPU counterpart of the patch-culling kernel: a job over the patch grid that writes one record per patch,
/// then, on the main thread, the instance count of each mesh LOD, the visible ids per LOD and every patch's LOD
/// level. The arrays are the owning renderer's; they must outlive any run and stay unresized while one is pending.
class TerrainPatchCulling : public PatchCullingInputs {
public:
    explicit TerrainPatchCulling(SRPTerrainData& data) : terrainData(&data) {}
    TerrainPatchCulling(const TerrainPatchCulling&) = delete;
    TerrainPatchCulling& operator=(const TerrainPatchCulling&) = delete;
    ~TerrainPatchCulling() { ClearCullingBuffers(); }

    /// Starts a run after waiting for the previous one.
    void Execute();
    bool IsJobsCompleted() const { return job.IsCompleted(); }
    /// When a run is pending: waits for it and analyses its records.
    void TryCompleteJob();
    /// Turns the records into counts, id lists and LOD levels; the counts must start at 0. Ids past the
    /// 1024-vector block of a LOD are dropped.
    void AnalyzeVisiblePatchs();
    void ClearCullingBuffers();
    const SRPTerrainData& TerrainData() const { return *terrainData; }

    std::span<uint32_t> bufferWithArgs;
    std::span<glm::uvec4> patchIds;
    std::span<glm::ivec4> patchsLodLevelArray;
    std::vector<VisiblePatch> visiblePatches;

private:
    [[maybe_unused]] SRPTerrainData* terrainData;
    bool isJobWaitComplete = false;
    CullJob cullJob;
    Engine::Job job;  ///< Last: its destructor waits for the run.
};

}  // namespace SrpEngine::Terrain
