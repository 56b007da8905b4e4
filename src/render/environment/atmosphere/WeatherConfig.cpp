/*
 * Gives the weather data its stored names, repairs loaded numbers and offers small helpers for
 * looking up and creating weathers. The Describe functions bind members to text names, and
 * OnLoaded then walks the loaded configuration and puts the member default back wherever a checked
 * enum or float cannot be used. Rendering code reads the result through WeatherConfig, finding
 * single weathers by id. Special-area agents stand apart from the asset: they hold a shared area
 * and write their own position into it when enabled.
 */
#include "render/environment/atmosphere/WeatherConfig.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace SRPWeatherSystem {

// Returns a string literal, so the caller neither frees nor copies it. The names are spelled
// exactly like the enumerators, including the capital in "Blizzard", so compare them
// case-sensitively.
const char* WeatherTypeName(WeatherType type) {
    switch (type) {
        case WeatherType::sunny:
            return "sunny";
        case WeatherType::rain:
            return "rain";
        case WeatherType::rainStorm:
            return "rainStorm";
        case WeatherType::snow:
            return "snow";
        case WeatherType::Blizzard:
            return "Blizzard";
    }
    // Reached by a number outside the enumerators, for example 7 cast to WeatherType; the caller
    // gets an empty name, not null. With no default label in the switch, compilers can warn when a
    // new enumerator is not handled.
    return "";
}

// Lists the enumerators one by one because they have gaps that a range test would let through: 3
// and 9 lie between known values and are refused. A raw 0 is refused too, since Down_0 has the
// value 1. A new enumerator must be added here, or OnLoaded replaces it with the default.
bool IsKnownValue(DownSample sample) {
    switch (sample) {
        case DownSample::Down_0:
        case DownSample::Down_2:
        case DownSample::Down_4:
        case DownSample::Down_5:
        case DownSample::Down_6:
        case DownSample::Down_7:
        case DownSample::Down_8:
        case DownSample::Down_16:
        case DownSample::Down_32:
        case DownSample::Down_64:
            return true;
    }
    return false;
}

// Each line pairs a member with its text name. The two are written separately, so renaming a
// member in code leaves the text as it was; change the text only together with the data that uses
// it.
void WeatherInfo::Describe(Engine::TypeBuilder<WeatherInfo>& type) {
    type.Named("SRPWeatherSystem.WeatherInfo");
    type.Stored<&WeatherInfo::WeatherID>("WeatherID");
    type.Stored<&WeatherInfo::weatherType>("weatherType");
    type.Stored<&WeatherInfo::skyColorGradient>("skyColorGradient");
    type.Stored<&WeatherInfo::forceMainLightIntensity>("forceMainLightIntensity");
    type.Stored<&WeatherInfo::mainLightIntensity>("mainLightIntensity");
    type.Stored<&WeatherInfo::forceMainLightShadowIntensity>("forceMainLightShadowIntensity");
    type.Stored<&WeatherInfo::mainLightShadowIntensity>("mainLightShadowIntensity");
    type.Stored<&WeatherInfo::cloudThickness>("cloudThickness");
    type.Stored<&WeatherInfo::cloudSpeed>("cloudSpeed");
    type.Stored<&WeatherInfo::cloudColor>("cloudColor");
    type.Stored<&WeatherInfo::cloudBottomColor>("cloudBottomColor");
    type.Stored<&WeatherInfo::starIntensity>("starIntensity");
    type.Stored<&WeatherInfo::rainColor>("rainColor");
    type.Stored<&WeatherInfo::rainSpeed>("rainSpeed");
    type.Stored<&WeatherInfo::rainIntensity>("rainIntensity");
    type.Stored<&WeatherInfo::rainTexScale>("rainTexScale");
    type.Stored<&WeatherInfo::rainDepth>("rainDepth");
    type.Stored<&WeatherInfo::stormIntensity>("stormIntensity");
    type.Stored<&WeatherInfo::stormColor>("stormColor");
    type.Stored<&WeatherInfo::timeLength>("timeLength");
    type.Stored<&WeatherInfo::gradientTime>("gradientTime");
    type.Stored<&WeatherInfo::forceGrassColor>("forceGrassColor");
    type.Stored<&WeatherInfo::grassColor>("grassColor");
    type.Stored<&WeatherInfo::forceFog>("forceFog");
    type.Stored<&WeatherInfo::fogColor>("fogColor");
    type.Stored<&WeatherInfo::heightFog>("heightFog");
}

