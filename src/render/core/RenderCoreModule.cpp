/*
 * Fills the type registry with the render core's types and makes the built-in shaders and compute
 * kernels obtainable by name. The types go in first, then the built-in files are walked once and a
 * finder is registered for each usable shader or kernel. After that come the start and stop rows
 * of the engine modules, with Executers and Features ahead of the rows that the general modules
 * add. Each row fetches its singleton only when it is run, so registering it creates none of them.
 */
#include "render/core/RenderCoreModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/BuiltinFiles.h"
#include "engine/base/Json.h"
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
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/SRPFeaturesSettings.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/pipeline/SrpFeatureRows.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

void RegisterRenderCoreTypes(Engine::TypeRegistry& types) {
    types.Add<PipelineContext, MinMaxFloat, PreZSetting, SortSettting, PipelineOptimizeSetting, LuaMemorySetting,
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
    // A second list, since these types live in SrpFeatures. SrpFeatures::VolumeLightSetting is a
    // different type from the VolumeLightSetting in the list above, so keep the qualifier.
    types.Add<SrpFeatures::SunSetting, SrpFeatures::VolumeLightSetting, SrpFeatures::SrpHightFogSetting,
              SrpFeatures::SrpMatHeightFogSetting>();
    // Every built-in shader and kernel by name, for the settings documents that refer to them as built-in assets.
    for (const Engine::BuiltinFiles::File& file : Engine::BuiltinFiles::All()) {
        if (!file.path.starts_with("shaders/")) {
            continue;
        }
        if (file.path.ends_with(".shader")) {
            // A shader that cannot be read is reported where it is first looked for.
            Engine::Json document;
            // A parse error gives up this one file and goes on with the next, so one bad document
            // cannot keep the other built-ins from being registered. Exceptions that are not an
            // Engine::Error still leave the function.
            try {
                document = Engine::Json::Parse(file.Contents());
            } catch (const Engine::Error&) {
                continue;
            }
            // A shader is known by the name inside its document, not by its path. A document
            // without a name, or whose name is not a string, is skipped.
            if (const Engine::Json* name = document.Find("name"); name && name->Get<std::string>()) {
                // The finder keeps its own copy of the name, because the parsed document is gone
                // at the end of this pass of the loop.
                Engine::Resources::Provide(*name->Get<std::string>(), [shader = *name->Get<std::string>()] {
                    return Engine::Shader::Find(shader);
                });
            }
        } else if (file.path.ends_with(".compute")) {
            // Named as the kernels name themselves: the path below shaders/, without the extension.
            const std::string kernel(file.path.substr(8, file.path.size() - 16));
            // The prefix and the extension are 8 characters each, hence 8 and 16:
            // "shaders/a/Blur.compute" has 22 characters, so 6 are taken from position 8, which
            // gives "a/Blur". The two checks above cannot overlap, so the size is at least 16 and
            // the subtraction cannot wrap.
            Engine::Resources::Provide(kernel, [kernel] { return Engine::ComputeShader::Find(kernel); });
        }
    }
    // This row goes in before the Effects row, whose start adds Effects to Executers.
    SRPEngine::AddModule(
        {"Executers", [] { Executers::Instance().Initialize(); }, [] { Executers::Instance().Dispose(); }});
    SRPEngine::AddModule(
        {"Features", [] { Features::Instance().Initialize(); }, [] { Features::Instance().Dispose(); }});
    Modules::RegisterRenderModuleTypes(types);
}

}  // namespace SrpEngine
