#include "engine/graphics/TemporaryTextures.h"
#include "engine/object/ObjectStore.h"
#include "render/environment/atmosphere/AtmosphereSides.h"
#include "render/environment/atmosphere/SunDisc.h"

namespace SrpEngine::SrpFeatures::Testing {
namespace {

/// A sun object of one side standing 40 units from the camera a little above the horizon, 6 units wide, with a
/// dim orange light, the disc material and a volumetric-light settings object whose fog is thin and whose shafts
/// are strong; the start-up component that ties them is made inactive.
template <class S>
class VolumLightTest : public AtmosphereSceneTest {
protected:
    VolumLightTest() {
        const auto sunGameObject = Engine::GameObject::Create("SunObject");
        sunLight = sunGameObject->AddComponent<Engine::Light>();
        sunLight->type = Engine::LightType::Directional;
        sunLight->color = {1.0f, 0.6f, 0.2f, 1.0f};
        sunLight->intensity = 0.8f;
        sunGameObject->AddComponent<Engine::MeshFilter>();
        sunObject = sunGameObject->AddComponent<typename S::SunObject>();
        sunObject->material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/SunDisc"));
        const Engine::Vector3 toSun = Engine::Normalized(Engine::Vector3(0.15f, 0.12f, 1.0f));
        sunGameObject->GetTransform().SetPosition(Ahead(toSun, 40.0f));
        sunGameObject->GetTransform().SetForward(-toSun);
        sunGameObject->GetTransform().SetLocalScale(Engine::Vector3(6.0f));
        sunPoint = Ahead(toSun, 40.0f);

        startupObject = Engine::GameObject::Create("VolumeLight");
        startupObject->SetActive(false);
        settings = startupObject->AddComponent<typename S::Settings>();
        settings->materialFog = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumetricFog"));
        settings->materialBlur =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumetricFogBlur"));
        fogProfile = Engine::Create<typename S::FullScreenProfile>();
        fogProfile->FogDensity = 0.2f;
        fogProfile->SunShaftSampleCount = 16;
        fogProfile->SunShaftBrightness = 0.6f;
        settings->fogProfile = fogProfile;
        settings->FogColor = {0.2f, 0.2f, 0.3f, 1.0f};
        startup = startupObject->AddComponent<typename S::Startup>();
        startup->sunObject = sunObject;
        startup->volumLightObject = settings;
    }

    /// Takes the pass out of the frame, keeping the disc.
    void WithoutVolumetricLight() { settings->materialFog = nullptr; }

