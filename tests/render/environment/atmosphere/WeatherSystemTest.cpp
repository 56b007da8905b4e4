/*
 * Drives WeatherSystem without rendering: a test fills the configuration, calls InitWeatherCycle,
 * steps Update with a camera and a fixed time, and reads the public values that result. Queue
 * order, blending, fog, special areas and the rain mesh are covered this way, while the storm
 * flashes and the WeatherSetting component are tested on their own. Changes to the configuration
 * are made before InitWeatherCycle. Times are chosen so that weather changes and blends fall on
 * known steps, and messages are taken from the log so that they don't count in later checks.
 */
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/WeatherSetting.h"
#include "support/EngineTest.h"

namespace SRPWeatherSystem {
namespace {

using Engine::Color;

// Compares all four channels, alpha included, with a tolerance that absorbs the rounding of a
// blend.
MATCHER_P(ColorNear, expected, "") {
    return std::fabs(arg.r - expected.r) < 1e-4f && std::fabs(arg.g - expected.g) < 1e-4f &&
           std::fabs(arg.b - expected.b) < 1e-4f && std::fabs(arg.a - expected.a) < 1e-4f;
}

// The alpha key follows the colour's alpha, so a gradient evaluates to exactly the colour given,
// as ColorNear needs.
Engine::Gradient Solid(const Color& color) {
    Engine::Gradient gradient;
    gradient.SetKeys({{0.0f, color}}, {{0.0f, color.a}});
    return gradient;
}

// Starts from the sunny defaults and replaces only what the tests depend on; the blend time of 2 s
// comes from those defaults.
WeatherInfo Weather(int32_t id, WeatherType type, float timeLength, const Color& sky) {
    WeatherInfo info = WeatherUtil::CreateSunnyWeatherInfo();
    info.WeatherID = id;
    info.weatherType = type;
    info.timeLength = timeLength;
    info.skyColorGradient = Solid(sky);
    return info;
}

const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kBlue(0, 0, 1, 1);

/// Three weathers of 5 s that blend in over 2 s: 1 sunny and red, 2 rain and green, 3 a storm and blue, in the
/// queues [1, 2] and [3]; a day of 30 s whose first half is day.
class WeatherSystemTest : public Testing::EngineTest {
protected:
    WeatherSystemTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        config = WeatherUtil::CeateWeatherConfig();
        config->weatherInfos = {Weather(1, WeatherType::sunny, 5.0f, kRed), Weather(2, WeatherType::rain, 5.0f, kGreen),
                                Weather(3, WeatherType::rainStorm, 5.0f, kBlue)};
        config->weatherQueues = {{{1, 2}}, {{3}}};
        // The curve starts at 1 for day and reaches -1 for night at progress 0.5, which is 15 s
        // into the day of 30 s.
        config->dayNight = Engine::Curve({{0.0f, 1.0f, 0, 0}, {0.5f, -1.0f, 0, 0}});
        const auto cameraObject = Engine::GameObject::Create("Camera");
        // The storm is handed no camera by its test, yet its flashes are measured from the main
        // one, so the tag matters.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
    }

    /// Steps the system by whole seconds and gives the weathers that became current, in order.
    std::vector<int32_t> Play(WeatherSystem& system, int seconds) {
        // Changes are found by comparing ids around each step, so a weather followed by another
        // with the same id would not be listed.
        std::vector<int32_t> changes;
        for (int i = 0; i < seconds; ++i) {
            const int32_t before = system.CurrentWeather().WeatherID;
            system.Update(camera.Get(), 1.0f);
            if (system.CurrentWeather().WeatherID != before) {
                changes.push_back(system.CurrentWeather().WeatherID);
            }
        }
        // Takes the change messages out of the log; otherwise a later count, such as the one for
        // rainStorm, would include the changes made here.
        TakeLogs("更换天气");
        return changes;
    }

