/*
 * Builds the type descriptions of the pipeline's resource assets: each Describe names its type and
 * pairs member pointers with text keys. The nested groups are described on their own, and
 * PipelineResources then lists one member of each group type, so a shader is reached through its
 * group, for example builtinShaders and then copyDepth. The functions only fill the TypeBuilder
 * they are given; no material or shader is loaded or checked here.
 */
#include "render/core/pipeline/PipelineResources.h"

namespace SrpEngine {

void BasePipelineResources::Describe(Engine::TypeBuilder<BasePipelineResources>& type) {
    // Only a name and a base are given, because this class consists of virtual answers and has no
    // data members to list.
    type.Named("SrpEngine.BasePipelineResources").Base<Engine::SettingsAsset>();
}

void PipelineResources::DefaultMaterials::Describe(Engine::TypeBuilder<DefaultMaterials>& type) {
    type.Named("SrpEngine.PipelineResources.DefaultMaterials");
    // The member pointer is a template argument, so renaming the member stops the build here,
    // while the quoted key is plain text that the compiler does not compare with it and that stays
    // as it was.
    type.Stored<&DefaultMaterials::pbrLit>("pbrLit");
    type.Stored<&DefaultMaterials::phongLit>("phongLit");
    type.Stored<&DefaultMaterials::particle>("particle");
    type.Stored<&DefaultMaterials::terrainPbrLit>("terrainPbrLit");
    type.Stored<&DefaultMaterials::uiDefault>("uiDefault");
}

void PipelineResources::FeatureMaterials::Describe(Engine::TypeBuilder<FeatureMaterials>& type) {
    type.Named("SrpEngine.PipelineResources.FeatureMaterials");
    type.Stored<&FeatureMaterials::blur>("blur");
    type.Stored<&FeatureMaterials::waveDistortion>("waveDistortion");
    type.Stored<&FeatureMaterials::lensFlare>("lensFlare");
    type.Stored<&FeatureMaterials::uiBlur>("uiBlur");
    type.Stored<&FeatureMaterials::pvsEditor>("pvsEditor");
}

void PipelineResources::PostShaders::Describe(Engine::TypeBuilder<PostShaders>& type) {
    type.Named("SrpEngine.PipelineResources.PostShaders");
    type.Stored<&PostShaders::bloom>("bloom");
    type.Stored<&PostShaders::depthOfField>("depthOfField");
    type.Stored<&PostShaders::colorLut>("colorLut");
    type.Stored<&PostShaders::uber>("uber");
    type.Stored<&PostShaders::ambientOcclusion>("ambientOcclusion");
    type.Stored<&PostShaders::motionBlur>("motionBlur");
}

void PipelineResources::PostMaterials::Describe(Engine::TypeBuilder<PostMaterials>& type) {
    type.Named("SrpEngine.PipelineResources.PostMaterials");
    type.Stored<&PostMaterials::radiaBlurMat>("radiaBlurMat");
}

void PipelineResources::BuiltinShaders::Describe(Engine::TypeBuilder<BuiltinShaders>& type) {
    type.Named("SrpEngine.PipelineResources.BuiltinShaders");
    // The keys pbrLit and phongLit also occur in DefaultMaterials, where they stand for materials;
    // the groups are separate types, so the keys do not meet.
    type.Stored<&BuiltinShaders::pbrLit>("pbrLit");
    type.Stored<&BuiltinShaders::phongLit>("phongLit");
    type.Stored<&BuiltinShaders::blit>("blit");
    type.Stored<&BuiltinShaders::blendBlit>("blendBlit");
    type.Stored<&BuiltinShaders::finalBlit>("finalBlit");
    type.Stored<&BuiltinShaders::copyDepth>("copyDepth");
    type.Stored<&BuiltinShaders::copyDepthCS>("copyDepthCS");
}

void PipelineResources::TerrainShaders::Describe(Engine::TypeBuilder<TerrainShaders>& type) {
    type.Named("SrpEngine.PipelineResources.TerrainShaders");
    type.Stored<&TerrainShaders::grass>("grass");
}

void PipelineResources::Describe(Engine::TypeBuilder<PipelineResources>& type) {
    // The base named here in turn names Engine::SettingsAsset, so the described chain repeats the
    // C++ inheritance and has to change along with it.
    type.Named("SrpEngine.PipelineResources").Base<BasePipelineResources>();
    type.Stored<&PipelineResources::defaultMaterials>("defaultMaterials");
    type.Stored<&PipelineResources::featureMaterials>("featureMaterials");
    type.Stored<&PipelineResources::postShaders>("postShaders");
    type.Stored<&PipelineResources::postMaterials>("postMaterials");
    type.Stored<&PipelineResources::builtinShaders>("builtinShaders");
    type.Stored<&PipelineResources::terrainShaders>("terrainShaders");
    type.Stored<&PipelineResources::renderingLayerMaskNames>("renderingLayerMaskNames");
}

}  // namespace SrpEngine
