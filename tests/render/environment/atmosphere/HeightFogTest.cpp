/*
 * Renders a level view over the ground and compares a near and a far point to see where height fog
 * appears. One fixture covers screen fog drawn with a material, through two different components,
 * and a derived one covers fog that the scene's lit materials apply from global shader values.
 * Both hang their component on an inactive holder, and activating it is what starts the fog.
 * Pictures taken before and after the fog serve as the reference for the unfogged scene.
 */
#include <functional>

#include "render/environment/atmosphere/AtmosphereSides.h"
#include "render/environment/atmosphere/HightFog.h"

namespace SrpEngine::Testing {
namespace {

using SrpFeatures::Testing::AtmosphereSceneTest;

/// The atmosphere scene looking level over the ground toward the horizon; the height fog holder is inactive.
class HeightFogTest : public AtmosphereSceneTest {
protected:
    HeightFogTest() {
        holder = Engine::GameObject::Create("Fog");
        // Inactive first, so that a component can be added and given its material before it
        // starts.
        holder->SetActive(false);
        fogMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/HeightFog"));
        fogMaterial->SetColor("_HeightFogColor", {1.0f, 0.0f, 0.0f, 1.0f});
        fogMaterial->SetVector("_HeightFogParams", {0.0f, 5.0f, 5.0f, 12.0f});
    }

    /// Near and far points of the ground, in a picture.
    Engine::Color Near(const Engine::Texture2D& picture) const { return At(picture, {0.0f, 0.0f, -5.0f}); }
    Engine::Color Far(const Engine::Texture2D& picture) const { return At(picture, {0.0f, 0.0f, 6.0f}); }

    Engine::Ref<Engine::GameObject> holder;
    Engine::Ref<Engine::Material> fogMaterial;
};

TEST_F(HeightFogTest, EitherSidesScreenFogReddensTheFarGroundOnlyWhileSwitchedOn) {
    // The lambdas capture the fixture, not a particular holder, so each one adds its component to
    // whatever holder the loop has just created.
    const std::function<void()> makers[] = {
        [&] {
            const auto startup = holder->AddComponent<HightFogStartup>();
            startup->material1 = fogMaterial;
        },
        [&] { holder->AddComponent<SrpFeatures::SrpHightFog>()->material = fogMaterial; },
    };
    // Taken while no fog is active; the later comparisons rely on it.
    const auto plain = Picture();
    for (const auto& make : makers) {
        // The old holder is switched off before its reference is replaced, so that two fogs never
        // overlap in a picture.
        holder->SetActive(false);
        holder = Engine::GameObject::Create("Fog");
        holder->SetActive(false);
        make();
        holder->SetActive(true);
        const auto fogged = Picture();
        Keep(*fogged, "heightfog");
        // The fog is pure red, so red minus green measures it without depending on how bright the
        // ground is.
        EXPECT_GT(Far(*fogged).r - Far(*fogged).g, 0.6f);
        EXPECT_THAT(Near(*fogged), ::Testing::NearColor(Near(*plain)));
        holder->SetActive(false);
        EXPECT_LT(Difference(*Picture(), *plain), 0.02f);
    }
    // The game's fog follows its switch row; a fog without material copies nothing.
    holder = Engine::GameObject::Create("Fog");
    holder->SetActive(false);
    holder->AddComponent<HightFogStartup>()->material1 = fogMaterial;
    // Set before activation, so the fog meets a switched-off row from its first frame.
    switches->hightFog.enable = false;
    holder->SetActive(true);
    EXPECT_LT(Difference(*Picture(), *plain), 0.02f);
    switches->hightFog.enable = true;
    // The switch is on again here, so an unchanged picture is due to the missing material alone.
    holder->GetComponent<HightFogStartup>()->hightFog1->m_material = nullptr;
    EXPECT_LT(Difference(*Picture(), *plain), 0.02f);
}

/// Material height fog over the scene's own lit materials.
class MatHeightFogTest : public HeightFogTest {
protected:
    MatHeightFogTest() {
        // The base constructor has already made the inactive holder, so these values are in place
        // before the component is first enabled.
        fog = holder->AddComponent<SrpMatHeightFog>();
        fog->heightColor = {0.0f, 0.0f, 1.0f, 1.0f};
        fog->heightStart = 0.0f;
        fog->heightEnd = 5.0f;
        fog->depthStart = 5.0f;
        fog->depthEnd = 14.0f;
        fog->depthRate = 1.0f;
        fog->heightRate = 1.0f;
    }

