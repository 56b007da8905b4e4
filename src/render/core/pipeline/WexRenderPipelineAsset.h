#pragma once

#include <vector>

#include "engine/graphics/RenderPipeline.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/passes/PipelineShadowSetting.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

class BaseScriptableRender;

/// The settings asset from which the engine makes the render pipeline: the pipeline's resources, every module's
/// settings, the quality switches of render features, and features configured in the asset itself. Once a frame the
/// pipeline copies its settings into the context and, when something changed, registers the asset's features again.
class WexRenderPipelineAsset : public Engine::RenderPipelineAsset {
public:
    static void Describe(Engine::TypeBuilder<WexRenderPipelineAsset>& type);

    WexRenderPipelineAsset();
    ~WexRenderPipelineAsset() override;

    /// The active pipeline asset when it is one of these, else none.
    static WexRenderPipelineAsset* Active();

    std::shared_ptr<Engine::RenderPipeline> CreatePipeline() override;

    /// Asks for a re-registration of the features, and marks the module settings dirty.
    void MarkDirty();
    /// Once a frame, at the start of the frame road.
    void GetSetting(PipelineContext& pipelineContext);
    void TryAddConfigureFeatures();

    /// From the game's resources when they answer, else from the built-in ones.
    Engine::Ref<Engine::Material> defaultMaterial() const;
    Engine::Ref<Engine::Material> defaultParticleMaterial() const;
    Engine::Ref<Engine::Material> defaultTerrainMaterial() const;
    Engine::Ref<Engine::Material> defaultUIMaterial() const;
    Engine::Ref<Engine::Shader> defaultShader() const;
    Engine::Ref<Engine::Shader> terrainDetailGrassShader() const;
    /// The same 32 names every time; entries that no resources object fills keep their value.
    const RenderingLayerMaskNames& renderingLayerMaskNames();

    Engine::Ref<PipelineResources> builtinResources;
    Engine::Ref<BasePipelineResources> userResources;
    Engine::Ref<SrpFeaturesProfile> srpFeaturesSetting;
    Engine::Ref<FeaturesSettings> featuresSetting;
    Engine::Ref<TerrainSetting> terrainSetting;
    Engine::Ref<ClusterSetting> clusterSetting;
    Engine::Ref<CullingSetting> cullingSetting;
    Engine::Ref<LodSetting> lodSetting;
    Engine::Ref<PipelineOptimizeSetting> optimizeSetting;
    Engine::Ref<Modules::ModulesSetting> modulesSetting;
    GPUDrivenFlag gpuDrivenFlag = GPUDrivenFlag::None;
    DepthMapOption depthmap = DepthMapOption::Auto;
    PipelineShadowSetting shadow;
    PipelinePostProcessingSetting postProcessing;
    PipelineQualitySetting quality;
    PipelineAnalyzeSetting analyzeSetting;
    std::vector<Engine::Ref<BaseScriptableRender>> renderFeatures;

private:
    /// The user's resource where it has one, else the built-in one.
    template <class T>
    Engine::Ref<T> FromResources(Engine::Ref<T> (BasePipelineResources::*resource)() const) const;
    template <class T>
    T* OrDefault(const Engine::Ref<T>& stored, Engine::Ref<T>& fallback, const char* field);

    std::vector<Engine::Ref<BaseScriptableRender>> lastRenderFeautes;
    bool isDirty = true;
    RenderingLayerMaskNames layerMaskNames;
    // Stand-ins for settings objects that the asset lacks, made on first need.
    Engine::Ref<PipelineResources> defaultResources;
    Engine::Ref<SrpFeaturesProfile> defaultProfile;
    Engine::Ref<FeaturesSettings> defaultFeaturesSetting;
    Engine::Ref<PipelineOptimizeSetting> defaultOptimizeSetting;
    Engine::Ref<Modules::ModulesSetting> defaultModulesSetting;
    Engine::Ref<ClusterSetting> defaultClusterSetting;
    Engine::Ref<CullingSetting> defaultCullingSetting;
    Engine::Ref<TerrainSetting> defaultTerrainSetting;
    Engine::Ref<LodSetting> defaultLodSetting;
};

}  // namespace SrpEngine
