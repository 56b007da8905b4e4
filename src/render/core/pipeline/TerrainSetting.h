#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"
#include "render/core/pipeline/DetailSetting.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

/// One row of the patch LOD table: from `cameraDistance` on, and from `height` on, patches use the mesh made at the
/// full patch resolution divided by 2 to the power `level`. Rows rise in level and distance and fall in height.
struct PatchMeshLod {
    static void Describe(Engine::TypeBuilder<PatchMeshLod>& type);
    int32_t level = 0;
    float cameraDistance = 0.0f;
    float height = 0.0f;
};

/// Diagnostics switches of the patch renderers.
struct PatchAnalyze {
    static void Describe(Engine::TypeBuilder<PatchAnalyze>& type);
    bool off = false;  ///< No patch renderer draws.
    bool useBakeInfoInEdit = false;
};

/// How terrain layers are drawn as patch grids.
struct PatchSetting {
    static void Describe(Engine::TypeBuilder<PatchSetting>& type);
    Engine::Ref<Engine::Shader> shader;                ///< The patch shader; layer materials are made from it.
    Engine::Ref<Engine::ComputeShader> cullingShader;  ///< The heightmap, clear and culling kernels.
    bool useMeshLod = false;
    std::vector<PatchMeshLod> patchMeshLods;
    bool useShaderLod = false;
    bool useBakeInfoInMobile = false;  ///< Patch bounds from the baked infos instead of measured heights.
    PatchAnalyze analyze;
    bool useGPUDriven = true;  ///< The compute path, where the device runs compute shaders.
    bool usePreZPass = false;  ///< Patches go into depth first, then shade with an equal depth test.
};

/// The terrain settings of a pipeline asset: patches and details.
class TerrainSetting final : public Engine::SettingsAsset, public ISetting {
public:
    static void Describe(Engine::TypeBuilder<TerrainSetting>& type);

    /// The terrain module reads and clears the flag at the next camera begin and marks every terrain pass dirty.
    void MarkDirty() override { isDirty = true; }

    PatchSetting patch;
    DetailSetting detail;
    bool isDirty = false;
};

}  // namespace SrpEngine
