/*
 * Describes the settings of the general render modules to the type system, giving each field the
 * name it is known by there. The nested groups are plain types with a default constructor, and
 * ModulesSetting gathers them into one settings asset. Effects reads the effect group on each
 * main-camera frame, and once more in full when that group's dirty flag is up. MarkDirty raises
 * such flags after values were edited.
 */
#include "render/core/modules/ModulesSetting.h"

#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Modules {

void ModulesSetting::BoundsCullingSetting::Describe(Engine::TypeBuilder<BoundsCullingSetting>& type) {
    // The registered name spells out the enclosing class, as do those of the other groups, which
    // keeps short names such as CullingItem apart from types elsewhere.
    type.Named("SrpEngine.Modules.ModulesSetting.BoundsCullingSetting");
    type.Constructor<>();
    type.Stored<&BoundsCullingSetting::useBoundsCpuCulling>("useBoundsCpuCulling").Scripted();
    type.Stored<&BoundsCullingSetting::budgetPerFrame>("budgetPerFrame").Scripted();
}

void ModulesSetting::CullingItem::Describe(Engine::TypeBuilder<CullingItem>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.CullingItem");
    type.Constructor<>();
    type.Stored<&CullingItem::assetMask>("assetMask").Scripted();
    type.Stored<&CullingItem::cullingNear>("cullingNear").Scripted();
    type.Stored<&CullingItem::screenSizeCulling>("screenSizeCulling").Scripted();
}

void ModulesSetting::CullingDistanceItem::Describe(Engine::TypeBuilder<CullingDistanceItem>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.CullingDistanceItem");
    type.Constructor<>();
    type.Stored<&CullingDistanceItem::assetMask>("assetMask").Scripted();
    type.Stored<&CullingDistanceItem::distance>("distance").Scripted();
}

void ModulesSetting::QualityLodItem::Describe(Engine::TypeBuilder<QualityLodItem>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.QualityLodItem");
    type.Constructor<>();
    type.Stored<&QualityLodItem::assetMask>("assetMask").Scripted();
    type.Stored<&QualityLodItem::distance>("distance").Scripted();
    type.Stored<&QualityLodItem::QualityLevel>("QualityLevel").Scripted();
}

void ModulesSetting::EffectSetting::Describe(Engine::TypeBuilder<EffectSetting>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.EffectSetting");
    type.Constructor<>();
    // Effects::UpdateCulling clears this flag when it has applied the group, so the running
    // pipeline writes to the settings object too.
    type.Stored<&EffectSetting::isDirty>("isDirty").Scripted();
    // Taken afresh each frame, so a new value needs no dirty flag. A value of 0 or less still lets
    // one live effect be updated per frame.
    type.Stored<&EffectSetting::budgetPerFrame>("budgetPerFrame").Scripted();
    // Read when an effect asks for its sorting order, apart from the dirty flag. Switching it off
    // stops further assignments and does not take back orders already given.
    type.Stored<&EffectSetting::useOrder>("useOrder").Scripted();
    // Switching this off stops the bounds updates at once, but effects already being culled are
    // released only in the dirty pass. The same split holds for useDistanceCulling, useQualityLod
    // and useAvageSizeCulling, so call MarkDirty after changing one of them.
    type.Stored<&EffectSetting::useCulling>("useCulling").Scripted();
    type.Stored<&EffectSetting::cullings>("cullings").Scripted();
    type.Stored<&EffectSetting::useDistanceCulling>("useDistanceCulling").Scripted();
    type.Stored<&EffectSetting::cullingDistances>("cullingDistances").Scripted();
    type.Stored<&EffectSetting::useQualityLod>("useQualityLod").Scripted();
    type.Stored<&EffectSetting::qualityLods>("qualityLods").Scripted();
    type.Stored<&EffectSetting::useAvageSizeCulling>("useAvageSizeCulling").Scripted();
    // The spelling of the registered names follows the members. Code or data that refers to a
    // field by name has to use the same spelling.
    type.Stored<&EffectSetting::avageSizeCullingDitance>("avageSizeCullingDitance").Scripted();
    type.Stored<&EffectSetting::avageSizeCountLimit>("avageSizeCountLimit").Scripted();
    type.Stored<&EffectSetting::avageSizeCalceSizeLimit>("avageSizeCalceSizeLimit").Scripted();
}

void ModulesSetting::SceneObjBoundsCullingSetting::Describe(Engine::TypeBuilder<SceneObjBoundsCullingSetting>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.SceneObjBoundsCullingSetting");
    type.Constructor<>();
    type.Stored<&SceneObjBoundsCullingSetting::useBoundsCulling>("useBoundsCulling").Scripted();
    type.Stored<&SceneObjBoundsCullingSetting::budgetPerFrame>("budgetPerFrame").Scripted();
}

