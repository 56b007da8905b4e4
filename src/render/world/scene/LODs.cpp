/*
 * Runs scene level of detail as one step of camera rendering. Components register through
 * AddSRPLod and are handed the current mesh loader, while the cullings register through
 * AddLodCulling. Execute first lets components rebuild after a change of settings, then runs the
 * cullings in list order. Both lists hold raw pointers and own nothing, so whatever registers must
 * unregister before it is destroyed. The subscription to loader changes outlasts Dispose and ends
 * in the destructor.
 */
#include "render/world/scene/LODs.h"

#include <algorithm>

#include "assets/loaders/AssetABDelegateLoader.h"
#include "assets/loaders/Loaders.h"
#include "engine/base/Service.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/scene/SRPSceneLOD.h"

namespace SrpEngine::LOD {

namespace {

// Keeps the order of the other items and does nothing when the item is absent. The Add methods
// call it first, so an item registered twice is still held once.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

LODs& LODs::Instance() {
    // An existing service is returned as it stands: after Dispose it stays off the frame road
    // until Initialize is called again.
    if (LODs* existing = Engine::ExistingService<LODs>()) {
        return *existing;
    }
    LODs& instance = Engine::Service<LODs>();
    instance.Initialize();
    return instance;
}

LODs::~LODs() {
    if (isInitialized) {
        if (Executers* executers = Engine::ExistingService<Executers>()) {
            executers->RemoveExectuter(this);
        }
    }
    // The handler captures this, so it has to go before the object does, even after Dispose, which
    // leaves it in place.
    if (followsLoaders) {
        if (Modules::Loaders* loaders = Engine::ExistingService<Modules::Loaders>()) {
            loaders->LoaderChanged.Remove(loaderChangedHandle);
        }
    }
}

void LODs::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    Executers::Instance().AddExecuter(this, true);
    // Tracked apart from isInitialized because Dispose keeps the subscription; initialising again
    // must not add a second handler.
    if (!followsLoaders) {
        followsLoaders = true;
        Modules::Loaders& loaders = Modules::Loaders::Instance();
        loaderChangedHandle = loaders.LoaderChanged.Add(
            [this](const std::shared_ptr<Modules::IAssetLoader>& loader) { SetAssetLoader(loader); }, this);
        // Picks up a loader that was current before the subscription, unless SetAssetLoader has
        // already supplied one.
        if (!assetLoader && loaders.Current()) {
            SetAssetLoader(loaders.Current());
        }
    }
}

void LODs::Dispose() {
    if (!isInitialized) {
        return;
    }
    // Initialize does not bring these back: components and cullings must register again.
    sceneLods.clear();
    lodcullings.clear();
    isInitialized = false;
    Executers::Instance().RemoveExectuter(this);
}

void LODs::SetAssetLoader(std::shared_ptr<Modules::IAssetLoader> loader) {
    assetLoader = std::move(loader);
    // A null loader or one of another type fails the cast and skips the settings, but still goes
    // to the components below.
    if (auto* bundleLoader = dynamic_cast<Modules::AssetABDelegateLoader*>(assetLoader.get())) {
        const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
        if (asset && asset->lodSetting) {
            const LodSetting::LoadSetting& load = asset->lodSetting->loadSetting;
            bundleLoader->loadSetting.loadAssetPerFrame = load.loadMeshPerFrame;
            bundleLoader->loadSetting.asyncLoadThreadCount = load.asyncLoadThreadCount;
            bundleLoader->loadSetting.cacheTime = static_cast<float>(load.cacheTime);
        }
    }
    for (SRPSceneLOD* sceneLod : sceneLods) {
        sceneLod->SetAssetLoader(assetLoader);
    }
}

void LODs::AddSRPLod(SRPSceneLOD* sceneLod) {
    Erase(sceneLods, sceneLod);
    sceneLods.push_back(sceneLod);
    // Serves a component that registers after the loader was chosen; those already listed get it
    // from SetAssetLoader.
    if (assetLoader) {
        sceneLod->SetAssetLoader(assetLoader);
    }
}

void LODs::RemoveSRPLod(SRPSceneLOD* sceneLod) {
    Erase(sceneLods, sceneLod);
}

void LODs::AddLodCulling(ILODCulling* culling) {
    Erase(lodcullings, culling);
    lodcullings.push_back(culling);
}

void LODs::RemoveLodCulling(ILODCulling* culling) {
    Erase(lodcullings, culling);
}

void LODs::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    // These exits come before isDirty is cleared, so a change stays pending until a main or
    // edit-mode camera renders with a loader present.
    if (processStep != ProcessStep::CameraRenderBegin || !assetLoader ||
        !(pipelineContext.isMainCamera || pipelineContext.isEditModeCamera) || !pipelineContext.lodSetting) {
        return;
    }
    LodSetting& setting = *pipelineContext.lodSetting;
    // Read before clearing, as the cullings are told only after the components have rebuilt
    // theirs; that way the new ones are marked too.
    const bool wasDirty = setting.isDirty;
    setting.isDirty = false;
    // By index: a rebuild registers and removes cullings, never components.
    for (size_t index = 0; index < sceneLods.size(); ++index) {
        SRPSceneLOD* sceneLod = sceneLods[index];
        if (sceneLod->IsUseGpuDrivenInSetting() != setting.useGPUDriven ||
            sceneLod->IsOffInSetting() != setting.analyze.off) {
            // Rebuilds at once, which can remove a culling from lodcullings and append another, so
            // this loop must end before that list is walked.
            sceneLod->SetDirty(true);
        }
    }
    if (wasDirty) {
        for (size_t index = 0; index < lodcullings.size(); ++index) {
            lodcullings[index]->SetDirty();
        }
    }
    for (size_t index = 0; index < lodcullings.size(); ++index) {
        ILODCulling* culling = lodcullings[index];
        const std::string_view name = culling->GetName();
        Profilings::Begin(name, ProfilingLevel::Level2);
        culling->Culling(pipelineContext);
        Profilings::End(name, ProfilingLevel::Level2);
    }
}

}  // namespace SrpEngine::LOD
