#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/RenderTexture.h"
#include "render/core/pipeline/DetailSetting.h"
#include "render/world/detail/TerrainDetailRenderer.h"

namespace Engine {
class AsyncGPUReadbackRequest;
}

namespace SrpEngine::Terrain {

/// Draws a detail object wholly on the GPU: the per-point transforms are uploaded once per build, a compute kernel
/// culls the points into up to three LOD batches every camera, and each batch is one indirect instanced draw.
class TerrainDetailRendererGPU final : public TerrainDetailRenderer {
public:
    static constexpr int32_t argsStride = 5;  ///< Arguments per batch.

    TerrainDetailRendererGPU(TerrainDetailObj& detailObject, SRPTerrainData* terrainData);
    ~TerrainDetailRendererGPU() override;

    void Prepare(PipelineContext& context) override;
    void PreDraw(PipelineContext& context) override;
    void Draw(PipelineContext& context) override;
    void Release(PipelineContext& /*context*/) override {}
    void Dispose() override;

    int32_t LodCount() const { return lodCount; }
    int32_t BatchCount() const { return batchCount; }
    bool IsPrepared() const { return isPrepared; }
    bool IsUseReadback() const { return isUseReadback; }
    const std::vector<uint32_t>& BufferWithArgsData() const { return bufferWithArgsData; }
    const std::vector<uint32_t>& LodVisibleCounters() const { return lodVisibleCounters; }
    const std::array<int32_t, 3>& LodShaders() const { return lodShaders; }
    const std::array<int32_t, 3>& DepthOnlyLodShaders() const { return depthOnlyLodShaders; }
    const std::array<Engine::Ref<Engine::Mesh>, 3>& LodMeshs() const { return lodMeshs; }
    const Engine::Ref<Engine::GraphicsBuffer>& BufferWithArgs() const { return bufferWithArgs; }
    const Engine::Ref<Engine::RenderTexture>& IndicesTexture() const { return objToWorldIndicesRWTex; }

private:
    bool IsDraw(const PipelineContext& context) const;
    /// False when the data cannot be gathered; nothing is built then.
    bool TryUpdateBuffer(const PipelineContext& context);
    /// Whether every point's 16 matrix texels fit in a texture of this device; an error is logged the first time not.
    bool FitsMatrixTexture();
    void GatherLodInfo(const DetailSetting::DetailLod& detailLod);
    void ClearCpBuffers();
    void RecordCulling(PipelineContext& context, Engine::CommandBuffer& cmd);
    void DrawBatches(PipelineContext& context, std::string_view bufferName, bool depthOnly, bool preZ);
    void OnRequestAsyncReadback(Engine::AsyncGPUReadbackRequest& request);

    Engine::Ref<Engine::GraphicsBuffer> objToWorldBuffer;
    Engine::Ref<Engine::RenderTexture> objToWorldRWTex;
    Engine::Ref<Engine::RenderTexture> objToWorldIndicesRWTex;
    Engine::Ref<Engine::GraphicsBuffer> bufferWithArgs;
    std::vector<uint32_t> bufferWithArgsData;
    Engine::Ref<Engine::GraphicsBuffer> ownTilesBuffer;
    Engine::Ref<Engine::GraphicsBuffer> ownTilesPositionBuffer;
    Engine::Ref<Engine::GraphicsBuffer> ownTilesCounterBuffer;
    Engine::Ref<Engine::GraphicsBuffer> lodVisibleCounterBuffer;
    std::vector<uint32_t> lodVisibleCounters;
    int32_t lodCount = 3;
    int32_t batchCount = 0;
    std::array<int32_t, 3> lodShaders{};
    std::array<int32_t, 3> depthOnlyLodShaders{};
    std::array<Engine::Ref<Engine::Mesh>, 3> lodMeshs;
    bool isPrepared = false;
    bool isPacked = false;
    bool isUseReadback = false;
    int32_t readbackFrame = -1;  ///< The frame of the last read-back of the counters.
    bool hasDisposed = false;
    bool tooManyReported = false;  ///< The points were too many for the matrix texture, and that was logged.
    std::shared_ptr<TerrainDetailRendererGPU*> self;  ///< Read-backs hold it weakly; emptied when disposed.
};

}  // namespace SrpEngine::Terrain
