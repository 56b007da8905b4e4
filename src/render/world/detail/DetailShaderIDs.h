#pragma once

namespace SrpEngine::Terrain {

/// The property and keyword ids that the detail renderers, their shaders and kernels share, resolved once; a service.
struct DetailShaderIDs {
    static const DetailShaderIDs& Get();

    DetailShaderIDs();

    int CameraPos;
    int ObjectToWorldArray;
    int ObjectToWorldRWTex;
    int ObjectToWorldArraySize;
    int ObjectToWorldIndicesRWTex;
    int ObjectToWorldIndexOffset;
    int BufferWithArgs;
    int TouchCount;
    int TouchPosition;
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
    int InstanceMatrices;  ///< The matrices of a CPU instanced batch.
    int ZWrite;
    int ZTest;
    int touchKeyword;      ///< "ENABLE_TERRAIN_EFFECT_TOUCH"
    int offAlphaTest;      ///< "_OFF_ALPHA_TEST"
    int gpuDrivenKeyword;  ///< Switches the detail passes from constant-buffer matrices to the kernels' textures.
};

}  // namespace SrpEngine::Terrain
