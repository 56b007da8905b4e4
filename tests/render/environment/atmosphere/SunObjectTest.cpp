/*
 * Tests the sun object, the day-night profile that moves its clock, and the gradient helper of
 * celestial objects. A frame lets the sun advance its profile, which turns date, time and place
 * into a direction; the light is then turned and the disc placed relative to the main camera.
 * Profile and sun meet through a per-side registry, so a sun must be registered with Init before
 * the profile can update it. The sun tests run for both the game and the engine side, while the
 * clock tests call the profile directly to control how much time it gathers.
 */
#include <cmath>
#include <numbers>

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/DayNightCycleProfile.h"
#include "render/environment/atmosphere/VolumLightSys.h"
#include "support/EngineTest.h"

namespace SrpEngine::SrpFeatures {
namespace {

using Engine::Vector3;

// Compares by distance, so the same tolerance of 0.001 serves unit directions and positions
// hundreds of units away; the latter leave room for little more than float rounding.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-3f;
}

/// A sun the way scenes build one: a light, a mesh holder and the sun component, registered as the side's sun, with
/// a main camera 1000 units deep at (1, 2, 3).
template <class Sun>
class SunObjectTest : public Testing::EngineTest {
protected:
    using Profile = std::remove_reference_t<decltype(*std::declval<Sun>().dayNightProfile)>;
    using Registry = VolumLightSysOf<std::is_same_v<Sun, Game::QVSunObject> ? SkySide::Game : SkySide::Engine>;

    SunObjectTest() {
        Engine::RegisterGraphicsTypes(types);
        RegisterAtmosphereTypes(types);
        const auto cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        // Distance and size of the sun's disc scale with this value, so a depth of 1000 gives the
        // round figures 288 and 360 in the checks.
        camera->farClipPlane = 1000.0f;
        cameraObject->GetTransform().SetPosition({1, 2, 3});

        // The profile type is taken from the sun's own dayNightProfile member, and the registry is
        // chosen by the sun's type, so one fixture fits both sides without mixing them.
        profile = Engine::Create<Profile>();
        // Both speeds are zero so that frames don't move the clock away from the hour a test sets.
        profile->Speed = 0.0f;
        profile->NightSpeed = 0.0f;
        sunObject = Engine::GameObject::Create("Sun");
        // The light and mesh holder are added before the sun component, which finds them on its
        // own object; the first test checks that its light is this one.
        sunObject->AddComponent<Engine::Light>();
        sunObject->AddComponent<Engine::MeshFilter>();
    }

