/*
 * Advances a game clock and calendar date and turns the registered sun to match. UpdateFromProfile
 * gathers frame time in accumulatedTime; once that passes UpdateInterval it runs UpdateTimeOfDay,
 * then UpdateSuns, then clears the sum. That order matters, because the clock advances by the
 * gathered time and the sun is computed from the new clock. SetSkySphereScalesAndPositions works
 * apart from this timer and places the sun by whatever forward its transform holds. Both reach the
 * sun through VolumLightSysOf and do nothing without one.
 */
#include "render/environment/atmosphere/DayNightCycleProfile.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/SrpCalculateSunForward.h"
#include "render/environment/atmosphere/VolumLightSys.h"

namespace SrpEngine::SrpFeatures {
namespace {

template <SkySide kSide>
constexpr const char* kProfileName =
    kSide == SkySide::Game ? "QVDayNightCycleProfile" : "SrpEngine.SrpFeatures.SrpDayNightCycleProfile";

// The year and month tests come first, so DaysInMonth is asked only about a real month. 2000-02-29
// passes because 2000 is a leap year; 2001-02-29 does not.
bool IsDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= Engine::DateTime::DaysInMonth(year, month);
}

/// Keeps a stored number when `valid` holds for it, else logs and puts back the default.
template <class T, class Valid>
void Refuse(T& value, T fallback, const char* profile, const char* field, Valid valid) {
    if (!valid(value)) {
        Engine::Log::Error("{}: {} {} is refused; it stays {}", profile, field, value, fallback);
        value = fallback;
    }
}

}  // namespace

