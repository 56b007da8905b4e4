/*
 * Checks VolumeCloudSetting in two ways: the quality it picks from the frame rate, and the pixels
 * it changes. The fixture prepares the cloud object but leaves it inactive, so each test decides
 * when the clouds start. The quality test fixes the frame length to simulate a frame rate, while
 * the drawing test compares pictures read back before and after the clouds are enabled.
 */
#include "engine/base/Time.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/VolumeCloudSetting.h"

namespace SRPWeatherSystem {
namespace {

/// The pass scene looking level from eye height over a box of cloud 6 x 3 x 6 standing 2 above the ground ahead.
class VolumeCloudTest : public SrpEngine::Testing::PassSceneTest {
protected:
    VolumeCloudTest() {
        SrpEngine::RegisterAtmosphereTypes(types);
        AllowFeature("SRPWeatherSystem.VolumeCloudSetting");
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({0, 0, 0});
        roof->SetEnabled(false);
        cloudObject = Engine::GameObject::Create("Clouds");
        cloudObject->SetActive(false);
        // Scaled about its centre, the box fills y from 2 to 5 and z from -1 to 5, so its near
        // face is 7 units ahead of the camera at z = -8.
        cloudObject->GetTransform().SetPosition({0, 3.5f, 2});
        cloudObject->GetTransform().SetLocalScale({6, 3, 6});
        cloud = cloudObject->AddComponent<VolumeCloudSetting>();
        cloud->cloudMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumeCloud"));
        cloud->topColor = Engine::Color(1, 1, 1, 1);
        cloud->botColor = Engine::Color(1, 1, 1, 1);
    }

    /// Enables the clouds and runs frames of a fixed length, giving the quality after each.
    std::vector<int> QualitiesAt(double frameSeconds, int frames) {
        Engine::Service<Engine::Time>().SetFrameStep(frameSeconds);
        // Runs a frame at the new length first, so the clouds start with it already in force.
        runtime.StepFrame();
        cloudObject->SetActive(true);
        std::vector<int> qualities;
        for (int i = 0; i < frames; ++i) {
            runtime.StepFrame();
            qualities.push_back(cloud->CurrentQuality());
        }
        return qualities;
    }

    Engine::Ref<Engine::GameObject> cloudObject;
    Engine::Ref<VolumeCloudSetting> cloud;
};

TEST_F(VolumeCloudTest, SettlesItsQualityFromTheFrameRateOfTheFirstSixtyFrames) {
    EXPECT_EQ(QualitiesAt(1.0 / 60.0, 3), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(cloud->downSample, 4);
    EXPECT_TRUE(cloud->enableRadial);

    // QualitiesAt only switches the object on, so it has to be inactive beforehand for the clouds
    // to start afresh.
    cloudObject->SetActive(false);
    EXPECT_EQ(QualitiesAt(1.0 / 20.0, 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(cloud->downSample, 8);
    EXPECT_FALSE(cloud->enableRadial);
    // Once fixed, a faster frame changes nothing.
    runtime.StepFrames(57);
    // The 3 frames above and these 57 make the 60 after which the quality is fixed.
    EXPECT_TRUE(cloud->StopDyFrame());
    Engine::Service<Engine::Time>().SetFrameStep(1.0 / 60.0);
    runtime.StepFrames(60);
    EXPECT_EQ(cloud->CurrentQuality(), 0);
    EXPECT_TRUE(cloud->StopDyFrame());

    cloudObject->SetActive(false);
    // Enabling again lifts the fixed state: the quality stood at 0 and now reads 2.
    EXPECT_EQ(QualitiesAt(1.0 / 30.0, 2), (std::vector<int>{2, 2}));
}

TEST_F(VolumeCloudTest, DrawsCloudsOnlyWhereTheRaysCrossTheBox) {
    Engine::Service<Engine::Time>().SetFrameStep(1.0 / 30.0);
    Frame();
    // ReadBack is given no target, so the one to read is bound just before it.
    Engine::Graphics::SetRenderTarget(target);
    const auto before = ReadBack();
    cloudObject->SetActive(true);
    Frame();
    Frame();
    Engine::Graphics::SetRenderTarget(target);
    const auto after = ReadBack();
    // The box's middle seen from the camera, and sky well beside it.
    const Engine::Vector3 middle = camera->WorldToScreenPoint({0, 3.5f, 2});
    const Engine::Color inside = after->GetPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_GT(Brightness(inside),
              Brightness(before->GetPixel(static_cast<int>(middle.x), static_cast<int>(middle.y))) + 0.5f);
    EXPECT_THAT(after->GetPixel(2, 60), ::Testing::NearColor(before->GetPixel(2, 60)));
    EXPECT_THAT(after->GetPixel(32, 4), ::Testing::NearColor(before->GetPixel(32, 4)));

    // Without a material the frame must still complete, with at least one message asking for it.
    cloud->cloudMaterial = {};
    Frame();
    EXPECT_GE(TakeLogs("请放入云材质"), 1);
}

}  // namespace
}  // namespace SRPWeatherSystem
