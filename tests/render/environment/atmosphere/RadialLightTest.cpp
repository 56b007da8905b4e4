/*
 * Places a sun at chosen directions and checks when its light shafts are drawn and how they change
 * the picture. The component decides per frame whether the sun's square overlaps the screen, keeps
 * that answer and the sun's world position in its fields, and the tests use the position to find
 * the pixel to compare. Plain pictures are taken while the component's object is inactive. The
 * last test covers a global sun colour that the component shares with the day-night cycle.
 */
#include <cmath>

#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/RadialLightSetting.h"

namespace SRPWeatherSystem {
namespace {

/// The pass scene looking level from eye height, with shafts of a white sun of intensity 1.
class RadialLightTest : public SrpEngine::Testing::PassSceneTest {
protected:
    RadialLightTest() {
        SrpEngine::RegisterAtmosphereTypes(types);
        AllowFeature("SRPWeatherSystem.RadialLightSetting");
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({0, 0, 0});
        roof->SetEnabled(false);
        lightObject = Engine::GameObject::Create("Shafts");
        // Kept inactive while the fields are filled, and so that tests can take a picture without
        // shafts first.
        lightObject->SetActive(false);
        radial = lightObject->AddComponent<RadialLightSetting>();
        radial->sun = sun;
        radial->mainLightIntensity = 1.0f;
        radial->sunScale = 1.0f;
        radial->blitMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/RadialLight"));
    }

    /// Points the light so that the sun stands in the given direction from the viewer.
    void SunToward(const Engine::Vector3& direction) { sun->GetTransform().SetForward(-Engine::Normalized(direction)); }

    Engine::Ref<Engine::Texture2D> Picture() {
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Engine::Ref<Engine::GameObject> lightObject;
    Engine::Ref<RadialLightSetting> radial;
};

TEST_F(RadialLightTest, TellsWhetherTheSunsSquareOverlapsTheScreen) {
    Engine::Vector3 world;
    Engine::Vector3 viewport;
    const struct {
        // At depth 1 the right edge of the square picture lies at tan 30 = 0.58. For 0.9 the
        // distance is about 1.35, so the square reaches 0.34 to the left, to 0.56, just inside.
        // For 1.6 it reaches only to about 1.13.
        Engine::Vector3 direction;
        bool inView;
    } cases[] = {
        {{0, 0.2f, 1}, true},
        {{-3, 0.2f, 1}, false},  // far beyond the left edge
        // Its centre beyond the right edge, its lower-left corner inside: the fov is 60 degrees, the square's
        // half-diagonal 0.71 of the range, at a range of half the distance.
        {{0.9f, 0.1f, 1}, true},
        {{1.6f, 0.1f, 1}, false},
    };
    for (const auto& entry : cases) {
        // The light's forward axis is the way it shines, so the helper sets it opposite to the
        // direction of the sun.
        SunToward(entry.direction);
        EXPECT_EQ(radial->SunInViewOf(*camera, world, viewport), entry.inView) << entry.direction.x;
    }
    // The last case is out of view, yet the world position is still filled in, about
    // sunDirDistance from the origin.
    EXPECT_NEAR(glm::length(world), radial->sunDirDistance, 1.0f);
}

TEST_F(RadialLightTest, AnAuthoredDownSampleOfNothingOrBeyondThePictureStillBrightensTheSun) {
    SunToward({0.2f, 0.15f, 1});
    const auto plain = Picture();
    lightObject->SetActive(true);
    // None of these is a usable divisor: 0 would divide by zero, -4 would give a negative size,
    // and 4096 would shrink the picture to less than one texel.
    for (const int divisor : {0, -4, 4096}) {
        radial->sunLightDownSample = static_cast<DownSample>(divisor);
        radial->radialDownSample = static_cast<DownSample>(divisor);
        const auto lit = Picture();
        // Has to stop the test on failure: a sun out of view could project to a pixel outside the
        // picture.
        ASSERT_TRUE(radial->isSunInView);
        const Engine::Vector3 sunPoint = camera->WorldToViewportPoint(radial->sunWorldPos);
        // Viewport coordinates run from 0 to 1 across the picture, so 0.5 becomes pixel kSize / 2.
        const Engine::Color at =
            lit->GetPixel(static_cast<int>(sunPoint.x * kSize), static_cast<int>(sunPoint.y * kSize));
        // Checked before the brightness, since an infinite value would pass the comparison as
        // brighter.
        EXPECT_TRUE(std::isfinite(at.r) && std::isfinite(at.g) && std::isfinite(at.b)) << divisor;
        EXPECT_GT(Brightness(at), Brightness(plain->GetPixel(static_cast<int>(sunPoint.x * kSize),
                                                             static_cast<int>(sunPoint.y * kSize))))
            << divisor;
    }
}

TEST_F(RadialLightTest, BrightensTheSkyAroundTheSunOnlyWhileItIsInView) {
    SunToward({0.2f, 0.15f, 1});
    const auto plain = Picture();
    lightObject->SetActive(true);
    const auto lit = Picture();
    ASSERT_TRUE(radial->isSunInView);
    const Engine::Vector3 sunPoint = camera->WorldToViewportPoint(radial->sunWorldPos);
    const int x = static_cast<int>(sunPoint.x * kSize);
    const int y = static_cast<int>(sunPoint.y * kSize);
    // A clear margin of 0.5, so that small rendering differences can't pass for shafts.
    EXPECT_GT(Brightness(lit->GetPixel(x, y)), Brightness(plain->GetPixel(x, y)) + 0.5f);
    // The ground, which hides the sky, gets only what the smear carries down to it near the horizon.
    EXPECT_THAT(lit->GetPixel(2, 2), ::Testing::NearColor(plain->GetPixel(2, 2)));

    SunToward({-3, 0.2f, 1});
    // The reference is rendered again because turning the sun also changes the light on the
    // ground; the first plain picture no longer fits.
    lightObject->SetActive(false);
    const auto unlit = Picture();
    lightObject->SetActive(true);
    const auto away = Picture();
    EXPECT_FALSE(radial->isSunInView);
    // Samples every seventh pixel in both directions and stops at the first mismatch.
    for (int py = 0; py < kSize; py += 7) {
        for (int px = 0; px < kSize; px += 7) {
            ASSERT_THAT(away->GetPixel(px, py), ::Testing::NearColor(unlit->GetPixel(px, py)));
        }
    }
}

TEST_F(RadialLightTest, LeavesTheSunColourToTheDayNightCycleWhenAsked) {
    SunToward({0, 0.2f, 1});
    // A colour the white test sun would never produce, so an overwrite by the component is
    // visible.
    Engine::Shader::SetGlobalVector("_DayNightSunColor", {0.25f, 0.5f, 0.75f, 1});
    radial->enableDayNight = true;
    lightObject->SetActive(true);
    Frame();
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_DayNightSunColor"), Engine::Vector4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(radial->blitMaterial->IsKeywordEnabled("DAYNIGHT_ON"));
    // Once the option is off, the component publishes its own sun colour, white at intensity 1,
    // over the value set above.
    radial->enableDayNight = false;
    Frame();
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_DayNightSunColor"), Engine::Vector4(1, 1, 1, 1));
}

}  // namespace
}  // namespace SRPWeatherSystem
