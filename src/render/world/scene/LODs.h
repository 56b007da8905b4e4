#pragma once

#include <memory>
#include <vector>

#include "assets/loaders/IAssetLoader.h"
#include "engine/base/Event.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/world/scene/SceneLodCulling.h"

namespace SrpEngine::LOD {

class SRPSceneLOD;

/// The module of scene levels of detail, a service and a step of the frame road: it keeps the enabled scene LOD
/// components and the registered cullings, hands the components the LOD mesh loader that the loader registry
/// chooses, and runs every culling at the start of each main-camera or edit-mode render.
class LODs final : public IExecute {
public:
    /// Made and initialised on first use.
    static LODs& Instance();

    LODs() = default;
    LODs(const LODs&) = delete;
    LODs& operator=(const LODs&) = delete;
    ~LODs() override;

    /// Joins the frame road (edit mode too) and follows the loader registry.
    void Initialize();
    /// Forgets the components and cullings and leaves the frame road; the loader stays.
    void Dispose();
    bool IsInitialized() const { return isInitialized; }

    /// A bundle loader takes the pipeline's LOD load settings; every component gets the loader.
    void SetAssetLoader(std::shared_ptr<Modules::IAssetLoader> loader);
    const std::shared_ptr<Modules::IAssetLoader>& AssetLoader() const { return assetLoader; }

    void AddSRPLod(SRPSceneLOD* sceneLod);
    void RemoveSRPLod(SRPSceneLOD* sceneLod);
    /// A culling registered again moves to the end of the order.
    void AddLodCulling(ILODCulling* culling);
    void RemoveLodCulling(ILODCulling* culling);

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

    const std::vector<SRPSceneLOD*>& SceneLods() const { return sceneLods; }
    const std::vector<ILODCulling*>& LodCullings() const { return lodcullings; }

private:
    bool isInitialized = false;
    std::vector<SRPSceneLOD*> sceneLods;
    std::vector<ILODCulling*> lodcullings;
    std::shared_ptr<Modules::IAssetLoader> assetLoader;
    Engine::EventHandle loaderChangedHandle;
    bool followsLoaders = false;
};

}  // namespace SrpEngine::LOD
