/*
 * Describes the settings of the individual render features and registers them by name. Each
 * feature type names BaseFeatureSetting as its base and adds just its own members, and
 * QVFeaturesSettings holds one object of each. That asset lists the same nine members twice, in
 * Describe as data and in OnEnable as entries keyed by a QVFeaturesName value, so a new feature
 * needs a line in both.
 */
#include "render/core/pipeline/QVFeaturesSettings.h"

namespace SrpEngine {

void HightFogSetting::Describe(Engine::TypeBuilder<HightFogSetting>& type) {
    // Nothing is stored beyond the base, so this type adds no data of its own to the description;
    // LensFare, UIGrabSetting and UIBlurSetting are described the same way.
    type.Named("HightFogSetting").Base<BaseFeatureSetting>();
}

void SceneShadowProjectorSetting::Describe(Engine::TypeBuilder<SceneShadowProjectorSetting>& type) {
    type.Named("SceneShadowProjectorSetting").Base<BaseFeatureSetting>();
    type.Stored<&SceneShadowProjectorSetting::rtSize>("rtSize");
}

void LensFare::Describe(Engine::TypeBuilder<LensFare>& type) {
    type.Named("LensFare").Base<BaseFeatureSetting>();
}

void WaterReflectionSetting::Describe(Engine::TypeBuilder<WaterReflectionSetting>& type) {
    type.Named("WaterReflectionSetting").Base<BaseFeatureSetting>();
    // UIReflectionSetting uses the same two keys, but as a separate type, so the water and UI
    // reflections have independent sizes.
    type.Stored<&WaterReflectionSetting::reflectionSize>("reflectionSize");
    type.Stored<&WaterReflectionSetting::grabSize>("grabSize");
}

void UIReflectionSetting::Describe(Engine::TypeBuilder<UIReflectionSetting>& type) {
    type.Named("UIReflectionSetting").Base<BaseFeatureSetting>();
    type.Stored<&UIReflectionSetting::reflectionSize>("reflectionSize");
    type.Stored<&UIReflectionSetting::grabSize>("grabSize");
}

void VolumeLightSetting::Describe(Engine::TypeBuilder<VolumeLightSetting>& type) {
    type.Named("VolumeLightSetting").Base<BaseFeatureSetting>();
    type.Stored<&VolumeLightSetting::rtSize>("rtSize");
}

void SceneDistortSetting::Describe(Engine::TypeBuilder<SceneDistortSetting>& type) {
    type.Named("SceneDistortSetting").Base<BaseFeatureSetting>();
    type.Stored<&SceneDistortSetting::rtSize>("rtSize");
}

void UIGrabSetting::Describe(Engine::TypeBuilder<UIGrabSetting>& type) {
    type.Named("UIGrabSetting").Base<BaseFeatureSetting>();
}

void UIBlurSetting::Describe(Engine::TypeBuilder<UIBlurSetting>& type) {
    type.Named("UIBlurSetting").Base<BaseFeatureSetting>();
}

void QVFeaturesSettings::Describe(Engine::TypeBuilder<QVFeaturesSettings>& type) {
    // FeaturesSettings is the base of the collection, while the members listed below derive from
    // BaseFeatureSetting; the two bases are not interchangeable.
    type.Named("QVFeaturesSettings").Base<FeaturesSettings>();
    type.Stored<&QVFeaturesSettings::hightFog>("hightFog");
    type.Stored<&QVFeaturesSettings::sceneShadowProjector>("sceneShadowProjector");
    type.Stored<&QVFeaturesSettings::lensFare>("lensFare");
    type.Stored<&QVFeaturesSettings::waterReflection>("waterReflection");
    type.Stored<&QVFeaturesSettings::uiReflection>("uiReflection");
    type.Stored<&QVFeaturesSettings::volumeLight>("volumeLight");
    type.Stored<&QVFeaturesSettings::sceneDistortSetting>("sceneDistortSetting");
    type.Stored<&QVFeaturesSettings::uiGrabSetting>("uiGrabSetting");
    type.Stored<&QVFeaturesSettings::uiBlurSetting>("uiBlurSetting");
}

// Passes the address of each member together with its name. The pointers lead into this object, so
// whatever keeps one must not use it after the object has been destroyed.
void QVFeaturesSettings::OnEnable() {
    AddFeatureSetting(QVFeaturesName::HightFog, &hightFog);
    AddFeatureSetting(QVFeaturesName::SceneShadowProjector, &sceneShadowProjector);
    AddFeatureSetting(QVFeaturesName::LensFare, &lensFare);
    AddFeatureSetting(QVFeaturesName::WaterReflection, &waterReflection);
    AddFeatureSetting(QVFeaturesName::UIReflection, &uiReflection);
    AddFeatureSetting(QVFeaturesName::VolumeLight, &volumeLight);
    // The name and the member are paired by hand, and the spellings differ here: SceneDistort goes
    // with sceneDistortSetting. Swapping two members would still compile if both convert to the
    // parameter type, so check each pair when editing.
    AddFeatureSetting(QVFeaturesName::SceneDistort, &sceneDistortSetting);
    AddFeatureSetting(QVFeaturesName::UIGrab, &uiGrabSetting);
    AddFeatureSetting(QVFeaturesName::UIBlur, &uiBlurSetting);
}

}  // namespace SrpEngine
