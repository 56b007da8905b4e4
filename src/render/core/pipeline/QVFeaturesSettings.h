/*
 * Declares the game's feature switches as data: a table of string keys, one row type per feature,
 * and a settings asset that holds one row for each of them. The rows build on BaseFeatureSetting,
 * and some add render-target sizes that start at Percent50. The asset overrides the base class's
 * OnEnable hook, where the rows are entered under their keys.
 */
#pragma once

#include "render/core/pipeline/Features.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// The game's names of its feature switches.
struct QVFeaturesName {
    // A key is independent of the type and member names below: "HightFog" is the key,
    // HightFogSetting the row type and hightFog the member.
    static constexpr const char* HightFog = "HightFog";
    static constexpr const char* SceneShadowProjector = "SceneShadowProjector";
    static constexpr const char* LensFare = "LensFare";
    static constexpr const char* WaterReflection = "WaterReflection";
    static constexpr const char* UIReflection = "UIReflection";
    static constexpr const char* VolumeLight = "VolumeLight";
    static constexpr const char* SceneDistort = "SceneDistort";
    static constexpr const char* UIGrab = "UIGrab";
    static constexpr const char* UIBlur = "UIBlur";
};

struct HightFogSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<HightFogSetting>& type);
};

struct SceneShadowProjectorSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<SceneShadowProjectorSetting>& type);
    RtDimensionSize rtSize = RtDimensionSize::Percent50;
};

// The row type itself; QVFeaturesName::LensFare is a string scoped in another struct, so the two
// names don't clash.
struct LensFare : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<LensFare>& type);
};

/// Shared by the water and the UI reflections.
struct ReflectionSizes : BaseFeatureSetting {
    // The water and UI rows each inherit their own copy of both sizes, so changing one row leaves
    // the other alone.
    RtDimensionSize reflectionSize = RtDimensionSize::Percent50;
    RtDimensionSize grabSize = RtDimensionSize::Percent50;
};

struct WaterReflectionSetting : ReflectionSizes {
    static void Describe(Engine::TypeBuilder<WaterReflectionSetting>& type);
};

struct UIReflectionSetting : ReflectionSizes {
    static void Describe(Engine::TypeBuilder<UIReflectionSetting>& type);
};

struct VolumeLightSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<VolumeLightSetting>& type);
    RtDimensionSize rtSize = RtDimensionSize::Percent50;
};

struct SceneDistortSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<SceneDistortSetting>& type);
    RtDimensionSize rtSize = RtDimensionSize::Percent50;
};

struct UIGrabSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<UIGrabSetting>& type);
};

struct UIBlurSetting : BaseFeatureSetting {
    static void Describe(Engine::TypeBuilder<UIBlurSetting>& type);
};

/// The game's features settings: one switch row per keyed feature, entered under its key when the asset is loaded.
class QVFeaturesSettings final : public FeaturesSettings {
public:
    static void Describe(Engine::TypeBuilder<QVFeaturesSettings>& type);

    // The rows are held by value, so a pointer to one is good for exactly as long as this asset
    // lives.
    HightFogSetting hightFog;
    SceneShadowProjectorSetting sceneShadowProjector;
    LensFare lensFare;
    WaterReflectionSetting waterReflection;
    UIReflectionSetting uiReflection;
    VolumeLightSetting volumeLight;
    SceneDistortSetting sceneDistortSetting;
    UIGrabSetting uiGrabSetting;
    UIBlurSetting uiBlurSetting;

private:
    void OnEnable() override;
};

}  // namespace SrpEngine
