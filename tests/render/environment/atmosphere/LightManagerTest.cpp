/*
 * Checks how a light manager turns the scene's directional lights into fixed shader arrays for
 * fog. OnStart collects the list of lights, and each pass then walks it and writes the enabled
 * ones into consecutive slots, uploading the arrays to a material. Most tests change lights
 * between passes and look at the slots, in the manager's own arrays or in the material. Others
 * cover the weight of a light by its place on screen, the extra values of a celestial light, and
 * the time vector. As in the fog profile tests, two parallel sets of classes run through the same
 * cases.
 */
#include "engine/scene/Scenes.h"
#include "render/environment/atmosphere/AtmosphereSides.h"

namespace SrpEngine::SrpFeatures::Testing {
namespace {

/// The atmosphere scene, whose own light shines straight down, and a fog material for the arrays.
template <class S>
class LightManagerTest : public AtmosphereSceneTest {
protected:
    LightManagerTest() {
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumetricFog"));
        // Unlike the white, intensity 1 defaults of added lights, so a slot's colour tells whose
        // light is in it.
        sun->color = {1.0f, 0.5f, 0.25f, 1.0f};
        sun->intensity = 2.0f;
    }

    Engine::Ref<Engine::Light> AddLight(const std::string& name, Engine::LightType type, bool enabled = true) {
        const auto object = Engine::GameObject::Create(name);
        const auto light = object->AddComponent<Engine::Light>();
        light->type = type;
        light->SetEnabled(enabled);
        return light;
    }

    /// One pass of the volumetric light's update, then the arrays as the material holds them.
    void Pass() { manager.UpdateShaderVariables(camera.Get(), *material); }
    // Reads the manager's array, not the material, with the light's intensity in w.
    Engine::Vector4 Color(int slot) const { return manager.lightColorsDir[static_cast<size_t>(slot)]; }