void WeatherQueue::Describe(Engine::TypeBuilder<WeatherQueue>& type) {
    type.Named("SRPWeatherSystem.WeatherQueue");
    type.Stored<&WeatherQueue::weatherQueueID>("weatherQueueID");
}

// Base names the parent type, which a standalone asset such as this one needs; the plain structs
// WeatherInfo, WeatherQueue and WeatherSpecialArea have no parent and leave it out.
void WeatherHeightMask::Describe(Engine::TypeBuilder<WeatherHeightMask>& type) {
    type.Named("SRPWeatherSystem.WeatherHeightMask").Base<Engine::SettingsAsset>();
    type.Stored<&WeatherHeightMask::cameraPosHeight>("cameraPosHeight");
    type.Stored<&WeatherHeightMask::heightmapInfo>("heightmapInfo");
    type.Stored<&WeatherHeightMask::terrainHeightMap>("terrainHeightMap");
}

void WeatherSpecialArea::Describe(Engine::TypeBuilder<WeatherSpecialArea>& type) {
    type.Named("SRPWeatherSystem.WeatherSpecialArea");
    type.Stored<&WeatherSpecialArea::weatherSpecialAreaID>("weatherSpecialAreaID");
    type.Stored<&WeatherSpecialArea::tips>("tips");
    type.Stored<&WeatherSpecialArea::gradientWeatherID>("gradientWeatherID");
    type.Stored<&WeatherSpecialArea::loopWeatherID>("loopWeatherID");
    type.Stored<&WeatherSpecialArea::defaultWeatherID>("defaultWeatherID");
    type.Stored<&WeatherSpecialArea::rangeRadius>("rangeRadius");
    type.Stored<&WeatherSpecialArea::rangeLoop>("rangeLoop");
    type.Stored<&WeatherSpecialArea::worldPos>("worldPos");
}

// The weathers and queues are lists of structs with their own Describe functions, so a new field
// of a single weather belongs there. A new float, float vector or enum added here usually wants a
// matching Keep line in OnLoaded, which does not discover fields by itself.
void WeatherConfig::Describe(Engine::TypeBuilder<WeatherConfig>& type) {
    type.Named("SRPWeatherSystem.WeatherConfig").Base<Engine::SettingsAsset>();
    type.Stored<&WeatherConfig::autoTime>("autoTime");
    type.Stored<&WeatherConfig::updateSpeed>("updateSpeed");
    type.Stored<&WeatherConfig::weatherInfos>("weatherInfos");
    type.Stored<&WeatherConfig::weatherQueues>("weatherQueues");
    type.Stored<&WeatherConfig::dayLength>("dayLength");
    type.Stored<&WeatherConfig::sunShaftIntensity>("sunShaftIntensity");
    type.Stored<&WeatherConfig::dayNight>("dayNight");
    type.Stored<&WeatherConfig::mainLightIntensity>("mainLightIntensity");
    type.Stored<&WeatherConfig::mainLightShadowIntensity>("mainLightShadowIntensity");
    type.Stored<&WeatherConfig::sunLightDownSample>("sunLightDownSample");
    type.Stored<&WeatherConfig::sunDirDistance>("sunDirDistance");
    type.Stored<&WeatherConfig::sunRange>("sunRange");
    type.Stored<&WeatherConfig::sunScattered>("sunScattered");
    type.Stored<&WeatherConfig::sunColor>("sunColor");
    type.Stored<&WeatherConfig::mainLightAngleMove>("mainLightAngleMove");
    type.Stored<&WeatherConfig::mainLightAngle>("mainLightAngle");
    type.Stored<&WeatherConfig::mainLightAngleY>("mainLightAngleY");
    type.Stored<&WeatherConfig::sunShaftBlurRadius>("sunShaftBlurRadius");
    type.Stored<&WeatherConfig::fogFlowSpeed>("fogFlowSpeed");
    type.Stored<&WeatherConfig::fogColor>("fogColor");
    type.Stored<&WeatherConfig::heightFog>("heightFog");
    type.Stored<&WeatherConfig::grassColor>("grassColor");
    type.Stored<&WeatherConfig::lightmapGradient>("lightmapGradient");
    type.Stored<&WeatherConfig::lightmapCount>("lightmapCount");
    type.Stored<&WeatherConfig::cloudFlow>("cloudFlow");
    type.Stored<&WeatherConfig::cloudShapParams>("cloudShapParams");
    type.Stored<&WeatherConfig::cloudThicknessParams>("cloudThicknessParams");
    type.Stored<&WeatherConfig::cloudUVScale>("cloudUVScale");
    type.Stored<&WeatherConfig::cloudHeight>("cloudHeight");
    type.Stored<&WeatherConfig::cloudSphereCenter>("cloudSphereCenter");
    type.Stored<&WeatherConfig::cloudShap>("cloudShap");
    type.Stored<&WeatherConfig::cloudNoise>("cloudNoise");
    type.Stored<&WeatherConfig::cloudNormal1>("cloudNormal1");
    type.Stored<&WeatherConfig::cloudNormal2>("cloudNormal2");
    type.Stored<&WeatherConfig::rainTex>("rainTex");
    type.Stored<&WeatherConfig::rainWindTex>("rainWindTex");
    type.Stored<&WeatherConfig::starScale>("starScale");
    type.Stored<&WeatherConfig::starIntensity>("starIntensity");
    type.Stored<&WeatherConfig::starTex>("starTex");
    type.Stored<&WeatherConfig::heightMask>("heightMask");
    type.Stored<&WeatherConfig::refreshEditor>("refreshEditor");
}

