/*
 * Renders two kinds of sky and reads pixels, material values and render settings back: a gradient
 * baked into a texture and drawn as the skybox, and a textured dome that takes the skybox's place.
 * The base fixture aims the camera upward and supplies picture helpers; the dome fixture builds on
 * it with an inactive dome and known fog values. Settings made on a component are mostly checked
 * after a frame has run, since that is when the gradient sky bakes its textures and updates its
 * keywords. Blending and atmosphere changes keep state between frames, so they have to be started
 * before they are advanced or undone.
 */
#include "engine/graphics/RenderSettings.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/BackgroundDome.h"
#include "render/environment/atmosphere/Sky.h"
#include "render/environment/atmosphere/SrpCreateMesh.h"

namespace Game {
namespace {

using Engine::Color;

/// The pass scene with the camera clearing to the skybox and looking up from the ground.
class SkyTest : public SrpEngine::Testing::PassSceneTest {
protected:
    SkyTest() {
        SrpEngine::RegisterAtmosphereTypes(types);
        camera->clearFlags = Engine::CameraClearFlags::Skybox;
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({-60, 0, 0});
        // With the camera pitched upward the roof could cover the sky pixels that the tests
        // sample.
        roof->SetEnabled(false);
    }

    // The frame has to be rendered before the read, and the target is bound again after it so that
    // the read is of the scene's picture.
    Engine::Ref<Engine::Texture2D> Picture() {
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    static Engine::Ref<Engine::Texture2D> Solid(const Color& color) {
        auto texture = Engine::Create<Engine::Texture2D>(2, 2, Engine::TextureFormat::RGBA32, false);
        texture->Fill(color);
        texture->Apply();
        return texture;
    }
};

// Allows about one and a half steps of an 8-bit channel (1/255 is about 0.0039), enough for
// rounding in the texture. Alpha is not compared.
MATCHER_P(Near8Bit, expected, "") {
    return std::abs(arg.r - expected.r) < 0.006f && std::abs(arg.g - expected.g) < 0.006f &&
           std::abs(arg.b - expected.b) < 0.006f;
}

TEST_F(SkyTest, ASteadyFrameWithSunMoonSpaceAndBlendLooksUpNoName) {
    const auto sky = Engine::GameObject::Create("Sky")->AddComponent<Sky>();
    sky->SkyboxShader = Engine::Shader::Find("Corvane/GradientSky");
    // Moon, space and blending are switched on so that their material updates run too; with the
    // default clear layers a name lookup in those paths would go unnoticed.
    sky->MoonAlpha = 0.5f;
    sky->SpaceAlpha = 0.5f;
    const Engine::Gradient dusk = Sky::DefaultGradient();
    sky->StartBlending(&dusk);
    sky->UpdateBlending(0.5f);
    // These frames come before the count is taken, so names resolved during setup and first use
    // don't count against the steady state.
    Frame();
    Frame();
    const auto& names = Engine::Service<Engine::ShaderNames>();
    const uint64_t before = names.Lookups();
    runtime.StepFrames(3);
    EXPECT_EQ(names.Lookups(), before);
}

TEST_F(SkyTest, BakesItsGradientAndDrawsItAsTheSkybox) {
    const auto object = Engine::GameObject::Create("Sky");
    const auto sky = object->AddComponent<Sky>();
    sky->SkyboxShader = Engine::Shader::Find("Corvane/GradientSky");
    sky->SunColor = Engine::kBlack;  // the scene's sun stands at the zenith
    const auto picture = Picture();
    const Engine::Ref<Engine::Texture2D>& baked = sky->MainTexture();
    ASSERT_TRUE(baked);
    ASSERT_EQ(baked->Height(), 32);
    // The texture's 32 texels cover the gradient from end to end, so texel i is the colour at i /
    // 31: texel 0 is at 0 and texel 31 at exactly 1. Dividing by 32 would never reach the last
    // colour.
    for (int i : {0, 15, 31}) {
        EXPECT_THAT(baked->GetPixel(0, i), Near8Bit(sky->SkyGradient.Evaluate(static_cast<float>(i) / 31.0f))) << i;
    }
    EXPECT_EQ(Engine::Service<Engine::RenderSettings>().skybox, sky->Material());
    // Looking up, the top of the picture is near the zenith's blue.
    const Color top = picture->GetPixel(32, 62);
    EXPECT_GT(top.b, top.r + 0.1f);

    // The new size is picked up by the next frame, which bakes the texture again at 64 texels.
    sky->TextureSize = EnumTextureSize::_64x1;
    Frame();
    EXPECT_EQ(sky->MainTexture()->Height(), 64);

    // The layers go off with a black sun, a clear moon and a clear starfield.
    const Engine::Material& material = *sky->Material();
    EXPECT_TRUE(material.IsKeywordEnabled("SUN_OFF"));
    EXPECT_TRUE(material.IsKeywordEnabled("MOON_OFF"));
    EXPECT_TRUE(material.IsKeywordEnabled("SPACE_OFF"));
    sky->MoonAlpha = 0.5f;
    Frame();
    EXPECT_TRUE(material.IsKeywordEnabled("MOON_ON"));
}

TEST_F(SkyTest, BlendsToASecondGradientUnderOutsideControl) {
    const auto sky = Engine::GameObject::Create("Sky")->AddComponent<Sky>();
    sky->SkyboxShader = Engine::Shader::Find("Corvane/GradientSky");
    // Both calls come before StartBlending, and they log the same message, hence a count of 2.
    // Starting with a null gradient logs its own message instead.
    sky->UpdateBlending(0.5f);
    sky->StopBlending();
    EXPECT_EQ(TakeLogs("【渐变天空盒】没有在blending状态"), 2);
    sky->StartBlending(nullptr);
    EXPECT_EQ(TakeLogs("【渐变天空盒】Gradient为null"), 1);

    Engine::Gradient red;
    // A single colour key makes the gradient red throughout, so whichever texel is read the
    // expected value is the same.
    red.SetKeys({{0.0f, Color(1, 0, 0, 1)}}, {});
    sky->StartBlending(&red);
    sky->UpdateBlending(0.25f);
    Frame();
    EXPECT_TRUE(sky->Material()->IsKeywordEnabled("BLEND_ON"));
    EXPECT_FLOAT_EQ(sky->Material()->GetFloat("_BlendFactor"), 0.25f);
    EXPECT_THAT(sky->BlendTexture()->GetPixel(0, 5), Near8Bit(Color(1, 0, 0, 1)));
    // Stopping does not fall back to the old gradient: the second one becomes the main one, and
    // the next frame shows red in the main texture.
    sky->StopBlending();
    Frame();
    EXPECT_FALSE(sky->IsBlending());
    EXPECT_THAT(sky->MainTexture()->GetPixel(0, 31), Near8Bit(Color(1, 0, 0, 1)));

    // With no shader, the enable that follows cannot produce a material. The component logs this
    // once and turns itself off, so later frames don't repeat the error.
    sky->SkyboxShader = {};
    sky->SetEnabled(false);
    sky->SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeLogs("无法创建天空盒材质"), 1);
    EXPECT_FALSE(sky->Enabled());
}

class BackgroundDomeTest : public SkyTest {
protected:
    BackgroundDomeTest() {
        domeObject = Engine::GameObject::Create("Dome");
        // Kept inactive until a test activates it, so the mesh, shader and textures are in place
        // before the dome starts.
        domeObject->SetActive(false);
        domeObject->AddComponent<Engine::MeshFilter>()->SetSharedMesh(QVCreateMesh::Create("Dome", 2, UVMode::Sphere));
        dome = domeObject->AddComponent<BackgroundDome>();
        dome->SkyDome = domeObject;
        dome->Shader = Engine::Shader::Find("Corvane/BackgroundDome");
        // Red is the texture on show and blue the one to change to; pure colours make it plain
        // which of them a pixel came from.
        dome->texture = Solid(Color(1, 0, 0, 1));
        dome->showTexture = dome->texture;
        dome->preTexture = Solid(Color(0, 0, 1, 1));
        Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
        settings.fogColor = Color(0, 0, 0, 1);
        settings.fogStartDistance = 10.0f;
        settings.fogEndDistance = 100.0f;
    }

