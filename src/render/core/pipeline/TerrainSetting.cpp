/*
 * Describes the terrain settings for storage, from single LOD rows up to the asset that holds the
 * patch and detail settings. The nested structs are plain values without a described base, and
 * only TerrainSetting is an asset.
 */
#include "render/core/pipeline/TerrainSetting.h"

namespace SrpEngine {

void PatchMeshLod::Describe(Engine::TypeBuilder<PatchMeshLod>& type) {
    type.Named("SrpEngine.PatchMeshLod");
    type.Stored<&PatchMeshLod::level>("level");
    type.Stored<&PatchMeshLod::cameraDistance>("cameraDistance");
    type.Stored<&PatchMeshLod::height>("height");
}

void PatchAnalyze::Describe(Engine::TypeBuilder<PatchAnalyze>& type) {
    type.Named("SrpEngine.PatchAnalyze");
    type.Stored<&PatchAnalyze::off>("off");
    type.Stored<&PatchAnalyze::useBakeInfoInEdit>("useBakeInfoInEdit");
}

void PatchSetting::Describe(Engine::TypeBuilder<PatchSetting>& type) {
    type.Named("SrpEngine.PatchSetting");
    type.Stored<&PatchSetting::shader>("shader");
    type.Stored<&PatchSetting::cullingShader>("cullingShader");
    type.Stored<&PatchSetting::useMeshLod>("useMeshLod");
    // Stored as a list of PatchMeshLod values. Nothing here sorts or checks the rows, so their
    // order is the one given in the asset.
    type.Stored<&PatchSetting::patchMeshLods>("patchMeshLods");
    type.Stored<&PatchSetting::useShaderLod>("useShaderLod");
    type.Stored<&PatchSetting::useBakeInfoInMobile>("useBakeInfoInMobile");
    type.Stored<&PatchSetting::analyze>("analyze");
    type.Stored<&PatchSetting::useGPUDriven>("useGPUDriven");
    type.Stored<&PatchSetting::usePreZPass>("usePreZPass");
}

// isDirty is left out because it is run-time state: it starts false and is raised by MarkDirty.
// The ISetting base isn't described either, as it adds nothing that is stored here.
void TerrainSetting::Describe(Engine::TypeBuilder<TerrainSetting>& type) {
    type.Named("SrpEngine.TerrainSetting").Base<Engine::SettingsAsset>();
    type.Stored<&TerrainSetting::patch>("patch");
    type.Stored<&TerrainSetting::detail>("detail");
}

}  // namespace SrpEngine
