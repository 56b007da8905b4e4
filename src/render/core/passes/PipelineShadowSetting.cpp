/*
 * Ties the shadow record's fields to their stored names, forces the cascade splits into range and
 * turns the cascade option into a count. ClampSplits writes its results back into the record, so a
 * split that was moved, or zeroed by a lower cascade option, is not remembered. The cascade option
 * alone decides which splits keep a meaning and what GetCascadesCount returns.
 */
#include "render/core/passes/PipelineShadowSetting.h"

#include <algorithm>

namespace SrpEngine {
namespace {

/// Low bound first, then the high one: when the two cross, the high bound wins, as a plain clamp cannot promise.
float ClampOrdered(float value, float low, float high) {
    // With value 5, low 9 and high 3, max gives 9 and min then brings it down to 3.
    return std::min(std::max(value, low), high);
}

}  // namespace

void PipelineShadowSetting::Describe(Engine::TypeBuilder<PipelineShadowSetting>& type) {
    type.Named("SrpEngine.PipelineShadowSetting");
    type.Stored<&PipelineShadowSetting::isSupportShadow>("isSupportShadow");
    type.Stored<&PipelineShadowSetting::isSupportSoftShadow>("isSupportSoftShadow");
    type.Stored<&PipelineShadowSetting::renderingLayerMask>("renderingLayerMask");
    type.Stored<&PipelineShadowSetting::shadowDepthBias>("shadowDepthBias");
    type.Stored<&PipelineShadowSetting::shadowNormalBias>("shadowNormalBias");
    type.Stored<&PipelineShadowSetting::shadowDistance>("shadowDistance");
    type.Stored<&PipelineShadowSetting::shadowCascades>("shadowCascades");
    type.Stored<&PipelineShadowSetting::csSplit1>("csSplit1");
    type.Stored<&PipelineShadowSetting::csSplit2>("csSplit2");
    type.Stored<&PipelineShadowSetting::csSplit3>("csSplit3");
    type.Stored<&PipelineShadowSetting::shadowResolution>("shadowResolution");
    type.Stored<&PipelineShadowSetting::useScreenShadow>("useScreenShadow");
    type.Stored<&PipelineShadowSetting::screenShadowShader>("screenShadowShader");
    type.Stored<&PipelineShadowSetting::screenShadowIntensity>("screenShadowIntensity");
    type.Stored<&PipelineShadowSetting::screenShadowColor>("screenShadowColor");
}

void PipelineShadowSetting::ClampSplits() {
    switch (shadowCascades) {
        case ShadowCascadesOption::NoCascades:
            csSplit1 = 1.0f;
            csSplit2 = 0.0f;
            csSplit3 = 0.0f;
            break;
        case ShadowCascadesOption::TwoCascades:
            csSplit1 = ClampOrdered(csSplit1, 0.01f, 50.0f);
            csSplit2 = 0.0f;
            csSplit3 = 0.0f;
            break;
        case ShadowCascadesOption::FourCascades:
            // Each line sees the results of those above it: csSplit1 is held against the csSplit2
            // still stored, then csSplit2 against the new csSplit1. Stored values of 20, 10 and
            // 23.35 become about 9.9, 10 and 23.35.
            csSplit1 = ClampOrdered(csSplit1, 0.01f, csSplit2 - 0.1f);
            csSplit2 = ClampOrdered(csSplit2, csSplit1 + 0.1f, csSplit3 - 0.1f);
            csSplit3 = ClampOrdered(csSplit3, csSplit2 + 0.1f, 50.0f);
            break;
    }
}

int PipelineShadowSetting::GetCascadesCount() const {
    switch (shadowCascades) {
        case ShadowCascadesOption::TwoCascades:
            return 2;
        case ShadowCascadesOption::FourCascades:
            return 4;
        // Takes NoCascades and any stored number that matches no enumerator, so the count is never
        // 0. The enumerators are not counts themselves: FourCascades is 2 and gives 4.
        default:
            return 1;
    }
}

}  // namespace SrpEngine
