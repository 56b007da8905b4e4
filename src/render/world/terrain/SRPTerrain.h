#pragma once

#include "engine/scene/Component.h"
#include "render/world/terrain/SRPTerrainData.h"

namespace SrpEngine::Terrain {

/// Puts a terrain asset into the scene: while enabled, the asset's layer renderers and details exist for this
/// object; a change of `terrainData` is noticed within a frame and swaps them.
class SRPTerrain final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPTerrain>& type);

    /// Marks a refresh due, and runs it at once when asked.
    void SetDirty(bool isRefreshNow);
    void TryRefresh();
    /// Disposes the live asset and forgets it.
    void Dispose();
    const Engine::Ref<SRPTerrainData>& ActiveTerrainData() const { return actTerrainData; }

    Engine::Ref<SRPTerrainData> terrainData;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Engine::Ref<SRPTerrainData> actTerrainData;
    bool isDirty = false;
    bool isEnable = false;
};

}  // namespace SrpEngine::Terrain
