#include "render/world/detail/TerrainDetailCullings.h"

#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Terrain {

void TerrainDetailCullings::Describe(Engine::TypeBuilder<TerrainDetailCullings>& type) {
    type.Named("SrpEngine.Terrain.TerrainDetailCullings");
}

void TerrainDetailCullings::Culling(PipelineContext& /*context*/) {}

}  // namespace SrpEngine::Terrain
