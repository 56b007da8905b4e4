#pragma once

#include <cstdint>

#include "engine/graphics/ComputeShader.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

/// The detail half of the terrain settings: how grass, flowers and stones scattered over a terrain are culled and
/// drawn, on the GPU or on the CPU.
struct DetailSetting {
    /// Thinning by distance. On the CPU only `distance.max` (the far culling distance) and `tileSize` count.
    struct DetailDensityCulling {
        static void Describe(Engine::TypeBuilder<DetailDensityCulling>& type);
        bool useDensityCulling = false;       ///< GPU only.
        MinMaxFloat distance{32.0f, 256.0f};  ///< Metres over which the density falls from `density.max`.
        MinMaxFloat density{0.2f, 1.0f};      ///< The kept share at the far and near end.
        float mulDensity = 1.0f;              ///< A factor on the whole density.
        int32_t tileSize = 4;                 ///< Edge of the square tiles that points are sorted into, in metres.
    };

    /// Culls what is small on screen beyond a distance.
    struct SizeCulling {
        static void Describe(Engine::TypeBuilder<SizeCulling>& type);
        bool useSizeCulling = false;
        float cullingNear = 100.0f;       ///< Nothing nearer is culled by size.
        float screenSizeCulling = 0.01f;  ///< The relative screen height at or below which a point goes.
    };

    /// Mesh levels of the GPU path, by camera distance.
    struct DetailLod {
        static void Describe(Engine::TypeBuilder<DetailLod>& type);
        bool useLod = false;
        MinMaxFloat cameraDistance{200.0f, 300.0f};
    };

    /// Mesh levels of the CPU path. The levels are always computed; the switch says whether they get own meshes.
    struct MeshLod {
        static void Describe(Engine::TypeBuilder<MeshLod>& type);
        bool useMeshLod = false;
        MinMaxFloat cameraDistance{200.0f, 300.0f};
        MinMaxFloat cameraSize{0.1f, 0.2f};
    };

    /// Shader levels of the CPU path; the switch says whether the levels get own passes.
    struct ShaderLod {
        static void Describe(Engine::TypeBuilder<ShaderLod>& type);
        bool useShaderLod = false;
        MinMaxFloat cameraDistance{200.0f, 300.0f};
        MinMaxFloat cameraSize{0.1f, 0.2f};
    };

    struct GpuSetting {
        static void Describe(Engine::TypeBuilder<GpuSetting>& type);
        /// Holds "CSTerrainDetailPacking", "CSTerrainDetailClear" and "CSTerrainDetailCulling".
        Engine::Ref<Engine::ComputeShader> cullingShader;
        int32_t maxCount = 65535;  ///< Points culled and tiles cleared per dispatch, at most.
        DetailDensityCulling densityCulling;
        SizeCulling sizeCulling;
        DetailLod detailLod;
    };

    struct CpuSetting {
        static void Describe(Engine::TypeBuilder<CpuSetting>& type);
        DetailDensityCulling densityCulling;
        SizeCulling sizeCulling;
        MeshLod meshLod;
        ShaderLod shaderLod;
        int32_t maxStrideCost = 0;  ///< Budget per frame for handing culling results to the renderers.
        bool isSync = false;        ///< The culling ignores the budget and waits for its job.
    };

    struct DetailAnalyze {
        static void Describe(Engine::TypeBuilder<DetailAnalyze>& type);
        bool off = false;  ///< Stops all detail drawing.
    };

    static void Describe(Engine::TypeBuilder<DetailSetting>& type);

    GpuSetting gpuSetting;
    CpuSetting cpuSetting;
    DetailAnalyze analyze;
    bool useGPUDriven = true;
    int32_t gpuDrivenThresholdCount = 0;  ///< In play mode, the least points drawn by the GPU renderer.
    int32_t instaningThresoldCount = 32;  ///< In play mode, fewer points are drawn as single scene objects.
    int32_t instaningCullDistance = 200;  ///< Metres beyond which those scene objects are hidden.
    bool usePreZPass = false;             ///< Details fill depth first, then shade with an equal test.
};

}  // namespace SrpEngine
