/*
 * Holds a terrain's settings and manages the runtime objects of its ground layers and detail
 * layers. CreateAllTerrainLayerRenderers and SpawnAllTerrainLayerDetails build them, and the
 * matching delete methods or Dispose take them down while the layer lists stay, so the asset can
 * be built again. SetTerrainDrawDriven switches the layers of terrainObject to another drawing
 * type. The rest answers height and patch grid queries from the heightmap and the sizes.
 */
#include "render/world/terrain/SRPTerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "render/world/detail/TerrainDetailLayer.h"
#include "render/world/terrain/TerrainLayerRenderer.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine::Terrain {

void SRPTerrainData::PatchBakeInfo::Describe(Engine::TypeBuilder<PatchBakeInfo>& type) {
    type.Named("SrpEngine.Terrain.SRPTerrainData.PatchBakeInfo");
    type.Stored<&PatchBakeInfo::keywordFlag>("keywordFlag");
    type.Stored<&PatchBakeInfo::heightOS>("heightOS");
}

// terrainObject is not among the stored fields; SRPTerrain sets it on each refresh that has an
// asset.
void SRPTerrainData::Describe(Engine::TypeBuilder<SRPTerrainData>& type) {
    type.Named("SrpEngine.Terrain.SRPTerrainData").Base<Engine::SettingsAsset>();
    type.Stored<&SRPTerrainData::version>("version");
    type.Stored<&SRPTerrainData::overrideMaterial>("overrideMaterial");
    type.Stored<&SRPTerrainData::detailLayers>("detailLayers");
    type.Stored<&SRPTerrainData::heightmap>("heightmap");
    type.Stored<&SRPTerrainData::drawDrivenType>("drawDrivenType");
    type.Stored<&SRPTerrainData::terrainSize>("terrainSize");
    type.Stored<&SRPTerrainData::patchSize>("patchSize");
    type.Stored<&SRPTerrainData::lightmapDecode>("lightmapDecode");
    type.Stored<&SRPTerrainData::terrainSplats>("terrainSplats");
    type.Stored<&SRPTerrainData::terrainLayers>("terrainLayers");
    type.Stored<&SRPTerrainData::lightmapIndex>("lightmapIndex");
    type.Stored<&SRPTerrainData::lightmapScaleOffset>("lightmapScaleOffset");
    type.Stored<&SRPTerrainData::patchBakeInfos>("patchBakeInfos");
    type.Stored<&SRPTerrainData::terrainDetailCullings>("terrainDetailCullings");
    type.Stored<&SRPTerrainData::causticsTex>("causticsTex");
    type.Stored<&SRPTerrainData::causticsArray>("causticsArray");
}

SRPTerrainData::SRPTerrainData() : terrainDetailCullings(std::make_shared<TerrainDetailCullings>()) {}

SRPTerrainData::~SRPTerrainData() {
    Dispose();
}

void SRPTerrainData::OnEnable() {
    // Keeps at least one entry in the list, a default one if nothing was stored.
    if (patchBakeInfos.empty()) {
        patchBakeInfos.emplace_back();
    }
}

void SRPTerrainData::OnDisable() {
    Dispose();
}

// Runs from OnDisable, from the destructor and from SRPTerrain, so the same asset can be disposed
// several times. Each step here has to tolerate having nothing left to free.
void SRPTerrainData::Dispose() {
    terrainSplats.OnDestory();
    DeleteAllTerrainLayerRenderers();
    DelAllTerrainLayerDetails();
    heightmap.DestoryAllTextures();
}

void SRPTerrainData::CreateAllTerrainLayerRenderers() {
    terrainSplats.SetDirty();
    for (const std::shared_ptr<TerrainLayer>& layer : terrainLayers) {
        if (layer) {
            layer->TryCreateTerrainRenderer(*this);
        }
    }
}

void SRPTerrainData::DeleteAllTerrainLayerRenderers() {
    for (const std::shared_ptr<TerrainLayer>& layer : terrainLayers) {
        if (layer) {
            layer->DeleteTerrainRenderer();
        }
    }
}

void SRPTerrainData::SpawnAllTerrainLayerDetails() {
    // This is a stored field, so the instance made by the constructor is not taken for granted.
    if (!terrainDetailCullings) {
        terrainDetailCullings = std::make_shared<TerrainDetailCullings>();
    }
    terrainDetailCullings->Initialize();
    // Terrains is handed a raw pointer. DelAllTerrainLayerDetails has to take it out again before
    // the culling object is disposed or destroyed.
    Terrains::Instance().AddCullingPass(terrainDetailCullings.get());
    for (const std::shared_ptr<TerrainDetailLayer>& layer : detailLayers) {
        if (layer) {
            layer->SpawnTerrainLayerDetails(*this);
        }
    }
}

void SRPTerrainData::DelAllTerrainLayerDetails() {
    for (const std::shared_ptr<TerrainDetailLayer>& layer : detailLayers) {
        if (layer) {
            layer->DelTerrainLayerDetails();
        }
    }
    // The order mirrors the spawn: details go first, then the pass is unregistered, and only then
    // disposed, so Terrains does not keep a disposed pass. Without a Terrains service there is
    // nothing to unregister from.
    if (terrainDetailCullings) {
        if (Terrains* terrains = Engine::ExistingService<Terrains>()) {
            terrains->RemoveCullingPass(terrainDetailCullings.get());
        }
        terrainDetailCullings->Dispose();
    }
}

void SRPTerrainData::DirtyLayers() {
    for (const std::shared_ptr<TerrainDetailLayer>& layer : detailLayers) {
        if (layer) {
            layer->SetDetailObjectDirty();
        }
    }
    for (const std::shared_ptr<TerrainLayer>& layer : terrainLayers) {
        if (layer) {
            layer->SetDirty();
        }
    }
}

// Choosing None frees the runtime objects but leaves both layers in their lists. Going from None
// to GPUDriven therefore finds the existing layer, sees that the types differ and creates its
// renderer anew.
void SRPTerrainData::SetTerrainDrawDriven(TerrainDrawDrivenType type) {
    drawDrivenType = type;
    TerrainLayer* layer = GetTerrainLayer(terrainObject.Get());
    TerrainDetailLayer* detail = GetTerrainDetailLayer(terrainObject.Get());
    if (type == TerrainDrawDrivenType::None) {
        if (layer) {
            layer->DeleteTerrainRenderer();
            layer->drawDrivenType = TerrainDrawDrivenType::None;
        }
        if (detail) {
            detail->DelTerrainLayerDetails();
            detail->layerDrivenType = TerrainDrawDrivenType::None;
        }
        return;
    }
    if (!layer) {
        AddTerrainLayer(terrainObject, type);
    } else if (layer->drawDrivenType != type) {
        // The old renderer is deleted while the layer still has its old type; the new type must be
        // set before the new renderer is created.
        layer->DeleteTerrainRenderer();
        layer->drawDrivenType = type;
        layer->TryCreateTerrainRenderer(*this);
    }
    if (!detail) {
        // Only adds the layer to the list. Its details appear with a later spawn, whereas
        // AddTerrainLayer creates its renderer at once.
        AddTerrainDetailLayer(terrainObject, type);
        return;
    }
    if (detail->layerDrivenType == type) {
        return;
    }
    detail->DelTerrainLayerDetails();
    detail->layerDrivenType = type;
    detail->SpawnTerrainLayerDetails(*this);
}

// Returns the first match. A null object matches a layer that has no object, and the result is
// valid only while the layer stays in the list.
TerrainLayer* SRPTerrainData::GetTerrainLayer(const Engine::GameObject* object) {
    for (const std::shared_ptr<TerrainLayer>& layer : terrainLayers) {
        if (layer && layer->layerObject().Get() == object) {
            return layer.get();
        }
    }
    return nullptr;
}

void SRPTerrainData::AddTerrainLayer(const Engine::Ref<Engine::GameObject>& object, TerrainDrawDrivenType type) {
    TerrainLayer* existing = GetTerrainLayer(object.Get());
    if (existing && existing->drawDrivenType == type) {
        return;
    }
    // An existing layer of another type is replaced, not changed, so pointers to it must not be
    // used afterwards. Null is accepted when there was none.
    RemoveTerrainLayer(existing);
    auto layer = std::make_shared<TerrainLayer>();
    layer->drawDrivenType = type;
    layer->SetLayerObject(object);
    layer->TryCreateTerrainRenderer(*this);
    terrainLayers.push_back(std::move(layer));
}

void SRPTerrainData::RemoveTerrainLayer(TerrainLayer* layer) {
    if (!layer) {
        return;
    }
    // Must come before the erase, which may drop the last reference and destroy the layer.
    layer->DeleteTerrainRenderer();
    const auto at = std::ranges::find_if(terrainLayers, [&](const auto& each) { return each.get() == layer; });
    if (at != terrainLayers.end()) {
        terrainLayers.erase(at);
    }
}

TerrainLayer* SRPTerrainData::GetGPUTerrainLayer() {
    for (const std::shared_ptr<TerrainLayer>& layer : terrainLayers) {
        if (layer && layer->drawDrivenType == TerrainDrawDrivenType::GPUDriven) {
            return layer.get();
        }
    }
    return nullptr;
}

