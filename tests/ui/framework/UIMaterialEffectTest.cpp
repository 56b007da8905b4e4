/*
 * Follows a UIEffectMaterialKey to the material a RawImage is drawn with. The key picks shader
 * keywords, UIEffectMaterials hands out one counted material for equal keys, and UIMaterialEffect
 * puts it on the graphic's canvas renderer. Effects made by the helper hang under the fixture's
 * canvas. A key set on an effect needs MarkDirty and a stepped frame before the drawn material is
 * read. The last test goes on to the pixels and reads the screen back.
 */
#include "core/content/ContentModule.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/RawImage.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class UIMaterialEffectTest : public Testing::EngineTest {
protected:
    UIMaterialEffectTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    // Every call makes a new object with its own RawImage and effect, so two calls with equal keys
    // give two holders of one material. No frame is stepped here; that is left to the caller.
    Ref<UIMaterialEffect> Effect(const UIEffectMaterialKey& key) {
        const auto image = GameObject::Create("image", &canvas->GetTransform())->AddComponent<Engine::RawImage>();
        const auto effect = image->GetGameObject().AddComponent<UIMaterialEffect>();
        effect->SetMaterialKey(key);
        effect->MarkDirty();
        return effect;
    }

    // Asks the canvas renderer and not the effect, so the answer is what the graphic really draws
    // with. Null means either no material or one that is not an Engine::Material.
    static Engine::Material* Drawn(const UIMaterialEffect& effect) {
        return dynamic_cast<Engine::Material*>(
            effect.GetGameObject().GetComponent<Engine::RawImage>()->GetCanvasRenderer().GetMaterial().Get());
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(UIMaterialEffectTest, KeysMakeTheirKeywordsAndNoneWithoutAnEffect) {
    struct Case {
        uint8_t gray;
        float blur;
        const char* keyword;
    };
    // Full grey, 255, has a keyword of its own, while one step less already takes the blending
    // one.
    for (const Case& each :
         {Case{255, 0, "UIEFFECT_GRAYSCALE"}, Case{254, 0, "UIEFFECT_GRAYSCALE_LERP"}, Case{0, 2, "UIEFFECT_BLUR"}}) {
        UIEffectMaterialKey key;
        key.GrayScale = each.gray;
        key.BlurDistance = each.blur;
        const auto material = key.CreateMaterial();
        ASSERT_TRUE(material) << each.keyword;
        EXPECT_TRUE(material->IsKeywordEnabled(each.keyword));
        if (each.gray == 254) {
            // The blend value runs against the grey: 1 - 254/255 leaves 1/255.
            EXPECT_FLOAT_EQ(material->GetFloat("_GrayLerp"), 1.0f / 255.0f);
        }
    }
    EXPECT_FALSE(UIEffectMaterialKey().CreateMaterial());

    // Without an effect the graphic keeps its own material.
    const auto plain = Effect(UIEffectMaterialKey());
    runtime.StepFrame();
    EXPECT_EQ(Drawn(*plain), nullptr);
}

TEST_F(UIMaterialEffectTest, KeysEqualWithinTheToleranceShareOneCountedMaterial) {
    UIEffectMaterialKey first;
    first.EnableInnerBevel = true;
    first.HighlightColor = {1, 1, 1, 1};
    UIEffectMaterialKey second = first;
    // Floats just above 1 lie about 1.2e-7 apart, so this alpha is not rounded to 1 and the two
    // keys do differ in their bits.
    second.HighlightColor = {1, 1, 1, 1.000001f};
    EXPECT_TRUE(first.Equals(second));
    // Keys that compare equal must hash alike, or a hashed lookup could miss the first material
    // and make a second.
    EXPECT_EQ(first.GetHashCode(), second.GetHashCode());

    const auto a = Effect(first);
    const auto b = Effect(second);
    runtime.StepFrame();
    ASSERT_NE(Drawn(*a), nullptr);
    EXPECT_EQ(Drawn(*a), Drawn(*b));
    // Count gives materials, not holders: two effects, one material.
    EXPECT_EQ(UIEffectMaterials::Count(), 1u);

    // The same key again keeps the held material; another one gives it back, and the last holder ends it.
    a->SetMaterialKey(first);
    EXPECT_EQ(UIEffectMaterials::Count(), 1u);
    UIEffectMaterialKey gray;
    gray.GrayScale = 255;
    a->SetMaterialKey(gray);
    a->MarkDirty();
    b->SetMaterialKey(gray);
    b->MarkDirty();
    runtime.StepFrame();
    // Both effects have left the bevel material, so it is gone, and the grey one now has two
    // holders.
    EXPECT_EQ(UIEffectMaterials::Count(), 1u);
    EXPECT_TRUE(Drawn(*a)->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));

    // A graphic that goes gives back what its effect held: the other keeps the material, and after it none is left.
    Engine::DestroyImmediate(Ref<GameObject>(&a->GetGameObject()));
    EXPECT_EQ(UIEffectMaterials::Count(), 1u);
    ASSERT_NE(Drawn(*b), nullptr);
    EXPECT_TRUE(Drawn(*b)->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));
    Engine::DestroyImmediate(Ref<GameObject>(&b->GetGameObject()));
    EXPECT_EQ(UIEffectMaterials::Count(), 0u);

    UIEffectMaterials::Free(Engine::Create<Engine::Material>());
    EXPECT_EQ(TakeLogs("Can not find the material key."), 1);
}

