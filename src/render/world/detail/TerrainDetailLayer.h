#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

class SRPTerrainData;

/// One scene object whose area carries details (grass and small objects).
class TerrainDetailLayer {
public:
    static void Describe(Engine::TypeBuilder<TerrainDetailLayer>& type);

    TerrainDetailLayer() = default;
    explicit TerrainDetailLayer(TerrainDrawDrivenType type) : layerDrivenType(type) {}

    /// The cached object while it lives, else the object at `layerPath`, which is then cached.
    Engine::Ref<Engine::GameObject> layerObject();
    void SetLayerObject(const Engine::Ref<Engine::GameObject>& object);

    void SpawnTerrainLayerDetails(SRPTerrainData& terrainData);
    void DelTerrainLayerDetails();
    void SetDetailObjectDirty();
    bool IsSpawning() const { return isSpawning; }

    std::string layerPath;
    TerrainDrawDrivenType layerDrivenType = TerrainDrawDrivenType::None;

private:
    Engine::Ref<Engine::GameObject> _layerObject;
    bool isSpawning = false;
};

}  // namespace SrpEngine::Terrain
