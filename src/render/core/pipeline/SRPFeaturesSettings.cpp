/*
 * Describes the scene-reflection row and its settings asset for storage, and enters the row in the
 * base class's dictionary when the asset is enabled. MarkDirty then reaches the row through that
 * dictionary.
 */
#include "render/core/pipeline/SRPFeaturesSettings.h"

namespace SrpEngine {

void SRPSceneReflectionSetting::Describe(Engine::TypeBuilder<SRPSceneReflectionSetting>& type) {
    type.Named("SrpEngine.SRPSceneReflectionSetting").Base<BaseFeatureSetting>();
    type.Stored<&SRPSceneReflectionSetting::useReflectionTex>("useReflectionTex");
    type.Stored<&SRPSceneReflectionSetting::useRefractionTex>("useRefractionTex");
    type.Stored<&SRPSceneReflectionSetting::useDepthTex>("useDepthTex");
    type.Stored<&SRPSceneReflectionSetting::skyReflectionRtSize>("skyReflectionRtSize");
    type.Stored<&SRPSceneReflectionSetting::reflectionRtSize>("reflectionRtSize");
    type.Stored<&SRPSceneReflectionSetting::refractionRtSize>("refractionRtSize");
}

void SRPFeaturesSettings::Describe(Engine::TypeBuilder<SRPFeaturesSettings>& type) {
    type.Named("SrpEngine.SRPFeaturesSettings").Base<FeaturesSettings>();
    type.Stored<&SRPFeaturesSettings::sceneReflection>("sceneReflection");
}

void SRPFeaturesSettings::OnEnable() {
    // The dictionary gets the address of a member, so the row and its entry belong to the same
    // asset.
    AddFeatureSetting(SRPFeaturesName::SRPSceneReflection, &sceneReflection);
}

void SRPFeaturesSettings::MarkDirty() {
    // Walks the dictionary rather than the members, so before OnEnable has run there is nothing to
    // mark.
    for (auto& [name, row] : featureSettingDic) {
        row->isDirty = true;
    }
}

}  // namespace SrpEngine
