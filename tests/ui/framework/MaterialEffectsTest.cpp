/*
 * Checks the effect components that together decide how one graphic is drawn. Each effect writes
 * its own fields into the key held by the UIMaterialEffect on the same object, and the graphic's
 * material and keywords follow from that key. A setter shows in the key at once, whereas the
 * material and the vertices are read after a frame has been stepped. The tests look at four
 * stages: the key, the material's keywords, the vertex stream and the rendered pixels.
 */
#include "EffectTest.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/effects/UIBlur.h"
#include "ui/framework/effects/UIGrayscale.h"
#include "ui/framework/effects/UIInnerBevel.h"
#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/effects/UIOverlayTexture.h"

namespace Corvane {
namespace {

using Engine::Color32;
using Engine::Ref;

class MaterialEffectsTest : public Testing::EffectTest {
protected:
    // Goes through the game object, so any component on it will do. The tests pass the image
    // itself once the effects are destroyed.
    static const UIEffectMaterialKey& Key(const Engine::Component& effect) {
        return effect.GetGameObject().GetComponent<UIMaterialEffect>()->MaterialKey();
    }

    // Null when the renderer holds no effect material, which the tests take to mean that the
    // graphic draws with its own.
    static Engine::Material* Drawn(const Engine::Graphic& graphic) {
        return dynamic_cast<Engine::Material*>(graphic.GetCanvasRenderer().GetMaterial().Get());
    }

    /// Four texels across: red, red, blue, blue.
    static Ref<Engine::Texture2D> RedThenBlue() {
        auto texture = Engine::Create<Engine::Texture2D>(4, 1, Engine::TextureFormat::RGBA32, false);
        texture->SetPixels32({{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
        texture->Apply();
        return texture;
    }
};

TEST_F(MaterialEffectsTest, BlurAndGreyKeepTheLowEightBitsOfTheirWholeValues) {
    const auto image = Add<Engine::RawImage>({10, 10});
    const auto blur = image->GetGameObject().AddComponent<UIBlur>();
    const auto gray = image->GetGameObject().AddComponent<UIGrayscale>();
    // The fraction is dropped first and the low eight bits are kept: 2.7 gives 2, 300 gives 300 -
    // 256 = 44, and -1, with all its bits set, gives 255.
    for (const auto& [value, expected] : {std::pair{2.7f, 2.0f}, {0.5f, 0.0f}, {300.0f, 44.0f}, {-1.0f, 255.0f}}) {
        blur->SetBlur(value);
        EXPECT_EQ(Key(*blur).BlurDistance, expected) << value;
    }
    // The grey wraps in the same way, so 256 ends up as no grey at all rather than as full grey.
    for (const auto& [value, expected] : {std::pair{300, 44}, {256, 0}, {128, 128}}) {
        gray->SetGrayScale(value);
        EXPECT_EQ(Key(*gray).GrayScale, expected) << value;
    }

    // A blur below one texel and no grey draw with the graphic's own material.
    blur->SetBlur(0.9f);
    gray->SetGrayScale(0);
    runtime.StepFrame();
    EXPECT_EQ(Drawn(*image), nullptr);
    gray->SetGrayScale(255);
    runtime.StepFrame();
    ASSERT_NE(Drawn(*image), nullptr);
    // Full grey has a keyword of its own; a value in between, such as the 128 of the next test,
    // uses UIEFFECT_GRAYSCALE_LERP.
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));

    // The grey goes with its component, the blur stays when its component goes.
    blur->SetBlur(3.0f);
    Engine::DestroyImmediate(gray);
    Engine::DestroyImmediate(blur);
    EXPECT_EQ(Key(*image).GrayScale, 0);
    EXPECT_EQ(Key(*image).BlurDistance, 3.0f);
}

TEST_F(MaterialEffectsTest, DisablingTheOverlayKeepsWhatOtherEffectsWrote) {
    const auto image = Add<Engine::RawImage>({10, 10});
    const auto gray = image->GetGameObject().AddComponent<UIGrayscale>();
    gray->SetGrayScale(128);
    const auto overlay = image->GetGameObject().AddComponent<UIOverlayTexture>();
    const auto texture = RedThenBlue();
    overlay->SetOverlayTexture(texture);
    overlay->SetSpeed(0.5f);
    runtime.StepFrame();
    ASSERT_NE(Drawn(*image), nullptr);
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_OVERLAY_ANIMATION"));
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_GRAYSCALE_LERP"));

    overlay->SetEnabled(false);
    runtime.StepFrame();
    // Disabling takes the texture out of the key but leaves the speed, and a speed without a
    // texture does not keep the animation keyword on.
    EXPECT_FALSE(Key(*image).OverlayTexture);
    EXPECT_EQ(Key(*image).OverlaySpeed, 0.5f);
    EXPECT_EQ(Key(*image).GrayScale, 128);
    // The grey of 128 still needs an effect material, so the graphic does not fall back to its
    // own.
    ASSERT_NE(Drawn(*image), nullptr);
    EXPECT_FALSE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_OVERLAY_ANIMATION"));
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_GRAYSCALE_LERP"));

    overlay->SetEnabled(true);
    // The component has kept its texture and writes it back on enabling, with no frame needed in
    // between.
    EXPECT_EQ(Key(*image).OverlayTexture.Get(), texture.Get());
}

TEST_F(MaterialEffectsTest, OverlayCoordinatesCoverEachGlyphOrTheWholeText) {
    const auto text = Add<Engine::TextGraphic>({300, 60});
    text->SetText("ab");
    const auto overlay = text->GetGameObject().AddComponent<UIOverlayTexture>();
    runtime.StepFrame();
    auto stream = Stream(*text);
    // Two glyphs of two triangles each, three vertices to a triangle.
    ASSERT_EQ(stream.size(), 12u);
    // Glyphs run top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    const Engine::Vector2 local[6] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
    for (size_t i = 0; i < stream.size(); ++i) {
        // No mode has been set yet, so this is the one the component starts with: each glyph spans
        // the full square from 0 to 1.
        EXPECT_EQ(Engine::Vector2(stream[i].uv1), local[i % 6]) << i;
    }

    overlay->SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalTextArea);
    runtime.StepFrame();
    stream = Stream(*text);
    // The bounds come from the vertices and not from the 300 x 60 rectangle, because this mode
    // stretches the square over the glyphs themselves.
    float left = stream[0].position.x;
    float right = left;
    float top = stream[0].position.y;
    for (const auto& vertex : stream) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::max(top, vertex.position.y);
    }
    // The first glyph's left edge starts the square and the last glyph's right edge ends it.
    EXPECT_FLOAT_EQ(stream[0].uv1.x, 0.0f);
    // Vertex 7 is the second glyph's top-right: six vertices of the first glyph, then index 1.
    EXPECT_FLOAT_EQ(stream[7].uv1.x, 1.0f);
    EXPECT_FLOAT_EQ(stream[1].uv1.x, (stream[1].position.x - left) / (right - left));
    EXPECT_LT(stream[1].uv1.x, 1.0f);
    for (const auto& vertex : stream) {
        // Comparing floats exactly works because top was copied from one of these vertices. Glyphs
        // may differ in height, so those that end lower are passed over.
        if (vertex.position.y == top) {
            EXPECT_FLOAT_EQ(vertex.uv1.y, 1.0f);
        }
    }
    // Vertices 2 and 8 are the bottom-right corners of the two glyphs, and the lower one sits at
    // 0. The bound is absolute because a relative comparison is far too strict next to zero.
    EXPECT_LT(std::min(stream[2].uv1.y, stream[8].uv1.y), 1e-6f);
}

TEST_F(MaterialEffectsTest, AnOverlayOverTheRectangleShowsTheTextureOnce) {
    const auto image = Add<Engine::RawImage>({20, 20});
    const auto overlay = image->GetGameObject().AddComponent<UIOverlayTexture>();
    overlay->SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalFullRect);
    overlay->SetOverlayTexture(RedThenBlue());
    const auto picture = Picture(40);
    Keep(*picture, "overlay");
    // The image spans pixels 10 to 29: red on its left half, blue on its right.
    EXPECT_EQ(Pixel(*picture, 14, 20), (Color32{255, 0, 0, 255}));
    // Pixel 25 lies 15.5 / 20 of the way across, at 3.1 of 4 texels, and pixel 14 at 0.9. Both
    // have texels of one colour on either side, so filtering cannot mix red and blue.
    EXPECT_EQ(Pixel(*picture, 25, 20), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(*picture, 5, 20), (Color32{0, 0, 0, 255}));

