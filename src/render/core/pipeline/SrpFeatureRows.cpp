/*
 * Describes the profile rows of the sun, fog and volumetric-light features for storage. The
 * volumetric light is the only one with a value of its own, which is checked after loading.
 */
#include "render/core/pipeline/SrpFeatureRows.h"

#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine::SrpFeatures {

void SunSetting::Describe(Engine::TypeBuilder<SunSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SunSetting").Base<SrpFeaturesComponent>();
}

void VolumeLightSetting::Describe(Engine::TypeBuilder<VolumeLightSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.VolumeLightSetting").Base<SrpFeaturesComponent>();
    type.Stored<&VolumeLightSetting::rtSize>("rtSize");
}

// The enum's number is read as a percentage, and only whole tens from 10 to 100 pass: 30 is kept,
// while 0, 55 and 110 are logged and replaced by 50. Loading goes on either way.
void VolumeLightSetting::OnLoaded() {
    const auto percent = static_cast<int32_t>(rtSize.Value());
    if (percent < 10 || percent > 100 || percent % 10 != 0) {
        Engine::Log::Error("VolumeLightSetting: a size of {} percent is refused", percent);
        rtSize = Engine::EnumParameter<RtDimensionSize>{RtDimensionSize::Percent50};
    }
}

void SrpHightFogSetting::Describe(Engine::TypeBuilder<SrpHightFogSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SrpHightFogSetting").Base<SrpFeaturesComponent>();
}

void SrpMatHeightFogSetting::Describe(Engine::TypeBuilder<SrpMatHeightFogSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SrpMatHeightFogSetting").Base<SrpFeaturesComponent>();
}

}  // namespace SrpEngine::SrpFeatures
