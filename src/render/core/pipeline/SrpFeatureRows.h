#pragma once

#include "engine/graphics/volume/VolumeParameter.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine::SrpFeatures {

/// The features-profile rows of the render engine's sun, fog and volumetric-light features. The shipped profile
/// names them, so they are known wherever the pipeline's settings load.
class SunSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SunSetting>& type);
};

/// Also sizes the volumetric light's targets.
class VolumeLightSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<VolumeLightSetting>& type);

    Engine::EnumParameter<RtDimensionSize> rtSize{RtDimensionSize::Percent50};

private:
    void OnLoaded() override;
};

class SrpHightFogSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpHightFogSetting>& type);
};

class SrpMatHeightFogSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SrpMatHeightFogSetting>& type);
};

}  // namespace SrpEngine::SrpFeatures
