#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"
#include "render/world/terrain/TerrainLayerRenderer.h"
#include "render/world/terrain/TerrainPatchCulling.h"

namespace SrpEngine::Terrain {

/// Draws a layer as a patch grid without compute: a job culls the patches and picks their LOD, and the visible ids
/// go up in constant buffers, four to a vector, for instanced draws of each patch mesh. A LOD holds at most 4096
/// visible patches; a grid larger than that is not drawn, with one message.
class TerrainLayerRendererCPU final : public TerrainLayerRenderer {
public:
    static constexpr int kMaxPatchesPerLod = TerrainCore::PathCBufferLength * 4;

    TerrainLayerRendererCPU(TerrainLayer& layer, SRPTerrainData& data);
    ~TerrainLayerRendererCPU() override;

    bool IsDraw(PipelineContext& context);
    bool IsUseBakeInfo(PipelineContext& context) const;
    bool IsNeedSampleLightProbe() const;
    void ClearPass(PipelineContext& context);
    /// Hands the culling object the camera and the arrays, and starts its job.
    void CullingPatchPass(PipelineContext& context);
    void Prepare(PipelineContext& context) override;
    void Draw(PipelineContext& context) override;
    void DrawShadowCaster(PipelineContext& context, const Engine::Matrix4x4& viewProjection) override;
    void Dispose() override;

    void TryUpdateCullingBuffer(PipelineContext& context);
    void ClearCullingBuffers();

    /// The instance count of a mesh LOD after the last completed run.
    uint32_t InstanceCount(int lod) const;
    int PatchCount() const { return static_cast<int>(patchsPosOSArray.size()); }
    const std::vector<Engine::Vector2>& PatchHeights() const { return patchsHeightOSArray; }

    TerrainPatchCulling patchCulling;

private:
    std::vector<Engine::Vector2> patchsPosOSArray;
    std::vector<Engine::Vector2> patchsHeightOSArray;
    std::vector<SRPTerrainData::PatchBakeInfo> patchBakeInfoArray;
    std::vector<Engine::Vector4> patchLodSettingArray;
    std::vector<Engine::Vector4> patchShaderLodSettingArray;
    std::vector<Engine::Vector4> planes;
    int argsStride = 5;  // Arguments a batch, as the GPU path lays them out.
    std::vector<uint32_t> bufferWithArgs;
    std::vector<glm::uvec4> patchIds;
    std::vector<glm::ivec4> patchsLodLevelArray;
    std::vector<Engine::Matrix4x4> matrices;
    Engine::Ref<Engine::GraphicsBuffer> patchPosOSBuffer;
    Engine::Ref<Engine::GraphicsBuffer> patchLodLevelBuffer;
    std::vector<Engine::Ref<Engine::GraphicsBuffer>> patchIdsBuffers;  ///< One per LOD: each draw keeps its own ids.
    bool hasDiposed = false;
    bool skipLayer = false;  ///< Too many patches or no grid: the layer is not drawn until the next rebuild.
    bool reportedTooMany = false;
    std::map<int, std::unique_ptr<Engine::PropertySheet>> materialPropertyBlockDic;
    std::vector<Engine::Vector3> postions;
};

/// Draws a CPU-driven layer: the layer object's own mesh with the terrain shader, in place of the engine's drawing
/// of that object, with a mesh collider.
class TerrainLayerMeshRendererCPU final : public TerrainLayerRenderer {
public:
    using TerrainLayerRenderer::TerrainLayerRenderer;

    void Draw(PipelineContext& context) override;
    void DrawShadowCaster(PipelineContext& context, const Engine::Matrix4x4& viewProjection) override;
    void TryUpdateTerrainCollider(const Engine::Ref<Engine::Mesh>& mesh) override;
    void UpdateLightmapMaterialProperty(Engine::MeshRenderer* meshRenderer) override;
    void UpdateReflectionProbesMaterialProperty(PipelineContext& context, Engine::MeshRenderer* meshRenderer) override;
    /// Gives the object back the rendering-layer mask that it had.
    void Dispose() override;

private:
    uint32_t oldRenderingLayerMask = 0;
    Engine::Ref<Engine::MeshRenderer> oldMeshRenderer;
    int passIndex = -1;
    std::vector<const Engine::ReflectionProbe*> nearProbes;  ///< Reused from frame to frame.
};

}  // namespace SrpEngine::Terrain
