/*
 * Drives a scene-wide gradient effect frame by frame and checks how far its edge has travelled,
 * then what it does to a rendered pixel. The fixture fixes the frame step and puts the effect on
 * an inactive object, so a test can set fields first and start the effect by activating it. The
 * distance carries over between frames, so the order of steps and checks matters.
 */
#include "engine/base/Time.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/SceneEffectGradientSetting.h"

namespace SrpEngine {
namespace {

class SceneGradientTest : public Testing::PassSceneTest {
protected:
    SceneGradientTest() {
        RegisterAtmosphereTypes(types);
        AllowFeature("SrpEngine.SceneEffectGradientSetting");
        Engine::Service<Engine::Time>().SetFrameStep(1.0 / 30.0);
        gradientObject = Engine::GameObject::Create("Wave");
        gradientObject->SetActive(false);
        gradient = gradientObject->AddComponent<SceneEffectGradientSetting>();
    }

    Engine::Ref<Engine::GameObject> gradientObject;
    Engine::Ref<SceneEffectGradientSetting> gradient;
};

TEST_F(SceneGradientTest, TheEdgeAcceleratesOutwardAndEasesBackInward) {
    gradientObject->SetActive(true);
    Frame();
    EXPECT_NEAR(gradient->edgeMoveDistance, 1.0f / 900.0f, 1e-6f);  // a frame after the start
    runtime.StepFrames(29);
    // The sum of (k / 30)^2 for k = 1 to 30.
    EXPECT_NEAR(gradient->edgeMoveDistance, 10.505f, 0.05f);
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_SceneGradRangeData"),
              Engine::Vector4(gradient->edgeMoveDistance, 10.0f, 2.0f, 1.0f));

    // Reversing puts the edge at 2000 on the next frame, and from there a frame closes 1/30 of the
    // gap to 0.001. After 301 such frames about 0.07 is left, hence the bound of 1.
    gradient->isReverse = true;
    Frame();
    EXPECT_FLOAT_EQ(gradient->edgeMoveDistance, 2000.0f);
    Frame();
    EXPECT_NEAR(gradient->edgeMoveDistance, 2000.0f - (2000.0f - 0.001f) / 30.0f, 0.01f);
    runtime.StepFrames(300);
    EXPECT_GE(gradient->edgeMoveDistance, 0.0f);
    EXPECT_LT(gradient->edgeMoveDistance, 1.0f);
}

TEST_F(SceneGradientTest, StartingInwardKeepsTheEdgeAtTheCentre) {
    // With no outward run before it, the reversed start must not jump out to 2000 as it does in
    // the test above.
    gradient->isReverse = true;
    gradientObject->SetActive(true);
    runtime.StepFrames(10);
    EXPECT_LE(gradient->edgeMoveDistance, 0.001f);
    gradientObject->SetActive(false);
    EXPECT_FALSE(Engine::Shader::GlobalKeyword(Engine::PropertyId("ENABLE_SCENE_GRADIENT")));
}

TEST_F(SceneGradientTest, TintsAndGreysWhatTheEdgeHasPassed) {
    sun->intensity = 0.6f;
    Frame();
    Engine::Graphics::SetRenderTarget(target);
    const Engine::Color before = ReadBack()->GetPixel(32, 16);
    gradient->sceneColor = Engine::Color(1, 0, 0, 1);
    gradient->edgeColor = Engine::kBlack;
    gradient->edgeMoveSpeed = 1000.0f;
    gradientObject->SetActive(true);
    runtime.StepFrames(3);
    Engine::Graphics::SetRenderTarget(target);
    const Engine::Color after = ReadBack()->GetPixel(32, 16);
    EXPECT_GT(after.r, after.g + 0.2f);
    EXPECT_NEAR(after.g, 0.0f, 0.02f);
    // Gives the green check its meaning: the pixel had clear green before the effect, so its
    // absence afterwards comes from the gradient.
    EXPECT_GT(before.g, 0.2f);
}

}  // namespace
}  // namespace SrpEngine