// Searches from the front, so with duplicate ids the first entry wins: for ids 3, 5, 5 a search
// for 5 gives the second entry and the third is never reached. The pointer leads into weatherInfos
// and dangles once that vector reallocates or is replaced.
const WeatherInfo* WeatherConfig::Find(int32_t weatherID) const {
    for (const WeatherInfo& info : weatherInfos) {
        if (info.WeatherID == weatherID) {
            return &info;
        }
    }
    return nullptr;
}

namespace {

// One NaN or infinite component is enough to refuse the whole vector.
bool IsFinite(const Engine::Vector4& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z) && std::isfinite(vector.w);
}

// Leaves a valid value untouched; otherwise logs the field and overwrites the value in place. T is
// deduced from both value and fallback, so the two must have the same type. The field name serves
// the log alone, and for a weather entry the message does not tell which weather it was.
template <class T, class Valid>
void Keep(T& value, const T& fallback, const char* field, Valid valid) {
    if (!valid(value)) {
        Engine::Log::Error("WeatherConfig: the value of {} is refused and keeps its default", field);
        value = fallback;
    }
}

}  // namespace

// Checks enums for membership and floats for being finite, nothing more: zero and negative numbers
// pass, so code that divides by a setting must guard itself. Curves, gradients, colours and
// textures are not examined.
void WeatherConfig::OnLoaded() {
    // A freshly constructed object supplies the fallbacks, so the member initialisers in the
    // header stay the single place for defaults. A NaN dayLength, for instance, becomes 30.
    const WeatherConfig defaults;
    auto finite = [](float value) { return std::isfinite(value); };
    auto finiteVector = [](const Engine::Vector4& value) { return IsFinite(value); };
    // A stored 3 is not a member and becomes Down_2.
    Keep(sunLightDownSample, defaults.sunLightDownSample, "sunLightDownSample",
         [](DownSample sample) { return IsKnownValue(sample); });
    // These enumerators run from 0 to 2 without gaps, so comparing both ends is enough; 3 becomes
    // _One.
    Keep(lightmapCount, defaults.lightmapCount, "lightmapCount",
         [](LightmapCount count) { return count >= LightmapCount::_One && count <= LightmapCount::_Four; });
    Keep(updateSpeed, defaults.updateSpeed, "updateSpeed", finite);
    Keep(dayLength, defaults.dayLength, "dayLength", finite);
    Keep(sunDirDistance, defaults.sunDirDistance, "sunDirDistance", finite);
    Keep(sunRange, defaults.sunRange, "sunRange", finite);
    Keep(sunScattered, defaults.sunScattered, "sunScattered", finite);
    Keep(mainLightAngleY, defaults.mainLightAngleY, "mainLightAngleY", finite);
    Keep(sunShaftBlurRadius, defaults.sunShaftBlurRadius, "sunShaftBlurRadius", finite);
    Keep(cloudHeight, defaults.cloudHeight, "cloudHeight", finite);
    Keep(starIntensity, defaults.starIntensity, "starIntensity", finite);
    // Vectors are replaced whole, not per component: a fogFlowSpeed of (NaN, 1, 1, 0) turns into
    // (0, -0.2, 1, 0), losing the good components as well.
    Keep(fogFlowSpeed, defaults.fogFlowSpeed, "fogFlowSpeed", finiteVector);
    Keep(cloudFlow, defaults.cloudFlow, "cloudFlow", finiteVector);
    Keep(cloudShapParams, defaults.cloudShapParams, "cloudShapParams", finiteVector);
    Keep(cloudThicknessParams, defaults.cloudThicknessParams, "cloudThicknessParams", finiteVector);
    Keep(cloudUVScale, defaults.cloudUVScale, "cloudUVScale", finiteVector);
    Keep(cloudSphereCenter, defaults.cloudSphereCenter, "cloudSphereCenter", finiteVector);
    Keep(starScale, defaults.starScale, "starScale", finiteVector);
    // The defaults of a single weather are mostly zero, so a refused timeLength becomes 0 seconds,
    // not some usual duration.
    const WeatherInfo weatherDefaults;
    // Iterates by reference so that the repairs land in the stored entries and not in copies.
    for (WeatherInfo& info : weatherInfos) {
        Keep(info.weatherType, weatherDefaults.weatherType, "weatherType",
             [](WeatherType type) { return type >= WeatherType::sunny && type <= WeatherType::Blizzard; });
        Keep(info.timeLength, weatherDefaults.timeLength, "timeLength", finite);
        Keep(info.gradientTime, weatherDefaults.gradientTime, "gradientTime", finite);
        Keep(info.stormIntensity, weatherDefaults.stormIntensity, "stormIntensity", finite);
        Keep(info.rainSpeed, weatherDefaults.rainSpeed, "rainSpeed", finiteVector);
        Keep(info.rainIntensity, weatherDefaults.rainIntensity, "rainIntensity", finiteVector);
        Keep(info.rainTexScale, weatherDefaults.rainTexScale, "rainTexScale", finiteVector);
        Keep(info.rainDepth, weatherDefaults.rainDepth, "rainDepth", finiteVector);
    }
}

