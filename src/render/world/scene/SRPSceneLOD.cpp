/*
 * Owns the culling of one scene's LOD data and decides when to rebuild it and of which kind.
 * Changes set isDirty, and TryRefresh does the work: it disposes the old culling and, in play mode
 * with data and LOD switched on, builds a CPU or GPU one and registers it with LODs. LODs in turn
 * compares the settings recorded here with the live ones and asks for a rebuild when they differ.
 */
#include "render/world/scene/SRPSceneLOD.h"

#include "engine/base/Service.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/SystemInfos.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SceneLODCullingCPU.h"
#include "render/world/scene/SceneLODCullingGPU.h"

namespace SrpEngine::LOD {

void SRPSceneLOD::Describe(Engine::TypeBuilder<SRPSceneLOD>& type) {
    type.Named("SrpEngine.LOD.SRPSceneLOD").Base<Engine::Component>();
    type.Stored<&SRPSceneLOD::lodCullingRoot>("lodCullingRoot");
    type.Stored<&SRPSceneLOD::lodData>("lodData");
    type.Stored<&SRPSceneLOD::srpSceneData>("srpSceneData");
    type.Stored<&SRPSceneLOD::useEvalute>("useEvalute");
}

// Made once and passed to each new culling, so the pool stays when a rebuild replaces the culling.
SRPSceneLOD::SRPSceneLOD() : meshPool(std::make_shared<SceneLodMeshPool>()) {}

SRPSceneLOD::~SRPSceneLOD() = default;

Engine::GameObject& SRPSceneLOD::GetLodCullingRoot() const {
    return lodCullingRoot ? *lodCullingRoot : GetGameObject();
}

// Without isRefreshNow the rebuild waits for OnUpdate; LODs::Execute passes true so that the new
// culling runs in the same render.
void SRPSceneLOD::SetDirty(bool isRefreshNow) {
    isDirty = true;
    if (isRefreshNow) {
        TryRefresh();
    }
}

void SRPSceneLOD::DisposeCulling() {
    if (!sceneLodCulling) {
        return;
    }
    // Unregistered before it is disposed, because LODs holds a raw pointer and would go on running
    // it.
    if (LODs* lods = Engine::ExistingService<LODs>()) {
        lods->RemoveLodCulling(sceneLodCulling.get());
    }
    sceneLodCulling->Dispose();
    // Forgotten once disposed: nothing may run it again.
    sceneLodCulling.reset();
}

void SRPSceneLOD::TryRefresh() {
    if (!isDirty) {
        return;
    }
    isDirty = false;
    // Comes before the enabled test, so a refresh of a disabled component still removes its
    // culling.
    DisposeCulling();
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Recorded ahead of the exits below: OnUpdate compares it with lodData and would otherwise ask
    // for a rebuild each frame.
    actLodData = lodData;
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    const LodSetting* setting = asset ? asset->lodSetting.Get() : nullptr;
    // A pipeline without LOD settings has scene LOD off.
    isOffInSetting = setting ? setting->analyze.off : true;
    // Both flags are stored before the exit below, since LODs::Execute would otherwise see a
    // difference at each render and refresh again.
    isGpuDrivenInSetting = setting ? setting->useGPUDriven : false;
    if (!actLodData || isOffInSetting || !Engine::Runtime::IsPlaying()) {
        return;
    }
    Engine::Ref<Engine::GameObject> root(&GetLodCullingRoot());
    // Without its kernel or compute, the GPU culling would hide everything for good: the CPU one serves instead.
    if (isGpuDrivenInSetting && SystemInfos::IsSupportsAsyncGPUReadback() && SystemInfos::IsSupportComputeShader() &&
        setting->gpuCullingSetting.cullingShader) {
        // setting is not null here: a missing one counts as off and has already returned.
        sceneLodCulling = std::make_unique<SceneLODCullingGPU>(root, srpSceneData, actLodData, meshPool);
    } else {
        sceneLodCulling = std::make_unique<SceneLODCullingCPU>(root, srpSceneData, actLodData, meshPool);
    }
    // UpdateLodLightMaps runs only at start, so a culling built later takes the map from here.
    sceneLodCulling->SetLightMapIndexOffsetMap(lightMapIndexOffsetMap);
    LODs::Instance().AddLodCulling(sceneLodCulling.get());
}

void SRPSceneLOD::UpdateLodLightMaps() {
    if (!Engine::Runtime::IsPlaying() || !lodData) {
        return;
    }
    std::vector<Engine::LightmapData>& lightmaps = Engine::Service<Engine::LightmapSettings>().lightmaps;
    // Offsets count on from the lightmaps already loaded: with 4 of them and levels of 2 and 3
    // textures, the offsets are 4 and 6, and the list ends with 9.
    auto count = static_cast<int32_t>(lightmaps.size());
    std::vector<Engine::LightmapData> added;
    lightMapIndexOffsetMap.clear();
    for (const LightMapTexture& level : lodData->lightMapTextures) {
        lightMapIndexOffsetMap.push_back(count);
        for (const Engine::Ref<Engine::Texture>& texture : level.lightmapColors) {
            if (texture) {
                added.push_back({texture, nullptr});
                ++count;
            }
        }
    }
    // Appended at the end, so lightmap indices already in use keep their meaning.
    lightmaps.insert(lightmaps.end(), added.begin(), added.end());
    if (sceneLodCulling) {
        sceneLodCulling->SetLightMapIndexOffsetMap(lightMapIndexOffsetMap);
    }
}

void SRPSceneLOD::OnStart() {
    UpdateLodLightMaps();
}

void SRPSceneLOD::OnEnable() {
    isDirty = true;
    TryRefresh();
    LODs::Instance().AddSRPLod(this);
}

void SRPSceneLOD::OnDisable() {
    if (LODs* lods = Engine::ExistingService<LODs>()) {
        lods->RemoveSRPLod(this);
    }
    isDirty = true;
    TryRefresh();
}

void SRPSceneLOD::OnDestroy() {
    // The culling goes first, as it was built with the pool.
    DisposeCulling();
    meshPool->Disopse();
}

void SRPSceneLOD::OnUpdate() {
    if (lodData != actLodData) {
        isDirty = true;
    }
    TryRefresh();
    if (sceneLodCulling) {
        // Set after the refresh, so a culling that was just rebuilt gets the flag too.
        sceneLodCulling->useEvalute = useEvalute;
    }
}

}  // namespace SrpEngine::LOD