    /// Adds the sun component with `Auto` at the given hour; the registry holds it from the next frame on.
    Engine::Ref<Sun> AddSun(float hour) {
        const Engine::Ref<Sun> sun = sunObject->AddComponent<Sun>();
        sun->hour = hour;
        sun->dayNightProfile = profile;
        Registry::Instance().Init(sun);
        return sun;
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Profile> profile;
    Engine::Ref<Engine::GameObject> sunObject;
};

using Suns = testing::Types<Game::QVSunObject, SrpSunObject>;
// Runs the typed tests below once per sun type, so both sides are held to the same results.
TYPED_TEST_SUITE(SunObjectTest, Suns);

TYPED_TEST(SunObjectTest, TurnsItsLightToTheSunOfTheProfilesDayAndPlace) {
    // 13:00 at UTC-6 on 2000-09-21 in Salt Lake City is 19:00 UTC: the sun stands 49.31 degrees high, 8.30 degrees
    // east of south (the solar tables of the calculator's test).
    const auto sun = this->AddSun(13.0f);
    this->runtime.StepFrames(1);

    // Azimuth is measured from south toward west, so east of south is negative. In the vector z
    // points south and y up, and the cosine of the altitude shortens the horizontal part.
    const double azimuth = -8.30 * std::numbers::pi / 180.0;
    const double altitude = 49.31 * std::numbers::pi / 180.0;
    const Vector3 toSun(std::sin(azimuth) * std::cos(altitude), std::sin(altitude),
                        std::cos(azimuth) * std::cos(altitude));
    const Engine::Transform& transform = sun->GetTransform();
    // Forward is the way the light travels, from the sun to the ground, hence the minus sign. The
    // disc's position below subtracts forward for the same reason.
    EXPECT_THAT(transform.Forward(), Near(-toSun));
    EXPECT_EQ(this->profile->SunData.DateTime, Engine::DateTime(2000, 9, 21, 19, 0, 0));

    // The sun sits 0.288 far planes from the camera toward the sun, 0.36 far planes wide, and carries the disc.
    EXPECT_THAT(transform.Position(), Near(Vector3(1, 2, 3) - 288.0f * transform.Forward()));
    EXPECT_THAT(transform.LocalScale(), Near(Vector3(360.0f)));
    ASSERT_TRUE(sun->meshFilter()->SharedMesh());
    EXPECT_EQ(sun->meshFilter()->SharedMesh()->Name(), "SunSphere");
    EXPECT_EQ(sun->light, this->sunObject->template GetComponent<Engine::Light>());
    // The lookup maps the sun's height from -1..1 to 0..1. At 49.31 degrees the sine is about
    // 0.758, which gives 0.879; a sun on the horizon would give 0.5.
    EXPECT_NEAR(sun->GetGradientLookup(), (1.0f + std::sin(altitude)) / 2.0f, 1e-4f);

    // Without Auto the time stands still, and the sun still follows the camera.
    sun->Auto = false;
    sun->sunOffetControl = {0, 10, 0};
    // Midnight would turn the light far away if the time were still read; the unchanged direction
    // shows that it is not.
    this->profile->TimeOfDay = 0.0f;
    this->camera->GetTransform().SetPosition({0, 0, 0});
    this->runtime.StepFrames(2);
    EXPECT_THAT(transform.Forward(), Near(-toSun));
    // The offset is subtracted, so a y of 10 lowers the sun by 10 from its place relative to the
    // camera, now at the origin.
    EXPECT_THAT(transform.Position(), Near(-288.0f * transform.Forward() - Vector3(0, 10, 0)));
}

TYPED_TEST(SunObjectTest, KeepsTheLastSunAfterItIsDisabled) {
    const auto sun = this->AddSun(12.0f);
    // Disabling does not unregister the sun. The registry goes on holding it, and it takes the
    // object's destruction to make it read as missing.
    sun->SetEnabled(false);
    EXPECT_EQ(TestFixture::Registry::Instance().sunObject, sun);
    Engine::Destroy(this->sunObject);
    this->runtime.StepFrames(1);
    // A destroyed sun reads as none: the profile says so and changes nothing.
    this->profile->accumulatedTime = 0.5f;
    // The failed update must leave the gathered time at 0.5; had it been added to or reset, the
    // time would be lost without the clock having moved.
    this->profile->UpdateFromProfile(true);
    EXPECT_EQ(this->TakeLogs("UpdateFromProfile fail"), 1);
    EXPECT_EQ(this->profile->accumulatedTime, 0.5f);
    this->profile->UpdateSuns(nullptr);
    EXPECT_EQ(this->TakeLogs("UpdateSuns erro"), 1);
}

class DayNightProfileTest : public Testing::EngineTest {
protected:
    // No sun is made here, because UpdateTimeOfDay, the time zone and the date conversions work on
    // the profile alone. The interval test adds its own.
    DayNightProfileTest() {
        Engine::RegisterGraphicsTypes(types);
        RegisterAtmosphereTypes(types);
        profile = Engine::Create<Game::QVDayNightCycleProfile>();
    }

