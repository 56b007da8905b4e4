#pragma once

#include <array>
#include <vector>

#include "engine/base/Jobs.h"
#include "render/world/scene/SceneLodCulling.h"

namespace SrpEngine::LOD {

/// The CPU scene LOD culling: a job on the worker threads computes every object's screen size from its box into one
/// of two buffers, and each main-camera pass applies the LOD rule to a bounded number of objects in rotation, reading
/// the other buffer.
class SceneLODCullingCPU final : public SceneLodCulling {
public:
    SceneLODCullingCPU(Engine::Ref<Engine::GameObject> cullingRoot, Engine::Ref<Modules::SRPSceneData> sceneData,
                       Engine::Ref<SceneLODsData> data, std::shared_ptr<SceneLodMeshPool> meshPool);
    ~SceneLODCullingCPU() override;

    /// Puts every renderer back at level 0; the rotation then brings them to their levels again.
    void SetDirty() override;
    void Culling(PipelineContext& pipelineContext) override;
    /// Restores every renderer (level 0, scene material, mask, drawing) and lets them go.
    void Dispose() override;

    /// What the job computes for one box: -1 outside the frustum, 1 within the near distance, else the relative
    /// size on screen.
    struct ScreenSizeParams {
        Engine::Matrix4x4 cameraVPMatrix{1.0f};
        std::array<Engine::Vector4, 6> planes{};
        Engine::Vector3 cameraPos{0.0f};
        float minDistance = 0.0f;
        float fov = 60.0f;
        bool useEvalute = true;
    };
    static float ScreenSize(const CullingBounds& bounds, const ScreenSizeParams& params);

    const std::vector<float>& CurrentScreenSizes() const { return screenSizeLists[curScreenSizeListIndex]; }
    int32_t CurObjectIndex() const { return curObjectIndex; }
    bool IsWaitingForJob() const { return waitJobFinish; }
    bool HasDisposed() const { return hasDiposed; }

private:
    void Init();
    void StartJob(PipelineContext& pipelineContext);
    void UpdateRenderer(PipelineContext& pipelineContext, bool sync);
    void ReleaseNativeMemory();

    std::array<std::vector<float>, 2> screenSizeLists;
    int32_t curScreenSizeListIndex = 0;
    std::vector<CullingBounds> boundsArray;
    ScreenSizeParams jobParams;
    Engine::Job jobHandle;
    bool waitJobFinish = false;
    bool hasDiposed = false;
    int32_t curObjectIndex = 0;
    int32_t frameIndex = 0;
};

}  // namespace SrpEngine::LOD
