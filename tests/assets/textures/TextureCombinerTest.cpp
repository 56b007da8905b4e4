/*
 * Checks the packing of several textures into one atlas, at two levels. The combiner tests ask for
 * the same textures repeatedly and expect one shared atlas until it is destroyed; the packer tests
 * call PackTextures directly and look at placement, size and mip levels. Each source texture is
 * filled with a single colour, so one pixel read from the atlas tells which texture lies there. A
 * last test covers the alpha check by format code.
 */
#include "assets/textures/Texture2DExtensions.h"
#include "assets/textures/TextureCombiner.h"
#include "engine/object/ObjectStore.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class TextureCombinerTest : public Testing::EngineTest {
protected:
    // Made without a mip chain, which matters to the test that expects one on the combined atlas.
    Engine::Ref<Engine::Texture2D> Solid(const char* name, int width, int height, Engine::Color color) {
        Engine::Ref<Engine::Texture2D> texture =
            Engine::Create<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
        texture->SetName(name);
        texture->Fill(color);
        texture->Apply();
        return texture;
    }

    /// The atlas colour at the centre of a packed rectangle.
    static Engine::Color At(const Engine::Texture2D& atlas, const Engine::Rect& rect) {
        // Rectangles are fractions of the atlas, not pixels. A 16 pixel wide texture at the left
        // edge of a 32 pixel atlas has x 0 and width 0.5, so its centre is (0 + 0.25) * 32 = pixel
        // 8. Reading the centre keeps clear of neighbours at the edges.
        return atlas.GetPixel(static_cast<int>((rect.x + rect.width / 2) * static_cast<float>(atlas.Width())),
                              static_cast<int>((rect.y + rect.height / 2) * static_cast<float>(atlas.Height())));
    }
};

TEST_F(TextureCombinerTest, PacksOnceAndAnswersInTheCallersOrder) {
    const auto red = Solid("red", 16, 8, {1, 0, 0, 1});
    const auto blue = Solid("blue", 4, 20, {0, 0, 1, 1});
    TextureCombiner& combiner = TextureCombiner::Instance();
    Engine::Ref<Engine::Texture2D> atlas;
    std::shared_ptr<const std::vector<Engine::Rect>> rects;
    Engine::Ref<Engine::Texture2D> again;
    std::shared_ptr<const std::vector<Engine::Rect>> againRects;
    Engine::Ref<Engine::Texture2D> swapped;
    std::shared_ptr<const std::vector<Engine::Rect>> swappedRects;

    combiner.Combine({red, blue}, atlas, rects);
    combiner.Combine({red, blue}, again, againRects);
    // The same set in another order must find the same atlas, with the rectangles rearranged to
    // match this call.
    combiner.Combine({blue, red}, swapped, swappedRects);

    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "Combined Atlas");
    ASSERT_EQ(rects->size(), 2u);
    // Scaling the fraction back by the atlas width gives red's own 16 pixels, so the texture was
    // not shrunk to fit.
    EXPECT_FLOAT_EQ((*rects)[0].width * static_cast<float>(atlas->Width()), 16.0f);
    EXPECT_EQ(again, atlas);
    // This compares the shared pointers, so a copy with equal contents would fail.
    EXPECT_EQ(againRects, rects) << "the very same rectangles";
    EXPECT_EQ(swapped, atlas);
    EXPECT_EQ((*swappedRects)[0], (*rects)[1]);
    EXPECT_EQ((*swappedRects)[1], (*rects)[0]);

    // The combiner still remembers this atlas. It has to notice that the texture is gone and pack
    // a new one instead of answering with a dead reference.
    Engine::DestroyImmediate(atlas);
    Engine::Ref<Engine::Texture2D> fresh;
    combiner.Combine({red, blue}, fresh, rects);
    EXPECT_TRUE(fresh);
    EXPECT_NE(fresh, again);

    EXPECT_GT(fresh->MipmapCount(), 1) << "an atlas has a mip chain even when its textures have none";

    // An empty list is an error, and so is a null at any position, here behind a valid texture.
    EXPECT_THROW(combiner.Combine({}, fresh, rects), Engine::Error);
    EXPECT_THROW(combiner.Combine({red, nullptr}, fresh, rects), Engine::Error) << "not only the first";
}

TEST_F(TextureCombinerTest, ThePackerPlacesEveryTextureWithoutOverlapWithinTheLimit) {
    const auto red = Solid("red", 16, 8, {1, 0, 0, 1});
    const auto blue = Solid("blue", 4, 20, {0, 0, 1, 1});
    const auto green = Solid("green", 9, 9, {0, 1, 0, 1});
    const auto atlas = Engine::Create<Engine::Texture2D>();

    const std::vector<Engine::Rect> rects = atlas->PackTextures({red, blue, green}, 0, 4096, false);

    ASSERT_EQ(rects.size(), 3u);
    // Rectangles come back in the order of the input, whatever order the packer placed them in.
    EXPECT_EQ(At(*atlas, rects[0]), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(At(*atlas, rects[1]), (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(At(*atlas, rects[2]), (Engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(rects[0].Overlaps(rects[1]) || rects[0].Overlaps(rects[2]) || rects[1].Overlaps(rects[2]));
    // A side of 16 cannot do: blue is 20 high, and the areas 128 + 80 + 81 = 289 exceed 16 * 16 =
    // 256. The next size is 32.
    EXPECT_EQ(atlas->Width(), 32) << "the smallest square that holds them";
    EXPECT_EQ(atlas->MipmapCount(), 1);
    // A 1x1 texture has one level with or without a chain, so the request itself must be
    // remembered. Packing red grows it to 16x16, with the levels 16, 8, 4, 2 and 1.
    const auto chained = Engine::Create<Engine::Texture2D>(1, 1, Engine::TextureFormat::RGBA32, true);
    chained->PackTextures({red}, 0, 4096, false);
    EXPECT_EQ(chained->MipmapCount(), 5) << "a chain asked for at 1x1 is kept at 16x16";
    // 40 pixels do not fit into a limit of 32, and the packer throws rather than scaling the
    // texture down.
    EXPECT_THROW(atlas->PackTextures({Solid("wide", 40, 2, {})}, 0, 32, false), std::exception);
}

TEST_F(TextureCombinerTest, TellsAlphaFromTheFormat) {
    // Codes are passed as plain numbers, and a failure prints the code concerned.
    const std::vector<std::pair<int32_t, bool>> formats = {{47, true}, {50, true}, {45, false}, {65, false},
                                                           {4, true},  {3, false}, {1, true},   {7, false}};
    for (const auto& [code, alpha] : formats) {
        EXPECT_EQ(Texture2DExtensions::HasAlpha(code), alpha) << code;
    }
    // The overload for a texture goes by its format: RGBA32 has an alpha channel whatever colour
    // fills it.
    EXPECT_TRUE(Texture2DExtensions::HasAlpha(*Solid("a", 1, 1, {})));
}

}  // namespace
}  // namespace Corvane
