/*
 * Turns the names of the terrain shader properties into integer ids in one constructor, so that
 * code setting textures, buffers and values passes an int instead of looking up a string at each
 * use. Callers reach the table through Get and read the fields directly, as TerrainSplats does
 * when it binds its arrays on a material. The fields are filled during construction and handed out
 * through a const reference, so callers share the same ids and cannot alter them.
 */
#include "render/world/terrain/TerrainShaderID.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"

namespace SrpEngine::Terrain {

// The table lives in the engine's service registry rather than in a static of this file. The names
// are resolved when the service is constructed, so later calls pay for the service lookup alone; a
// caller that needs several ids can keep the reference for the length of a function.
const TerrainShaderID& TerrainShaderID::Get() {
    return Engine::Service<TerrainShaderID>();
}

// The string, not the field name, is what gets resolved, and the two do not follow one pattern:
// DetailMaxLodCount stands for terrain_DetailLodCount, DetailMulDensity for
// terrain_DtailMulDensity, and the PerDraw names have no terrain_ prefix. Correcting a spelling
// here alone would therefore select a different property from the one the shader declares. The
// entries do not depend on one another, but they follow the declaration order of the fields, which
// is the order in which C++ initialises them.
TerrainShaderID::TerrainShaderID()
    : DebugInfo(Engine::PropertyId("terrain_DebugInfo")),
      CameraPos(Engine::PropertyId("terrain_CameraPos")),
      ObjectToWorldArray(Engine::PropertyId("terrain_ObjectToWorldArray")),
      ObjectToWorldRWTex(Engine::PropertyId("terrain_ObjectToWorldRWTex")),
      ObjectToWorldArraySize(Engine::PropertyId("terrain_ObjectToWorldArraySize")),
      ObjectToWorldIndicesRWTex(Engine::PropertyId("terrain_ObjectToWorldIndicesRWTex")),
      ObjectToWorldIndexOffset(Engine::PropertyId("terrain_ObjectToWorldIndexOffset")),
      BufferWithArgs(Engine::PropertyId("terrain_BufferWithArgs")),
      TouchCount(Engine::PropertyId("terrainEffect_TouchCount")),
      TouchPosition(Engine::PropertyId("terrainEffect_TouchPositions")),
      PatchUseBakeInfo(Engine::PropertyId("terrain_PatchUseBakeInfo")),
      PatchBakeInfoArray(Engine::PropertyId("terrain_PatchBakeInfoArray")),
      PatchsPosOSArraySize(Engine::PropertyId("terrain_PatchsPosOSArraySize")),
      PatchsLodLevelRWTex(Engine::PropertyId("terrain_PatchsLodLevelRWTex")),
      PatchBatchCount(Engine::PropertyId("terrain_PatchBatchCount")),
      PatchMaxLodCount(Engine::PropertyId("terrain_PatchMaxLodCount")),
      PatchLodSettingArray(Engine::PropertyId("terrain_PatchLodSettingArray")),
      PatchIdsRWTex(Engine::PropertyId("terrain_PatchIdsRWTex")),
      PatchIdOffset(Engine::PropertyId("terrain_PatchIdOffset")),
      ShadowPatchRect(Engine::PropertyId("terrain_ShadowPatchRect")),
      TerrainPos(Engine::PropertyId("terrain_TerrainPos")),
      TerrainSize(Engine::PropertyId("terrain_TerrainSize")),
      PatchSize(Engine::PropertyId("terrain_PatchSize")),
      HeightmapResoulution(Engine::PropertyId("terrain_HeightmapResoulution")),
      Heights(Engine::PropertyId("terrain_Heights")),
      HeightmapTexture(Engine::PropertyId("terrain_HeightmapTexture")),
      NormalmapTexture(Engine::PropertyId("terrain_NormalmapTexture")),
      PatchMatrix(Engine::PropertyId("_PatchMatrix")),
      PatchsPosOSArrayPerDraw(Engine::PropertyId("PatchsPosOSArrayPerDraw")),
      PatchsLodLevelArrayPerDraw(Engine::PropertyId("PatchsLodLevelArrayPerDraw")),
      PatchIdsPerDraw(Engine::PropertyId("PatchIdsPerDraw")),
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
      DetailDebugCounter(Engine::PropertyId("terrain_DetailDebugCounter")),
      DetailGroups(Engine::PropertyId("terrain_DetailGroups")),
      SplatControl(Engine::PropertyId("terrain_SplatControl")),
      SplatID(Engine::PropertyId("terrain_SplatID")),
      Transition(Engine::PropertyId("terrain_Transition")),
      SplatTexture2DArray(Engine::PropertyId("terrain_SplatTexture2DArray")),
      NormalMap2DArray(Engine::PropertyId("terrain_NormalMap2DArray")),
      MaskMap2DArray(Engine::PropertyId("terrain_MaskMap2DArray")),
      TerrainSplatInfoArray(Engine::PropertyId("terrain_TerrainSplatInfoArray")),
      MaskTexture(Engine::PropertyId("terrain_MaskTexture")),
      CausticsTexture(Engine::PropertyId("terrain_CausticsTexture")),
      CausticsFlow(Engine::PropertyId("terrain_causticsFlow")) {}

}  // namespace SrpEngine::Terrain
