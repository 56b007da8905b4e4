/*
 * Exercises the older effect chain on the scene's camera: its on/off switches, the pictures it
 * renders, its baked colour curves, its tweens and the component that sets the switches by quality
 * level. The chain enables itself while a switch is on, so the tests never enable it directly.
 * Picture tests set a value first, then the switch, then render and compare single pixels with a
 * plain picture or with each other.
 */
#include "engine/tween/Tween.h"
#include "render/core/quality/QualityConfig.h"
#include "render/environment/post/PostEffects.h"
#include "render/environment/post/PostSceneTest.h"
#include "render/environment/post/QualityControlPostEffects.h"

namespace Game {
namespace {

using Engine::Color;
using testing::ElementsAre;

/// The post scene with a red ground, and the older effect chain on the camera, all its shaders assigned.
class PostEffectsTest : public SrpEngine::Testing::PostSceneTest {
protected:
    PostEffectsTest() {
        // The strong red makes a loss of colour measurable, as the red channel then stands well
        // above the green one.
        ground->SetSharedMaterial(Lit(Color(1, 0.2f, 0.2f, 1)));
        effects = camera->GetGameObject().AddComponent<PostEffects>();
        effects->downSampleShader = Engine::Shader::Find("Hidden/Corvane/LegacyDownSample");
        effects->brightPassShader = Engine::Shader::Find("Hidden/Corvane/LegacyBrightPass");
        effects->blurPassShader = Engine::Shader::Find("Hidden/Corvane/LegacyBlur");
        effects->combinePassShader = Engine::Shader::Find("Hidden/Corvane/LegacyCombine");
        effects->wavePassShader = Engine::Shader::Find("Hidden/Corvane/LegacyWave");
        effects->motionBlurPassShader = Engine::Shader::Find("Hidden/Corvane/LegacyMotionBlur");
    }

    Engine::Ref<PostEffects> effects;
};

TEST_F(PostEffectsTest, SwitchesItselfOnWhileAnEffectIsOn) {
    EXPECT_FALSE(effects->Enabled());
    effects->SetEnableSaturation(true);
    EXPECT_TRUE(effects->Enabled());
    EXPECT_FALSE(effects->RebuildPending());  // the enabling set the resources up
    effects->SetEnableSaturation(true);
    EXPECT_FALSE(effects->RebuildPending());  // the same value changes nothing
    // The chain is already enabled, so a further effect does not go through the enabling again;
    // the change is left pending instead.
    effects->SetEnableVignette(true);
    EXPECT_TRUE(effects->RebuildPending());
    effects->SetEnableSaturation(false);
    effects->SetEnableVignette(false);
    EXPECT_FALSE(effects->Enabled());

    // Without the combine shader the chain can't work: it logs this once and is disabled again,
    // although the bloom switch was set.
    effects->combinePassShader = {};
    effects->SetEnableBloom(true);
    EXPECT_EQ(TakeLogs("The system does not support the combine pass shader."), 1);
    EXPECT_FALSE(effects->Enabled());
}

TEST_F(PostEffectsTest, GreysDarkensAndReplacesThePicture) {
    const auto plain = Picture();
    const Color middle = plain->GetPixel(32, 20);
    // Makes sure that the pixel shows the red ground; on a grey one the test below would prove
    // nothing.
    ASSERT_GT(middle.r, middle.g + 0.2f);

    effects->saturation = 0.0f;
    effects->SetEnableSaturation(true);
    const auto grey = Picture();
    const Color greyed = grey->GetPixel(32, 20);
    EXPECT_NEAR(greyed.r, greyed.g, 0.02f);
    EXPECT_NEAR(greyed.g, greyed.b, 0.02f);

    effects->SetEnableSaturation(false);
    effects->vignetteIntensity = 1.0f;
    effects->SetEnableVignette(true);
    const auto vignette = Picture();
    // A vignette darkens towards the edges, so the corner has to lose brightness while the centre
    // keeps it.
    EXPECT_LT(Brightness(vignette->GetPixel(1, 1)), Brightness(plain->GetPixel(1, 1)) - 0.2f);
    EXPECT_NEAR(Brightness(vignette->GetPixel(32, 32)), Brightness(plain->GetPixel(32, 32)), 0.05f);

    // Motion blur takes the place of the rest: the colour comes back.
    effects->SetEnableMotionBlur(true);
    effects->SetEnableSaturation(true);
    // At strength 0 the blur itself leaves no trace. The vignette is still switched on, so the
    // corner pixel would be dark if it were applied.
    effects->motionBlurStrength = 0.0f;
    const auto motion = Picture();
    EXPECT_THAT(motion->GetPixel(1, 1), ::Testing::NearColor(plain->GetPixel(1, 1)));
}

TEST_F(PostEffectsTest, BakesTheCurvesIntoAStripAndTweensItsValues) {
    // A falling curve, 1 at the left and 0 at the right, so that row 0 can be told from the rows
    // of the other curves, which rise. It is set before the switch, as the strip is read straight
    // after it.
    effects->redChannelCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    effects->SetEnableColorCurve(true);
    const Engine::Ref<Engine::Texture2D>& strip = effects->CurveTexture();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Width(), 256);
    EXPECT_EQ(strip->Height(), 4);
    EXPECT_NEAR(strip->GetPixel(0, 0).r, 1.0f, 0.01f);
    EXPECT_NEAR(strip->GetPixel(128, 0).r, 0.5f, 0.01f);  // at x / 256
    EXPECT_NEAR(strip->GetPixel(128, 1).r, 0.5f, 0.01f);
    // The last texel samples 255 / 256, about 0.996, so the strip ends just short of the curve's
    // end.
    EXPECT_NEAR(strip->GetPixel(255, 2).r, 255.0f / 256.0f, 0.01f);
    EXPECT_TRUE(effects->CombineMaterial()->IsKeywordEnabled("_COLOR_CURVE"));

