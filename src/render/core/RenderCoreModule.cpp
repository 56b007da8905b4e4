#include "render/core/RenderCoreModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

void RegisterRenderCoreTypes(Engine::TypeRegistry& types) {
    types.Add<MinMaxFloat, PreZSetting, SortSettting, PipelineOptimizeSetting, LuaMemorySetting,
              RendererProfilerSetting, PipelineAnalyzeSetting, PipelinePostProcessingSetting, PipelineQualitySetting,
              PipelineShadowSetting, BasePipelineResources, PipelineResources::DefaultMaterials,
              PipelineResources::FeatureMaterials, PipelineResources::PostShaders, PipelineResources::PostMaterials,
              PipelineResources::BuiltinShaders, PipelineResources::TerrainShaders, PipelineResources,
              BaseFeatureSetting, FeaturesSettings, SrpFeaturesComponent, SrpFeaturesProfile, BaseScriptableRender,
              ScriptableRenderFeature, ScriptableRenderObjects, WexRenderPipelineAsset>();
    SRPEngine::AddModule(
        {"Executers", [] { Executers::Instance().Initialize(); }, [] { Executers::Instance().Dispose(); }});
    SRPEngine::AddModule(
        {"Features", [] { Features::Instance().Initialize(); }, [] { Features::Instance().Dispose(); }});
}

}  // namespace SrpEngine
