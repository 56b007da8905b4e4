/*
 * Drives the post effect helper on a camera whose volume holds a distortion and a depth of field,
 * both inactive, but no radial or motion blur. The tests call the helper from C++ and from Lua,
 * then look at the profile's components or at the log; no picture is compared.
 */
#include "render/environment/post/PostEffectHelper.h"
#include "render/environment/post/PostSceneTest.h"

namespace Game {
namespace {

class PostEffectHelperTest : public SrpEngine::Testing::PostSceneTest {
protected:
    // Both effects start inactive, so an active one later shows that the helper switched it on.
    PostEffectHelperTest() {
        wave = Add<SrpEngine::Distortion>();
        wave->mode.Override(SrpEngine::DistortionMode::Wave);
        wave->active = false;
        depth = Add<SrpEngine::DepthOfField>();
        depth->active = false;
        helper = camera->GetGameObject().AddComponent<PostEffectHelper>();
    }

    /// The profile's component as the camera's volume holds it now.
    template <class T>
    Engine::Ref<T> Live() {
        return SrpEngine::PostProcessing::GetProfileComponent<T>(camera.Get());
    }

    Engine::Ref<SrpEngine::Distortion> wave;
    Engine::Ref<SrpEngine::DepthOfField> depth;
    Engine::Ref<PostEffectHelper> helper;
};

TEST_F(PostEffectHelperTest, RunsATimedDistortionWave) {
    helper->StartDistortion(0.2f, 0.0f, 1.0f);
    const auto live = Live<SrpEngine::Distortion>();
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->active);
    EXPECT_FLOAT_EQ(live->waveStrength.Value(), 0.2f);
    // A frame lasts 0.02 s here. The strength falls evenly from 0.2 and is at 0.1 after 25 frames;
    // the 51st frame is the first beyond the second and ends the wave.
    runtime.StepFrames(25);  // half a second
    EXPECT_NEAR(live->waveStrength.Value(), 0.1f, 1e-4f);
    runtime.StepFrames(25);
    EXPECT_TRUE(live->active);  // the last frame within the second
    runtime.StepFrames(1);
    EXPECT_FALSE(live->active);

    // With a duration of 0 the wave still starts at the call and ends with the next frame.
    helper->StartDistortion(0.5f, 1.0f, 0.0f);
    EXPECT_TRUE(live->active);
    runtime.StepFrames(1);
    EXPECT_FALSE(live->active);
}

TEST_F(PostEffectHelperTest, SwitchesEffectsAndTellsOfMissingOnes) {
    helper->OpenDepthOfField(true, 2.0f, 9.0f, 1.2f);
    const auto liveDepth = Live<SrpEngine::DepthOfField>();
    EXPECT_TRUE(liveDepth->active);
    EXPECT_FLOAT_EQ(liveDepth->gaussianEnd.Value(), 9.0f);
    EXPECT_TRUE(liveDepth->gaussianEnd.overrideState);
    helper->SwitchDepthOfField(false);
    EXPECT_FALSE(liveDepth->active);

    // Switching off an effect that the profile lacks is silent; switching it on logs an error for
    // each call, hence two for RadiaBlur below.
    helper->OpenRadiaBlur(false, Engine::kBlack, {0.5f, 0.5f}, 0.05f, 0, 0, 0);
    helper->OpenMotionBlur(false, 0.5f, 1.0f);
    EXPECT_EQ(log.messages.size(), 0u);
    helper->OpenRadiaBlur(true, Engine::kBlack, {0.5f, 0.5f}, 0.05f, 0, 0, 0);
    helper->ActiveRadiaBlur(true);
    EXPECT_EQ(TakeLogs("该Volume缺少添加RadiaBlur，请找主美或者技术添加"), 2);
    helper->OpenMotionBlur(true, 0.5f, 1.0f);
    EXPECT_EQ(TakeLogs("该Volume缺少添加MotionBlur，请找主美或者技术添加"), 1);

    // This switches the volume component itself, not the single effects in its profile.
    helper->EnablePostEffect(false);
    EXPECT_FALSE(volume->Enabled());
    helper->EnablePostEffect(true);
    EXPECT_TRUE(volume->Enabled());
}

TEST_F(PostEffectHelperTest, ScriptsCallItAndNonFiniteTimesAreRefused) {
    Lua().SetGlobal("helper", Engine::Ref<Engine::Object>(helper.Get()));
    // The second call leaves out the numbers: it just switches the effect off, and the end of 20
    // from the first call stays.
    RunLua(R"(
        helper:OpenDepthOfField(true, 1, 20, 1.5)
        helper:OpenDepthOfField(false)
        helper:StartDistortion(0.2, 0, 1)
    )");
    EXPECT_FALSE(Live<SrpEngine::DepthOfField>()->active);
    EXPECT_FLOAT_EQ(Live<SrpEngine::DepthOfField>()->gaussianEnd.Value(), 20.0f);
    EXPECT_TRUE(Live<SrpEngine::Distortion>()->active);
    // In Lua 0 / 0 is NaN and math.huge is infinity; either has to raise an error in the script.
    EXPECT_NE(LuaError("helper:StartDistortion(0.2, 0, 0 / 0)"), "");
    EXPECT_NE(LuaError("helper:StartDistortion(0.2, math.huge, 1)"), "");
}

}  // namespace
}  // namespace Game