    overlay->SetEnabled(false);
    const auto plain = Picture(40);
    EXPECT_EQ(Pixel(*plain, 14, 20), (Color32{255, 255, 255, 255}));
}

TEST_F(MaterialEffectsTest, TheBevelGivesEveryQuadItsTextureAxesAndFollowsItsEnabledFlag) {
    const auto image = Add<Engine::RawImage>({20, 20});
    const auto overlay = image->GetGameObject().AddComponent<UIOverlayTexture>();
    overlay->SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalFullRect);
    const auto bevel = image->GetGameObject().AddComponent<UIInnerBevel>();
    bevel->SetBevelDirectionAndDepth({5, -10});
    runtime.StepFrame();
    // The depth is divided by 500: 5 gives 0.01 and -10 gives -0.02.
    EXPECT_EQ(Key(*image).HighlightOffset, (Engine::Vector2{0.01f, -0.02f}));
    ASSERT_NE(Drawn(*image), nullptr);
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_INNER_BEVEL"));

    // An image quad runs bottom-left, top-left, top-right: up the texture, then back along it.
    const auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 6u);
    for (const auto& vertex : stream) {
        // The first pair is the step from the first vertex to the second, (0, 1), and the second
        // pair the step from the third back to the second, (-1, 0). Both triangles of the quad
        // carry the same axes.
        EXPECT_EQ(vertex.tangent, (Engine::Vector4{0, 1, -1, 0}));
    }
    // The overlay ran first: its coordinates stay, and only its zero corner takes the bevel's (1, 1).
    EXPECT_EQ(Engine::Vector2(stream[0].uv1), (Engine::Vector2{1, 1}));
    EXPECT_EQ(Engine::Vector2(stream[1].uv1), (Engine::Vector2{0, 1}));
    EXPECT_EQ(Engine::Vector2(stream[2].uv1), (Engine::Vector2{1, 1}));
    // Vertex 4 is the bottom-right corner. One zero coordinate is not enough to be replaced; both
    // must be zero, as at vertex 0.
    EXPECT_EQ(Engine::Vector2(stream[4].uv1), (Engine::Vector2{1, 0}));

    bevel->SetEnabled(false);
    runtime.StepFrame();
    EXPECT_FALSE(Key(*image).EnableInnerBevel);
    // The overlay is still enabled but has no texture, so nothing is left that needs an effect
    // material.
    EXPECT_EQ(Drawn(*image), nullptr);
    bevel->SetEnabled(true);
    runtime.StepFrame();
    ASSERT_NE(Drawn(*image), nullptr);
    EXPECT_TRUE(Drawn(*image)->IsKeywordEnabled("UIEFFECT_INNER_BEVEL"));
}