    Engine::Ref<Engine::GameObject> domeObject;
    Engine::Ref<BackgroundDome> dome;
};

TEST_F(BackgroundDomeTest, DrawsInPlaceOfTheSkybox) {
    domeObject->SetActive(true);
    EXPECT_EQ(BackgroundDome::Instance(), dome.Get());
    EXPECT_THAT(Picture()->GetPixel(32, 62), ::Testing::NearColor(Color(1, 0, 0, 1)));
    // Deactivating has to clear both the instance and the skybox override, or the next frame's sky
    // would still refer to this dome.
    domeObject->SetActive(false);
    EXPECT_EQ(BackgroundDome::Instance(), nullptr);
    EXPECT_EQ(SrpEngine::Features::Instance().GetOVerrideSkybox(), nullptr);
}

TEST_F(BackgroundDomeTest, ChangesTheFogAndTheDomeAndGoesBack) {
    domeObject->SetActive(true);
    // Without a next texture a change that asks for one has nothing to fade to, so progress is at
    // its end, 1, at once.
    dome->preTexture = {};
    dome->ChangeSceneAtmosphere(Color(1, 1, 1, 1), 20.0f, 200.0f, true, false);
    EXPECT_EQ(dome->ColorPer(), 1.0f);  // nothing to change to
    const Engine::Ref<Engine::Texture> blue = Solid(Color(0, 0, 1, 1));
    dome->preTexture = blue;
    const Engine::Ref<Engine::Texture> red = dome->texture;

    dome->ChangeSceneAtmosphere(Color(1, 1, 1, 1), 20.0f, 200.0f, true, false);
    int frames = 0;
    // The frame cap ends the loop if progress stalls; the count is then 100 and fails the check
    // below it.
    while (dome->ColorPer() < 1.0f && frames < 100) {
        const float before = dome->ColorPer();
        runtime.StepFrame();
        ++frames;
        // The texture changes on the first frame past the middle, not before.
        EXPECT_EQ(dome->texture == blue, dome->ColorPer() > 0.5f) << frames;
        if (before <= 0.5f && dome->ColorPer() > 0.5f) {
            // The second half of the change fades the new texture in from 0 to 1: at a progress of
            // 0.52 the value is 2 * 0.02 = 0.04.
            EXPECT_NEAR(dome->Material()->GetFloat("_Transparency"), 2.0f * (dome->ColorPer() - 0.5f), 1e-5f);
        }
    }
    EXPECT_NEAR(frames, 50, 1);
    const Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
    EXPECT_THAT(settings.fogColor, ::Testing::NearColor(Color(1, 1, 1, 1)));
    EXPECT_NEAR(settings.fogStartDistance, 20.0f, 1e-3f);
    EXPECT_THAT(Picture()->GetPixel(32, 62), ::Testing::NearColor(Color(0, 0, 1, 1)));

    dome->RecoverSceneAtmosphere();
    // Going back runs over frames like the change did, and 60 is more than the roughly 50 that the
    // change took.
    runtime.StepFrames(60);
    EXPECT_EQ(dome->texture, red);
    EXPECT_THAT(settings.fogColor, ::Testing::NearColor(Color(0, 0, 0, 1)));
    EXPECT_NEAR(settings.fogEndDistance, 100.0f, 1e-3f);
}

TEST_F(BackgroundDomeTest, ScriptsDriveTheChangeAndTheirWritesReachTheMaterial) {
    domeObject->SetActive(true);
    Lua().SetGlobal("dome", Engine::Ref<Engine::Object>(dome.Get()));
    RunLua(R"(
        dome.brightness = 0.5
        dome:ChangeSceneAtmosphere(Engine.Color(1, 1, 1, 1), 20, 200, true, false)
    )");
    // No frame runs between the script and this check, so the write must reach the material during
    // the script's own calls.
    EXPECT_FLOAT_EQ(dome->Material()->GetFloat("_Brightness"), 0.5f);
    EXPECT_EQ(dome->ColorPer(), 0.0f);
    // Values that are not finite are refused with a script error, both for a property and for an
    // argument, and the refused factor keeps its old value of 1.
    EXPECT_NE(LuaError("dome.factor = 0 / 0"), "");
    EXPECT_NE(LuaError("dome:ChangeSceneAtmosphere(Engine.Color(1, 1, 1, 1), math.huge, 200, false, false)"), "");
    EXPECT_EQ(dome->factor, 1.0f);
    // Scripts hold no context of their own to hand the draw.
    for (const char* call : {"dome:Draw()", "dome:Draw(dome)"}) {
        EXPECT_THAT(LuaError(call),
                    testing::HasSubstr("BackgroundDome.Draw: argument 1: expected SrpEngine.PipelineContext"))
            << call;
    }
}

}  // namespace
}  // namespace Game
