/*
 * Tests each terrain patch's box against the camera planes and picks a mesh LOD for the patches
 * that pass. TerrainPatchCulling::Execute copies the inputs into cullJob and schedules it over the
 * grid, CullJob::Execute fills one record per patch, and TryCompleteJob waits and merges the
 * records into the owner's counts, id lists and LOD levels. The job writes nothing but
 * visiblePatches, one slot per index, and the shared counters change only in the serial merge, so
 * neither part needs a lock.
 */
#include "render/world/terrain/TerrainPatchCulling.h"

#include <algorithm>

#include "render/world/culling/CPUCullingUtility.h"

namespace SrpEngine::Terrain {

namespace {

constexpr size_t kPatchesPerBatch = 32;
constexpr size_t kIdVectorsPerLod = TerrainCore::PathCBufferLength;

}  // namespace

// Builds a square box of side patchSize.x from the patch's corner and its (lowest, highest)
// height, shifted by the terrain position. With the terrain at the origin, corner (64, 128), side
// 64 and heights (10, 30) give centre (96, 20, 160) and half extent (32, 10, 32).
PatchInfo CullJob::GetPatchInfo(int32_t patchId) const {
    const Engine::Vector2 corner = patchsPosOSArray[static_cast<size_t>(patchId)];
    const float side = patchSize.x;
    PatchInfo info;
    if (patchUseBakeInfo == 1) {
        const SRPTerrainData::PatchBakeInfo& baked = patchBakeInfoArray[static_cast<size_t>(patchId)];
        info.keywordFlag = baked.keywordFlag;
        info.heightOS = baked.heightOS;
    } else {
        // Without baked data all keyword bits are set, so no flag is ruled out.
        info.keywordFlag = 0xFFFFFFFFu;
        info.heightOS = patchsHeightOSArray[static_cast<size_t>(patchId)];
    }
    const Engine::Vector3 min = terrainPos + Engine::Vector3(corner.x, info.heightOS.x, corner.y);
    const Engine::Vector3 max = terrainPos + Engine::Vector3(corner.x + side, info.heightOS.y, corner.y + side);
    info.extent = (max - min) * 0.5f;
    info.center = min + info.extent;
    return info;
}

void ChoosePatchMeshLod(std::span<const Engine::Vector4> rows, float distance, float height, int32_t& lodLevel,
                        int32_t& lodIndex) {
    const auto count = static_cast<int32_t>(rows.size());
    if (count < 1) {
        return;
    }
    float distanceTerm = 0.0f;
    for (int32_t row = count - 1; row >= 0; --row) {
        if (rows[static_cast<size_t>(row)].y <= distance) {
            distanceTerm = rows[static_cast<size_t>(row)].x * 0.5f;
            break;
        }
    }
    float heightTerm = 0.0f;
    for (int32_t row = 0; row < count; ++row) {
        if (rows[static_cast<size_t>(row)].z <= height) {
            heightTerm = rows[static_cast<size_t>(row)].x * 0.5f;
            break;
        }
    }
    const float wanted = distanceTerm + heightTerm;
    for (int32_t row = 0; row < count; ++row) {
        if (rows[static_cast<size_t>(row)].x >= wanted) {
            lodIndex = row;
            lodLevel = Engine::ToInt(rows[static_cast<size_t>(row)].x);
            return;
        }
    }
}

void CullJob::GetMeshLodLevel(float distance, float height, int32_t& lodLevel, int32_t& lodIndex) const {
    // A negative LOD count becomes 0, and a count beyond the array is cut to its size, so first()
    // stays in range.
    const size_t rows = std::min(static_cast<size_t>(std::max(patchMaxLodCount, 0)), patchLodSettingArray.size());
    ChoosePatchMeshLod(patchLodSettingArray.first(rows), distance, height, lodLevel, lodIndex);
}

int32_t CullJob::GetShaderLodLevel(float distance) const {
    if (patchShaderLodSettingArray.size() < 3) {
        return 0;
    }
    // The farthest threshold is tested first; row 0 is not read, since level 0 is what remains.
    if (distance >= patchShaderLodSettingArray[2].x) {
        return 2;
    }
    return distance >= patchShaderLodSettingArray[1].x ? 1 : 0;
}

void CullJob::Execute(size_t index) const {
    VisiblePatch& record = visiblePatches[index];
    // Reset before the plane test, so that a culled patch does not keep the id it had in the
    // previous run.
    record = VisiblePatch{};
    const auto patchId = static_cast<int32_t>(index);
    const PatchInfo info = GetPatchInfo(patchId);
    if (!Culling::CPUCullingUtility::TestPlanesAABB(planes, info.center, info.extent)) {
        return;
    }
    const float distance = glm::distance(cameraPosition, info.center);
    // A rough patch (a large range of ground heights) keeps more detail than a flat one at the same distance.
    const float height = info.heightOS.y - info.heightOS.x;
    // These zeros are the result when no LOD row applies.
    int32_t level = 0;
    int32_t lod = 0;
    GetMeshLodLevel(distance, height, level, lod);
    record = {patchId, lod, level};
}

void TerrainPatchCulling::Execute() {
    if (visiblePatches.size() != patchsPosOSArray.size()) {
        // The previous run may still be writing into this storage, so it has to end before the
        // vector is reallocated.
        job.Complete();
        visiblePatches.assign(patchsPosOSArray.size(), VisiblePatch{});
    }
    job.Complete();
    // The job reads its own copy of the fields, so changing them on this object does not affect a
    // pending run. The spans still point at the owner's arrays, whose contents are not copied.
    static_cast<PatchCullingInputs&>(cullJob) = *this;
    cullJob.visiblePatches = visiblePatches;
    if (patchUseBakeInfo == 1 && patchBakeInfoArray.size() < patchsPosOSArray.size()) {
        // Baked bounds that do not cover every patch would be read past their end: measure instead.
        cullJob.patchUseBakeInfo = 0;
    }
    const CullJob* body = &cullJob;
    job.Schedule(patchsPosOSArray.size(), kPatchesPerBatch, [body](size_t begin, size_t end) {
        for (size_t index = begin; index < end; ++index) {
            body->Execute(index);
        }
    });
    isJobWaitComplete = true;
}

void TerrainPatchCulling::TryCompleteJob() {
    if (!isJobWaitComplete) {
        return;
    }
    // Cleared so that a second call does nothing; analysing the same records twice would append
    // every id again.
    isJobWaitComplete = false;
    job.Complete();
    AnalyzeVisiblePatchs();
}

void TerrainPatchCulling::AnalyzeVisiblePatchs() {
    for (const VisiblePatch& record : visiblePatches) {
        if (record.patchId < 0) {
            continue;
        }
        const auto lod = static_cast<size_t>(record.index);
        const auto patch = static_cast<size_t>(record.patchId);
        if (lod * 5 + 1 >= bufferWithArgs.size() || patch / 4 >= patchsLodLevelArray.size()) {
            continue;
        }
        // Each LOD has five argument words, the second being its instance count, which doubles as
        // the write cursor here. For LOD 2 with a count of 6, the word is 11 and the id goes to
        // vector 2 * kIdVectorsPerLod + 1, component 2.
        uint32_t& count = bufferWithArgs[lod * 5 + 1];
        const size_t vector = lod * kIdVectorsPerLod + count / 4;
        if (count / 4 >= kIdVectorsPerLod || vector >= patchIds.size()) {
            continue;
        }
        patchIds[vector][count % 4] = static_cast<uint32_t>(record.patchId);
        patchsLodLevelArray[patch / 4][patch % 4] = record.meshLodLevel;
        ++count;
    }
}

void TerrainPatchCulling::ClearCullingBuffers() {
    // A pending run is still analysed here, so the output spans must be valid when this is called,
    // the destructor included.
    TryCompleteJob();
    job.Complete();
    visiblePatches.clear();
    visiblePatches.shrink_to_fit();
}

}  // namespace SrpEngine::Terrain