TerrainDetailLayer* SRPTerrainData::GetTerrainDetailLayer(const Engine::GameObject* object) {
    for (const std::shared_ptr<TerrainDetailLayer>& layer : detailLayers) {
        if (layer && layer->layerObject().Get() == object) {
            return layer.get();
        }
    }
    return nullptr;
}

void SRPTerrainData::AddTerrainDetailLayer(const Engine::Ref<Engine::GameObject>& object, TerrainDrawDrivenType type) {
    if (TerrainDetailLayer* existing = GetTerrainDetailLayer(object.Get())) {
        // Changes the type only; details already spawned are not rebuilt here.
        existing->layerDrivenType = type;
        return;
    }
    auto layer = std::make_shared<TerrainDetailLayer>(type);
    layer->SetLayerObject(object);
    detailLayers.push_back(std::move(layer));
}

void SRPTerrainData::RemoveTerrainDetailLayer(TerrainDetailLayer* layer) {
    if (!layer) {
        return;
    }
    const auto at = std::ranges::find_if(detailLayers, [&](const auto& each) { return each.get() == layer; });
    if (at == detailLayers.end()) {
        return;
    }
    // This copy keeps the layer alive after the erase, so its details can be deleted once it is
    // out of the list. A layer that is not in the list is left untouched.
    const std::shared_ptr<TerrainDetailLayer> removed = *at;
    detailLayers.erase(at);
    removed->DelTerrainLayerDetails();
}

void SRPTerrainData::RemoveAllTerrainDetailLayers() {
    // Has to come before the clear, since the details are reached through the list. It also
    // unregisters and disposes the culling pass.
    DelAllTerrainLayerDetails();
    detailLayers.clear();
}

// Returns the height scaled by terrainSize.y. The plain path reads a single pixel; the higher
// sample blends heights taken at whole coordinates around the point. terrainSize.x and
// terrainSize.z divide, so they must not be zero.
float SRPTerrainData::GetHeight(float x, float z, bool useHigherSample) {
    if (!useHigherSample) {
        const auto resolution = static_cast<float>(heightmap.heightmapResolution);
        // Position 0 falls on pixel 0. With a resolution of 512 and a width of 1024, x = 100 gives
        // pixel 50.
        const int32_t px = Engine::ToInt(resolution / terrainSize.x * x);
        const int32_t pz = Engine::ToInt(resolution / terrainSize.z * z);
        return heightmap.GetHeightInPixels(px, pz) * terrainSize.y;
    }
    // The cell is one unit wide, whatever the pixel size. For x = 2.25 and z = 5.5 the corners
    // read are (2, 5), (2, 6) and (3, 5); the fourth, (3, 6), is not sampled.
    const float x0 = std::floor(x);
    const float x1 = std::ceil(x);
    const float z0 = std::floor(z);
    const float z1 = std::ceil(z);
    const float h00 = GetHeight(x0, z0, false);
    const float h01 = GetHeight(x0, z1, false);
    const float h10 = GetHeight(x1, z0, false);
    // Blends along z alone: x = 2 and z = 5.5 with corner heights 10 and 12 give 11. If z is whole
    // as well, the weight is 0 and the result is h00.
    if (x0 == x1) {
        // On a whole coordinate the three corners span no plane: the point lies on a cell edge, a straight line.
        return h00 + (h01 - h00) * (z - z0);
    }
    if (z0 == z1) {
        return h00 + (h10 - h00) * (x - x0);
    }
    return TerrainHeightmap::SampleHeightByFormula({x0, h00, z0}, {x0, h01, z1}, {x1, h10, z0}, x, z);
}

bool SRPTerrainData::CheckPatchGrid() const {
    // The sizes are tested first, so PatchCount is asked only when they are all positive.
    if (patchSize.x > 0 && patchSize.y > 0 && terrainSize.x > 0.0f && terrainSize.z > 0.0f && PatchCount() > 0) {
        return true;
    }
    Engine::Log::Error("[SRPTerrainData] {} 的Patch大小 ({}, {}) 或地形大小 ({}, {}) 无效", Name(), patchSize.x,
                       patchSize.y, terrainSize.x, terrainSize.z);
    return false;
}

// Returns 0 for a size that is not positive, which also avoids dividing by zero. A terrain 1024
// wide with patches of 64 has 16 columns.
int32_t SRPTerrainData::PatchColumns() const {
    return patchSize.x > 0 && terrainSize.x > 0.0f ? Engine::ToInt(terrainSize.x / static_cast<float>(patchSize.x)) : 0;
}

int32_t SRPTerrainData::PatchRows() const {
    return patchSize.x > 0 && terrainSize.z > 0.0f ? Engine::ToInt(terrainSize.z / static_cast<float>(patchSize.x)) : 0;
}

}  // namespace SrpEngine::Terrain
