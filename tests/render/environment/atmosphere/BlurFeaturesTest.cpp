/*
 * Renders small frames with two blur features and measures how soft the edges in the read-back
 * picture are. The fixture builds a scene of one white square seen from above, runs a blur as a
 * camera feature for a single frame, and reduces a row of the result to brightness values.
 * Counting the in-between values then tells a copy from a light or a heavy blur. The second
 * feature is a component on an image object, so it is driven by changing its fields between
 * frames, and its methods are also called from Lua with bad arguments.
 */
#include "engine/ui/graphic/RawImage.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/QVBlur.h"
#include "render/environment/atmosphere/SrpUIBlur.h"

namespace SrpEngine {
namespace {

using Engine::Color;

/// The pass scene with a hard white square on black in the middle of the picture.
class BlurFeaturesTest : public Testing::PassSceneTest {
protected:
    // Hiding the ground and looking straight down at an unlit white roof leaves two brightness
    // levels in the picture, so an in-between value can be put down to the blur.
    BlurFeaturesTest() {
        RegisterAtmosphereTypes(types);
        resources->featureMaterials.uiBlur =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/UIBlur"));
        resources->featureMaterials.waveDistortion =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/WaveDistortion"));
        ground->SetEnabled(false);
        camera->GetTransform().SetPosition({0, 8, 0});
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        roof->SetSharedMaterial(Unlit(Engine::kWhite));
        // Half the frame size on each side, which is why the middle row is kSize / 4 and not kSize
        // / 2.
        snapshot = Engine::Create<Engine::RenderTexture>(kSize / 2, kSize / 2, 0);
        AllowFeature("SrpEngine.QVBlur");
    }

    static Engine::Ref<Engine::Material> Unlit(const Color& color) {
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", color);
        return material;
    }

    /// The snapshot's row through its middle, after a frame blurred with `count` levels.
    std::vector<float> BlurredRow(int count) {
        QVBlur blur("Snapshot");
        blur.SetValueAll(2.0f, count);
        blur.SetOverrideDestRt(Engine::RenderTargetIdentifier{snapshot});
        // The feature is registered by the address of a local, so it has to be removed before this
        // function returns, or the next frame would use a dead object.
        Features::Instance().AddFeature(&blur, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
        Frame();
        Features::Instance().RemoveFeature(&blur);
        // The frame leaves its own target selected, so the snapshot is selected before reading
        // back.
        Engine::Graphics::SetRenderTarget(snapshot);
        const auto picture = ReadBack();
        return Row(*picture, kSize / 4);
    }

    static std::vector<float> Row(const Engine::Texture2D& picture, int y) {
        std::vector<float> row;
        for (int x = 0; x < picture.Width(); ++x) {
            row.push_back(Brightness(picture.GetPixel(x, y)));
        }
        return row;
    }

    // Counts values strictly between 0.1 and 2.9, where white reads about 3. A row of 0, 0, 1.5,
    // 3, 3 gives 1, and a wider blur ramp gives more.
    static int Soft(const std::vector<float>& row) {
        return static_cast<int>(std::count_if(row.begin(), row.end(), [](float v) { return v > 0.1f && v < 2.9f; }));
    }

    Engine::Ref<Engine::RenderTexture> snapshot;
};

TEST_F(BlurFeaturesTest, BlursDownAndUpThePyramidIntoTheOwnersTarget) {
    const std::vector<float> sharp = BlurredRow(0);
    const std::vector<float> one = BlurredRow(1);
    const std::vector<float> three = BlurredRow(3);
    EXPECT_GT(*std::max_element(sharp.begin(), sharp.end()), 2.9f);  // the square, copied unblurred
    // The row crosses two edges of the square, which allows one in-between pixel at each even
    // without a blur.
    EXPECT_LE(Soft(sharp), 2);
    EXPECT_GT(Soft(one), Soft(sharp));
    EXPECT_GT(Soft(three), Soft(one));

    QVBlur held("Held");
    // Asking for 25 levels is held to the size of the pyramid. This blur is never registered, so
    // the limit applies as soon as the values are set.
    held.SetValueAll(1.0f, 25);
    EXPECT_EQ(held.Count(), QVBlur::kPyramidLevels);
}

TEST_F(BlurFeaturesTest, TheUiBlurShowsABlurredCopyUntilItsTextureGoes) {
    AllowFeature("SrpEngine.SrpFeatures.SrpUIBlur");
    auto checker = Engine::Create<Engine::Texture2D>(16, 16, Engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Squares of 4 texels: x = 3, y = 0 gives 0 and black, x = 4, y = 0 gives 1 and white.
            checker->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Engine::kWhite : Engine::kBlack);
        }
    }
    checker->Apply();
    camera->GetGameObject().SetTag("UICamera");
    const auto object = Engine::GameObject::Create("Blurred");
    const auto image = object->AddComponent<Engine::RawImage>();
    const auto blur = object->AddComponent<SrpFeatures::SrpUIBlur>();
    blur->texture = checker;
    blur->blurFactor = 8.0f;
    blur->waveStrength = 0.02f;
    blur->totalFactor = 1.0f;
    blur->waveWith = 0.5f;
    // The component makes its render texture and hands it to the image while a frame runs, so
    // neither can be checked before this.
    Frame();
    ASSERT_TRUE(blur->RenderTexture());
    EXPECT_EQ(image->GetTexture(), Engine::Ref<Engine::Texture>(blur->RenderTexture().Get()));
    Engine::Graphics::SetRenderTarget(blur->RenderTexture());
    const auto blurred = ReadBack();
    const std::vector<float> row = Row(*blurred, 6);
    EXPECT_GT(Soft(row), 4);  // the checker's hard edges are gone

    // Clearing the source takes effect in the next frame, which must drop the render texture and
    // also the image's reference to it.
    blur->texture = {};
    Frame();
    EXPECT_FALSE(blur->RenderTexture());
    EXPECT_FALSE(image->GetTexture());
}

TEST_F(BlurFeaturesTest, AScriptCallWithoutAContextIsAnErrorNamingTheMember) {
    const auto object = Engine::GameObject::Create("Blurred");
    const auto blur = object->AddComponent<SrpFeatures::SrpUIBlur>();
    // The scripts below find the component under this name, and the third one also passes it as an
    // object of the wrong type.
    Lua().SetGlobal("blur", Engine::Ref<Engine::Object>(blur.Get()));
    struct Case {
        const char* call;
        const char* error;
    };
    // Argument numbers leave out the object before the colon, so the context is argument 2 of
    // Execute and argument 1 of GetAttributeFlag. The cases cover a missing value, a table,
    // another engine object and, with 0 / 0, a NaN number.
    for (const Case& item : {
             Case{"blur:Execute(0)", "SrpUIBlur.Execute: argument 2: expected SrpEngine.PipelineContext"},
             Case{"blur:Execute(0, {})", "SrpUIBlur.Execute: argument 2: expected SrpEngine.PipelineContext"},
             Case{"blur:Execute(0, blur)", "SrpUIBlur.Execute: argument 2: expected SrpEngine.PipelineContext"},
             Case{"blur:GetAttributeFlag()",
                  "SrpUIBlur.GetAttributeFlag: argument 1: expected SrpEngine.PipelineContext"},
             Case{"blur:GetAttributeFlag(0 / 0)",
                  "SrpUIBlur.GetAttributeFlag: argument 1: expected SrpEngine.PipelineContext"},
         }) {
        EXPECT_THAT(LuaError(item.call), testing::HasSubstr(item.error)) << item.call;
    }
}

}  // namespace
}  // namespace SrpEngine