    Engine::Ref<Engine::Light> sunLight;
    Engine::Ref<typename S::SunObject> sunObject;
    Engine::Vector3 sunPoint{0.0f};
    Engine::Ref<Engine::GameObject> startupObject;
    Engine::Ref<typename S::Settings> settings;
    Engine::Ref<typename S::FullScreenProfile> fogProfile;
    Engine::Ref<typename S::Startup> startup;
};

TYPED_TEST_SUITE(VolumLightTest, BothSides);

TYPED_TEST(VolumLightTest, TheStartUpNamesTheSunAndDrawsItsDiscWhereItStands) {
    const auto plain = this->Picture();
    this->startupObject->SetActive(true);
    EXPECT_EQ(TypeParam::Registry::Instance().sunObject.Get(), this->sunObject.Get());
    this->WithoutVolumetricLight();
    const auto disc = this->Picture();
    this->Keep(*plain, "plain");
    this->Keep(*disc, "disc");
    const Engine::Color lit = this->At(*disc, this->sunPoint);
    // The light's colour times its intensity, tinted by nothing: a tint of white at full strength.
    EXPECT_THAT(lit, ::Testing::NearColor(Engine::Color(0.8f, 0.48f, 0.16f, lit.a)));
    EXPECT_LT(SrpEngine::Testing::PassSceneTest::Brightness(this->At(*plain, this->sunPoint)), 0.05f);
    // The ground in front of the sun is untouched.
    EXPECT_THAT(disc->GetPixel(32, 4), ::Testing::NearColor(plain->GetPixel(32, 4)));
    const Engine::Vector4 tint = this->sunObject->material->GetVector("_AtmoSunTintColor");
    EXPECT_EQ(tint, Engine::Vector4(1, 1, 1, 1));
    EXPECT_EQ(this->sunObject->material->GetVector("_AtmoSunDirectionDown"),
              Engine::Vector4(this->sunObject->GetTransform().Forward(), 0.0f));
}

TYPED_TEST(VolumLightTest, NoDiscWithoutMaterialOrLightAndATintOfNoStrengthKeepsItsColour) {
    this->startupObject->SetActive(true);
    this->WithoutVolumetricLight();
    const auto withDisc = this->Picture();
    const auto material = this->sunObject->material;
    this->sunObject->TintColor = {0.5f, 0.25f, 1.0f, 1.0f};
    this->sunObject->TintIntensity = 0.0f;
    const auto untinted = this->Picture();
    EXPECT_EQ(material->GetVector("_AtmoSunTintColor"), Engine::Vector4(0.5f, 0.25f, 1.0f, 0.0f));
    EXPECT_THAT(this->At(*untinted, this->sunPoint), ::Testing::NearColor(this->At(*withDisc, this->sunPoint)));

    this->sunObject->material = nullptr;
    const auto noMaterial = this->Picture();
    EXPECT_LT(SrpEngine::Testing::PassSceneTest::Brightness(this->At(*noMaterial, this->sunPoint)), 0.05f);
    // A sun object without a light draws nothing either, rather than reading one that is not there.
    this->sunObject->material = material;
    this->sunObject->light = nullptr;
    this->sunLight->SetEnabled(false);
    Engine::Destroy(this->sunLight);
    const auto noLight = this->Picture();
    EXPECT_LT(SrpEngine::Testing::PassSceneTest::Brightness(this->At(*noLight, this->sunPoint)), 0.05f);
}

TYPED_TEST(VolumLightTest, TheVolumetricLightBrightensTheSkyTowardTheSunAtEitherLevel) {
    this->startupObject->SetActive(true);
    this->sunObject->material = nullptr;  // the shafts alone
    this->settings->materialFog = nullptr;
    const auto bare = this->Picture();
    this->settings->materialFog =
        Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumetricFog"));
    const Engine::Vector3 awayFromSun = this->Ahead({-0.6f, 0.3f, 1.0f}, 100.0f);
    for (const int level : {1, 0}) {
        this->settings->vLLevel = level;
        const auto lit = this->Picture();
        this->Keep(*lit, "shafts" + std::to_string(level));
        const float nearSun = SrpEngine::Testing::PassSceneTest::Brightness(this->At(*lit, this->sunPoint));
        const float away = SrpEngine::Testing::PassSceneTest::Brightness(this->At(*lit, awayFromSun));
        EXPECT_GT(nearSun, SrpEngine::Testing::PassSceneTest::Brightness(this->At(*bare, this->sunPoint)) + 0.3f)
            << level;
        EXPECT_GT(nearSun, away + 0.2f) << level;
        // The released temporaries are poisoned black: a pass that read one after giving it back would show it.
        EXPECT_EQ(Engine::Service<Engine::TemporaryTextures>().InUseCount(), 0u) << level;
    }
}

TYPED_TEST(VolumLightTest, WithoutAFogProfileThePassStillDrawsAndWithoutItsSwitchRowNot) {
    this->startupObject->SetActive(true);
    this->sunObject->material = nullptr;
    this->settings->vLLevel = 1;
    const auto withProfile = this->Picture();
    // The material keeps the values the profile last wrote.
    this->settings->fogProfile = nullptr;
    const auto noProfile = this->Picture();
    EXPECT_LT(this->Difference(*noProfile, *withProfile), 0.02f);
    this->startupObject->SetActive(false);
    const auto off = this->Picture();
    EXPECT_GT(SrpEngine::Testing::PassSceneTest::Brightness(this->At(*noProfile, this->sunPoint)),
              SrpEngine::Testing::PassSceneTest::Brightness(this->At(*off, this->sunPoint)) + 0.1f);
    // Disabled, the registry still names the sun.
    EXPECT_EQ(TypeParam::Registry::Instance().sunObject.Get(), this->sunObject.Get());

    this->startupObject->SetActive(true);
    if constexpr (TypeParam::kGame) {
        this->asset->featuresSetting = Engine::Create<FeaturesSettings>();  // not the game's: no size row
    } else {
        auto& rows = this->PassSceneTest::profile->components;
        rows.erase(std::remove(rows.begin(), rows.end(), this->volumeLightRow), rows.end());
    }
    Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
    Engine::Service<Engine::RenderPipelines>().SetAsset(this->asset);
    const auto noRow = this->Picture();
    EXPECT_LT(this->Difference(*noRow, *off), 0.02f);
}

TYPED_TEST(VolumLightTest, TheTargetsTakeTheSizeSettingAsItStands) {
    this->Frame();  // the camera's size is known from the first frame on
    if constexpr (TypeParam::kGame) {
        this->switches->volumeLight.rtSize = RtDimensionSize::Percent30;
    } else {
        this->volumeLightRow->rtSize.SetValue(RtDimensionSize::Percent30);
    }
    int width = 0;
    int height = 0;
    RenderTextures::GetRenderTextureSize(RtDimensionSize::Percent30, width, height);
    const auto ofThatSize = [&] {
        int count = 0;
        for (const auto& texture : Engine::FindObjectsOfType<Engine::RenderTexture>()) {
            count += texture->Width() == width && texture->Height() == height ? 1 : 0;
        }
        return count;
    };
    const int before = ofThatSize();
    this->startupObject->SetActive(true);
    this->settings->vLLevel = 0;
    this->Frame();
    // Both targets, given back after the last pass and idle in the pool now.
    EXPECT_EQ(ofThatSize(), before + 2);
    EXPECT_EQ(Engine::Service<Engine::TemporaryTextures>().InUseCount(), 0u);
}

TYPED_TEST(VolumLightTest, ASecondCameraThatIsNotTheMainOneGetsNeitherDiscNorShafts) {
    this->startupObject->SetActive(true);
    this->camera->GetGameObject().SetTag("Untagged");
    const auto other = this->Picture();
    EXPECT_LT(SrpEngine::Testing::PassSceneTest::Brightness(this->At(*other, this->sunPoint)), 0.05f);
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures::Testing
