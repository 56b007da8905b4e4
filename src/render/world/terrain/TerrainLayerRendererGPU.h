#pragma once

#include <array>
#include <vector>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/RenderTexture.h"
#include "render/world/terrain/TerrainLayerRenderer.h"

namespace SrpEngine::Terrain {

/// Draws a layer as a patch grid entirely on the GPU: a kernel turns the heights into a texture, another culls the
/// patches against the frustum and the last frame's Hi-Z pyramid, picks each patch's LOD and writes the indirect
/// arguments and id lists that instanced indirect draws read. Nothing comes back to the CPU.
class TerrainLayerRendererGPU final : public TerrainLayerRenderer {
public:
    TerrainLayerRendererGPU(TerrainLayer& layer, SRPTerrainData& data);
    ~TerrainLayerRendererGPU() override;

    bool IsDraw(PipelineContext& context);
    void Prepare(PipelineContext& context) override;
    void PreDraw(PipelineContext& context) override;
    void Draw(PipelineContext& context) override;
    void DrawShadowCaster(PipelineContext& context, const Engine::Matrix4x4& viewProjection) override;
    void Dispose() override;

    void UpdatePatchBuffer(PipelineContext& context);
    void UpdateIndirectDrawArgsBuffer();
    void ClearCpBuffers();

    int BatchCount() const { return batchCount; }
    int PatchCount() const { return patchCount; }
    const Engine::Ref<Engine::GraphicsBuffer>& ArgsBuffer() const { return bufferWithArgs; }
    const Engine::Ref<Engine::RenderTexture>& HeightmapTexture() const { return heightmapRWTex; }
    const Engine::Ref<Engine::RenderTexture>& PatchIdsTexture() const { return patchIdsRWTex; }
    const Engine::Ref<Engine::RenderTexture>& PatchLodLevelTexture() const { return patchLodLevelRWTex; }

private:
    void BindDrawGlobals(Engine::CommandBuffer& cmd, PipelineContext& context);

    Engine::Ref<Engine::GraphicsBuffer> heightsBuffer;
    Engine::Ref<Engine::GraphicsBuffer> patchBakeInfosBuffer;
    Engine::Ref<Engine::RenderTexture> heightmapRWTex;
    Engine::Ref<Engine::RenderTexture> patchLodLevelRWTex;
    Engine::Ref<Engine::RenderTexture> patchIdsRWTex;
    Engine::Ref<Engine::GraphicsBuffer> bufferWithArgs;
    int argsStride = 5;
    std::vector<uint32_t> bufferWithArgsData;
    int patchCount = 0;
    bool isPrepared = false;
    int depthShaderPass = -1;
    std::array<int, 2> shaderPass{};
    bool isHeithmapCreated = false;
    int batchCount = 1;
    bool hasGrid = false;  ///< The asset's sizes make a grid; checked at each rebuild.
};

}  // namespace SrpEngine::Terrain
