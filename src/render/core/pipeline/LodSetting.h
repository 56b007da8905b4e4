/*
 * Holds the scene-LOD settings as plain values with defaults, grouped by loading, CPU culling, GPU
 * culling and analysis. The groups are members by value, so they live and die with the asset.
 * MarkDirty raises a flag to signal a change.
 */
#pragma once

#include <cstdint>

#include "engine/graphics/ComputeShader.h"
#include "engine/object/Asset.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

/// The scene-LOD settings of a pipeline asset: how LOD meshes load, and how the CPU and GPU cullings choose levels.
class LodSetting final : public Engine::SettingsAsset, public ISetting {
public:
    struct LoadSetting {
        static void Describe(Engine::TypeBuilder<LoadSetting>& type);
        int32_t loadMeshPerFrame = 5;
        int32_t asyncLoadThreadCount = 5;
        int32_t cacheTime = 120;  ///< Seconds.
    };

    // The default distances rise, 100, 300, 800, while the screen sizes fall, 0.2 then 0.1, as a
    // farther object covers less of the screen.
    struct MaterialSetting {
        static void Describe(Engine::TypeBuilder<MaterialSetting>& type);
        bool openLowMaterial = false;
        float minDistance = 100.0f;
        float maxMidDistance = 300.0f;
        float maxLowDistance = 800.0f;
        float midScreenSize = 0.2f;
        float lowScreenSize = 0.1f;
    };

    // The factors default to 1, the neutral value of a multiplier, and levelOffset to 0.
    struct CpuCullingSetting {
        static void Describe(Engine::TypeBuilder<CpuCullingSetting>& type);
        float screenSizeMulFactor = 1.0f;
        float screenSizeMatMulFactor = 1.0f;
        float screenSizeAnimatorMulFactor = 1.0f;
        float cullMulFactor = 1.0f;
        int32_t levelOffset = 0;
        int32_t jobDelayFrame = 0;
        int32_t updateSceneObjPerFrame = 50;  ///< 0 or less: all.
        float minDistance = 25.0f;
        float minCullDistance = 80.0f;
        float minAnimatorCullDistance = 80.0f;
        float shaderMidSize = 0.2f;
        float minShaderMidDistance = 50.0f;
        bool sync = false;
        MaterialSetting materialSetting;
    };

    struct GpuCullingSetting {
        static void Describe(Engine::TypeBuilder<GpuCullingSetting>& type);
        // An empty reference until an asset is assigned.
        Engine::Ref<Engine::ComputeShader> cullingShader;
        float screenSizeMulFactor = 1.0f;
        float cullMulFactor = 1.0f;
        float shaderMidLodDistance = 100.0f;
        float shaderMidLodScreenSizeMulFactor = 1.0f;
        float shadowCasterScreenSizeMulFactor = 1.0f;
        int32_t budgetPerFrame = 10000;
        float minDistance = 25.0f;
    };

    struct LodAnalyze {
        static void Describe(Engine::TypeBuilder<LodAnalyze>& type);
        // An inverted switch: the default false leaves scene LOD on.
        bool off = false;  ///< Scene LOD off.
    };

    static void Describe(Engine::TypeBuilder<LodSetting>& type);

    // Only raises the flag; no method of this class lowers it.
    void MarkDirty() override { isDirty = true; }

    LoadSetting loadSetting;
    CpuCullingSetting cpuCullingSetting;
    GpuCullingSetting gpuCullingSetting;
    LodAnalyze analyze;
    // Both culling groups exist whichever way this is set.
    bool useGPUDriven = true;
    bool isDirty = false;
};

}  // namespace SrpEngine
