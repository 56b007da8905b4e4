/*
 * Enters the classes of this directory in the type registry that the caller passes in, batch by
 * batch. Many come in pairs, one for the game's side and one for the engine's, and both halves are
 * registered. The function keeps no state of its own.
 */
#include "render/environment/atmosphere/AtmosphereModule.h"

#include "engine/object/TypeRegistry.h"
#include "render/environment/atmosphere/BackgroundDome.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/DayNightCycleProfile.h"
#include "render/environment/atmosphere/DayNightStartup.h"
#include "render/environment/atmosphere/FogProfile.h"
#include "render/environment/atmosphere/GrabCom.h"
#include "render/environment/atmosphere/HightFog.h"
#include "render/environment/atmosphere/QVPipelineResources.h"
#include "render/environment/atmosphere/RadialLightSetting.h"
#include "render/environment/atmosphere/SceneEffectGradientSetting.h"
#include "render/environment/atmosphere/Sky.h"
#include "render/environment/atmosphere/SrpUIBlur.h"
#include "render/environment/atmosphere/ToonCloudSetting.h"
#include "render/environment/atmosphere/VerticalFog.h"
#include "render/environment/atmosphere/VolumLight.h"
#include "render/environment/atmosphere/VolumeCloudSetting.h"
#include "render/environment/atmosphere/WeatherSetting.h"

namespace SrpEngine {

// A new class needs its header included above and its name in one of these lists. If the name is
// left out the code still compiles, but this function does not register the class.
void RegisterAtmosphereTypes(Engine::TypeRegistry& types) {
    // Each celestial object stands before the sun object whose Describe names it as its base.
    types.Add<Game::QVCelestialObject, Game::QVSunObject, Game::QVDayNightCycleProfile, SrpFeatures::SrpCelestialObject,
              SrpFeatures::SrpSunObject, SrpFeatures::SrpDayNightCycleProfile>();
    types.Add<SRPWeatherSystem::WeatherInfo, SRPWeatherSystem::WeatherQueue, SRPWeatherSystem::WeatherHeightMask,
              SRPWeatherSystem::WeatherSpecialArea, SRPWeatherSystem::WeatherConfig,
              SRPWeatherSystem::WeatherSpecialAreaAgent, SRPWeatherSystem::WeatherSetting,
              SRPWeatherSystem::SrpWeatherSetting, SRPWeatherSystem::ToonCloudConfig,
              SRPWeatherSystem::ToonCloudSetting, Lightmap::DayNightStartup, Lightmap::DayNightSettings>();
    // BackgroundDome describes itself as a component and exposes its fields and its change,
    // recover and draw methods by name.
    types.Add<Game::Sky, Game::BackgroundDome, SceneEffectGradientSetting, SrpSceneEffectGradientSetting,
              SrpFeatures::SrpUIBlur, SrpFeatures::SrpUIBlurSetting, GrabCom, Corvane::VerticalFog,
              Corvane::AreaAtmosphere, Corvane::VerticalFogAttach>();
    types.Add<SRPWeatherSystem::QualityConfig, SRPWeatherSystem::VolumeCloudSetting,
              SRPWeatherSystem::SrpVolumeCloudSetting, SRPWeatherSystem::RadialLightSetting,
              SRPWeatherSystem::SrpRadialLightSetting>();
    types.Add<Game::QVFogProfile, Game::QVFullScreenFogProfile, SrpFeatures::SrpFogProfile,
              SrpFeatures::SrpFullScreenFogProfile, HightFogStartup, SrpMatHeightFog, SrpFeatures::SrpHightFog>();
    // The nested Materials type takes an entry of its own, ahead of the class that encloses it.
    types.Add<Game::QVVolumLightObject, SrpFeatures::SrpVolumLightObject, VolumeLightStartup,
              SrpFeatures::SrpVolumeLightStartup, QVPipelineResources::Materials, QVPipelineResources>();
}

}  // namespace SrpEngine