void ModulesSetting::ActorSetting::Describe(Engine::TypeBuilder<ActorSetting>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.ActorSetting");
    type.Constructor<>();
    // This group has a dirty flag of its own, so clearing the one for effects does not hide a
    // change from whoever reads the actor settings.
    type.Stored<&ActorSetting::isDirty>("isDirty").Scripted();
    type.Stored<&ActorSetting::useActorLod>("useActorLod").Scripted();
    type.Stored<&ActorSetting::screenSizeFactor>("screenSizeFactor").Scripted();
    type.Stored<&ActorSetting::minDistance>("minDistance").Scripted();
    type.Stored<&ActorSetting::flag>("flag").Scripted();
    type.Stored<&ActorSetting::budgetPerFrame>("budgetPerFrame").Scripted();
}

void ModulesSetting::SceneSetting::Describe(Engine::TypeBuilder<SceneSetting>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.SceneSetting");
    type.Constructor<>();
    type.Stored<&SceneSetting::useRendererProxy>("useRendererProxy").Scripted();
    type.Stored<&SceneSetting::useLodMeshProxy>("useLodMeshProxy").Scripted();
    type.Stored<&SceneSetting::shadowCasterShader>("shadowCasterShader").Scripted();
    type.Stored<&SceneSetting::reflectionShader>("reflectionShader").Scripted();
}

void ModulesSetting::DynamicSortingOptimizeItem::Describe(Engine::TypeBuilder<DynamicSortingOptimizeItem>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.DynamicSortingOptimizeItem");
    type.Constructor<>();
    type.Stored<&DynamicSortingOptimizeItem::assetType>("assetType").Scripted();
    type.Stored<&DynamicSortingOptimizeItem::distance>("distance").Scripted();
}

void ModulesSetting::DynamicSortingOrderSetting::Describe(Engine::TypeBuilder<DynamicSortingOrderSetting>& type) {
    type.Named("SrpEngine.Modules.ModulesSetting.DynamicSortingOrderSetting");
    type.Constructor<>();
    // A third separate flag, raised together with the other two by MarkDirty.
    type.Stored<&DynamicSortingOrderSetting::isDirty>("isDirty").Scripted();
    type.Stored<&DynamicSortingOrderSetting::useDynaimcSortingOrder>("useDynaimcSortingOrder").Scripted();
    type.Stored<&DynamicSortingOrderSetting::sortOptimizes>("sortOptimizes").Scripted();
}

void ModulesSetting::Describe(Engine::TypeBuilder<ModulesSetting>& type) {
    // Unlike the groups above, the asset registers a base type and no constructor of its own here.
    type.Named("SrpEngine.Modules.ModulesSetting").Base<Engine::SettingsAsset>();
    // This field and assetMaskNames are stored without being marked as scripted, in contrast to
    // the groups below.
    type.Stored<&ModulesSetting::desc>("desc");
    type.Stored<&ModulesSetting::assetMaskNames>("assetMaskNames");
    type.Stored<&ModulesSetting::boundsCPUCulling>("boundsCPUCulling").Scripted();
    type.Stored<&ModulesSetting::effect>("effect").Scripted();
    type.Stored<&ModulesSetting::sceneObjBoundsCullingSetting>("sceneObjBoundsCullingSetting").Scripted();
    type.Stored<&ModulesSetting::actorSetting>("actorSetting").Scripted();
    type.Stored<&ModulesSetting::sceneSetting>("sceneSetting").Scripted();
    type.Stored<&ModulesSetting::dynamicResoluction>("dynamicResoluction").Scripted();
    type.Stored<&ModulesSetting::dynamicSortingOrderSetting>("dynamicSortingOrderSetting").Scripted();
    type.Method<&ModulesSetting::MarkDirty>("MarkDirty");
}

// Raises the flags of the three groups that have one; the bounds culling and scene groups carry
// none. For effects, the flag is picked up when the main camera next begins rendering. If a script
// sets useCulling to false and then calls this, UpdateCulling runs TryDisableCulling on every
// registered effect in that frame, whatever the budget, and restarts its walk at slot 0. Calling
// it several times before that frame has the same result as calling it once.
void ModulesSetting::MarkDirty() {
    effect.isDirty = true;
    actorSetting.isDirty = true;
    dynamicSortingOrderSetting.isDirty = true;
}

}  // namespace SrpEngine::Modules