void WeatherSpecialAreaAgent::Describe(Engine::TypeBuilder<WeatherSpecialAreaAgent>& type) {
    type.Named("SRPWeatherSystem.WeatherSpecialAreaAgent").Base<Engine::Component>();
    type.Stored<&WeatherSpecialAreaAgent::weatherSpecialArea>("weatherSpecialArea");
    type.Stored<&WeatherSpecialAreaAgent::drawRange>("drawRange");
}

// Creates an area with default radii and ids only when none was stored. An existing area keeps its
// object and its other fields, so whoever already shares the pointer sees the new position.
void WeatherSpecialAreaAgent::OnEnable() {
    if (!weatherSpecialArea) {
        weatherSpecialArea = std::make_shared<WeatherSpecialArea>();
    }
    // Overwrites any stored position. It is sampled once per enabling, so moving the object
    // afterwards does not move the area.
    weatherSpecialArea->worldPos = GetTransform().Position();
}

// No player object is looked up; the main camera stands in for it.
Engine::Vector3 WeatherUtil::GetPlayerPos() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    return camera ? camera->GetTransform().Position() : Engine::kZero;
}

// Builds a rainless weather by value. Its curves and gradients stay default-constructed, and its
// id is 0: in a configuration that already has a weather 0, give it another id, since Find returns
// the earlier entry.
WeatherInfo WeatherUtil::CreateSunnyWeatherInfo() {
    WeatherInfo info;
    info.WeatherID = 0;
    info.weatherType = WeatherType::sunny;
    info.rainColor = Engine::kWhite;
    info.rainSpeed = {0.6f, 1.0f, 0.32f, 1.0f};
    // Zero for all four layers means no rain, although speed, scale and depth are filled in.
    info.rainIntensity = {0.0f, 0.0f, 0.0f, 0.0f};
    info.rainTexScale = {4.0f, 1.0f, 5.0f, 1.0f};
    info.rainDepth = {0.4f, 0.2f, 0.9f, 1.0f};
    info.stormIntensity = 0.0f;
    info.stormColor = Engine::kWhite;
    info.timeLength = 15.0f;
    info.gradientTime = 2.0f;
    return info;
}

// The new configuration has no weathers yet. WeatherSetting::Init refuses such a configuration, so
// add at least one before using it.
Engine::Ref<WeatherConfig> WeatherUtil::CeateWeatherConfig() {
    return Engine::Create<WeatherConfig>();
}

}  // namespace SRPWeatherSystem
