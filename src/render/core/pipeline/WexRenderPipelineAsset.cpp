/*
 * Holds the pipeline's configuration and hands it to the rest of the renderer. CreatePipeline
 * makes the pipeline object, and GetSetting fills a PipelineContext from the stored settings,
 * putting in defaults for those that are missing. On the way it registers the configured render
 * features again if the asset or one of the features has changed. The default materials and
 * shaders are looked up in the user's resources first and then in the built-in ones.
 */
#include "render/core/pipeline/WexRenderPipelineAsset.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/ScriptableRenders.h"
#include "render/core/pipeline/WexRenderPipeline.h"

namespace SrpEngine {

void WexRenderPipelineAsset::Describe(Engine::TypeBuilder<WexRenderPipelineAsset>& type) {
    type.Named("SrpEngine.WexRenderPipelineAsset").Base<Engine::RenderPipelineAsset>();
    type.Stored<&WexRenderPipelineAsset::builtinResources>("builtinResources");
    type.Stored<&WexRenderPipelineAsset::userResources>("userResources");
    type.Stored<&WexRenderPipelineAsset::srpFeaturesSetting>("srpFeaturesSetting");
    type.Stored<&WexRenderPipelineAsset::featuresSetting>("featuresSetting");
    type.Stored<&WexRenderPipelineAsset::terrainSetting>("terrainSetting");
    type.Stored<&WexRenderPipelineAsset::clusterSetting>("clusterSetting");
    type.Stored<&WexRenderPipelineAsset::cullingSetting>("cullingSetting");
    type.Stored<&WexRenderPipelineAsset::lodSetting>("lodSetting");
    type.Stored<&WexRenderPipelineAsset::optimizeSetting>("optimizeSetting");
    type.Stored<&WexRenderPipelineAsset::modulesSetting>("modulesSetting");
    type.Stored<&WexRenderPipelineAsset::gpuDrivenFlag>("gpuDrivenFlag");
    type.Stored<&WexRenderPipelineAsset::depthmap>("depthmap");
    type.Stored<&WexRenderPipelineAsset::shadow>("shadow");
    type.Stored<&WexRenderPipelineAsset::postProcessing>("postProcessing");
    type.Stored<&WexRenderPipelineAsset::quality>("quality");
    type.Stored<&WexRenderPipelineAsset::analyzeSetting>("analyzeSetting");
    type.Stored<&WexRenderPipelineAsset::renderFeatures>("renderFeatures");
}

WexRenderPipelineAsset::WexRenderPipelineAsset() = default;
WexRenderPipelineAsset::~WexRenderPipelineAsset() = default;

WexRenderPipelineAsset* WexRenderPipelineAsset::Active() {
    auto* pipelines = Engine::ExistingService<Engine::RenderPipelines>();
    // Null without the service, without an asset, or when the current asset is of another pipeline
    // type.
    return pipelines ? dynamic_cast<WexRenderPipelineAsset*>(pipelines->Asset().Get()) : nullptr;
}

std::shared_ptr<Engine::RenderPipeline> WexRenderPipelineAsset::CreatePipeline() {
    // Forces the next GetSetting to register the render features for the new pipeline, even if
    // nothing was edited.
    MarkDirty();
    return std::make_shared<WexRenderPipeline>(this);
}

// Passes the change on to the settings that keep a flag of their own. Each one is optional, so an
// empty reference is skipped.
void WexRenderPipelineAsset::MarkDirty() {
    isDirty = true;
    if (terrainSetting) {
        terrainSetting->MarkDirty();
    }
    if (clusterSetting) {
        clusterSetting->MarkDirty();
    }
    if (lodSetting) {
        lodSetting->MarkDirty();
    }
    if (optimizeSetting) {
        optimizeSetting->MarkDirty();
    }
    if (modulesSetting) {
        modulesSetting->MarkDirty();
    }
}

// The stored setting wins whenever it is set, even after a default was made. The default is
// created on the first miss and then reused, so edits made to it last and the warning isn't
// repeated for that field.
template <class T>
T* WexRenderPipelineAsset::OrDefault(const Engine::Ref<T>& stored, Engine::Ref<T>& fallback, const char* field) {
    if (T* object = stored.Get()) {
        return object;
    }
    if (!fallback) {
        // Once per asset: every module expects its settings, so a stand-in with the defaults keeps them going.
        Engine::Log::Warning("[WexRenderPipelineAsset] {} 缺少 {}，使用默认设置", Name(), field);
        fallback = Engine::Create<T>();
    }
    return fallback.Get();
}

// Many of the context's entries point into this asset or its settings, so the context must not be
// used after the asset is gone. Changes made to quality or shadow later show through these
// pointers without another call.
void WexRenderPipelineAsset::GetSetting(PipelineContext& pipelineContext) {
    pipelineContext.resources = OrDefault(builtinResources, defaultResources, "builtinResources");
    pipelineContext.quality = &quality;
    pipelineContext.optimize = OrDefault(optimizeSetting, defaultOptimizeSetting, "optimizeSetting");
    pipelineContext.modulesSetting = OrDefault(modulesSetting, defaultModulesSetting, "modulesSetting");
    pipelineContext.postProcessing = &postProcessing;
    pipelineContext.featuresSetting = OrDefault(featuresSetting, defaultFeaturesSetting, "featuresSetting");
    pipelineContext.srpFeaturesSettings = OrDefault(srpFeaturesSetting, defaultProfile, "srpFeaturesSetting");
    pipelineContext.terrainSetting = OrDefault(terrainSetting, defaultTerrainSetting, "terrainSetting");
    pipelineContext.clusterSetting = OrDefault(clusterSetting, defaultClusterSetting, "clusterSetting");
    pipelineContext.cullingSetting = OrDefault(cullingSetting, defaultCullingSetting, "cullingSetting");
    pipelineContext.lodSetting = OrDefault(lodSetting, defaultLodSetting, "lodSetting");
    pipelineContext.depthMapOption = depthmap;
    pipelineContext.shadowSetting = &shadow;
    pipelineContext.analyzeSetting = &analyzeSetting;
    pipelineContext.renderFeatures = &renderFeatures;
    pipelineContext.gpuDrivenFlag = gpuDrivenFlag;
    // Has to run before isDirty is cleared, because it reads the flag to decide whether to
    // register again.
    TryAddConfigureFeatures();
    isDirty = false;
    // The context already points at this same shadow object, so it sees the clamped splits too.
    shadow.ClampSplits();
}

// Brings the registrations in Features in line with renderFeatures. With A and B registered last
// time and B and C listed now, A and B are removed, B and C are started, and B and C are
// remembered for the next change.
void WexRenderPipelineAsset::TryAddConfigureFeatures() {
    // One changed feature is enough to register the whole list again. The features lower their own
    // flag when they execute, so this check has to see it before that.
    for (const auto& feature : lastRenderFeautes) {
        if (feature && feature->isDirty) {
            isDirty = true;
        }
    }
    if (!isDirty) {
        return;
    }
    Features& features = Features::Instance();
    // Goes through the remembered list, not the current one: a feature taken out of renderFeatures
    // would otherwise stay registered.
    for (const auto& feature : lastRenderFeautes) {
        if (feature) {
            features.RemoveFeature(feature.Get());
        }
    }
    lastRenderFeautes.clear();
    for (const auto& feature : renderFeatures) {
        if (feature) {
            // Startup removes the feature before adding it, so one listed twice still ends up with
            // a single registration.
            feature->Startup();
            lastRenderFeautes.push_back(feature);
        }
    }
}

// Takes the getter as a member pointer, so one lookup rule serves all the defaults below. A user
// resource that answers with an empty reference falls through to the built-in one, and the result
// is empty when neither has the object.
template <class T>
Engine::Ref<T> WexRenderPipelineAsset::FromResources(Engine::Ref<T> (BasePipelineResources::*resource)() const) const {
    if (userResources) {
        if (Engine::Ref<T> answer = (userResources.Get()->*resource)()) {
            return answer;
        }
    }
    // Reads the stored reference directly, not the default that GetSetting may have made, so
    // callers must be ready for an empty result.
    return builtinResources ? (builtinResources.Get()->*resource)() : Engine::Ref<T>();
}

Engine::Ref<Engine::Material> WexRenderPipelineAsset::defaultMaterial() const {
    return FromResources(&BasePipelineResources::defaultMaterial);
}

Engine::Ref<Engine::Material> WexRenderPipelineAsset::defaultParticleMaterial() const {
    return FromResources(&BasePipelineResources::defaultParticleMaterial);
}

Engine::Ref<Engine::Material> WexRenderPipelineAsset::defaultTerrainMaterial() const {
    return FromResources(&BasePipelineResources::defaultTerrainMaterial);
}

Engine::Ref<Engine::Material> WexRenderPipelineAsset::defaultUIMaterial() const {
    return FromResources(&BasePipelineResources::defaultUIMaterial);
}

Engine::Ref<Engine::Shader> WexRenderPipelineAsset::defaultShader() const {
    return FromResources(&BasePipelineResources::defaultShader);
}

Engine::Ref<Engine::Shader> WexRenderPipelineAsset::terrainDetailGrassShader() const {
    return FromResources(&BasePipelineResources::terrainDetailGrassShader);
}

// Both resources write into the same member table, the user's last, so its entries have the final
// say. The returned reference points at that member, and a later call writes to it again.
const RenderingLayerMaskNames& WexRenderPipelineAsset::renderingLayerMaskNames() {
    if (builtinResources) {
        builtinResources->GetRenderingLayerMaskNames(layerMaskNames);
    }
    if (userResources) {
        userResources->GetRenderingLayerMaskNames(layerMaskNames);
    }
    return layerMaskNames;
}

}  // namespace SrpEngine
