#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SceneLODsData.h"
#include "render/world/scene/SceneLodCulling.h"
#include "render/world/scene/SceneLodMeshPool.h"

namespace SrpEngine::LOD {

/// A built scene's levels of detail: it owns the LOD data's culling (on the GPU where the settings and the device
/// allow, else on the CPU) and rebuilds it whenever it is switched on or off, its data changes, or the LOD settings
/// it was built under change. Its mesh pool holds the scene's loaded LOD meshes until it is destroyed.
class SRPSceneLOD final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPSceneLOD>& type);

    SRPSceneLOD();
    ~SRPSceneLOD() override;

    Engine::GameObject& GetLodCullingRoot() const;
    void SetAssetLoader(std::shared_ptr<Modules::IAssetLoader> loader) { meshPool->SetAssetLoder(std::move(loader)); }
    void SetDirty(bool isRefreshNow);
    bool IsUseGpuDrivenInSetting() const { return isGpuDrivenInSetting; }
    bool IsOffInSetting() const { return isOffInSetting; }
    /// Disposes the culling when dirty and, while enabled and playing with data and LOD on, builds the next one.
    void TryRefresh();
    /// Appends the LOD levels' lightmaps to the scene's and remembers where each level's begin.
    void UpdateLodLightMaps();

    SceneLodCulling* Culling() const { return sceneLodCulling.get(); }
    const std::shared_ptr<SceneLodMeshPool>& MeshPool() const { return meshPool; }
    const std::vector<int32_t>& LightMapIndexOffsetMap() const { return lightMapIndexOffsetMap; }

    Engine::Ref<Engine::GameObject> lodCullingRoot;
    Engine::Ref<SceneLODsData> lodData;
    Engine::Ref<Modules::SRPSceneData> srpSceneData;
    bool useEvalute = true;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void DisposeCulling();

    Engine::Ref<SceneLODsData> actLodData;
    bool isDirty = false;
    std::unique_ptr<SceneLodCulling> sceneLodCulling;
    bool isGpuDrivenInSetting = false;
    bool isOffInSetting = false;
    std::shared_ptr<SceneLodMeshPool> meshPool;
    std::vector<int32_t> lightMapIndexOffsetMap;
};

}  // namespace SrpEngine::LOD
