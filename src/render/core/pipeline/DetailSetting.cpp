/*
 * Ties the terrain detail settings to their stored names, one small struct at a time, until
 * DetailSetting takes in the GPU, CPU and analysis groups as whole fields. Both groups use the
 * density and size culling structs, while the mesh and shader levels belong to the CPU group and
 * DetailLod to the GPU group. The type builder learns of a field only through its row here.
 */
#include "render/core/pipeline/DetailSetting.h"

namespace SrpEngine {

// GpuSetting and CpuSetting each hold their own value of this struct, so a field added here
// appears in both groups, even where one path has no use for it, as with useDensityCulling.
void DetailSetting::DetailDensityCulling::Describe(Engine::TypeBuilder<DetailDensityCulling>& type) {
    type.Named("SrpEngine.DetailSetting.DetailDensityCulling");
    type.Stored<&DetailDensityCulling::useDensityCulling>("useDensityCulling");
    type.Stored<&DetailDensityCulling::distance>("distance");
    type.Stored<&DetailDensityCulling::density>("density");
    type.Stored<&DetailDensityCulling::mulDensity>("mulDensity");
    type.Stored<&DetailDensityCulling::tileSize>("tileSize");
}

void DetailSetting::SizeCulling::Describe(Engine::TypeBuilder<SizeCulling>& type) {
    type.Named("SrpEngine.DetailSetting.SizeCulling");
    type.Stored<&SizeCulling::useSizeCulling>("useSizeCulling");
    type.Stored<&SizeCulling::cullingNear>("cullingNear");
    type.Stored<&SizeCulling::screenSizeCulling>("screenSizeCulling");
}

void DetailSetting::DetailLod::Describe(Engine::TypeBuilder<DetailLod>& type) {
    type.Named("SrpEngine.DetailSetting.DetailLod");
    type.Stored<&DetailLod::useLod>("useLod");
    type.Stored<&DetailLod::cameraDistance>("cameraDistance");
}

// Has the same shape as ShaderLod but is a type of its own, so a field meant for both has to be
// added and registered twice.
void DetailSetting::MeshLod::Describe(Engine::TypeBuilder<MeshLod>& type) {
    type.Named("SrpEngine.DetailSetting.MeshLod");
    type.Stored<&MeshLod::useMeshLod>("useMeshLod");
    type.Stored<&MeshLod::cameraDistance>("cameraDistance");
    type.Stored<&MeshLod::cameraSize>("cameraSize");
}

void DetailSetting::ShaderLod::Describe(Engine::TypeBuilder<ShaderLod>& type) {
    type.Named("SrpEngine.DetailSetting.ShaderLod");
    type.Stored<&ShaderLod::useShaderLod>("useShaderLod");
    type.Stored<&ShaderLod::cameraDistance>("cameraDistance");
    type.Stored<&ShaderLod::cameraSize>("cameraSize");
}

void DetailSetting::GpuSetting::Describe(Engine::TypeBuilder<GpuSetting>& type) {
    type.Named("SrpEngine.DetailSetting.GpuSetting");
    type.Stored<&GpuSetting::cullingShader>("cullingShader");
    type.Stored<&GpuSetting::maxCount>("maxCount");
    type.Stored<&GpuSetting::densityCulling>("densityCulling");
    type.Stored<&GpuSetting::sizeCulling>("sizeCulling");
    type.Stored<&GpuSetting::detailLod>("detailLod");
}

void DetailSetting::CpuSetting::Describe(Engine::TypeBuilder<CpuSetting>& type) {
    type.Named("SrpEngine.DetailSetting.CpuSetting");
    type.Stored<&CpuSetting::densityCulling>("densityCulling");
    type.Stored<&CpuSetting::sizeCulling>("sizeCulling");
    type.Stored<&CpuSetting::meshLod>("meshLod");
    type.Stored<&CpuSetting::shaderLod>("shaderLod");
    type.Stored<&CpuSetting::maxStrideCost>("maxStrideCost");
    type.Stored<&CpuSetting::isSync>("isSync");
}

void DetailSetting::DetailAnalyze::Describe(Engine::TypeBuilder<DetailAnalyze>& type) {
    type.Named("SrpEngine.DetailSetting.DetailAnalyze");
    type.Stored<&DetailAnalyze::off>("off");
}

// Names no base, unlike ClusterSetting and CullingSetting: this is a plain struct held by value,
// not a settings asset of its own. The key strings are independent of the members, so renaming a
// member in C++ leaves its stored key unchanged.
void DetailSetting::Describe(Engine::TypeBuilder<DetailSetting>& type) {
    type.Named("SrpEngine.DetailSetting");
    type.Stored<&DetailSetting::gpuSetting>("gpuSetting");
    type.Stored<&DetailSetting::cpuSetting>("cpuSetting");
    type.Stored<&DetailSetting::analyze>("analyze");
    type.Stored<&DetailSetting::useGPUDriven>("useGPUDriven");
    type.Stored<&DetailSetting::gpuDrivenThresholdCount>("gpuDrivenThresholdCount");
    type.Stored<&DetailSetting::instaningThresoldCount>("instaningThresoldCount");
    type.Stored<&DetailSetting::instaningCullDistance>("instaningCullDistance");
    type.Stored<&DetailSetting::usePreZPass>("usePreZPass");
}

}  // namespace SrpEngine