    Engine::Ref<Game::QVDayNightCycleProfile> profile;
};

// The clock gains speed times gathered seconds and is then brought back into one day. In the first
// row 86390 + 10 * 1.5 = 86405 becomes 5, and the date moves to the new year; in the second -20
// becomes 86380 on the day before, 29 February of a leap year. With the adjustment off the time
// wraps the same way and the date stays.
TEST_F(DayNightProfileTest, WrapsTheDayAndMovesTheDate) {
    const struct {
        float timeOfDay, speed, gathered;
        bool adjust;
        int year, month, day;
        float expectedTime;
        int expectedYear, expectedMonth, expectedDay;
    } cases[] = {
        {86390.0f, 10.0f, 1.5f, true, 2000, 12, 31, 5.0f, 2001, 1, 1},
        {-20.0f, 0.0f, 1.0f, true, 2000, 3, 1, 86380.0f, 2000, 2, 29},
        {86390.0f, 10.0f, 1.5f, false, 2000, 12, 31, 5.0f, 2000, 12, 31},
        {-20.0f, 0.0f, 1.0f, false, 2000, 3, 1, 86380.0f, 2000, 3, 1},
        {100.0f, 10.0f, 2.0f, true, 2024, 2, 28, 120.0f, 2024, 2, 28},
    };
    for (const auto& step : cases) {
        profile->TimeOfDay = step.timeOfDay;
        profile->Speed = step.speed;
        profile->accumulatedTime = step.gathered;
        profile->AdjustDateWhenDayEnds = step.adjust;
        profile->Year = step.year;
        profile->Month = step.month;
        profile->Day = step.day;
        profile->UpdateTimeOfDay(true);
        SCOPED_TRACE(step.timeOfDay);
        EXPECT_FLOAT_EQ(profile->TimeOfDay, step.expectedTime);
        EXPECT_EQ(profile->Year, step.expectedYear);
        EXPECT_EQ(profile->Month, step.expectedMonth);
        EXPECT_EQ(profile->Day, step.expectedDay);
        EXPECT_NEAR(profile->TimeOfDayTimespan().TotalSeconds(), step.expectedTime, 1e-3);
        // The date-time before the advance.
        EXPECT_EQ(profile->prevDt, Engine::DateTime(step.year, step.month, step.day).AddSeconds(step.timeOfDay));
    }
    // Only a night multiplier of exactly 1 takes the night speed.
    profile->TimeOfDay = 0.0f;
    profile->Speed = 1.0f;
    profile->NightSpeed = 100.0f;
    // UpdateTimeOfDay reads the gathered time without using it up, so one second is applied twice:
    // 100 at night speed, then 1 at normal speed, giving 101. Passing false leaves the clock
    // alone.
    profile->accumulatedTime = 1.0f;
    profile->SetNightMultiplier(1.0f);
    profile->UpdateTimeOfDay(true);
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 100.0f);
    profile->SetNightMultiplier(0.999f);
    profile->UpdateTimeOfDay(true);
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 101.0f);
    profile->UpdateTimeOfDay(false);
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 101.0f);
}

TEST_F(DayNightProfileTest, DerivesTheZoneFromTheLongitudeOnlyWhenAskedTo) {
    // An offset of -1111 asks for the zone to be derived; other values, such as 3600, are kept.
    // The longitude is divided by 15 degrees per hour and cut toward zero: 13.4 gives 0.89 and so
    // 0, and -111.891 gives -7.46 and so -7 hours.
    const struct {
        int32_t offset;
        double longitude;
        int32_t expected;
    } cases[] = {{-1111, 13.4, 0}, {-1111, -111.891, -7 * 3600}, {-1111, 120.0, 8 * 3600}, {3600, -111.891, 3600}};
    for (const auto& zone : cases) {
        // The offset is set again for each row because the update overwrites the marker with its
        // result.
        profile->TimeZoneOffsetSeconds = zone.offset;
        profile->Longitude = zone.longitude;
        profile->UpdateTimeZone();
        EXPECT_EQ(profile->TimeZoneOffsetSeconds, zone.expected) << zone.longitude;
    }
}

TEST_F(DayNightProfileTest, RecomputesOnlyPastTheInterval) {
    const auto sunObject = Engine::GameObject::Create("Sun");
    const auto sun = sunObject->AddComponent<Game::QVSunObject>();
    // With Auto off the stepped frame does not advance the profile, so the calls below are the
    // ones that gather time. The sun is still needed, since an update without one fails.
    sun->Auto = false;
    SrpEngine::VolumLightSys::Instance().Init(sun);
    runtime.StepFrames(1);
    // The start value recomputes at once: 10 gathered seconds plus this frame's, at 10 game seconds each.
    profile->UpdateFromProfile(true);
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 43200.0f + 10.0f * (10.0f + Engine::Time::DeltaTime()));
    EXPECT_EQ(profile->accumulatedTime, 0.0f);

    // The comparison is strict. One call gathers exactly the interval and does nothing; the second
    // brings the sum to twice the interval, which passes it.
    profile->UpdateInterval = Engine::Time::DeltaTime();
    const float before = profile->TimeOfDay;
    profile->UpdateFromProfile(true);  // exactly the interval: no recomputation
    EXPECT_EQ(profile->TimeOfDay, before);
    profile->UpdateFromProfile(true);
    EXPECT_GT(profile->TimeOfDay, before);

    // A zero direction leaves the object alone.
    sun->GetTransform().SetForward({1, 0, 0});
    // A zero vector has no direction to face, so the transform must keep the forward set just
    // before.
    Game::QVDayNightCycleProfile::SetCelestialObjectForward(sun.Get(), Engine::kZero);
    EXPECT_THAT(sun->GetTransform().Forward(), Near(Vector3(1, 0, 0)));
}

