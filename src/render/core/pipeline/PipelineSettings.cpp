/*
 * Describes the pipeline's settings types and decides which post-processing steps a camera may
 * run. The small structs are described separately and then appear as members of larger ones, as
 * PreZSetting does in PipelineOptimizeSetting. For post-processing, MaskFor picks one of two
 * stored flag sets from the camera switches in the context, and the two IsOpen queries only test
 * that mask, so the choice by camera kind is made in a single place.
 */
#include "render/core/pipeline/PipelineSettings.h"

#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine {

void MinMaxFloat::Describe(Engine::TypeBuilder<MinMaxFloat>& type) {
    type.Named("SrpEngine.MinMaxFloat");
    type.Stored<&MinMaxFloat::min>("min");
    type.Stored<&MinMaxFloat::max>("max");
}

void PreZSetting::Describe(Engine::TypeBuilder<PreZSetting>& type) {
    type.Named("SrpEngine.PreZSetting");
    type.Stored<&PreZSetting::usePreZ>("usePreZ");
    type.Stored<&PreZSetting::onlyAlphaTest>("onlyAlphaTest");
}

void SortSettting::Describe(Engine::TypeBuilder<SortSettting>& type) {
    type.Named("SrpEngine.SortSettting");
    // The flag that PipelineOptimizeSetting::MarkDirty raises is listed with the ordinary
    // switches, so it is part of the described data too.
    type.Stored<&SortSettting::isDirty>("isDirty");
    type.Stored<&SortSettting::useSortOptimize>("useSortOptimize");
    type.Stored<&SortSettting::opaqueSortingCriteria>("opaqueSortingCriteria");
    type.Stored<&SortSettting::transparentSortingCriteria>("transparentSortingCriteria");
    type.Stored<&SortSettting::useStaticSortingOrder>("useStaticSortingOrder");
}

void PipelineOptimizeSetting::Describe(Engine::TypeBuilder<PipelineOptimizeSetting>& type) {
    // A base is named because this type derives from Engine::SettingsAsset; the other types
    // described here are plain structs without one.
    type.Named("SrpEngine.PipelineOptimizeSetting").Base<Engine::SettingsAsset>();
    type.Stored<&PipelineOptimizeSetting::desc>("desc");
    type.Stored<&PipelineOptimizeSetting::useRenderBuffAction>("useRenderBuffAction");
    type.Stored<&PipelineOptimizeSetting::useForwardMidLod>("useForwardMidLod");
    type.Stored<&PipelineOptimizeSetting::preZSetting>("preZSetting");
    type.Stored<&PipelineOptimizeSetting::sortSettting>("sortSettting");
    type.Stored<&PipelineOptimizeSetting::forceUseShaderMid>("forceUseShaderMid");
    type.Stored<&PipelineOptimizeSetting::forceRenderUIOpaque>("forceRenderUIOpaque");
    type.Stored<&PipelineOptimizeSetting::openScenePlanarOcclusionCulling>("openScenePlanarOcclusionCulling");
}

void LuaMemorySetting::Describe(Engine::TypeBuilder<LuaMemorySetting>& type) {
    type.Named("SrpEngine.LuaMemorySetting");
    type.Stored<&LuaMemorySetting::runCount>("runCount");
    // Both ranges are MinMaxFloat members, so their min and max come from that struct's own
    // description.
    type.Stored<&LuaMemorySetting::precisionRange>("precisionRange");
    type.Stored<&LuaMemorySetting::memoryRange>("memoryRange");
}

void RendererProfilerSetting::Describe(Engine::TypeBuilder<RendererProfilerSetting>& type) {
    type.Named("SrpEngine.RendererProfilerSetting");
    type.Stored<&RendererProfilerSetting::openProfiler>("openProfiler");
    type.Stored<&RendererProfilerSetting::screenTile>("screenTile");
    type.Stored<&RendererProfilerSetting::timeInterval>("timeInterval");
}

void PipelineAnalyzeSetting::Describe(Engine::TypeBuilder<PipelineAnalyzeSetting>& type) {
    type.Named("SrpEngine.PipelineAnalyzeSetting");
    type.Stored<&PipelineAnalyzeSetting::profillingLevel>("profillingLevel");
    type.Stored<&PipelineAnalyzeSetting::luaMemorySetting>("luaMemorySetting");
    type.Stored<&PipelineAnalyzeSetting::rendererProfilerSetting>("rendererProfilerSetting");
}

void PipelinePostProcessingSetting::Describe(Engine::TypeBuilder<PipelinePostProcessingSetting>& type) {
    type.Named("SrpEngine.PipelinePostProcessingSetting");
    type.Stored<&PipelinePostProcessingSetting::scenePostProcessing>("scenePostProcessing");
    type.Stored<&PipelinePostProcessingSetting::uiPostProcessing>("uiPostProcessing");
    type.Stored<&PipelinePostProcessingSetting::bloomPrefilterSize>("bloomPrefilterSize");
    type.Stored<&PipelinePostProcessingSetting::bloomPyramidFormat>("bloomPyramidFormat");
    type.Stored<&PipelinePostProcessingSetting::bloomPyramidSize>("bloomPyramidSize");
}

// Turns the camera kind into a flag set by testing the context's switches in order, the first
// match winning. A context with both isUIcamera and isMainCamera set would get uiPostProcessing,
// because the UI test comes first.
int32_t PipelinePostProcessingSetting::MaskFor(const PipelineContext& context) const {
    if (context.isUIcamera || context.isUISceneCamera) {
        return uiPostProcessing;
    }
    // Edit-mode cameras share the main camera's set, so a change to scenePostProcessing shows in
    // both.
    if (context.isMainCamera || context.isEditModeCamera) {
        return scenePostProcessing;
    }
    // With no bit set, both queries below answer false for every flag, so the remaining cameras
    // need no test of their own.
    return 0;
}

bool PipelinePostProcessingSetting::IsOpenPostProcessing(const PipelineContext& context) const {
    // One allowed step is enough: a mask of 4 gives true although only ColorLut is on, so a caller
    // still has to ask for each step with IsOpenPostComponent.
    return MaskFor(context) != 0;
}

bool PipelinePostProcessingSetting::IsOpenPostComponent(const PipelineContext& context,
                                                        PostProcessingFlag postProcessing) const {
    // With a mask of 5, which is Bloom and ColorLut, ColorLut gives 5 & 4 = 4 and true, while
    // DepthOfField gives 5 & 2 = 0 and false.
    return (MaskFor(context) & postProcessing) != 0;
}

}  // namespace SrpEngine
