/*
 * Registers the LOD settings and their nested groups with the engine's type builder, giving each
 * type a name and each field a stored name. The groups are described separately, and LodSetting
 * then stores them as whole members. Every field declared in the header is registered here, in the
 * same order, so a new field needs a line in both places.
 */
#include "render/core/pipeline/LodSetting.h"

namespace SrpEngine {

// The stored name is a string separate from the member pointer, so renaming the C++ field does not
// change it by itself.
void LodSetting::LoadSetting::Describe(Engine::TypeBuilder<LoadSetting>& type) {
    type.Named("SrpEngine.LodSetting.LoadSetting");
    type.Stored<&LoadSetting::loadMeshPerFrame>("loadMeshPerFrame");
    type.Stored<&LoadSetting::asyncLoadThreadCount>("asyncLoadThreadCount");
    type.Stored<&LoadSetting::cacheTime>("cacheTime");
}

void LodSetting::MaterialSetting::Describe(Engine::TypeBuilder<MaterialSetting>& type) {
    type.Named("SrpEngine.LodSetting.MaterialSetting");
    type.Stored<&MaterialSetting::openLowMaterial>("openLowMaterial");
    type.Stored<&MaterialSetting::minDistance>("minDistance");
    type.Stored<&MaterialSetting::maxMidDistance>("maxMidDistance");
    type.Stored<&MaterialSetting::maxLowDistance>("maxLowDistance");
    type.Stored<&MaterialSetting::midScreenSize>("midScreenSize");
    type.Stored<&MaterialSetting::lowScreenSize>("lowScreenSize");
}

// The group nests a MaterialSetting, which has its own Describe. Both have a minDistance, but
// these are separate values, 25 and 100 by default, each registered under its own type.
void LodSetting::CpuCullingSetting::Describe(Engine::TypeBuilder<CpuCullingSetting>& type) {
    type.Named("SrpEngine.LodSetting.CpuCullingSetting");
    type.Stored<&CpuCullingSetting::screenSizeMulFactor>("screenSizeMulFactor");
    type.Stored<&CpuCullingSetting::screenSizeMatMulFactor>("screenSizeMatMulFactor");
    type.Stored<&CpuCullingSetting::screenSizeAnimatorMulFactor>("screenSizeAnimatorMulFactor");
    type.Stored<&CpuCullingSetting::cullMulFactor>("cullMulFactor");
    type.Stored<&CpuCullingSetting::levelOffset>("levelOffset");
    type.Stored<&CpuCullingSetting::jobDelayFrame>("jobDelayFrame");
    type.Stored<&CpuCullingSetting::updateSceneObjPerFrame>("updateSceneObjPerFrame");
    type.Stored<&CpuCullingSetting::minDistance>("minDistance");
    type.Stored<&CpuCullingSetting::minCullDistance>("minCullDistance");
    type.Stored<&CpuCullingSetting::minAnimatorCullDistance>("minAnimatorCullDistance");
    type.Stored<&CpuCullingSetting::shaderMidSize>("shaderMidSize");
    type.Stored<&CpuCullingSetting::minShaderMidDistance>("minShaderMidDistance");
    type.Stored<&CpuCullingSetting::sync>("sync");
    type.Stored<&CpuCullingSetting::materialSetting>("materialSetting");
}

// Shares some field names with the CPU group, such as screenSizeMulFactor and cullMulFactor, yet
// nothing links the values: changing one group leaves the other as it was.
void LodSetting::GpuCullingSetting::Describe(Engine::TypeBuilder<GpuCullingSetting>& type) {
    type.Named("SrpEngine.LodSetting.GpuCullingSetting");
    type.Stored<&GpuCullingSetting::cullingShader>("cullingShader");
    type.Stored<&GpuCullingSetting::screenSizeMulFactor>("screenSizeMulFactor");
    type.Stored<&GpuCullingSetting::cullMulFactor>("cullMulFactor");
    type.Stored<&GpuCullingSetting::shaderMidLodDistance>("shaderMidLodDistance");
    type.Stored<&GpuCullingSetting::shaderMidLodScreenSizeMulFactor>("shaderMidLodScreenSizeMulFactor");
    type.Stored<&GpuCullingSetting::shadowCasterScreenSizeMulFactor>("shadowCasterScreenSizeMulFactor");
    type.Stored<&GpuCullingSetting::budgetPerFrame>("budgetPerFrame");
    type.Stored<&GpuCullingSetting::minDistance>("minDistance");
}

void LodSetting::LodAnalyze::Describe(Engine::TypeBuilder<LodAnalyze>& type) {
    type.Named("SrpEngine.LodSetting.LodAnalyze");
    type.Stored<&LodAnalyze::off>("off");
}

// Only the SettingsAsset base is declared to the builder; ISetting is left out. The nested types
// declare no base.
void LodSetting::Describe(Engine::TypeBuilder<LodSetting>& type) {
    type.Named("SrpEngine.LodSetting").Base<Engine::SettingsAsset>();
    type.Stored<&LodSetting::loadSetting>("loadSetting");
    type.Stored<&LodSetting::cpuCullingSetting>("cpuCullingSetting");
    type.Stored<&LodSetting::gpuCullingSetting>("gpuCullingSetting");
    type.Stored<&LodSetting::analyze>("analyze");
    type.Stored<&LodSetting::useGPUDriven>("useGPUDriven");
    // The change flag is registered like the settings themselves, so it is part of the stored
    // fields and not purely runtime state.
    type.Stored<&LodSetting::isDirty>("isDirty");
}

}  // namespace SrpEngine