TEST_F(DayNightProfileTest, ConvertsItsDateTimeBothWays) {
    profile->Year = 2020;
    profile->Month = 2;
    profile->Day = 29;
    // 3661.5 seconds are one hour, one minute, one second and 500 milliseconds, so every part of
    // the conversion, the fraction included, has a value that would show an error.
    profile->TimeOfDay = 3661.5f;
    const Engine::DateTime local = profile->DateTime();
    EXPECT_EQ(local, Engine::DateTime(2020, 2, 29, 1, 1, 1, 500));
    EXPECT_EQ(local.Kind(), Engine::DateTimeKind::Local);
    EXPECT_EQ(profile->TimeOfDayTimeSpan(), Engine::TimeSpan(0, 1, 1, 1, 500));

    profile->SetDateTime(Engine::DateTime(2021, 7, 4, 10, 30, 0, 0, Engine::DateTimeKind::Local));
    EXPECT_EQ(profile->Year, 2021);
    EXPECT_EQ(profile->Month, 7);
    EXPECT_EQ(profile->Day, 4);
    // Setting a date-time replaces the date and the time together: 10:30 is 10 * 3600 + 30 * 60 =
    // 37800 seconds.
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 37800.0f);
    profile->SetTimeOfDayTimeSpan(Engine::TimeSpan(0, 2, 0, 0));
    EXPECT_FLOAT_EQ(profile->TimeOfDay, 7200.0f);
}

TEST_F(DayNightProfileTest, RefusesStoredValuesThatMakeNoDateOrPlace) {
    const auto bundle = MakeBundle("sky", {{"bad.asset", R"({
        "type": "QVDayNightCycleProfile", "Year": 2001, "Month": 2, "Day": 30, "Latitude": 120,
        "Longitude": -200, "TimeOfDay": 90000, "Speed": 25, "TimeZoneOffsetSeconds": 3600
    })"},
                                           {"month.asset", R"({"type": "SrpEngine.SrpFeatures.SrpDayNightCycleProfile",
        "Month": 13})"}});
    const auto bad = bundle->LoadAsset<Game::QVDayNightCycleProfile>("bad.asset");
    ASSERT_TRUE(bad);
    // Latitude, longitude and time of day are out of range and are refused one by one, each
    // falling back to its default. The date is judged as a whole and logged separately.
    EXPECT_EQ(TakeLogs("is refused"), 3);
    EXPECT_EQ(TakeLogs("2001-02-30 is not a date"), 1);
    // Month 2 is valid by itself, yet it goes back to 9 along with the day, as keeping half of a
    // refused date could form another wrong one. Speed and zone offset are valid and survive.
    EXPECT_EQ(bad->Month, 9);
    EXPECT_EQ(bad->Day, 21);
    EXPECT_EQ(bad->Latitude, 40.7608);
    EXPECT_EQ(bad->Longitude, -111.891);
    EXPECT_EQ(bad->TimeOfDay, 43200.0f);
    EXPECT_EQ(bad->Speed, 25.0f);
    EXPECT_EQ(bad->TimeZoneOffsetSeconds, 3600);
    const auto month = bundle->LoadAsset<SrpDayNightCycleProfile>("month.asset");
    ASSERT_TRUE(month);
    EXPECT_EQ(TakeLogs("not a date"), 1);
    EXPECT_EQ(month->Month, 9);
}

TEST(CelestialObjectTest, WeighsTheGradientsColourByItsAlpha) {
    EXPECT_EQ(Game::QVCelestialObject::EvaluateGradient(nullptr, 0.3f), Engine::kWhite);
    Engine::Gradient gradient;
    gradient.SetKeys({{0.0f, Engine::Color(1, 0.5f, 0, 1)}}, {{0.0f, 0.5f}});
    // The gradient has one key of each kind at 0, so 0.7 gives the same colour. Red 1 and green
    // 0.5 are multiplied by the alpha of 0.5 to 0.5 and 0.25, while alpha itself is returned as it
    // is.
    const Engine::Color color = SrpCelestialObject::EvaluateGradient(&gradient, 0.7f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures
