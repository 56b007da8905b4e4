/*
 * Checks how baked light is blended between phases of the day and how the day clock drives fog and
 * sun. A table test covers the pure calculation of atlas offsets and blend progress. The fixture
 * then puts a two-colour lightmap on the ground, so the colour of one pixel shows which phase is
 * being read. Its component starts inactive, and the tests switch it on after setting the fields
 * and globals it works from.
 */
#include "engine/graphics/RenderSettings.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/DayNightStartup.h"

namespace SrpEngine::Lightmap {
namespace {

using Engine::Color;

TEST(DayNightPhasesTest, NamesTheCurrentAndNextPhaseOfTheAtlas) {
    // The offsets hold the current phase in xy and the next in zw, on a 2 x 2 grid for four
    // phases. At t = 0.3, 0.3 x 4 = 1.2: phase 1 at (0.5, 0), phase 2 at (0, 0.5), blended by the
    // fraction 0.2. Two phases use t itself as the progress, and counts of 1 and 3 give zeros.
    const struct {
        float t;
        int count;
        Engine::Vector4 offsets;
        float progress;
    } cases[] = {
        {0.3f, 4, {0.5f, 0.0f, 0.0f, 0.5f}, 1.2f},  // phase 1 blends into phase 2
        {0.8f, 4, {0.5f, 0.5f, 0.0f, 0.0f}, 3.2f},  // phase 3 blends into phase 0
        {0.0f, 4, {0.0f, 0.0f, 0.5f, 0.0f}, 0.0f}, {0.3f, 2, {0.0f, 0.0f, 0.5f, 0.0f}, 0.3f},
        {0.3f, 1, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f}, {0.3f, 3, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const auto& phase : cases) {
        // Starting from -1 shows that progress is written even for the counts that have no blend.
        float progress = -1.0f;
        EXPECT_EQ(DayNight::PhaseOffsets(phase.t, phase.count, progress), phase.offsets)
            << phase.t << " " << phase.count;
        EXPECT_NEAR(progress, phase.progress, 1e-5f);
    }
}

/// The pass scene with a quad before the camera whose baked light comes from a two-phase atlas, red on the left
/// half and blue on the right.
class DayNightTest : public SrpEngine::Testing::PassSceneTest {
protected:
    DayNightTest() {
        RegisterAtmosphereTypes(types);
        AllowFeature("SrpEngine.Lightmap.DayNight");
        auto atlas = Engine::Create<Engine::Texture2D>(2, 1, Engine::TextureFormat::RGBA32, false);
        // Point filtering keeps the two texels pure, so a mixed colour can come only from blending
        // phases.
        atlas->SetFilter(Engine::FilterMode::Point);
        atlas->SetPixel(0, 0, Color(1, 0, 0, 1));
        atlas->SetPixel(1, 0, Color(0, 0, 1, 1));
        atlas->Apply();
        Engine::Service<Engine::LightmapSettings>().lightmaps = {{atlas, {}}};
        roof->SetEnabled(false);
        ground->SetLightmapIndex(0);
        ground->SetLightmapScaleOffset({0.5f, 1.0f, 0.0f, 0.0f});
        auto mesh = Engine::Ref<Engine::Mesh>(ground->GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh());
        // One lightmap coordinate for the whole quad: u = 0.25 x 0.5 = 0.125 reads the red texel,
        // and the second phase's offset of 0.5 moves it to 0.625, the blue one.
        mesh->SetUVs(1, {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}});

        dayObject = Engine::GameObject::Create("DayNight");
        // Inactive until a test is ready, so the component starts with its fields filled in.
        dayObject->SetActive(false);
        day = dayObject->AddComponent<DayNightStartup>();
        // With the clock stopped, the progress that GroundAt sets stays put through the frame.
        day->isUpdate = false;
        day->sunLight = sun;
        day->mainLightIntensity = Engine::Curve::Constant(0.0f);
    }

    Color GroundAt(float progress) {
        day->dayNightProg = progress;
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(32, 16);
    }

    Engine::Ref<Engine::GameObject> dayObject;
    Engine::Ref<DayNightStartup> day;
};

TEST_F(DayNightTest, BlendsTheAtlasPhasesOverTheDay) {
    // No direct sunlight, so the red and blue measured here come from the lightmap.
    sun->intensity = 0.0f;
    const Color plain = GroundAt(0.0f);
    EXPECT_GT(plain.r, 0.3f);  // without the feature the lightmap is read as it is: the left half
    EXPECT_LT(plain.b, 0.05f);

    dayObject->SetActive(true);
    const Color morning = GroundAt(0.0f);
    const Color noon = GroundAt(0.5f);
    // Just short of a full day, where the blend is almost entirely the second phase.
    const Color evening = GroundAt(0.999f);
    EXPECT_GT(morning.r, 0.3f);
    EXPECT_LT(morning.b, 0.05f);
    EXPECT_NEAR(noon.r, noon.b, 0.05f);
    EXPECT_GT(evening.b, 0.3f);
    EXPECT_LT(evening.r, 0.05f);
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_DayNightLightmapUVs"), Engine::Vector4(0, 0, 0.5f, 0));
    EXPECT_FLOAT_EQ(sun->intensity, 0.0f);
}

TEST_F(DayNightTest, RunsItsClockAndGivesTheFogBackWhenDisabled) {
    // Has to be set before the object is activated, since this is the colour that must come back
    // when it is disabled.
    Engine::Service<Engine::RenderSettings>().fogColor = Color(0.1f, 0.2f, 0.3f, 1);
    day->isUpdate = true;
    day->nfFog.SetKeys({{0.0f, Color(1, 1, 0, 1)}}, {});
    dayObject->SetActive(true);
    runtime.StepFrames(50);
    // 50 frames of 0.02 s at 10 day-seconds each.
    EXPECT_NEAR(day->dayNightTime, 10.0f, 1e-3f);
    // The progress is the share of an 1800-second day: 10 / 1800 is about 0.0056.
    EXPECT_NEAR(day->dayNightProg, 10.0f / 1800.0f, 1e-6f);
    EXPECT_EQ(Engine::Service<Engine::RenderSettings>().fogColor, Color(1, 1, 0, 1));
    dayObject->SetActive(false);
    EXPECT_EQ(Engine::Service<Engine::RenderSettings>().fogColor, Color(0.1f, 0.2f, 0.3f, 1));

    // A day of no length stands at its start instead of putting NaN into the light.
    day->timeLength = 0.0f;
    // A constant of 2 differs from the earlier 0, so the check below shows that the light was
    // really written; a NaN would fail the comparison.
    day->mainLightIntensity = Engine::Curve::Constant(2.0f);
    dayObject->SetActive(true);
    Frame();
    EXPECT_EQ(sun->intensity, 2.0f);
    EXPECT_FALSE(std::isnan(Engine::Shader::GetGlobalFloat("_DayNightTime")));
}

}  // namespace
}  // namespace SrpEngine::Lightmap
