#pragma once

#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

/// The property and keyword ids that the detail renderers, their shaders and kernels use, resolved once; a service.
/// Those the terrain shaders share come from `TerrainShaderID`.
struct DetailShaderIDs : TerrainShaderID {
    static const DetailShaderIDs& Get();

    DetailShaderIDs();

    int InstanceMatrices;  ///< The matrices of a CPU instanced batch.
    int ZWrite;
    int ZTest;
    int touchKeyword;      ///< "ENABLE_TERRAIN_EFFECT_TOUCH"
    int offAlphaTest;      ///< "_OFF_ALPHA_TEST"
    int gpuDrivenKeyword;  ///< Switches the detail passes from constant-buffer matrices to the kernels' textures.
};

}  // namespace SrpEngine::Terrain
