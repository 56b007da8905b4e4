#pragma once

#include <string>

#include "engine/graphics/RenderContext.h"
#include "engine/object/Asset.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// A settings asset whose consumer re-applies it when marked dirty.
class ISetting {
public:
    virtual ~ISetting() = default;
    virtual void MarkDirty() = 0;
};

/// A range of two floats.
struct MinMaxFloat {
    static void Describe(Engine::TypeBuilder<MinMaxFloat>& type);

    float min = 0.0f;
    float max = 0.0f;
};

/// The depth pre-pass switches of the draw pass.
struct PreZSetting {
    static void Describe(Engine::TypeBuilder<PreZSetting>& type);

    bool usePreZ = false;
    bool onlyAlphaTest = true;  ///< The pre-pass covers the alpha-tested queues only.
};

/// The orders that replace the common opaque and transparent ones when the sort optimisation is on.
struct SortSettting {
    static void Describe(Engine::TypeBuilder<SortSettting>& type);

    bool isDirty = false;
    bool useSortOptimize = false;
    Engine::SortingCriteria opaqueSortingCriteria = static_cast<Engine::SortingCriteria>(18);
    Engine::SortingCriteria transparentSortingCriteria = Engine::SortingCriteria::CommonTransparent;
    bool useStaticSortingOrder = false;
};

/// Optimisation switches of the pipeline. Each can cause rendering faults when misused; turning one off is the
/// first thing to try when something draws wrong.
class PipelineOptimizeSetting final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<PipelineOptimizeSetting>& type);

    void MarkDirty() { sortSettting.isDirty = true; }

    std::string desc =
        "该优化文件配置得当将带来不少的性能提升，其他不影响品质效果，但却可能是各种奇奇怪怪的渲染Bug之源，使用该文件优"
        "化的人应该"
        "相当理解其优化原理和可能导致的渲染问题。因此出现渲染问题可以尝试关掉优化";
    bool useRenderBuffAction = false;  ///< Copied each frame into RenderBufferAction's optimise switch.
    bool useForwardMidLod = false;
    PreZSetting preZSetting;
    SortSettting sortSettting;
    bool forceUseShaderMid = false;
    bool forceRenderUIOpaque = false;
    bool openScenePlanarOcclusionCulling = false;
};

struct LuaMemorySetting {
    static void Describe(Engine::TypeBuilder<LuaMemorySetting>& type);

    int32_t runCount = 100;
    MinMaxFloat precisionRange{1000.0f, 100000.0f};
    MinMaxFloat memoryRange{8.0f, 512.0f};
};

struct RendererProfilerSetting {
    static void Describe(Engine::TypeBuilder<RendererProfilerSetting>& type);

    bool openProfiler = false;
    int32_t screenTile = 8;
    float timeInterval = 1.0f;  ///< Seconds.
};

/// Profiling settings of the pipeline asset.
struct PipelineAnalyzeSetting {
    static void Describe(Engine::TypeBuilder<PipelineAnalyzeSetting>& type);

    int32_t profillingLevel = 0;  ///< The highest profiling level sampled; 0 samples nothing.
    LuaMemorySetting luaMemorySetting;
    RendererProfilerSetting rendererProfilerSetting;
};

/// Which cameras get post-processing; the effects' own settings live with the post-processing stack.
struct PipelinePostProcessingSetting {
    static void Describe(Engine::TypeBuilder<PipelinePostProcessingSetting>& type);

    /// The post steps that a camera kind allows.
    enum PostProcessingFlag : int32_t {
        Bloom = 1,
        DepthOfField = 2,
        ColorLut = 4,
        Distortion = 8,
        AmbientOcclusion = 16,
        RadiaBlur = 32,
        MotionBlur = 64,
    };

    /// Whether post-processing can run for the context's camera at all.
    bool IsOpenPostProcessing(const PipelineContext& context) const;
    /// Whether the context camera's kind allows the step of that flag.
    bool IsOpenPostComponent(const PipelineContext& context, PostProcessingFlag postProcessing) const;
    /// The mask that applies to the context's camera kind; 0 for preview and untagged cameras.
    int32_t MaskFor(const PipelineContext& context) const;

    int32_t scenePostProcessing = 0;  ///< Flag set of the effects on for main cameras.
    int32_t uiPostProcessing = 0;     ///< Flag set of the effects on for UI and UI-scene cameras.
    RtDimensionSize bloomPrefilterSize = RtDimensionSize::Full;
    ColorRtForamt bloomPyramidFormat = ColorRtForamt::RGB111110Float;  ///< Of the levels below the prefilter.
    int32_t bloomPyramidSize = 8;                                      ///< Most bloom levels; never more than 8.
};

}  // namespace SrpEngine
