#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/environment/post/DistortCom.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::Testing {
namespace {

/// The post scene; the roof's edges are the sharp lines that the effects bend and smear.
class BlurAndDistortionTest : public PostSceneTest {
protected:
    BlurAndDistortionTest() { roof->SharedMaterial()->SetColor("_Color", {0.05f, 0.05f, 0.05f, 1.0f}); }

    /// A row through the roof.
    int RoofRow() {
        const Engine::Vector3 screen = camera->WorldToScreenPoint({0.0f, 3.0f, 0.0f});
        return static_cast<int>(screen.y);
    }
};

TEST_F(BlurAndDistortionTest, TheWaveSwaysThePictureOnEveryCameraKindThatHasPostProcessing) {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;  // No distortion bit.
    const auto plain = Picture();
    const auto wave = Add<Distortion>();
    wave->mode.SetValue(DistortionMode::Wave);
    wave->waveStrength.SetValue(8.0f);
    const auto swayed = Picture();
    EXPECT_GT(Difference(*plain, *swayed), 0.5f);

    wave->waveStrength.SetValue(0.0f);  // Inactive: the composite does not run.
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);
    wave->waveStrength.SetValue(8.0f);
    asset->postProcessing.scenePostProcessing = 0;
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);
}

TEST_F(BlurAndDistortionTest, TheRadialBlurSmearsTheEdgesAwayFromItsCentreAndSwitchesItsRippleOffOnTheSharedMaterial) {
    asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::RadiaBlur;
    const int row = RoofRow();
    const float sharp = Sharpness(Row(*Picture(), row));
    ASSERT_GT(sharp, 1.0f);

    const auto blur = Add<RadiaBlur>();
    blur->blurFactor.SetValue(0.1f);
    EXPECT_LT(Sharpness(Row(*Picture(), row)), sharp * 0.6f);

    const Engine::Ref<Engine::Material>& material = resources->postMaterials.radiaBlurMat;
    blur->distortStrength.SetValue(0.5f);
    Frame();
    EXPECT_TRUE(material->IsKeywordEnabled("_DISTORTION"));
    blur->distortStrength.SetValue(0.0f);
    Frame();
    EXPECT_FALSE(material->IsKeywordEnabled("_DISTORTION"));
}

TEST_F(BlurAndDistortionTest, TheMotionBlurSmearsTheEdgesAndReadsWhatTheRadialBlurLeft) {
    asset->postProcessing.scenePostProcessing =
        PipelinePostProcessingSetting::RadiaBlur | PipelinePostProcessingSetting::MotionBlur;
    const int row = RoofRow();
    const float sharp = Sharpness(Row(*Picture(), row));

    const auto streaks = Add<MotionBlur>();
    streaks->blurSpread.SetValue(1.0f);
    streaks->waveStrength.SetValue(10.0f);
    const float motion = Sharpness(Row(*Picture(), row));
    EXPECT_LT(motion, sharp * 0.7f);

    const auto radial = Add<RadiaBlur>();
    radial->blurFactor.SetValue(0.1f);
    const float both = Sharpness(Row(*Picture(), row));
    streaks->waveStrength.SetValue(0.0f);
    const float radialOnly = Sharpness(Row(*Picture(), row));
    EXPECT_LT(both, std::min(motion, radialOnly) * 0.95f);  // Each smears what the other left.
}

/// The post scene with a distorting plane in front of the left half of the roof, and the scene distortion's switch
/// on in the game's features settings.
class SceneDistortTest : public BlurAndDistortionTest {
protected:
    SceneDistortTest() {
        settings = Engine::Create<QVFeaturesSettings>();
        settings->sceneDistortSetting.enable = true;
        asset->featuresSetting = settings;
        asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);

        auto haze = Lit({1, 1, 1, 0.0f});
        haze->SetRenderQueue(3000);
        hazePlane = AddPlane("haze", {-1.0f, 3.2f, 0.0f}, 1.0f, haze);
        hazePlane->SetRenderingLayerMask(16);

        auto distortMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/SceneDistort"));
        distortMaterial->SetFloat("_Strength", 0.05f);
        holder = Engine::GameObject::Create("distort");
        holder->SetActive(false);
        distort = holder->AddComponent<Game::DistortCom>();
        distort->material = distortMaterial;
    }

    Engine::Ref<QVFeaturesSettings> settings;
    Engine::Ref<Engine::MeshRenderer> hazePlane;
    Engine::Ref<Engine::GameObject> holder;
    Engine::Ref<Game::DistortCom> distort;
};

TEST_F(SceneDistortTest, TheMaskedPartOfThePictureIsBentAndTheRestKept) {
    const auto plain = Picture();
    holder->SetActive(true);
    ASSERT_TRUE(distort->MaskTexture());
    EXPECT_EQ(distort->MaskTexture()->Width(), kSize / 2);  // Half the camera's size by default.
    const auto bent = Picture();
    const int row = RoofRow();
    const int middle = static_cast<int>(camera->WorldToScreenPoint({0.0f, 3.0f, 0.0f}).x);
    EXPECT_GT(Difference(*plain, *bent, 0, row - 4, middle - 1, row + 4), 0.3f);  // The left edge of the roof,
    EXPECT_LT(Difference(*plain, *bent, middle + 2, 0, kSize, kSize), 0.01f);     // nothing on the right.

    // Nothing on the distorting layer: the mask is cleared, and the picture stays as it was.
    hazePlane->SetEnabled(false);
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);

    // Switched off, it lets its mask go and draws nothing.
    hazePlane->SetEnabled(true);
    holder->SetActive(false);
    EXPECT_FALSE(distort->MaskTexture());
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);
}

TEST_F(SceneDistortTest, ItsSwitchRowAndAMissingMaterialLeaveThePictureAlone) {
    const auto plain = Picture();
    settings->sceneDistortSetting.enable = false;
    holder->SetActive(true);
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);

    // Without a material only the mask is drawn.
    holder->SetActive(false);
    settings->sceneDistortSetting.enable = true;
    const auto bare = Engine::GameObject::Create("bare")->AddComponent<Game::DistortCom>();
    EXPECT_LT(Difference(*plain, *Picture()), 0.01f);
    const Engine::Vector3 haze = camera->WorldToScreenPoint({-1.0f, 3.2f, 0.0f});
    Engine::Graphics::SetRenderTarget(bare->MaskTexture());
    const auto mask = ReadBack();
    EXPECT_GT(mask->GetPixel(static_cast<int>(haze.x) / 2, static_cast<int>(haze.y) / 2).r, 0.5f);
    EXPECT_EQ(mask->GetPixel(kSize / 2 - 1, 1).r, 0.0f);  // Cleared where nothing distorts.
}

}  // namespace
}  // namespace SrpEngine::Testing
