/*
 * Renders whole frames through the weather feature and checks single pixels, material keywords and
 * the rain renderer's state. The fixture builds a configuration, a rain mesh and a WeatherSetting
 * on an inactive object. Each test adjusts the configuration or the scene first, then activates
 * that object and calls Picture to render and read back. Activation comes last because the setting
 * takes up its configuration when it is enabled.
 */
#include "engine/graphics/RenderSettings.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/WeatherSetting.h"

namespace SRPWeatherSystem {
namespace {

using Engine::Color;

// Gives a gradient that is the same colour at every time. The alpha key is fixed at 1, so the
// alpha of the colour passed in has no effect.
Engine::Gradient Solid(const Color& color) {
    Engine::Gradient gradient;
    gradient.SetKeys({{0.0f, color}}, {{0.0f, 1.0f}});
    return gradient;
}

/// The pass scene with the camera at eye height looking level, so that the upper half of the picture is sky, and
/// a weather feature whose one weather paints a red sky.
class WeatherPassTest : public SrpEngine::Testing::PassSceneTest {
protected:
    WeatherPassTest() {
        SrpEngine::RegisterAtmosphereTypes(types);
        AllowFeature("SRPWeatherSystem.WeatherSetting");
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({0, 0, 0});
        camera->farClipPlane = 100.0f;

        config = WeatherUtil::CeateWeatherConfig();
        WeatherInfo sunny = WeatherUtil::CreateSunnyWeatherInfo();
        sunny.WeatherID = 1;
        sunny.skyColorGradient = Solid(Color(1, 0, 0, 1));
        sunny.mainLightIntensity = Engine::Curve::Constant(1.0f);
        config->weatherInfos = {sunny};
        // One queue with a single weather makes that weather both the last and the current one, so
        // a blend between the two stays red however much time a frame takes.
        config->weatherQueues = {{{1}}};
        // A constant curve keeps it night at every time of day; the sun shaft test swaps in a
        // constant 1 before activation.
        config->dayNight = Engine::Curve::Constant(-1.0f);

        const auto rainObject = Engine::GameObject::Create("Rain");
        rainObject->AddComponent<Engine::MeshFilter>();
        rain = rainObject->AddComponent<Engine::MeshRenderer>();
        rain->SetSharedMaterial(Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/WeatherRain")));

        weatherObject = Engine::GameObject::Create("Weather");
        // The object must be inactive before the component is added, or the setting would be
        // enabled while its sun, materials and configuration are still empty.
        weatherObject->SetActive(false);
        setting = weatherObject->AddComponent<WeatherSetting>();
        setting->sun = sun;
        setting->blitMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/Weather"));
        setting->weatherConfig = config;
        setting->rainMeshRenderer = rain;
    }

    // Renders one frame, then binds the camera's target again, because the passes may leave
    // another target bound and ReadBack reads the bound one.
    Engine::Ref<Engine::Texture2D> Picture() {
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Engine::Ref<WeatherConfig> config;
    Engine::Ref<Engine::MeshRenderer> rain;
    Engine::Ref<Engine::GameObject> weatherObject;
    Engine::Ref<WeatherSetting> setting;
};

TEST_F(WeatherPassTest, PaintsTheWeathersSkyWhereTheSceneShowsSky) {
    // Taken while the weather object is still inactive: it proves that the sky is black without
    // the feature and records the ground colour to compare with later.
    const auto before = Picture();
    EXPECT_THAT(before->GetPixel(32, 60), ::Testing::NearColor(Engine::kBlack));
    const Color ground = before->GetPixel(32, 4);

    weatherObject->SetActive(true);
    const auto picture = Picture();
    EXPECT_THAT(picture->GetPixel(32, 60), ::Testing::NearColor(Color(1, 0, 0, 1)));
    EXPECT_THAT(picture->GetPixel(5, 50), ::Testing::NearColor(Color(1, 0, 0, 1)));
    // The ground is the scene's, and the night keeps the sun's shafts off.
    EXPECT_THAT(picture->GetPixel(32, 4), ::Testing::NearColor(ground));
    EXPECT_FALSE(setting->blitMaterial->IsKeywordEnabled("ENABLE_SUN_SHAFT"));
    EXPECT_TRUE(setting->blitMaterial->IsKeywordEnabled("ENABLE_NIGHT"));
    EXPECT_EQ(Engine::Service<Engine::RenderSettings>().fogColor, Engine::kWhite);
    // The only weather is sunny, so the rain mesh stays hidden.
    EXPECT_FALSE(rain->Enabled());
}

TEST_F(WeatherPassTest, SunShaftsBrightenTheSkyAroundTheSunByDay) {
    config->dayNight = Engine::Curve::Constant(1.0f);
    config->weatherInfos[0].skyColorGradient = Solid(Color(0.2f, 0.2f, 0.3f, 1));
    config->sunColor = Solid(Color(1, 0.9f, 0.6f, 1));
    config->mainLightIntensity = Engine::Curve::Constant(1.0f);
    // The light shines toward the camera from low ahead: the sun stands in the picture's upper middle.
    sun->GetTransform().SetForward(Engine::Normalized(Engine::Vector3(-0.3f, -0.25f, -1)));
    weatherObject->SetActive(true);
    const auto picture = Picture();
    // The sun stands opposite to the light's forward vector, hence the flipped signs. At 10000
    // units the camera's own offset from the origin hardly matters, so the direction alone decides
    // the pixel.
    const Engine::Vector3 sunPoint =
        camera->WorldToViewportPoint(Engine::Normalized(Engine::Vector3(0.3f, 0.25f, 1)) * 10000.0f);
    const int sunX = static_cast<int>(sunPoint.x * kSize);
    const int sunY = static_cast<int>(sunPoint.y * kSize);
    // Guards the test itself: a sun in the lower half would put the sample on the ground instead
    // of the sky.
    ASSERT_GT(sunY, 32);
    const float atSun = Brightness(picture->GetPixel(sunX, sunY));
    const float away = Brightness(picture->GetPixel(2, 62));
    EXPECT_GT(atSun, away + 0.5f);
    // Brightness adds up the three channels, so the plain sky gives 0.2 + 0.2 + 0.3 = 0.7. A
    // corner far from the sun has to stay close to that.
    EXPECT_NEAR(away, 0.7f, 0.15f);
    EXPECT_TRUE(setting->blitMaterial->IsKeywordEnabled("ENABLE_SUN_SHAFT"));
}

TEST_F(WeatherPassTest, WhatIsDrawnAfterTheWeatherKeepsTheScenesDepth) {
    // A wall before the camera and a bright transparent quad behind it.
    auto wall = AddPlane("wall", {0, 1, -4}, 1.0f, Lit(Color(0.2f, 0.2f, 0.2f, 1)));
    // Tilts the flat plane upright so that it faces the camera. From z = -8 the wall is 4 units
    // away and the quad 6, which puts the quad behind it.
    wall->GetTransform().SetEulerAngles({-90, 0, 0});
    auto glow = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Particles"));
    glow->SetColor("_Color", Color(0, 1, 0, 1));
    auto quad = AddPlane("quad", {0, 1, -2}, 0.5f, glow);
    quad->GetTransform().SetEulerAngles({-90, 0, 0});
    weatherObject->SetActive(true);
    const auto picture = Picture();
    const Color middle = picture->GetPixel(32, 32);
    // The wall is grey, so its red and green are about equal; a quad drawn without the scene's
    // depth would lift green alone.
    EXPECT_LT(middle.g, middle.r + 0.1f);  // no green through the wall
}

}  // namespace
}  // namespace SRPWeatherSystem
