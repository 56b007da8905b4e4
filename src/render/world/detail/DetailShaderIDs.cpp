/*
 * Looks up the detail shaders' names once, in the constructor, so that code setting them works
 * with ready integer ids.
 */
#include "render/world/detail/DetailShaderIDs.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"

namespace SrpEngine::Terrain {

const DetailShaderIDs& DetailShaderIDs::Get() {
    return Engine::Service<DetailShaderIDs>();
}

// Keywords get their ids through PropertyId just as properties do. Each string must match the
// shader's spelling exactly.
DetailShaderIDs::DetailShaderIDs()
    : InstanceMatrices(Engine::PropertyId("terrainDetail_InstanceMatrices")),
      ZWrite(Engine::PropertyId("_ZWrite")),
      ZTest(Engine::PropertyId("_ZTest")),
      touchKeyword(Engine::PropertyId("ENABLE_TERRAIN_EFFECT_TOUCH")),
      offAlphaTest(Engine::PropertyId("_OFF_ALPHA_TEST")),
      gpuDrivenKeyword(Engine::PropertyId("TERRAIN_DETAIL_GPU_DRIVEN")) {}

}  // namespace SrpEngine::Terrain