// SunData, prevDt, the night multiplier and the time span are not stored; they are working state.
// The word template before Stored is required because the builder's type depends on kSide.
template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::Describe(Engine::TypeBuilder<DayNightCycleProfileOf>& type) {
    type.Named(kProfileName<kSide>).template Base<Engine::SettingsAsset>();
    type.template Stored<&DayNightCycleProfileOf::Speed>("Speed");
    type.template Stored<&DayNightCycleProfileOf::NightSpeed>("NightSpeed");
    type.template Stored<&DayNightCycleProfileOf::UpdateInterval>("UpdateInterval");
    type.template Stored<&DayNightCycleProfileOf::accumulatedTime>("accumulatedTime");
    type.template Stored<&DayNightCycleProfileOf::TimeOfDay>("TimeOfDay");
    type.template Stored<&DayNightCycleProfileOf::Year>("Year");
    type.template Stored<&DayNightCycleProfileOf::Month>("Month");
    type.template Stored<&DayNightCycleProfileOf::Day>("Day");
    type.template Stored<&DayNightCycleProfileOf::AdjustDateWhenDayEnds>("AdjustDateWhenDayEnds");
    type.template Stored<&DayNightCycleProfileOf::TimeZoneOffsetSeconds>("TimeZoneOffsetSeconds");
    type.template Stored<&DayNightCycleProfileOf::Latitude>("Latitude");
    type.template Stored<&DayNightCycleProfileOf::Longitude>("Longitude");
    type.template Stored<&DayNightCycleProfileOf::AxisTilt>("AxisTilt");
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::OnLoaded() {
    // A freshly built profile supplies the fallbacks, so they follow the member initialisers in
    // the header.
    const DayNightCycleProfileOf defaults;
    const char* name = kProfileName<kSide>;
    auto finite = [](auto value) { return std::isfinite(static_cast<double>(value)); };
    // Speeds need only be finite. Zero stops the clock and a negative speed runs it backwards,
    // which UpdateTimeOfDay handles by wrapping at midnight.
    Refuse(Speed, defaults.Speed, name, "Speed", finite);
    Refuse(NightSpeed, defaults.NightSpeed, name, "NightSpeed", finite);
    Refuse(UpdateInterval, defaults.UpdateInterval, name, "UpdateInterval", finite);
    Refuse(accumulatedTime, defaults.accumulatedTime, name, "accumulatedTime", finite);
    // The range tests also turn away NaN, since comparisons with it are false. Exactly 86400 is
    // refused: it belongs to the next day as 0.
    Refuse(TimeOfDay, defaults.TimeOfDay, name, "TimeOfDay",
           [](float seconds) { return seconds >= 0.0f && seconds < SecondsPerDay; });
    Refuse(AxisTilt, defaults.AxisTilt, name, "AxisTilt", [](float tilt) { return std::fabs(tilt) <= 90.0f; });
    Refuse(Latitude, defaults.Latitude, name, "Latitude", [](double degrees) { return std::fabs(degrees) <= 90.0; });
    Refuse(Longitude, defaults.Longitude, name, "Longitude",
           [](double degrees) { return std::fabs(degrees) <= 180.0; });
    Refuse(TimeZoneOffsetSeconds, defaults.TimeZoneOffsetSeconds, name, "TimeZoneOffsetSeconds",
           [](int32_t offset) { return offset == kZoneFromLongitude || std::abs(offset) <= 14 * 3600; });
    // The three fields are judged and replaced together, because a day is valid only for its month
    // and year. DateTime() and the midnights built below depend on this.
    if (!IsDate(Year, Month, Day)) {
        Engine::Log::Error("{}: {:04}-{:02}-{:02} is not a date; it stays {:04}-{:02}-{:02}", name, Year, Month, Day,
                           defaults.Year, defaults.Month, defaults.Day);
        Year = defaults.Year;
        Month = defaults.Month;
        Day = defaults.Day;
    }
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::UpdateFromProfile(bool updateTimeOfDay) {
    const Engine::Ref<SunObjectOf<kSide>>& sun = VolumLightSysOf<kSide>::Instance().sunObject;
    if (!sun) {
        Engine::Log::Info("UpdateFromProfile fail");
        return;
    }
    accumulatedTime += Engine::Time::DeltaTime();
    // With the interval at 0.03 and frames of 0.016 s, the sum is 0.016 and then 0.032, so every
    // second frame recomputes. The clock then moves by the full 0.032 s times the speed, and no
    // frame time is lost.
    if (accumulatedTime > UpdateInterval) {
        UpdateTimeOfDay(updateTimeOfDay);
        UpdateSuns(sun.Get());
        accumulatedTime = 0.0f;
    }
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::UpdateTimeOfDay(bool updateTimeOfDay) {
    // The zone is settled and prevDt taken even when the clock is not to advance, so UpdateSuns
    // finds a real offset instead of the marker value.
    UpdateTimeZone();
    prevDt = DateTime();
    if (!updateTimeOfDay) {
        return;
    }
    const float speed = nightMultiplier == 1.0f ? NightSpeed : Speed;
    if (speed != 0.0f) {
        TimeOfDay += speed * accumulatedTime;
    }
    const Engine::DateTime midnight(Year, Month, Day, 0, 0, 0, 0, Engine::DateTimeKind::Local);
    Engine::DateTime date = midnight;
    // The time is wrapped before it is added to the neighbouring midnight. For example, 86399.75
    // plus a step of 0.5 gives 86400.25, which becomes 0.25 on the next day; -0.25 becomes
    // 86399.75 on the day before.
    if (TimeOfDay < 0.0f) {
        TimeOfDay += SecondsPerDay;
        date = midnight.AddDays(-1.0).AddSeconds(TimeOfDay);
    } else if (TimeOfDay >= SecondsPerDay) {
        TimeOfDay -= SecondsPerDay;
        date = midnight.AddDays(1.0).AddSeconds(TimeOfDay);
    }
    // Without a wrap the date is still today's midnight, so this writes back the same day. With
    // the flag off the time wraps but the date stays, and the same day repeats.
    if (AdjustDateWhenDayEnds) {
        Year = date.Year();
        Month = date.Month();
        Day = date.Day();
    }
    timeOfDayTimespan = Engine::TimeSpan::FromSeconds(TimeOfDay);
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::UpdateSuns(SunObjectOf<kSide>* sun) {
    if (sun == nullptr) {
        Engine::Log::Info("UpdateSuns erro");
        return;
    }
    const Engine::DateTime midnight(Year, Month, Day, 0, 0, 0, 0, Engine::DateTimeKind::Utc);
    // Universal time is local time less the offset. Noon at -21600 gives 43200 + 21600 = 64800 s,
    // or 18:00; sums below 0 or past a day carry into the neighbouring date through AddSeconds.
    SunData.DateTime = midnight.AddSeconds(static_cast<double>(TimeOfDay) - TimeZoneOffsetSeconds);
    SunData.Latitude = Latitude;
    SunData.Longitude = Longitude;
    SunData.AxisTilt = AxisTilt;
    SrpCalculateSunForward::CalculateSunForward(SunData, sun->RotateYDegrees);
    SetCelestialObjectForward(sun, SunData.UnitVectorDown);
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::SetCelestialObjectForward(Engine::Component* obj, const Engine::Vector3& forward) {
    // A zero vector has no direction to face, so the object keeps its last rotation.
    if (obj == nullptr || forward == Engine::kZero) {
        return;
    }
    obj->GetTransform().SetForward(forward);
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::SetSkySphereScalesAndPositions(const Engine::Camera& camera,
                                                                   const Engine::Vector3& sunOffsetControl) {
    const float far = camera.farClipPlane;
    const Engine::Vector3 viewer = camera.GetTransform().Position();
    const Engine::Ref<SunObjectOf<kSide>>& sun = VolumLightSysOf<kSide>::Instance().sunObject;
    if (!sun) {
        return;
    }
    // A far plane of 1000 gives a radius of 720, a scale of 360 and a distance of 648 - 360 = 288.
    const float radius = far * 0.72f;
    const float scale = radius * 0.5f;
    const float distance = radius * 0.9f - scale;
    Engine::Transform& transform = sun->GetTransform();
    // The light shines along its forward, so stepping back along it from the viewer puts the disc
    // where the light comes from. The offset is subtracted in world axes.
    transform.SetPosition(viewer - distance * transform.Forward() - sunOffsetControl);
    transform.SetLocalScale(Engine::Vector3(scale));
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::UpdateTimeZone() {
    if (TimeZoneOffsetSeconds == kZoneFromLongitude) {
        // Whole hours, cut toward zero: -111.891 degrees is -7.46 hours, so -7 hours or -25200 s.
        // The result replaces the marker, so a later change of longitude does not move the offset
        // until the marker is set again.
        TimeZoneOffsetSeconds = static_cast<int32_t>(std::trunc(Longitude * 24.0 / 360.0)) * 3600;
    }
}

template <SkySide kSide>
Engine::DateTime DayNightCycleProfileOf<kSide>::DateTime() const {
    // Whole milliseconds, as the fields of a date-time hold; a time outside the day, which the next advance wraps,
    // reads as a time of the day before or after.
    const Engine::TimeSpan time = Engine::TimeSpan::FromSeconds(TimeOfDay);
    const Engine::TimeSpan milliseconds(time.Ticks() - time.Ticks() % Engine::TimeSpan::kTicksPerMillisecond);
    return Engine::DateTime(Year, Month, Day, 0, 0, 0, 0, Engine::DateTimeKind::Local).Add(milliseconds);
}

template <SkySide kSide>
void DayNightCycleProfileOf<kSide>::SetDateTime(const Engine::DateTime& value) {
    const Engine::DateTime local = value.ToLocalTime();
    Year = local.Year();
    Month = local.Month();
    Day = local.Day();
    // Narrowing to float leaves steps of about 4 ms at noon and 8 ms late in the evening.
    TimeOfDay = static_cast<float>(local.TimeOfDay().TotalSeconds());
}

// The member bodies live in this source file, so each side that other sources use must be
// instantiated here.
template class DayNightCycleProfileOf<SkySide::Game>;
template class DayNightCycleProfileOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
