#include "render/world/detail/TerrainDetailLayer.h"

#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainUtility.h"

namespace SrpEngine::Terrain {

void TerrainDetailLayer::Describe(Engine::TypeBuilder<TerrainDetailLayer>& type) {
    type.Named("SrpEngine.Terrain.TerrainDetailLayer");
    type.Stored<&TerrainDetailLayer::layerPath>("layerPath");
    type.Stored<&TerrainDetailLayer::layerDrivenType>("layerDrivenType");
}

Engine::Ref<Engine::GameObject> TerrainDetailLayer::layerObject() {
    if (!_layerObject && !layerPath.empty()) {
        _layerObject = Engine::GameObject::Find(layerPath);
    }
    return _layerObject;
}

void TerrainDetailLayer::SetLayerObject(const Engine::Ref<Engine::GameObject>& object) {
    _layerObject = object;
    layerPath = TerrainUtility::GetGameObjectPath(object.Get(), "/");
    if (object) {
        object->GetOrAddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = layerPath;
    }
}

void TerrainDetailLayer::SpawnTerrainLayerDetails(SRPTerrainData& /*terrainData*/) {
    isSpawning = true;
}

void TerrainDetailLayer::DelTerrainLayerDetails() {
    isSpawning = false;
}

void TerrainDetailLayer::SetDetailObjectDirty() {}

}  // namespace SrpEngine::Terrain
