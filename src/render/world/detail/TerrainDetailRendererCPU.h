#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "render/world/detail/TerrainDetailRenderer.h"

namespace SrpEngine::Terrain {

/// Draws a detail object with instanced batches of up to 511 points, grouped by the nine LOD combinations that the
/// CPU culling gives each point (mesh level x 3 + shader level). The batches are rebuilt only when a delivery of
/// culling results reports a change, and their storage is kept and reused.
class TerrainDetailRendererCPU final : public TerrainDetailRenderer, public ITerrainDetailObserver {
public:
    static constexpr int32_t batchMaxInstanceCount = 511;
    static constexpr int32_t shaderLodCount = 3;
    static constexpr int32_t meshLodCount = 3;
    static constexpr int32_t lodCount = 9;

    struct LodGroupItem {
        int32_t meshLod = 0;
        int32_t shaderLod = 0;
        std::vector<int32_t> indexList;  ///< Visible points, relative to the object's first.
    };

    struct BatchItem {
        int32_t meshLod = 0;
        int32_t shaderLod = 0;
        int32_t count = 0;
        std::vector<Engine::Matrix4x4> matrices = std::vector<Engine::Matrix4x4>(batchMaxInstanceCount);
    };

    TerrainDetailRendererCPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData);
    ~TerrainDetailRendererCPU() override;

    void SetDirty() override;
    void Prepare(PipelineContext& context) override;
    void PreDraw(PipelineContext& context) override;
    void Draw(PipelineContext& context) override;
    void Dispose() override;
    const std::vector<int32_t>* GetScreenTriangles() const override;

    int32_t OnCullingInvoke(std::span<const DetailCullResult> results, int32_t offset, int32_t length) override;
    /// Refills the LOD index lists from a slice of results; the cost, and whether a point changed.
    int32_t UpdateLodGroup(std::span<const DetailCullResult> results, int32_t offset, int32_t length, bool& changed);
    /// Rebuilds the batches from the LOD index lists; the cost.
    int32_t UpdateDrawBatchs();
    /// The cell of a tileCount x tileCount screen grid that the matrix's origin falls in, edges clamped.
    static int32_t GetScreenIndex(const Engine::Matrix4x4& matrix, const Engine::Matrix4x4& vp, int32_t tileCount);

    int32_t DrawBatchCount() const { return drawBatchCount; }
    const std::vector<BatchItem>& BatchItems() const { return batchItems; }
    const std::array<LodGroupItem, lodCount>& LodGroups() const { return lodGroups; }
    const std::array<int32_t, shaderLodCount>& LodShaders() const { return lodShaders; }
    const std::array<int32_t, shaderLodCount>& DepthOnlyLodShaders() const { return depthOnlyLodShaders; }
    const std::array<Engine::Ref<Engine::Mesh>, meshLodCount>& LodMeshs() const { return lodMeshs; }
    int32_t CullingGroupIndex() const { return cullingGroupIndex; }
    bool IsPrepared() const { return isPrepared; }

private:
    bool IsDraw(const PipelineContext& context) const;
    void GatherInfos(const PipelineContext& context);
    /// The batches as instanced draws with the colour or the depth passes.
    void DrawBatches(Engine::CommandBuffer& cmd, bool depthOnly, const Engine::Matrix4x4* vpForGathering);

    bool hasDiposed = false;
    std::array<int32_t, shaderLodCount> lodShaders{};
    std::array<int32_t, shaderLodCount> depthOnlyLodShaders{};
    std::array<Engine::Ref<Engine::Mesh>, meshLodCount> lodMeshs;
    std::array<int32_t, meshLodCount> lodMeshTriangles{};
    int32_t cullingGroupIndex = -1;
    std::weak_ptr<TerrainDetailCullings> cullings;  ///< Where the group is registered; it may go first.
    bool isPrepared = false;
    std::array<LodGroupItem, lodCount> lodGroups;
    int32_t drawBatchCount = 0;
    std::vector<BatchItem> batchItems;
    std::vector<int32_t> screentriangles;
};

/// Draws a small detail object as one ordinary scene object per point, each hidden beyond the cull distance. The
/// distance checks are staggered: renderer number n checks every n-th prepare.
class TerrainDetailMeshRendererCPU final : public TerrainDetailRenderer {
public:
    TerrainDetailMeshRendererCPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData);
    ~TerrainDetailMeshRendererCPU() override;

    void Prepare(PipelineContext& context) override;
    void Draw(PipelineContext& context) override;
    void Dispose() override;

    int32_t Id() const { return id; }
    const std::vector<Engine::Ref<Engine::Renderer>>& DetailGameObjects() const { return detailGameObjects; }

private:
    void DestroyObjects();
    void CreateObjects();

    std::vector<Engine::Ref<Engine::Renderer>> detailGameObjects;
    std::vector<Engine::Ref<Engine::GameObject>> spawned;
    int32_t id = 0;
    int32_t index = 0;
    bool hasDiposed = false;
};

}  // namespace SrpEngine::Terrain
