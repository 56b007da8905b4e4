/*
 * Checks that the type table knows, after the four modules have registered their classes, the
 * names under which saved scenes and settings refer to them.
 */
#include "engine/graphics/GraphicsModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/post/PostModule.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

class AtmosphereTypesTest : public Testing::EngineTest {};

// Scenes and settings name these classes in their documents.
TEST_F(AtmosphereTypesTest, EveryClassThatDocumentsNameIsRegistered) {
    // All four modules write into the same table of the fixture, and the lookups come only after
    // the last of them.
    Engine::RegisterGraphicsTypes(types);
    RegisterRenderCoreTypes(types);
    RegisterPostTypes(types);
    RegisterAtmosphereTypes(types);
    // The strings are the exact keys of the lookup, with the namespace where the name carries one.
    // A plain and a prefixed name are separate entries even when they end alike, as with
    // LensFareCom and SrpEngine.SrpFeatures.LensFareCom, so each needs its own registration. When
    // a class is renamed in the code, the name in this list has to stay as long as documents use
    // it.
    for (const char* name : {"QVSunObject",
                             "SrpEngine.SrpFeatures.SrpSunObject",
                             "QVDayNightCycleProfile",
                             "SrpEngine.SrpFeatures.SrpDayNightCycleProfile",
                             "SRPWeatherSystem.WeatherConfig",
                             "SRPWeatherSystem.WeatherHeightMask",
                             "SRPWeatherSystem.WeatherSetting",
                             "SRPWeatherSystem.WeatherSpecialAreaAgent",
                             "SRPWeatherSystem.SrpWeatherSetting",
                             "SRPWeatherSystem.VolumeCloudSetting",
                             "SRPWeatherSystem.SrpVolumeCloudSetting",
                             "SRPWeatherSystem.RadialLightSetting",
                             "SRPWeatherSystem.SrpRadialLightSetting",
                             "SRPWeatherSystem.ToonCloudSetting",
                             "SrpEngine.Lightmap.DayNightStartup",
                             "SrpEngine.Lightmap.DayNightSettings",
                             "Sky",
                             "BackgroundDome",
                             "SrpEngine.SceneEffectGradientSetting",
                             "SrpEngine.SrpSceneEffectGradientSetting",
                             "SrpUIBlur",
                             "SrpEngine.SrpFeatures.SrpUIBlurSetting",
                             "SrpEngine.GrabCom",
                             "TAAFeature",
                             "TAAPassSetting",
                             "CameraSettingPassSetting",
                             "SrpEngine.SrpFeatures.LensFlareAsset",
                             "LensFareCom",
                             "SrpEngine.SrpFeatures.LensFareCom",
                             "SrpEngine.SrpFeatures.SRPLensFlareSetting",
                             "PostEffectHelper",
                             "RadiaBlurHelper",
                             "MotionBlurHelper"}) {
        // A missing name is printed and the loop goes on, so one run reports all the gaps.
        EXPECT_NE(types.Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace SrpEngine
