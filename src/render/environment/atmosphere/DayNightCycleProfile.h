#pragma once

#include <cstdint>

#include "engine/base/DateTime.h"
#include "engine/graphics/Camera.h"
#include "engine/object/Asset.h"
#include "render/environment/atmosphere/SunInfo.h"
#include "render/environment/atmosphere/SunSides.h"

namespace SrpEngine::SrpFeatures {

/// A shared settings asset that holds the calendar date, the local time of day, the place on Earth and how fast
/// the day goes; it turns the registered sun to match, and places it on the sky. Every sun that refers to one
/// profile drives the same clock.
template <SkySide kSide>
class DayNightCycleProfileOf final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<DayNightCycleProfileOf>& type);

    static constexpr float SecondsPerDay = 86400.0f;
    /// A `TimeZoneOffsetSeconds` that asks for the offset to come from the longitude.
    static constexpr int32_t kZoneFromLongitude = -1111;

    /// The per-frame step: every `UpdateInterval` seconds advances the clock and turns the registered sun.
    void UpdateFromProfile(bool updateTimeOfDay);
    void UpdateTimeOfDay(bool updateTimeOfDay);
    void UpdateSuns(SunObjectOf<kSide>* sun);
    /// A zero vector leaves the object as it is.
    static void SetCelestialObjectForward(Engine::Component* obj, const Engine::Vector3& forward);
    /// Puts the registered sun 0.288 far-planes from the camera against its light, 0.36 far-planes wide.
    void SetSkySphereScalesAndPositions(const Engine::Camera& camera, const Engine::Vector3& sunOffsetControl);
    void UpdateTimeZone();

    /// The local date-time of `Year`, `Month`, `Day` and `TimeOfDay`; throws when the fields make no date.
    Engine::DateTime DateTime() const;
    void SetDateTime(const Engine::DateTime& value);
    Engine::TimeSpan TimeOfDayTimeSpan() const { return Engine::TimeSpan::FromSeconds(TimeOfDay); }
    void SetTimeOfDayTimeSpan(const Engine::TimeSpan& span) { TimeOfDay = static_cast<float>(span.TotalSeconds()); }
    const Engine::TimeSpan& TimeOfDayTimespan() const { return timeOfDayTimespan; }
    float NightMultiplier() const { return nightMultiplier; }
    void SetNightMultiplier(float value) { nightMultiplier = value; }

    float Speed = 10.0f;            ///< Game seconds of the day per real second.
    float NightSpeed = 10.0f;       ///< Taken in place of `Speed` while `NightMultiplier` is exactly 1.
    float UpdateInterval = 0.03f;   ///< Real seconds between two recomputations.
    float accumulatedTime = 10.0f;  ///< Starts high, so that the first step recomputes at once.
    float TimeOfDay = 43200.0f;     ///< Local seconds since midnight.
    int32_t Year = 2000;
    int32_t Month = 9;
    int32_t Day = 21;
    bool AdjustDateWhenDayEnds = true;
    int32_t TimeZoneOffsetSeconds = -21600;  ///< Local time less universal time.
    double Latitude = 40.7608;
    double Longitude = -111.891;
    float AxisTilt = 23.439f;
    SunInfo SunData;
    Engine::DateTime prevDt;  ///< The local date-time before the last advance.

private:
    /// Refuses stored values that make no date, place or speed, keeping their defaults.
    void OnLoaded() override;

    Engine::TimeSpan timeOfDayTimespan;
    float nightMultiplier = 0.0f;
};

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine::SrpFeatures {
using SrpDayNightCycleProfile = DayNightCycleProfileOf<SkySide::Engine>;
}

namespace Game {
using QVDayNightCycleProfile = SrpEngine::SrpFeatures::DayNightCycleProfileOf<SrpEngine::SrpFeatures::SkySide::Game>;
}