TEST_F(MaterialEffectsTest, ABlurMixesTheTexelsAroundEachPixel) {
    // Eight texels across, white then black, five pixels each.
    auto texture = Engine::Create<Engine::Texture2D>(8, 8, Engine::TextureFormat::RGBA32, false);
    std::vector<Color32> texels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            texels.push_back(x < 4 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
        }
    }
    texture->SetPixels32(texels);
    // Point filtering makes each sample a whole black or white texel, so the averages below come
    // out as clean thirds.
    texture->SetFilter(Engine::FilterMode::Point);
    // Clamping matters at pixel 2, whose left sample falls at texel -1.5: it reads the white edge,
    // where a repeating texture would give black from the far side.
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    texture->Apply();
    const auto image = Add<Engine::RawImage>({40, 40});
    image->SetTexture(Ref<Engine::Texture>(texture.Get()));
    const auto blur = image->GetGameObject().AddComponent<UIBlur>();
    const auto sharp = Picture(40);
    EXPECT_EQ(Pixel(*sharp, 18, 20).r, 255);
    EXPECT_EQ(Pixel(*sharp, 21, 20).r, 0);

    // Samples two texels either side: two of three white just left of the edge, one of three just right of it.
    blur->SetBlur(2.0f);
    const auto blurred = Picture(40);
    Keep(*blurred, "blur");
    // Pixel 18 is at texel 3.7 and samples 1.7, 3.7 and 5.7: white, white, black, or 255 * 2 / 3 =
    // 170. Pixel 21 is at 4.3 and samples 2.3, 4.3 and 6.3, which gives 85. All rows are alike, so
    // sampling up and down changes nothing.
    EXPECT_NEAR(Pixel(*blurred, 18, 20).r, 170, 3);
    EXPECT_NEAR(Pixel(*blurred, 21, 20).r, 85, 3);
    EXPECT_EQ(Pixel(*blurred, 2, 20).r, 255);
}

TEST_F(MaterialEffectsTest, TheInnerBevelLightsTheEdgeTowardsTheLightAndShadesTheOther) {
    // An opaque band over texels 4 to 11 of 16, two pixels a texel.
    auto texture = Engine::Create<Engine::Texture2D>(16, 16, Engine::TextureFormat::RGBA32, false);
    std::vector<Color32> texels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The bevel finds its edges where alpha drops to zero, so the texels around the band
            // have to be transparent and not just black.
            texels.push_back(x >= 4 && x < 12 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0});
        }
    }
    texture->SetPixels32(texels);
    texture->SetFilter(Engine::FilterMode::Point);
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    texture->Apply();
    const auto image = Add<Engine::RawImage>({32, 32});
    image->SetTexture(Ref<Engine::Texture>(texture.Get()));
    const auto bevel = image->GetGameObject().AddComponent<UIInnerBevel>();
    bevel->SetHighlightColor({1, 0, 0, 1});
    bevel->SetShadowColor({0, 0, 1, 1});
    bevel->SetBevelDirectionAndDepth({1000, 0});  // Two texels towards +x.
    const auto picture = Picture(32);
    Keep(*picture, "bevel");
    // Pixel 21 is at texel 10.75, and two further on is 12.75, past the band's end at 12. Pixel 11
    // is at 5.75, and two back is 3.75, before its start at 4.
    EXPECT_EQ(Pixel(*picture, 21, 16), (Color32{255, 0, 0, 255}));      // Texel 10: light beyond lies outside.
    EXPECT_EQ(Pixel(*picture, 11, 16), (Color32{0, 0, 255, 255}));      // Texel 5: shade behind lies outside.
    EXPECT_EQ(Pixel(*picture, 15, 16), (Color32{255, 255, 255, 255}));  // Texel 7: inside both ways.

    bevel->SetEnabled(false);
    EXPECT_EQ(Pixel(*Picture(32), 21, 16), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace Corvane