    effects->DoWave(0.5f, 0.2f);
    // 15 frames of 0.02 s make 0.3 s, past the tween's 0.2 s, so the strength rests at its target.
    runtime.StepFrames(15);
    EXPECT_FLOAT_EQ(effects->waveStrength, 0.5f);
    EXPECT_THROW(effects->DoBlurSpread(1.0f, std::nanf("")), Engine::Error);

    // A tween holds the component only weakly: it dies with it.
    effects->DoMotionBlurStrength(9.0f, 10.0f);
    Engine::Destroy(camera->GetGameObject().GetComponent<PostEffects>());
    runtime.StepFrames(2);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0u);
}

TEST_F(PostEffectsTest, TheQualityLevelFlipsItsSwitches) {
    effects->saturation = 0.0f;
    effects->vignetteIntensity = 1.0f;
    Engine::GameObject& holder = camera->GetGameObject();
    // Inactive while the lists are filled, so that the control finds them complete when it applies
    // the current level.
    holder.SetActive(false);
    auto control = holder.AddComponent<Corvane::QualityControlPostEffects>();
    // Each list is indexed by the level, and a level beyond a list's end counts as off: saturation
    // has two entries, so it is off at level 2.
    control->bloomEnabledLevels = {false, false, true};
    control->colorCurveEnabledLevels = {false, true, true};
    control->saturationEnabledLevels = {true, false};
    control->vignetteEnabledLevels = {false, true, true, false};
    holder.SetActive(true);  // created at level 0

    // Gives the switches in the order of the lists above: bloom, colour curve, saturation,
    // vignette.
    const auto switches = [&] {
        return std::vector<bool>{effects->EnableBloom(), effects->EnableColorCurve(), effects->EnableSaturation(),
                                 effects->EnableVignette()};
    };
    EXPECT_THAT(switches(), ElementsAre(false, false, true, false));
    const Color greyed = Picture()->GetPixel(32, 20);
    EXPECT_NEAR(greyed.r, greyed.g, 0.02f);

    Corvane::QualityConfig::SetQualityLevel(1);
    EXPECT_THAT(switches(), ElementsAre(false, true, false, true));
    const auto picture = Picture();
    // Level 1 turns saturation off and the vignette on: the ground is red again and the corner is
    // darker than the centre.
    EXPECT_GT(picture->GetPixel(32, 20).r, picture->GetPixel(32, 20).g + 0.2f);
    EXPECT_LT(Brightness(picture->GetPixel(1, 1)), Brightness(picture->GetPixel(32, 32)) - 0.2f);

    Corvane::QualityConfig::SetQualityLevel(2);
    EXPECT_THAT(switches(), ElementsAre(true, true, false, true));
    Corvane::QualityConfig::SetQualityLevel(3);  // beyond every list but the vignette's, whose entry is off
    EXPECT_THAT(switches(), ElementsAre(false, false, false, false));
    EXPECT_FALSE(effects->Enabled());

    // Gone, it no longer listens.
    Engine::DestroyImmediate(control);
    // Level 0 would switch saturation on if the destroyed control still reacted.
    Corvane::QualityConfig::SetQualityLevel(0);
    EXPECT_THAT(switches(), ElementsAre(false, false, false, false));
}

}  // namespace
}  // namespace Game
