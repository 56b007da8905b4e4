/*
 * Places and removes the details of one terrain layer. The layer's scene object, found by path and
 * cached, yields an origin and a ground rectangle, which go to each TerrainDetailObj to spawn
 * from. SpawnTerrainLayerDetails sets isSpawning and DelTerrainLayerDetails clears it; in between,
 * repeated spawn calls do nothing and an added detail is spawned at once.
 */
#include "render/world/detail/TerrainDetailLayer.h"

#include <algorithm>

#include "core/logging/LogSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/SRPTerrain.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayer.h"
#include "render/world/terrain/TerrainUtility.h"

namespace SrpEngine::Terrain {

namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("TerrainDetailLayer");
}

}  // namespace

void TerrainDetailLayer::Describe(Engine::TypeBuilder<TerrainDetailLayer>& type) {
    type.Named("SrpEngine.Terrain.TerrainDetailLayer");
    type.Stored<&TerrainDetailLayer::layerPath>("layerPath");
    type.Stored<&TerrainDetailLayer::detailObjs>("detailObjs");
    type.Stored<&TerrainDetailLayer::layerDrivenType>("layerDrivenType");
}

// A failed search is not remembered, so the next call searches again.
Engine::Ref<Engine::GameObject> TerrainDetailLayer::layerObject() {
    if (!_layerObject) {
        _layerObject = Engine::GameObject::Find(layerPath);
    }
    return _layerObject;
}

void TerrainDetailLayer::SetLayerObject(const Engine::Ref<Engine::GameObject>& object) {
    _layerObject = object;
    // Kept in step with the object, since the path is what Describe stores and what layerObject
    // searches by.
    layerPath = TerrainUtility::GetGameObjectPath(object.Get(), "/");
    if (!object) {
        return;
    }
    object->GetOrAddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = layerPath;
}

// The outputs are reset first, so on failure the caller gets a zero origin and a default
// rectangle, with a log entry as the only sign.
void TerrainDetailLayer::GetSpawnRect(Engine::Vector3& origin, Engine::Rect& rect) {
    origin = Engine::Vector3(0.0f);
    rect = Engine::Rect{};
    const Engine::Ref<Engine::GameObject> object = layerObject();
    if (!object) {
        Log().LogError("找不到{0}", layerPath);
        return;
    }
    if (layerDrivenType == TerrainDrawDrivenType::GPUDriven) {
        const Engine::Ref<SRPTerrain> terrain = object->GetComponent<SRPTerrain>();
        const SRPTerrainData* data = terrain ? terrain->terrainData.Get() : nullptr;
        if (!data) {
            Log().LogError("找不到{0}", layerPath);
            return;
        }
        origin = object->GetTransform().Position();
        // The rectangle lies in the ground plane as x, z, width, depth. A terrain at (100, 5, 200)
        // measuring 512 by 512 gives {100, 200, 512, 512}.
        rect = {origin.x, origin.z, data->terrainSize.x, data->terrainSize.z};
        return;
    }
    const Engine::Ref<Engine::Renderer> meshRenderer = object->GetComponent<Engine::MeshRenderer>();
    if (!meshRenderer) {
        Log().LogError("丢失MeshRenderer组件！{0}", object->Name());
        return;
    }
    origin = object->GetTransform().Position();
    // A mesh's pivot need not be at its corner, so the rectangle starts at the box's minimum: a
    // mesh 10 wide and deep, centred on a pivot at zero, gives {-5, -5, 10, 10} while the origin
    // stays at zero.
    const Engine::Bounds bounds = meshRenderer->WorldBounds();
    const Engine::Vector3 low = bounds.Min();
    const Engine::Vector3 size = bounds.Size();
    rect = {low.x, low.z, size.x, size.z};
}

void TerrainDetailLayer::SpawnTerrainLayerDetails(SRPTerrainData& terrainData) {
    if (isSpawning || layerDrivenType == TerrainDrawDrivenType::None) {
        return;
    }
    // Set before the check for an empty list, so a detail added later to an empty layer is still
    // spawned at once.
    isSpawning = true;
    if (detailObjs.empty()) {
        return;  // Nothing to place: the layer object need not carry what placing asks of it.
    }
    Engine::Vector3 origin;
    Engine::Rect rect;
    GetSpawnRect(origin, rect);
    const bool isGPUTerrain = layerDrivenType == TerrainDrawDrivenType::GPUDriven;
    for (const std::shared_ptr<TerrainDetailObj>& detail : detailObjs) {
        if (detail) {
            detail->Spawn(origin, rect, isGPUTerrain, &terrainData);
        }
    }
}

// The entries stay in the list, so the layer can be spawned again.
void TerrainDetailLayer::DelTerrainLayerDetails() {
    if (!isSpawning) {
        return;
    }
    isSpawning = false;
    for (const std::shared_ptr<TerrainDetailObj>& detail : detailObjs) {
        if (detail) {
            detail->DelSpawn();
        }
    }
}

void TerrainDetailLayer::AddDetailObject(const Engine::Ref<Engine::GameObject>& prefab, SRPTerrainData& terrainData) {
    if (!prefab) {
        return;
    }
    const auto same = [&](const std::shared_ptr<TerrainDetailObj>& detail) {
        return detail && detail->prefab == prefab;
    };
    // A prefab is listed once at most; adding it again changes nothing.
    if (std::any_of(detailObjs.begin(), detailObjs.end(), same)) {
        return;
    }
    auto detail = std::make_shared<TerrainDetailObj>();
    detail->prefab = prefab;
    detailObjs.push_back(detail);
    // On a layer that is not spawned the detail is only recorded, and the next
    // SpawnTerrainLayerDetails places it.
    if (isSpawning) {
        Engine::Vector3 origin;
        Engine::Rect rect;
        GetSpawnRect(origin, rect);
        detail->Spawn(origin, rect, layerDrivenType == TerrainDrawDrivenType::GPUDriven, &terrainData);
    }
}

void TerrainDetailLayer::DeleteDetailObject(const Engine::Ref<Engine::GameObject>& prefab) {
    // Runs backwards so that erasing shifts only entries already visited: in a list of three,
    // erasing index 2 leaves 1 and 0 in place.
    for (size_t index = detailObjs.size(); index-- > 0;) {
        if (detailObjs[index] && detailObjs[index]->prefab == prefab) {
            // Must precede the erase, which may drop the last owner of the detail.
            detailObjs[index]->DelSpawn();
            detailObjs.erase(detailObjs.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

void TerrainDetailLayer::SetDetailObjectDirty() {
    for (const std::shared_ptr<TerrainDetailObj>& detail : detailObjs) {
        if (detail) {
            detail->SetDrity();
        }
    }
}

}  // namespace SrpEngine::Terrain
