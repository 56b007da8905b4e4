#include "render/core/RenderCoreModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/content/Resources.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/modules/ModulesModule.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/DetailSetting.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/SRPFeaturesSettings.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/pipeline/TerrainSetting.h"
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
              ScriptableRenderFeature, ScriptableRenderObjects, LodSetting::LoadSetting, LodSetting::MaterialSetting,
              LodSetting::CpuCullingSetting, LodSetting::GpuCullingSetting, LodSetting::LodAnalyze, LodSetting,
              ClusterSetting::SizeSetting, ClusterSetting::CullingSizeSetting, ClusterSetting::EarlyZSetting,
              ClusterSetting, PatchMeshLod, PatchAnalyze, PatchSetting, DetailSetting::DetailDensityCulling,
              DetailSetting::SizeCulling, DetailSetting::DetailLod, DetailSetting::MeshLod, DetailSetting::ShaderLod,
              DetailSetting::GpuSetting, DetailSetting::CpuSetting, DetailSetting::DetailAnalyze, DetailSetting,
              TerrainSetting, CullingSetting::HizSetting, CullingSetting::SizeSetting, CullingSetting,
              SRPSceneReflectionSetting, SRPFeaturesSettings, HightFogSetting, SceneShadowProjectorSetting, LensFare,
              WaterReflectionSetting, UIReflectionSetting, VolumeLightSetting, SceneDistortSetting, UIGrabSetting,
              UIBlurSetting, QVFeaturesSettings, WexRenderPipelineAsset>();
    // The pipeline's shaders, by name, for the settings documents that refer to them as built-in assets.
    for (const char* shader :
         {"Corvane/Lit", "Corvane/Unlit", "Hidden/Corvane/Copy", "Hidden/Corvane/BlendBlit", "Hidden/Corvane/CopyDepth",
          "Hidden/Corvane/Blur", "Hidden/Corvane/ScreenSpaceShadow", "Hidden/Corvane/GenHizMipmap", "Corvane/Terrain",
          "Corvane/TerrainDetail", "Corvane/ProxyShadowCaster", "Corvane/ProxyReflection"}) {
        Engine::Resources::Provide(shader, [name = std::string(shader)] { return Engine::Shader::Find(name); });
    }
    for (const char* kernel : {"CopyDepth", "GenHizMipmap", "TerrainCulling", "TerrainDetailCulling", "LodCulling"}) {
        Engine::Resources::Provide(kernel, [name = std::string(kernel)] { return Engine::ComputeShader::Find(name); });
    }
    SRPEngine::AddModule(
        {"Executers", [] { Executers::Instance().Initialize(); }, [] { Executers::Instance().Dispose(); }});
    SRPEngine::AddModule(
        {"Features", [] { Features::Instance().Initialize(); }, [] { Features::Instance().Dispose(); }});
    Modules::RegisterRenderModuleTypes(types);
}

}  // namespace SrpEngine
