/*
 * Declares the table of integer property ids and the keyword strings that connect the terrain code
 * to its shaders. The ids are looked up at run time by the constructor, while the keywords are
 * compile-time constants that need no instance.
 */
#pragma once

namespace SrpEngine::Terrain {

/// The property ids of the terrain shaders and kernels, resolved once; a service.
struct TerrainShaderID {
    static const TerrainShaderID& Get();

    TerrainShaderID();

    // None of these ints has a default value: a field added here without an entry in the
    // constructor's initialiser list would hold an indeterminate id.
    int DebugInfo;
    int CameraPos;
    int ObjectToWorldArray;
    int ObjectToWorldRWTex;
    int ObjectToWorldArraySize;
    int ObjectToWorldIndicesRWTex;
    int ObjectToWorldIndexOffset;
    int BufferWithArgs;
    int TouchCount;
    int TouchPosition;
    int PatchUseBakeInfo;
    int PatchBakeInfoArray;
    int PatchsPosOSArraySize;
    int PatchsLodLevelRWTex;
    int PatchBatchCount;
    int PatchMaxLodCount;
    int PatchLodSettingArray;
    int PatchIdsRWTex;
    int PatchIdOffset;
    int ShadowPatchRect;
    int TerrainPos;
    int TerrainSize;
    int PatchSize;
    int HeightmapResoulution;
    int Heights;
    int HeightmapTexture;
    int NormalmapTexture;
    int PatchMatrix;
    int PatchsPosOSArrayPerDraw;
    int PatchsLodLevelArrayPerDraw;
    int PatchIdsPerDraw;
    int DetailCulling;
    int DetailLodParams;
    int DetailMulDensity;
    int DetailOwnTilesBornIndices;
    int DetailOwnTilesPositions;
    int DetailOwnTilesCounters;
    int DetailLodVisibleCounters;
    int DetailBoundsExtents;
    int DetailMaxLodCount;
    int DetailBatchCount;
    int DetailOwnTilesCountersSize;
    int DetailDebugCounter;
    int DetailGroups;
    int SplatControl;
    int SplatID;
    int Transition;
    int SplatTexture2DArray;
    int NormalMap2DArray;
    int MaskMap2DArray;
    int TerrainSplatInfoArray;
    int MaskTexture;
    int CausticsTexture;
    int CausticsFlow;
};

/// The keywords that the terrain code switches.
struct TerrainKeyword {
    // The values carry no KEYWORD_ prefix, unlike the constants. Shader keywords are matched by
    // their text, so a changed value has to change in the shaders as well.
    static constexpr const char* KEYWORD_ENABLE_TERRAIN_EFFECT_TOUCH = "ENABLE_TERRAIN_EFFECT_TOUCH";
    static constexpr const char* KEYWORD_ENABLE_TERRAIN_CBUFFER = "ENABLE_TERRAIN_CBUFFER";
    static constexpr const char* KEYWORD_ENABLE_TERRAIN_MASK = "ENABLE_TERRAIN_MASK";
};

}  // namespace SrpEngine::Terrain
