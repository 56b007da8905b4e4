#pragma once

#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/TerrainCore.h"

namespace SrpEngine::Terrain {

/// The CPU culling pass of a terrain's details, run once per camera before any detail is drawn.
class TerrainDetailCullings final : public ITerrainCullingPass {
public:
    static void Describe(Engine::TypeBuilder<TerrainDetailCullings>& type);

    void Initialize() { isInitialized = true; }
    void Dispose() { isInitialized = false; }
    bool IsInitialized() const { return isInitialized; }
    void Culling(PipelineContext& context) override;

private:
    bool isInitialized = false;
};

}  // namespace SrpEngine::Terrain