    typename S::Manager manager;
    Engine::Ref<Engine::Material> material;
};

TYPED_TEST_SUITE(LightManagerTest, BothSides);

TYPED_TEST(LightManagerTest, WritesTheEnabledDirectionalLightsOfTheListAndClearsTheSlotsTheyLeave) {
    const auto second = this->AddLight("second", Engine::LightType::Directional);
    const auto lateComer = this->AddLight("late", Engine::LightType::Directional, false);
    this->AddLight("lamp", Engine::LightType::Point);
    // The list is gathered here: the scene's light and the second one. The disabled light and the
    // point light are left out, hence 2.
    this->manager.OnStart();
    ASSERT_EQ(this->manager.Lights().size(), 2u);
    this->Pass();
    EXPECT_EQ(this->Color(0), Engine::Vector4(1.0f, 0.5f, 0.25f, 2.0f));
    EXPECT_EQ(this->Color(1), Engine::Vector4(1, 1, 1, 1));
    // Toward a light shining down.
    EXPECT_LT(glm::length(this->manager.lightPositionsDir[0] - Engine::Vector4(0, 1, 0, -1)), 1e-5f);
    // A light without a sun object gets 1 for power and multiplier; z is its shadow strength.
    EXPECT_EQ(this->manager.lightPowerDir[1], Engine::Vector4(1, 1, second->shadowStrength, 1));

    // The scene's light goes out: the second moves into slot 0 and slot 1 no longer lights the fog.
    this->sun->SetEnabled(false);
    lateComer->SetEnabled(true);  // not in the list: never written
    this->Pass();
    EXPECT_EQ(this->Color(0), Engine::Vector4(1, 1, 1, 1));
    EXPECT_EQ(this->Color(1), Engine::Vector4(0.0f));
    EXPECT_EQ(this->manager.lightVar1Dir[1], Engine::Vector4(0.0f));
    const Engine::PropertySheet& values = this->material->Values();
    const Engine::PropertySheet::Value* uploaded = values.Find(Engine::PropertyId("_AtmoDirLightColor"));
    ASSERT_NE(uploaded, nullptr);
    // 16 slots of 4 floats, so index 4 is the first component of slot 1.
    ASSERT_EQ(uploaded->count, 64u);
    EXPECT_EQ(values.Floats(*uploaded)[4], 0.0f);  // slot 1's red

    // The list kept its order, so the scene's light returns to slot 0 without another OnStart.
    this->sun->SetEnabled(true);
    this->Pass();
    EXPECT_EQ(this->Color(0), Engine::Vector4(1.0f, 0.5f, 0.25f, 2.0f));

    // A destroyed light, unlike a disabled one, is dropped from the list by the next pass.
    Engine::DestroyImmediate(Engine::Ref<Engine::GameObject>(&second->GetGameObject()));
    this->Pass();
    EXPECT_EQ(this->manager.Lights().size(), 1u);
    EXPECT_EQ(this->Color(1), Engine::Vector4(0.0f));
}

TYPED_TEST(LightManagerTest, WeighsALightByItsDistanceFromTheCentreOfTheView) {
    const auto light = this->AddLight("ahead", Engine::LightType::Directional);
    light->intensity = 3.0f;
    // The weight is the intensity times 1 - distance / 2, not below 0. With intensity 3, a
    // distance of 1 gives 1.5 and a distance of 2 gives 0; (3, 3) lies about 3.5 away and is held
    // at 0.
    const struct {
        Engine::Vector3 viewport;
        float weight;
    } cases[] = {
        {{0.5f, 0.5f, 10.0f}, 3.0f},
        {{1.5f, 0.5f, 10.0f}, 1.5f},  // a distance of 1
        {{0.5f, 2.5f, 10.0f}, 0.0f},  // of 2
        {{3.0f, 3.0f, 10.0f}, 0.0f},
    };
    for (const auto& entry : cases) {
        light->GetTransform().SetPosition(this->camera->ViewportToWorldPoint(entry.viewport));
        Engine::Vector4 viewport{0.0f};
        Engine::Vector4 var1{0.0f};
        // Called directly, without OnStart, since it needs nothing but the light and the camera.
        this->manager.SetShaderViewportPosition(*light, this->camera.Get(), viewport, var1);
        EXPECT_NEAR(viewport.w, entry.weight, 1e-4f) << entry.viewport.x << ", " << entry.viewport.y;
        EXPECT_NEAR(viewport.x, entry.viewport.x, 1e-4f);
        EXPECT_NEAR(viewport.z, 10.0f, 1e-3f);
    }
}

TYPED_TEST(LightManagerTest, ACelestialLightBrightensTowardTheHorizonAndTheSunReportsItsScreenPoint) {
    // Leaves slot 0 to the moon.
    this->sun->SetEnabled(false);
    const auto light = this->AddLight("moon", Engine::LightType::Directional);
    light->shadowStrength = 0.5f;
    light->GetTransform().SetForward({0, 0, 1});  // level: the horizon
    light->GetTransform().SetPosition(this->camera->ViewportToWorldPoint({0.25f, 0.75f, 20.0f}));
    // The template keyword is needed because the type of the light's owner depends on the type
    // parameter here.
    const auto celestial = light->GetGameObject().template AddComponent<typename TypeParam::SunObject>();
    celestial->ShaftMultiplier = 3.0f;
    celestial->HorizonMultiplier = {2.0f, 0.5f, 1.0f};
    celestial->LightPower = 4.0f;
    celestial->LightMultiplier = 2.0f;
    celestial->SetLight(light);
    TypeParam::Registry::Instance().Init(celestial);
    this->manager.OnStart();
    // A leftover value, so that the 0 expected below shows the pass really writes y.
    this->manager.lightVar1Dir[0].y = 7.0f;
    this->Pass();
    const Engine::Vector4 var1 = this->manager.lightVar1Dir[0];
    EXPECT_FLOAT_EQ(var1.z, 3.0f);
    // The boost of 2 exceeds the limit of 1 + 0.5, so 1.5 is stored.
    EXPECT_FLOAT_EQ(var1.w, 1.5f);  // 2 x 1 x 1, held to the intensity plus 0.5
    EXPECT_FLOAT_EQ(var1.y, 0.0f);  // the registered sun
    // Power, multiplier and shadow strength come from the celestial object and its light, in the
    // order that holds 1, 1 and the strength for an ordinary light.
    EXPECT_EQ(this->manager.lightPowerDir[0], Engine::Vector4(4.0f, 2.0f, 0.5f, 1.0f));
    // The pass also stores the screen point on the sun object itself, matching the viewport
    // position the light was placed at.
    EXPECT_NEAR(celestial->ViewportPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(celestial->ViewportPosition().y, 0.75f, 1e-4f);

    // Straight up, the boost is gone: the intensity stays.
    light->GetTransform().SetForward({0, -1, 0});
    this->Pass();
    EXPECT_FLOAT_EQ(this->manager.lightVar1Dir[0].w, 1.0f);
}

TYPED_TEST(LightManagerTest, SkipsLightsPastTheSixteenthAndWritesTheCloudShadowsOnce) {
    for (int i = 0; i < 17; ++i) {
        this->AddLight("light" + std::to_string(i), Engine::LightType::Directional);
    }
    this->manager.OnStart();
    // 17 added lights plus the scene's own. The list may be longer than the arrays, so the pass
    // must stop writing after slot 15.
    EXPECT_EQ(this->manager.Lights().size(), 18u);
    this->Pass();
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_GT(this->Color(slot).w, 0.0f) << slot;
    }
    EXPECT_FLOAT_EQ(this->material->GetFloat("_AtmoCloudGlobalShadow"), 1.0f);
    // Changed by hand after the first pass; a second write of the cloud shadows would replace it.
    this->material->SetFloat("_AtmoCloudGlobalShadow2", 0.25f);
    this->Pass();
    EXPECT_FLOAT_EQ(this->material->GetFloat("_AtmoCloudGlobalShadow2"), 0.25f);
}

TYPED_TEST(LightManagerTest, AnEmptyListIsReportedAndItsFirstSlotIsZero) {
    // OnStart is not called, so the list is empty. The old value shows that slot 0 is cleared and
    // not merely skipped.
    this->manager.lightColorsDir[0] = Engine::Vector4(1.0f);
    this->Pass();
    EXPECT_EQ(this->Color(0), Engine::Vector4(0.0f));
    EXPECT_EQ(this->TakeLogs("没有灯光，请检查"), 1);
}

TYPED_TEST(LightManagerTest, TheTimeVectorCountsFromTheLastSceneLoad) {
    // Supplies a scene of one template object for whatever name is asked, so Load needs no asset.
    Engine::Service<Engine::Scenes>().findScene = [](std::string_view name) -> Engine::Scenes::Builder {
        return [name = std::string(name)] {
            return std::vector<Engine::Ref<Engine::GameObject>>{Engine::GameObject::CreateTemplate(name)};
        };
    };
    // Frames before the load, which must not count toward the time below.
    this->runtime.StepFrames(7);
    Engine::Service<Engine::Scenes>().Load("Valley");
    this->runtime.StepFrame();
    this->runtime.StepFrames(510);
    TypeParam::Manager::SetGlobalShaders();
    // 510 frames of 0.02 s make 10.2 s in y, and x is a twentieth of it, 0.51. The 7 earlier
    // frames and the one that finishes the load add nothing.
    const Engine::Vector4 time = Engine::Shader::GetGlobalVector("_AtmoTime");
    EXPECT_NEAR(time.x, 0.51f, 1e-4f);
    EXPECT_NEAR(time.y, 10.2f, 1e-3f);
    EXPECT_EQ(time.z, 0.0f);
    EXPECT_EQ(time.w, 10.0f);
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures::Testing
