/*
 * Renders small scenes and checks how visible lights are divided into one main light and up to 32
 * additional ones. Each test arranges lights, draws a frame, then compares what a probe recorded
 * during the frame with the shader keywords, constants or pixels left after it. Second frames in
 * some tests show that nothing set for the earlier one lingers.
 */
#include "PassSceneTest.h"
#include "render/core/passes/ForwardLight.h"

namespace SrpEngine::Testing {
namespace {

class ForwardLightTest : public PassSceneTest {
protected:
    ForwardLightTest() {
        AllowFeature("SrpEngine.Testing.Probe");
        Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    }
    // The probe is registered by address and is a member of this fixture, so it has to be
    // unregistered before the members are destroyed.
    ~ForwardLightTest() override { Features::Instance().RemoveFeature(&probe); }

    Engine::Ref<Engine::Light> AddLight(Engine::LightType type, const Engine::Vector3& position, float intensity) {
        const auto object = Engine::GameObject::Create("light");
        object->GetTransform().SetPosition(position);
        // Turns the light straight down, which matters for directional lights. A point light
        // shines the same either way.
        object->GetTransform().SetEulerAngles({90, 0, 0});
        auto light = object->AddComponent<Engine::Light>();
        light->type = type;
        light->intensity = intensity;
        light->range = 3.0f;
        return light;
    }

    std::vector<int> indexMap;
    // Neither -2 here nor -1 below is a value the tests expect, so a frame in which the probe did
    // not run cannot pass. A main light of -1 means there is none.
    int mainLight = -2;
    int additional = -1;
    Probe probe{[this](PipelineContext& context) {
        // Copies the map during the frame, so the test can read it once the frame is over.
        indexMap = context.cullingResults->LightIndexMap();
        mainLight = context.mainLightIndex;
        additional = context.additionalLightCount;
    }};
};

TEST_F(ForwardLightTest, APointLightAloneLightsItsSurroundingsAsAnAdditionalLight) {
    sun->GetGameObject().SetActive(false);
    AddLight(Engine::LightType::Point, {4, 1, 2}, 2.0f);
    Frame();
    EXPECT_EQ(mainLight, -1);
    EXPECT_EQ(additional, 1);
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("_ADDITIONAL_LIGHTS"));
    // The first spot is 1 below the light, within its range of 3. The second is about 9.9 away and
    // gets nothing from it.
    const float near = Brightness(PixelAt({4, 0, 2}));
    const float far = Brightness(PixelAt({-5, 0, -2}));
    EXPECT_GT(near, far + 0.5f);
}

TEST_F(ForwardLightTest, TheMainLightLeavesTheIndexMapAndTheLightsAfterItMoveDown) {
    AddLight(Engine::LightType::Point, {4, 1, 2}, 1.0f);
    AddLight(Engine::LightType::Point, {-4, 1, 2}, 1.0f);
    Frame();
    ASSERT_GE(mainLight, 0);
    ASSERT_EQ(indexMap.size(), 3u);
    EXPECT_EQ(additional, 2);
    int slot = 0;
    for (int light = 0; light < 3; ++light) {
        // The slot advances only for lights other than the main one. With the main light at index
        // 1, the map reads 0, -1, 1.
        EXPECT_EQ(indexMap[static_cast<size_t>(light)], light == mainLight ? -1 : slot++);
    }
    // Without lights of its own, the next frame starts from cleared constants.
    for (Engine::Light* light : std::vector<Engine::Light*>(Engine::Light::EnabledLights())) {
        // The loop walks a copy, so it holds even if switching a light off changes the list of
        // enabled ones.
        light->GetGameObject().SetActive(false);
    }
    Frame();
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("_ADDITIONAL_LIGHTS"));
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_MainLightColor"), Engine::Vector4(0.0f));
}

TEST_F(ForwardLightTest, AtMostThirtyTwoLightsTakeSlotsAndTheRestLeaveTheIndexMap) {
    sun->GetGameObject().SetActive(false);
    for (int light = 0; light < 40; ++light) {
        if (light == 35) {
            AddLight(Engine::LightType::Directional, {0, 5, 0}, 1.0f);
            continue;
        }
        // Eight lights to a row: light 10 stands at x = 2 - 3.5 = -1.5 and z = 1.
        AddLight(Engine::LightType::Point, {static_cast<float>(light % 8) - 3.5f, 1, static_cast<float>(light / 8)},
                 0.1f);
    }
    Frame();
    EXPECT_EQ(mainLight, 35);
    EXPECT_EQ(additional, 32);
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_AdditionalLightsCount").x, 32.0f);
    ASSERT_EQ(indexMap.size(), 40u);
    for (int light = 0; light < 40; ++light) {
        // Light 35 is the main light and comes after the slots run out, so lights 0 to 31 keep
        // their own index. Of the 39 others, seven are left over and get -1, as does the main
        // light.
        EXPECT_EQ(indexMap[static_cast<size_t>(light)], light < 32 ? light : -1) << "light " << light;
    }
}

TEST_F(ForwardLightTest, OnlyAShadowedSubtractiveMixedSunTurnsOnSubtractiveLightingUntilTheNextFrame) {
    sun->lightmapBakeType = Engine::LightmapBakeType::Mixed;
    sun->mixedLightingMode = Engine::MixedLightingMode::Subtractive;
    Frame();
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("_MIXED_LIGHTING_SUBTRACTIVE"));

    // Only the light's shadows change; the mixed subtractive setup stays. The keyword from the
    // frame before must therefore be cleared.
    sun->shadows = Engine::LightShadows::None;
    Frame();
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("_MIXED_LIGHTING_SUBTRACTIVE"));
}

}  // namespace
}  // namespace SrpEngine::Testing
