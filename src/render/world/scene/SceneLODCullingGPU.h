#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"
#include "render/world/scene/SceneLodCulling.h"

namespace Engine {
class AsyncGPUReadbackRequest;
}

namespace SrpEngine::LOD {

/// The GPU scene LOD culling: a compute kernel decides every object's visibility, mesh level, shader level and
/// shadow casting into one decimal code each, which come back by asynchronous read-back and are applied under a
/// frame budget. One dispatch is in flight at a time.
class SceneLODCullingGPU final : public SceneLodCulling {
public:
    enum class CullingState { WaitCulling = 0, InCullingAndWaitReadback = 1, StopCulling = 2 };

    /// One object's kernel input: 14 words.
    struct CullingObjectDataCS {
        int32_t id;
        float cullingSize;
        float center[3];
        float extent[3];
        float lodScreenSize[3];
        float shaderLodScreenSize;
        float shadowCasterScreenSize;
        uint32_t originalMask;
    };
    static_assert(sizeof(CullingObjectDataCS) == 56);

    static constexpr const char* kKernelName = "CSLodCulling";
    static constexpr int kThreadsPerGroup = 64;

    SceneLODCullingGPU(Engine::Ref<Engine::GameObject> cullingRoot, Engine::Ref<Modules::SRPSceneData> sceneData,
                       Engine::Ref<SceneLODsData> data, std::shared_ptr<SceneLodMeshPool> meshPool);
    ~SceneLODCullingGPU() override;

    void Culling(PipelineContext& pipelineContext) override;
    /// Restores every renderer (drawing, level 0, mask) and stops for good.
    void Dispose() override;

    /// Applies the codes held, from the saved position on, under the budget; the cost spent.
    int32_t UpdateRenderers(int32_t budgetPerFrame);

    CullingState State() const { return cullingState; }
    const std::vector<int32_t>& VisibleObjectDataList() const { return visibleObjectDataList; }
    std::vector<int32_t>& VisibleObjectDataList() { return visibleObjectDataList; }
    const std::vector<CullingObjectDataCS>& CullingObjectDataList() const { return cullingObjectDataList; }
    int32_t HandleObjectIndex() const { return handleObjectIndex; }
    int32_t DispatchedGroups() const { return dispatchedGroups; }

private:
    void RestoreRenderers();
    void ReleaseBuffers();
    bool TryUpdateBuffer(PipelineContext& pipelineContext);
    void CullingPass(PipelineContext& pipelineContext);
    void OnReadback(Engine::AsyncGPUReadbackRequest& request);

    std::vector<CullingBounds> boundsList;
    std::vector<CullingObjectDataCS> cullingObjectDataList;
    std::vector<int32_t> visibleObjectDataList;
    Engine::Ref<Engine::GraphicsBuffer> cullingObjectDataBuffer;
    Engine::Ref<Engine::GraphicsBuffer> visibleObjectDataBuffer;
    int32_t cullingKernelIndex = -1;
    CullingState cullingState = CullingState::WaitCulling;
    int32_t handleObjectIndex = 0;
    std::vector<int32_t> syncVisibleObjectDataArray;
    int32_t dispatchedGroups = 0;
    /// Read-backs hold it weakly: one that lands after the culling went does nothing.
    std::shared_ptr<SceneLODCullingGPU*> self;
};

}  // namespace SrpEngine::LOD