    Engine::Ref<SrpMatHeightFog> fog;
};

TEST_F(MatHeightFogTest, PublishesItsValuesOnlyWhenMarkedDirtyAndFogsTheMainCameraOnly) {
    const auto plain = Picture();
    holder->SetActive(true);
    bool keywordInFrame = false;
    // The keyword is on only during the camera's rendering and off again after the frame, so it
    // has to be sampled from a feature inside the frame.
    Probe probe([&](PipelineContext&) { keywordInFrame = Engine::Shader::IsKeywordEnabled("ENABLE_HEIGHT_FOG"); });
    // Registered for both tags because the camera is retagged further down and the probe must run
    // there too.
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera | CameraTagFlag::Untagged,
                                    PassEvent::AfterRenderingTransparents);
    const auto fogged = Picture();
    Keep(*fogged, "matheightfog");
    EXPECT_TRUE(keywordInFrame);
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("ENABLE_HEIGHT_FOG"));
    EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_FogDepthEnd"), 14.0f);
    EXPECT_GT(Far(*fogged).b - Far(*fogged).r, 0.5f);
    EXPECT_THAT(Near(*fogged), ::Testing::NearColor(Near(*plain)));

    // Changing the field alone publishes nothing: the global stays at 14 until SetDirt, and the
    // following frame brings it to 100.
    fog->depthEnd = 100.0f;
    Frame();
    EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_FogDepthEnd"), 14.0f);
    fog->SetDirt();
    Frame();
    EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_FogDepthEnd"), 100.0f);

    // A camera that is not the main camera draws with the keyword off.
    camera->GetGameObject().SetTag("Untagged");
    // Preset to true, so that reading false proves the probe ran and saw the keyword off.
    keywordInFrame = true;
    const auto other = Picture();
    EXPECT_FALSE(keywordInFrame);
    EXPECT_LT(Difference(*other, *plain), 0.02f);
    // The probe is a local registered by address and has to leave the feature list before the test
    // ends.
    Features::Instance().RemoveFeature(&probe);

    // With the main tag restored, the last picture can be plain only because the holder is
    // inactive.
    camera->GetGameObject().SetTag("MainCamera");
    holder->SetActive(false);
    EXPECT_LT(Difference(*Picture(), *plain), 0.02f);
}

TEST_F(MatHeightFogTest, ScriptsChangeValuesAndMarkThemDirty) {
    holder->SetActive(true);
    // Lets the first publication pass, so that the dirty mark and the value 40 below come from the
    // script.
    Frame();
    Lua().SetGlobal("fog", Engine::Ref<Engine::Object>(fog.Get()));
    RunLua("fog.depthEnd = 40; fog:SetDirt()");
    EXPECT_TRUE(fog->IsDirt());
    Frame();
    EXPECT_FLOAT_EQ(Engine::Shader::GetGlobalFloat("_FogDepthEnd"), 40.0f);
    // A nil context must raise an error that names the class and the method instead of reaching
    // the method's body.
    EXPECT_THAT(LuaError("fog:Execute(1, nil)"),
                ::testing::AllOf(::testing::HasSubstr("SrpMatHeightFog"), ::testing::HasSubstr("Execute")));
    EXPECT_THAT(LuaError("fog:GetAttributeFlag(nil)"), ::testing::HasSubstr("GetAttributeFlag"));
}

}  // namespace
}  // namespace SrpEngine::Testing
