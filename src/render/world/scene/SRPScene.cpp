/*
 * Connects a scene component's stored data to the render services while it is enabled. Instanced
 * groups go to GPUInstances in edit and play mode alike, whereas the mesh renderers under
 * modelsRoot are collected only in play mode, then given to the proxies and the static sorting
 * orders. OnDisable undoes this with the keys and the renderer list saved at registration.
 */
#include "render/world/scene/SRPScene.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/modules/SortingOrders.h"
#include "render/world/cluster/GPUInstances.h"

namespace SrpEngine::Modules {

void SRPScene::InstancingDrawItem::Describe(Engine::TypeBuilder<InstancingDrawItem>& type) {
    type.Named("SrpEngine.Modules.SRPScene.InstancingDrawItem");
    type.Stored<&InstancingDrawItem::mesh>("mesh");
    type.Stored<&InstancingDrawItem::material>("material");
    type.Stored<&InstancingDrawItem::oddNegativeScaling>("oddNegativeScaling");
    type.Stored<&InstancingDrawItem::matrices>("matrices");
    type.Stored<&InstancingDrawItem::lightmapIndex>("lightmapIndex");
    type.Stored<&InstancingDrawItem::lightmapScaleOffsets>("lightmapScaleOffsets");
}

void SRPScene::Describe(Engine::TypeBuilder<SRPScene>& type) {
    type.Named("SrpEngine.Modules.SRPScene").Base<Engine::Component>();
    type.Stored<&SRPScene::assetMask>("assetMask");
    type.Stored<&SRPScene::instancingObjectsBake>("instancingObjectsBake");
    type.Stored<&SRPScene::sceneData>("sceneData");
    type.Stored<&SRPScene::sceneLOD>("sceneLOD");
    type.Stored<&SRPScene::modelsRoot>("modelsRoot");
    type.Stored<&SRPScene::instances>("instances");
}

SRPScene::SRPScene() = default;
SRPScene::~SRPScene() = default;

// Appends to instatncingKeys without clearing it, so earlier keys must be released first, or the
// same groups would be registered twice.
void SRPScene::RegisterInstances() {
    GPUInstances& gpuInstances = GPUInstances::Instance();
    for (size_t entry = 0; entry < instances.size(); ++entry) {
        const InstancingDrawItem& item = instances[entry];
        // Scale-offsets come one per matrix; a group without is left out alone.
        if (item.lightmapScaleOffsets.size() != item.matrices.size()) {
            Engine::Log::Error("[SRPScene] {0}: instances[{1}] has {2} lightmap scale-offsets for {3} matrices",
                               GetGameObject().Name(), entry, item.lightmapScaleOffsets.size(), item.matrices.size());
            // A skipped group gets no key, so positions in instatncingKeys need not match
            // positions in instances.
            continue;
        }
        instatncingKeys.push_back(gpuInstances.AddInstancing(item.mesh, item.material, item.matrices,
                                                             item.oddNegativeScaling, item.lightmapIndex,
                                                             item.lightmapScaleOffsets));
    }
}

void SRPScene::UnregisterInstances() {
    // When the service is already gone there is nothing to remove from, and the keys are just
    // dropped.
    if (GPUInstances* gpuInstances = Engine::ExistingService<GPUInstances>()) {
        for (const int32_t key : instatncingKeys) {
            gpuInstances->RemoveInstancing(key);
        }
    }
    instatncingKeys.clear();
}

void SRPScene::SetInstances(std::vector<InstancingDrawItem> items) {
    // The old groups must leave first: UnregisterInstances works through the whole key list and
    // would take the new groups with it.
    UnregisterInstances();
    instances = std::move(items);
    RegisterInstances();
}

void SRPScene::OnEnable() {
    RegisterInstances();
    if (!Engine::Runtime::IsPlaying()) {
        return;
    }
    // The search by name runs once per component even if it finds nothing, so later enables do not
    // repeat it.
    if (!modelsRoot && !lookedForModelsRoot) {
        lookedForModelsRoot = true;
        modelsRoot = Engine::GameObject::Find("Main/Models");
    }
    if (!modelsRoot) {
        return;
    }
    // Collected afresh at each enable, so renderers added under the root in the meantime are
    // picked up.
    meshRenderers = modelsRoot->GetComponentsInChildren<Engine::MeshRenderer>();
    hasMeshRenderers = true;
    rendererProxys = std::make_unique<SRPSceneRendererProxys>(*this, meshRenderers, sceneLOD);
    StaticSortingOrders::Instance().AddRenderers(meshRenderers);
}

void SRPScene::OnDisable() {
    UnregisterInstances();
    if (rendererProxys) {
        rendererProxys->DeleteProxyRenderers();
        rendererProxys.reset();
    }
    if (hasMeshRenderers) {
        if (StaticSortingOrders* sortingOrders = Engine::ExistingService<StaticSortingOrders>()) {
            // Uses the list saved by OnEnable instead of a new search, so the renderers removed
            // are those that were added, even if the hierarchy has changed since.
            sortingOrders->RemoveRenderers(meshRenderers);
        }
    }
}

void SRPScene::OnUpdate() {
    // There are no proxies outside play mode or without a models root.
    if (rendererProxys) {
        rendererProxys->Update();
    }
}

}  // namespace SrpEngine::Modules