TEST_F(UIMaterialEffectTest, AMaterialDestroyedBehindTheCachesBackIsNotTakenForAnother) {
    UIEffectMaterialKey key;
    key.GrayScale = 255;
    // This takes one use that is never given back through Free, because the material is destroyed
    // directly below.
    const Ref<Engine::Material> shared = UIEffectMaterials::Get(key);
    ASSERT_TRUE(shared);
    Engine::DestroyImmediate(shared);
    runtime.StepFrame();

    // A material made since, wherever it lies, is none of the cache's.
    const auto stranger = Engine::Create<Engine::Material>(Engine::Shader::Find("UI/Effect"));
    UIEffectMaterials::Free(stranger);
    EXPECT_EQ(TakeLogs("Can not find the material key."), 1);
    // The refused Free must leave a material that the cache does not own alive.
    EXPECT_TRUE(stranger);

    // The key gets a live material again, counted afresh.
    const Ref<Engine::Material> again = UIEffectMaterials::Get(key);
    ASSERT_TRUE(again);
    // The dead entry adds nothing to the count, and the new one starts at a single use, so one
    // Free is enough to bring it back to 0.
    EXPECT_EQ(UIEffectMaterials::Count(), 1u);
    UIEffectMaterials::Free(again);
    EXPECT_EQ(UIEffectMaterials::Count(), 0u);
    EXPECT_EQ(TakeLogs("Can not find the material"), 0);
}

TEST_F(UIMaterialEffectTest, TheEffectShaderGreysARedImage) {
    // A 20 by 20 image in the middle of this 40 by 40 screen spans 10 to 30, so pixel (20, 20)
    // lies inside it and (2, 2) outside.
    Engine::Screen::SetResolution(40, 40, false);
    Engine::StartUiDrawing();
    UIEffectMaterialKey key;
    key.GrayScale = 255;
    const auto effect = Effect(key);
    const auto image = effect->GetGameObject().GetComponent<Engine::RawImage>();
    image->GetRectTransform().SetSizeDelta({20, 20});
    image->SetColor({1, 0, 0, 1});
    Engine::Graphics::SetRenderTarget(nullptr);
    Engine::Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
    runtime.StepFrame();
    // ReadPixels takes from the current render target, so the screen is selected again after the
    // frame has drawn.
    Engine::Graphics::SetRenderTarget(nullptr);
    auto picture = Engine::Create<Engine::Texture2D>(40, 40, Engine::TextureFormat::RGBA32, false);
    picture->ReadPixels({0, 0, 40, 40}, 0, 0, false);
    const Engine::Color32 middle = Engine::Color32::From(picture->GetPixel(20, 20));
    // The luma of pure red, on every channel.
    EXPECT_NEAR(middle.r, 76, 2);
    // Red weighs 0.299 in the luma, and 0.299 * 255 is about 76; the margin of 2 leaves room for
    // rounding.
    EXPECT_NEAR(middle.g, 76, 2);
    EXPECT_NEAR(middle.b, 76, 2);
    EXPECT_EQ(Engine::Color32::From(picture->GetPixel(2, 2)), (Engine::Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace Corvane
