#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/GameObject.h"
#include "render/world/detail/TerrainDetailObj.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

class SRPTerrainData;

/// One scene object whose area carries details, with the kinds of detail on it. Over a terrain (`GPUDriven`) the
/// details cover the terrain of the object's `SRPTerrain`; over a mesh (`CPUDriven`) the x-z footprint of its mesh
/// renderer.
class TerrainDetailLayer {
public:
    static void Describe(Engine::TypeBuilder<TerrainDetailLayer>& type);

    TerrainDetailLayer() = default;
    explicit TerrainDetailLayer(TerrainDrawDrivenType type) : layerDrivenType(type) {}

    /// The cached object while it lives, else the object at `layerPath`, which is then cached.
    Engine::Ref<Engine::GameObject> layerObject();
    /// Caches the object, records its path and marks it with a layer proxy.
    void SetLayerObject(const Engine::Ref<Engine::GameObject>& object);

    /// The world origin and x-z rectangle that the details cover; zeros, with a logged error, when the layer object
    /// or what it must carry is missing.
    void GetSpawnRect(Engine::Vector3& origin, Engine::Rect& rect);
    void SpawnTerrainLayerDetails(SRPTerrainData& terrainData);
    void DelTerrainLayerDetails();
    /// Nothing for no template or one already in the list.
    void AddDetailObject(const Engine::Ref<Engine::GameObject>& prefab, SRPTerrainData& terrainData);
    /// Removes every object with this template.
    void DeleteDetailObject(const Engine::Ref<Engine::GameObject>& prefab);
    void SetDetailObjectDirty();
    bool IsSpawning() const { return isSpawning; }

    std::string layerPath;
    std::vector<std::shared_ptr<TerrainDetailObj>> detailObjs;
    TerrainDrawDrivenType layerDrivenType = TerrainDrawDrivenType::None;

private:
    Engine::Ref<Engine::GameObject> _layerObject;
    bool isSpawning = false;
};

}  // namespace SrpEngine::Terrain
