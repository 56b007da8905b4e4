/*
 * Ties a terrain asset to the life of a scene component. The lifecycle methods and SetDirty only
 * raise isDirty; TryRefresh does the work, tearing down actTerrainData, adopting terrainData and
 * building it again if the component is enabled. The two references differ just between an
 * assignment and the next refresh, or after Dispose.
 */
#include "render/world/terrain/SRPTerrain.h"

#include "core/engine/SRPEngine.h"
#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine::Terrain {

void SRPTerrain::Describe(Engine::TypeBuilder<SRPTerrain>& type) {
    type.Named("SrpEngine.Terrain.SRPTerrain").Base<Engine::Component>();
    type.Stored<&SRPTerrain::terrainData>("terrainData");
}

void SRPTerrain::OnEnable() {
    isDirty = true;
    isEnable = true;
    TryRefresh();
    Terrains::Instance().AddTerrain(this);
}

void SRPTerrain::OnDisable() {
    if (Terrains* terrains = Engine::ExistingService<Terrains>()) {
        terrains->RemoveTerrain(this);
    }
    // isEnable must be false before the refresh, so that it tears down without building again.
    isDirty = true;
    isEnable = false;
    TryRefresh();
}

void SRPTerrain::OnStart() {
    if (actTerrainData) {
        SRPEngine::AddAsset(actTerrainData, true);
    }
}

void SRPTerrain::OnUpdate() {
    // Notices only a different asset. Edits inside the same asset need SetDirty.
    if (terrainData != actTerrainData) {
        isDirty = true;
    }
    TryRefresh();
}

void SRPTerrain::OnDestroy() {
    if (Terrains* terrains = Engine::ExistingService<Terrains>()) {
        terrains->RemoveTerrain(this);
    }
    if (actTerrainData) {
        SRPEngine::RemoveAsset(actTerrainData);
        actTerrainData->Dispose();
        actTerrainData = nullptr;
    }
}

void SRPTerrain::SetDirty(bool isRefreshNow) {
    isDirty = true;
    if (isRefreshNow) {
        TryRefresh();
    }
}

void SRPTerrain::TryRefresh() {
    if (!isDirty) {
        return;
    }
    isDirty = false;
    // The old asset is torn down while actTerrainData still points to it; after the assignment
    // below it could no longer be reached.
    if (actTerrainData) {
        actTerrainData->DeleteAllTerrainLayerRenderers();
        actTerrainData->DelAllTerrainLayerDetails();
        actTerrainData->heightmap.DestoryAllTextures();
        SRPEngine::RemoveAsset(actTerrainData);
    }
    if (terrainData) {
        terrainData->terrainObject = Engine::Ref<Engine::GameObject>(&GetGameObject());
    }
    // Adopted even while disabled, so OnUpdate sees no difference and does not refresh again in
    // each frame.
    actTerrainData = terrainData;
    if (IsActiveAndEnabled() && isEnable && actTerrainData) {
        actTerrainData->CreateAllTerrainLayerRenderers();
        actTerrainData->SpawnAllTerrainLayerDetails();
    }
}

// terrainData stays assigned, so a later OnUpdate finds the two references different and builds
// the asset again.
void SRPTerrain::Dispose() {
    if (actTerrainData) {
        actTerrainData->Dispose();
        actTerrainData = nullptr;
    }
}

}  // namespace SrpEngine::Terrain
