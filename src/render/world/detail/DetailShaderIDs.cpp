#include "render/world/detail/DetailShaderIDs.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"

namespace SrpEngine::Terrain {

const DetailShaderIDs& DetailShaderIDs::Get() {
    return Engine::Service<DetailShaderIDs>();
}

DetailShaderIDs::DetailShaderIDs()
    : CameraPos(Engine::PropertyId("terrain_CameraPos")),
      ObjectToWorldArray(Engine::PropertyId("terrain_ObjectToWorldArray")),
      ObjectToWorldRWTex(Engine::PropertyId("terrain_ObjectToWorldRWTex")),
      ObjectToWorldArraySize(Engine::PropertyId("terrain_ObjectToWorldArraySize")),
      ObjectToWorldIndicesRWTex(Engine::PropertyId("terrain_ObjectToWorldIndicesRWTex")),
      ObjectToWorldIndexOffset(Engine::PropertyId("terrain_ObjectToWorldIndexOffset")),
      BufferWithArgs(Engine::PropertyId("terrain_BufferWithArgs")),
      TouchCount(Engine::PropertyId("terrainEffect_TouchCount")),
      TouchPosition(Engine::PropertyId("terrainEffect_TouchPositions")),
      DetailCulling(Engine::PropertyId("terrain_DetailCulling")),
      DetailLodParams(Engine::PropertyId("terrain_DetailLodParams")),
      DetailMulDensity(Engine::PropertyId("terrain_DtailMulDensity")),
      DetailOwnTilesBornIndices(Engine::PropertyId("terrain_DetailOwnTilesBornIndices")),
      DetailOwnTilesPositions(Engine::PropertyId("terrain_DetailOwnTilesPositions")),
      DetailOwnTilesCounters(Engine::PropertyId("terrain_DetailOwnTilesCounters")),
      DetailLodVisibleCounters(Engine::PropertyId("terrain_DetailLodVisibleCounters")),
      DetailBoundsExtents(Engine::PropertyId("terrain_DetailBoundsExtents")),
      DetailMaxLodCount(Engine::PropertyId("terrain_DetailLodCount")),
      DetailBatchCount(Engine::PropertyId("terrain_DetailBatchCount")),
      DetailOwnTilesCountersSize(Engine::PropertyId("terrain_DetailOwnTilesCountersSize")),
      InstanceMatrices(Engine::PropertyId("terrainDetail_InstanceMatrices")),
      ZWrite(Engine::PropertyId("_ZWrite")),
      ZTest(Engine::PropertyId("_ZTest")),
      touchKeyword(Engine::PropertyId("ENABLE_TERRAIN_EFFECT_TOUCH")),
      offAlphaTest(Engine::PropertyId("_OFF_ALPHA_TEST")),
      gpuDrivenKeyword(Engine::PropertyId("TERRAIN_DETAIL_GPU_DRIVEN")) {}

}  // namespace SrpEngine::Terrain