    // Weather 2 fills the ring and weather 3 the core. The radii keep their defaults of 100 and
    // 80, on which the distances in the area test rest.
    std::shared_ptr<WeatherSpecialArea> Area(int32_t id, const Engine::Vector3& centre) {
        auto area = std::make_shared<WeatherSpecialArea>();
        area->weatherSpecialAreaID = id;
        area->gradientWeatherID = 2;
        area->loopWeatherID = 3;
        area->worldPos = centre;
        return area;
    }

    Engine::Ref<WeatherConfig> config;
    Engine::Ref<Engine::Camera> camera;
};

// An ease from (0, 0) to (1, 1) follows 3t² - 2t³, so at t = 0.25 it gives 0.1875 - 0.03125 =
// 0.15625.
TEST_F(WeatherSystemTest, NewConfigurationsAndAreasHaveTheirDefaults) {
    EXPECT_EQ(config->dayLength, 30.0f);
    EXPECT_EQ(config->sunDirDistance, 10000.0f);
    EXPECT_EQ(config->sunRange, 5000.0f);
    EXPECT_EQ(config->sunScattered, 3.49f);
    EXPECT_EQ(config->mainLightAngleY, -224.792f);
    EXPECT_EQ(config->sunShaftBlurRadius, 20.0f);
    EXPECT_EQ(config->cloudSphereCenter, Engine::Vector4(0, -7000, 0, 10000));
    EXPECT_EQ(config->sunLightDownSample, DownSample::Down_2);
    // The default curves ease in and out between (0, 0) and (1, 1).
    EXPECT_FLOAT_EQ(config->mainLightAngle.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(config->lightmapGradient.Evaluate(1.0f), 1.0f);

    const auto agentObject = Engine::GameObject::Create("Pavilion");
    // The position is set before the agent is added, since the agent's area takes its centre from
    // the object at that moment.
    agentObject->GetTransform().SetPosition({5, 0, 7});
    const auto agent = agentObject->AddComponent<WeatherSpecialAreaAgent>();
    ASSERT_TRUE(agent->weatherSpecialArea);
    EXPECT_EQ(agent->weatherSpecialArea->rangeRadius, 100.0f);
    EXPECT_EQ(agent->weatherSpecialArea->rangeLoop, 80.0f);
    EXPECT_EQ(agent->weatherSpecialArea->worldPos, Engine::Vector3(5, 0, 7));

    const std::vector<int> values{1, 2};
    // The index may equal the size, which appends; 3 is one beyond that for two values and throws.
    // Removal accepts only existing places, so there 2 already throws.
    EXPECT_EQ(WeatherUtil::ArrayAdd(values, 9, 2), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(WeatherUtil::ArrayAdd(values, 9, 0), (std::vector<int>{9, 1, 2}));
    EXPECT_EQ(WeatherUtil::ArrayRemove(values, 0), (std::vector<int>{2}));
    EXPECT_THROW(WeatherUtil::ArrayAdd(values, 9, 3), Engine::Error);
    EXPECT_THROW(WeatherUtil::ArrayRemove(values, 2), Engine::Error);
    EXPECT_THROW(WeatherUtil::ArrayRemove(values, -1), Engine::Error);
}

TEST_F(WeatherSystemTest, PlaysTheQueuesInOrderAndWraps) {
    WeatherSystem system;
    ASSERT_TRUE(system.InitWeatherCycle(config, {}, 0.0f));
    // The cycle begins with the first weather as the last one and the second as the current one,
    // so that there is a blend from the very start.
    EXPECT_EQ(system.LastWeather().WeatherID, 1);
    EXPECT_EQ(system.CurrentWeather().WeatherID, 2);
    // Each weather lasts 5 s and changes on its fifth step: 3 at 5 s, then back to the first queue
    // with 1 at 10 s and 2 at 15 s, and 3 again at 20 s.
    EXPECT_EQ(Play(system, 20), (std::vector<int32_t>{3, 1, 2, 3}));

    // The change is told by the new weather's type.
    WeatherSystem logged;
    logged.InitWeatherCycle(config, {}, 0.0f);
    for (int i = 0; i < 5; ++i) {
        logged.Update(camera.Get(), 1.0f);
    }
    EXPECT_EQ(TakeLogs("更换天气 : rainStorm"), 1);
}

TEST_F(WeatherSystemTest, AForcedWeatherPlaysOnceAndTheNextQueueFollows) {
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    system.Update(camera.Get(), 1.0f);
    system.SetNextWeather(1);
    system.SetNextWeather(3);  // one is already waiting
    system.SetNextWeather(42);
    // One second has passed already, so the forced weather 1 arrives on step 4, when weather 2 has
    // had its 5 s. Queue [3] was not used up and follows on step 9, and the first queue starts
    // again on step 14.
    EXPECT_EQ(Play(system, 14), (std::vector<int32_t>{1, 3, 1}));
}

TEST_F(WeatherSystemTest, TheClocksStandStillWithoutAutoUpdateAndTheDayWrapsToZero) {
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    system.autoUpdate = false;
    // Updates still run here, but neither the weather clock nor the day clock advances.
    EXPECT_TRUE(Play(system, 20).empty());
    EXPECT_EQ(system.DayPassTime(), 0.0f);

    system.autoUpdate = true;
    for (int i = 0; i < 29; ++i) {
        system.Update(camera.Get(), 1.0f);
    }
    EXPECT_EQ(system.DayPassTime(), 29.0f);
    EXPECT_TRUE(system.EnableNight);  // day progress 29/30, past the curve's change at half the day
    system.Update(camera.Get(), 1.0f);
    // The thirtieth second reaches the full day length, and the clock returns to 0 instead of
    // resting at 30.
    EXPECT_EQ(system.DayPassTime(), 0.0f);
    EXPECT_TRUE(system.EnableSunShaft);
    TakeLogs("更换天气");
}

TEST_F(WeatherSystemTest, BlendsEachWeatherInFromTheOneBefore) {
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    system.Update(camera.Get(), 0.5f);
    // A quarter of the 2 s blend from red to green.
    EXPECT_THAT(system.skyColor, ColorNear(Color(0.75f, 0.25f, 0, 1)));
    EXPECT_FALSE(system.EnableRain);  // rain falls once its weather has blended in
    // The total is now 2.5 s, past the 2 s blend, so the sky is purely the rain weather's. The
    // first rain phase is 0.6 * 2.5 = 1.5, of which 0.5 is kept.
    system.Update(camera.Get(), 2.0f);
    EXPECT_THAT(system.skyColor, ColorNear(kGreen));
    EXPECT_TRUE(system.EnableRain);
    // At 2.5 s of 30 it is still early in the day, so it is the rain weather and not the night
    // that keeps the shafts off.
    EXPECT_FALSE(system.EnableSunShaft);
    // The four rain phases keep their fractional part.
    EXPECT_NEAR(system.rainTime.x, std::fmod(0.6f * 2.5f, 1.0f), 1e-5f);
    EXPECT_EQ(system.lightmapUVs, Engine::Vector4(0, 0, 0.5f, 0));
}

TEST_F(WeatherSystemTest, TheFogBlendStartsFromTheLastWeathersOwnFog) {
    config->weatherInfos[0].forceFog = true;
    config->weatherInfos[0].fogColor = Solid(kRed);
    config->weatherInfos[1].forceFog = true;
    config->weatherInfos[1].fogColor = Solid(kBlue);
    config->fogColor = Solid(kGreen);
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    system.Update(camera.Get(), 1.0f);
    // One second is half of the blend, giving half red and half blue. Any green would mean that
    // the day's fog had slipped in between two weathers that both force their own.
    EXPECT_THAT(system.fogColor, ColorNear(Color(0.5f, 0, 0.5f, 1)));

    // Without the last weather's fog it starts from the day's.
    config->weatherInfos[0].forceFog = false;
    // A new system starts its clocks at zero, which puts the second check at the same halfway
    // point.
    WeatherSystem plain;
    plain.InitWeatherCycle(config, {}, 0.0f);
    plain.Update(camera.Get(), 1.0f);
    EXPECT_THAT(plain.fogColor, ColorNear(Color(0, 0.5f, 0.5f, 1)));
}

TEST_F(WeatherSystemTest, SpecialAreasReplaceTheQueueAroundTheCamera) {
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    system.AddWeatherSpecialArea(Area(7, {0, 0, 0}));
    EXPECT_EQ(TakeLogs("加入了特殊区域"), 1);
    // A second area with a known id is turned down, so area 7 keeps its centre at the origin.
    system.AddWeatherSpecialArea(Area(7, {500, 0, 0}));  // the same id
    auto stray = Area(8, {0, 0, 0});
    // An area that names a weather outside the configuration is refused with a message, so it
    // doesn't count in the size below.
    stray->loopWeatherID = 99;
    system.AddWeatherSpecialArea(stray);
    EXPECT_EQ(TakeLogs("which the configuration lacks"), 1);
    system.AddWeatherSpecialArea(Area(9, {50, 0, 0}));  // overlaps the first, registered later
    TakeLogs("加入了特殊区域");
    EXPECT_EQ(system.SpecialAreas().size(), 2u);

    // Radius 100, core 80: the ring's halves end at 90 and 100.
    const struct {
        float distance;
        AreaGradientType type;
        const WeatherInfo* expectedArea;
    } zones[] = {{80.0f, AreaGradientType::Loop, nullptr},
                 {90.0f, AreaGradientType::GradientToLoop, nullptr},
                 {90.01f, AreaGradientType::WeatherToGradient, nullptr},
                 {100.0f, AreaGradientType::None, nullptr}};
    // The inner bounds belong to the zone inside them, so 80 is still core and 90 still the inner
    // half, whereas 100 itself is outside. At 80 the camera is also about 94 from area 9, within
    // its radius, yet area 7 wins because it was registered first.
    for (const auto& zone : zones) {
        camera->GetTransform().SetPosition({0, 0, zone.distance});
        // A step of zero holds the clocks still, so only the camera's position can change the
        // result.
        system.Update(camera.Get(), 0.0f);
        EXPECT_EQ(system.weatherContext.areaType, zone.type) << zone.distance;
        if (zone.type != AreaGradientType::None) {
            EXPECT_EQ(system.weatherContext.weatherSpecialArea->weatherSpecialAreaID, 7);
        }
    }
    camera->GetTransform().SetPosition({0, 0, 90});
    system.Update(camera.Get(), 0.0f);
    EXPECT_NEAR(system.weatherContext.gradientProg, 0.0f, 1e-5f);
    EXPECT_THAT(system.skyColor, ColorNear(kGreen));  // all the gradient weather
    camera->GetTransform().SetPosition({0, 0, 90.01f});
    system.Update(camera.Get(), 0.0f);
    // The outer half is 10 units wide, so 0.01 beyond its inner edge leaves about 0.999, which the
    // tolerance allows for.
    EXPECT_NEAR(system.weatherContext.sGradientProg, 1.0f, 2e-3f);
    camera->GetTransform().SetPosition({0, 0, 10});
    system.Update(camera.Get(), 0.0f);
    EXPECT_THAT(system.skyColor, ColorNear(kBlue));  // the loop weather holds in the core
    EXPECT_TRUE(system.EnableRainStorm);

    // Removal goes by id: this is a new object that shares only the 7 with the registered one. The
    // camera at z = 10 is about 51 from area 9, so that area takes over at once.
    system.RemoveWeatherSpecialArea(*Area(7, {}));
    system.Update(camera.Get(), 0.0f);
    EXPECT_EQ(system.weatherContext.weatherSpecialArea->weatherSpecialAreaID, 9);
}

TEST_F(WeatherSystemTest, StormFlashesFadeInOverTwoSecondsAndOutAtTheEnd) {
    WeatherRainStorm storm;
    storm.Init(10.0f);
    float strongest = 0.0f;
    // 300 frames of a thirtieth of a second cover the storm's full 10 s.
    const float step = 1.0f / 30.0f;
    for (int frame = 1; frame <= 300; ++frame) {
        storm.Update(step);
        const float pass = frame * step;
        // The fade rises by 0.5 a second for 2 s, holds at 1, and falls over the last 2 s; at 1 s
        // and at 9 s it is 0.5.
        const float expectedFade = pass <= 2.0f ? pass * 0.5f : (pass >= 8.0f ? (10.0f - pass) * 0.5f : 1.0f);
        ASSERT_NEAR(storm.ExitWeatherGradient(), expectedFade, 1e-4f) << pass;
        for (int slot = 0; slot < WeatherRainStorm::maxCount; ++slot) {
            const float brightness = storm.StormBrightnessArray()[slot];
            ASSERT_GE(brightness, -1e-6f);
            // No flash may outshine the fade, so the lightning can't appear or stop abruptly at
            // either end of the storm.
            ASSERT_LE(brightness, expectedFade + 1e-6f);
            strongest = std::max(strongest, brightness);
            const Engine::Vector4 pos = storm.StormPosArray()[slot];
            // A slot whose w is zero has no range set, and its position is not checked.
            if (pos.w != 0.0f) {
                ASSERT_GE(pos.w, WeatherRainStorm::flashMinRange);
                ASSERT_LE(pos.w, WeatherRainStorm::flashMaxRange);
                // 10000 units from the main camera at the origin.
                ASSERT_NEAR(glm::length(Engine::Vector3(pos)), 10000.0f, 1.0f);
            }
        }
    }
    // Without this the loop would also pass for a storm that never flashes.
    EXPECT_GT(strongest, 0.8f);
    EXPECT_NEAR(storm.ExitWeatherGradient(), 0.0f, 1e-4f);
}

TEST_F(WeatherSystemTest, LengthsOfZeroPutNoNaNIntoTheValues) {
    config->dayLength = 0.0f;
    config->weatherInfos[0].timeLength = 0.0f;
    config->weatherInfos[1].timeLength = 0.0f;
    config->weatherInfos[1].gradientTime = 0.0f;
    WeatherSystem system;
    system.InitWeatherCycle(config, {}, 0.0f);
    // With lengths and step all zero, a plain division of passed time by length would be 0 / 0,
    // which is NaN and would spread into each blended value.
    system.Update(camera.Get(), 0.0f);
    TakeLogs("更换天气");
    EXPECT_EQ(system.weatherContext.dayProg, 0.0f);
    EXPECT_FALSE(std::isnan(system.weatherContext.weatherProg));
    EXPECT_FALSE(std::isnan(system.weatherContext.gradientProg));
    // These are sampled from the sky, light, cloud and fog values, since a NaN progress would
    // surface there even if the context looked right.
    for (float value : {system.skyColor.r, system.mainLightIntensity, system.cloudThickness, system.fogColor.g}) {
        EXPECT_FALSE(std::isnan(value));
    }
}

TEST_F(WeatherSystemTest, UnknownIdsAndEmptyQueuesArePassedOver) {
    // The empty queue and the unknown 5 drop out, which leaves [3] and [2] as the usable queues.
    config->weatherQueues = {{{}}, {{5, 3}}, {{2}}};
    WeatherSystem system;
    ASSERT_TRUE(system.InitWeatherCycle(config, {}, 0.0f));
    EXPECT_EQ(TakeLogs("names weather 5"), 1);
    // A first queue of one weather starts with it as both the last and the current weather.
    EXPECT_EQ(system.LastWeather().WeatherID, 3);
    EXPECT_EQ(system.CurrentWeather().WeatherID, 3);
    // Weather 2 comes at 5 s; at 10 s the cycle wraps, passes over the empty queue again and lands
    // on 3.
    EXPECT_EQ(Play(system, 10), (std::vector<int32_t>{2, 3}));

    config->weatherQueues = {{{5}}};
    WeatherSystem none;
    // With no usable weather at all, initialisation reports failure through its result as well as
    // the log, so a caller has to check it before updating.
    EXPECT_FALSE(none.InitWeatherCycle(config, {}, 0.0f));
    EXPECT_EQ(TakeLogs("no queue names a weather"), 1);
    EXPECT_EQ(TakeLogs("names weather 5"), 1);
}

TEST_F(WeatherSystemTest, TheRainMeshFollowsTheCameraOnlyWhileItRains) {
    const auto rainObject = Engine::GameObject::Create("Rain");
    rainObject->GetTransform().SetEulerAngles({10, 20, 30});
    rainObject->GetTransform().SetLocalScale({3, 3, 3});
    rainObject->AddComponent<Engine::MeshFilter>();
    const auto rain = rainObject->AddComponent<Engine::MeshRenderer>();
    camera->GetTransform().SetPosition({4, 5, 6});
    WeatherSystem system;
    system.InitWeatherCycle(config, rain, 0.0f);
    // InitWeatherCycle resets the scale of 3 set above, so the mesh keeps its own size around the
    // camera.
    EXPECT_EQ(rainObject->GetTransform().LocalScale(), Engine::kOne);
    system.Update(camera.Get(), 1.0f);
    EXPECT_FALSE(rain->Enabled());  // the rain weather is still blending in
    // This brings the time to 2.5 s, beyond the 2 s blend, and only then is the mesh shown and
    // moved to the camera.
    system.Update(camera.Get(), 1.5f);
    EXPECT_TRUE(rain->Enabled());
    EXPECT_EQ(rainObject->GetTransform().Position(), Engine::Vector3(4, 5, 6));
}

TEST_F(WeatherSystemTest, TheFeatureNeedsAConfigurationWithWeathersAndARainMesh) {
    const auto object = Engine::GameObject::Create("Weather");
    object->SetActive(false);
    const auto setting = object->AddComponent<WeatherSetting>();
    setting->weatherConfig = WeatherUtil::CeateWeatherConfig();
    // A new configuration has no weathers, so enabling the setting logs a request for one and
    // creates no system.
    object->SetActive(true);
    EXPECT_EQ(TakeLogs("请放入天气配置"), 1);
    EXPECT_EQ(setting->GetWeatherSystem(), nullptr);
    // Disabling has to cope with a setting that never got a system.
    setting->SetEnabled(false);  // nothing to clear

    setting->weatherConfig = config;
    setting->SetEnabled(true);
    EXPECT_EQ(TakeLogs("请放入雨的棱锥体 RainMesh"), 1);
    setting->SetEnabled(false);

    const auto rainObject = Engine::GameObject::Create("Rain");
    setting->rainMeshRenderer = rainObject->AddComponent<Engine::MeshRenderer>();
    // Holds an empty reference as well as an agent whose default area names weather 0; both must
    // be passed over without stopping the feature from starting.
    setting->weatherSpecialAreaAgents = {{},
                                         Engine::GameObject::Create("Area")->AddComponent<WeatherSpecialAreaAgent>()};
    setting->SetEnabled(true);
    ASSERT_NE(setting->GetWeatherSystem(), nullptr);
    EXPECT_EQ(setting->GetWeatherSystem()->SpecialAreas().size(), 0u);  // the default area names weather 0
    TakeLogs("which the configuration lacks");
}

}  // namespace
}  // namespace SRPWeatherSystem
