#include "core/photo/PhotoTool.h"
#include "engine/object/Asset.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using namespace Engine;

class PhotoToolTest : public Testing::EngineTest {
protected:
    static Ref<Texture2D> Filled(int width, int height, const Color& color) {
        Ref<Texture2D> texture = Create<Texture2D>(width, height);
        texture->Fill(color);
        return texture;
    }

    /// A skin whose every pixel tells where it came from: red is x / 255 and green y / 255, opaque.
    static Ref<Texture2D> Skin(int width, int height) {
        Ref<Texture2D> skin = Create<Texture2D>(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                skin->SetPixel(x, y, Color{static_cast<float>(x) / 255.0f, static_cast<float>(y) / 255.0f, 0, 1});
            }
        }
        return skin;
    }

    /// The skin pixel that landed at (x, y), read back from its colour.
    static Vector2Int Origin(const Texture2D& framed, int x, int y) {
        const Color c = framed.GetPixel(x, y);
        return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f))};
    }
};

TEST_F(PhotoToolTest, ASmallOrMissingFrameLeavesThePhotoAsItIs) {
    const Ref<Texture2D> photo = Filled(300, 300, Color{0, 0, 1, 1});
    EXPECT_EQ(PhotoTool::PhotoAddFrame(photo, Filled(199, 300, Color{1, 1, 1, 1})), photo);
    EXPECT_EQ(PhotoTool::PhotoAddFrame(photo, Filled(300, 199, Color{1, 1, 1, 1})), photo);
    EXPECT_EQ(PhotoTool::PhotoAddFrame(photo, {}), photo);
    EXPECT_EQ(PhotoTool::PhotoAddText(photo, "hello"), photo);
}

TEST_F(PhotoToolTest, CornersAndStretchedEdgesFrameALargePhoto) {
    // A 240 x 250 skin around a 300 x 200 photo: the result is 320 x 220; right = 220, top = 120.
    const Ref<Texture2D> photo = Filled(300, 200, Color{0, 0, 1, 1});
    const Ref<Texture2D> framed = PhotoTool::PhotoAddFrame(photo, Skin(240, 250));
    ASSERT_NE(framed, photo);
    ASSERT_EQ(framed->Width(), 320);
    ASSERT_EQ(framed->Height(), 220);

    struct Case {
        Vector2Int at;
        Vector2Int from;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},         {{99, 99}, {99, 99}},      // lower left
        {{220, 0}, {140, 0}},     {{319, 5}, {239, 5}},      // lower right
        {{319, 219}, {239, 249}}, {{220, 120}, {140, 150}},  // upper right
        {{0, 120}, {0, 150}},     {{7, 219}, {7, 249}},      // upper left
        {{3, 100}, {3, 101}},     {{50, 119}, {50, 101}},    // left side, row 101
        {{220, 110}, {140, 101}}, {{319, 100}, {239, 101}},  // right side
        {{100, 0}, {101, 0}},     {{219, 99}, {101, 99}},    // bottom, column 101
        {{150, 120}, {101, 150}}, {{150, 219}, {101, 249}},  // top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Origin(*framed, c.at.x, c.at.y), c.from) << c.at.x << ", " << c.at.y;
    }
    // Inside the frame the photo shows through.
    EXPECT_EQ(framed->GetPixel(150, 110), (Color{0, 0, 1, 1}));
}

TEST_F(PhotoToolTest, ANarrowPhotoGetsOnlyItsOverlappingCorners) {
    // 150 x 150: right = top = 70, so the corners overlap and no edge is drawn. The skin is transparent but in
    // its lower-left corner, which is opaque green, and its lower-right corner, which is half-transparent red.
    const Ref<Texture2D> skin = Filled(200, 200, Color{0, 0, 0, 0});
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            skin->SetPixel(x, y, Color{0, 1, 0, 1});
            skin->SetPixel(100 + x, y, Color{1, 0, 0, 0.5f});
        }
    }
    const Ref<Texture2D> photo = Filled(150, 150, Color{0, 0, 1, 1});
    const Ref<Texture2D> framed = PhotoTool::PhotoAddFrame(photo, skin);
    ASSERT_EQ(framed->Width(), 170);

    const auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
               std::abs(a.a - b.a) < 0.01f;
    };
    // Over the photo alone: a transparent skin pixel changes nothing.
    EXPECT_TRUE(near(framed->GetPixel(85, 120), Color{0, 0, 1, 1}));
    // Only the half-red corner reaches (150, 20): every channel of red times its alpha, over half the blue photo.
    EXPECT_TRUE(near(framed->GetPixel(150, 20), Color{0.5f, 0, 0.5f, 0.75f}));
    // In the margin the half-red corner blends with the new texture's transparent black.
    EXPECT_TRUE(near(framed->GetPixel(165, 5), Color{0.5f, 0, 0, 0.25f}));
    // Where both lower corners overlap (x 70..99) the four corners are laid pixel by pixel: the half red lands
    // there 70 columns earlier, and the opaque green covers it.
    EXPECT_TRUE(near(framed->GetPixel(80, 20), Color{0, 1, 0, 1}));
    // The lower-left corner alone, opaque, replaces the photo.
    EXPECT_TRUE(near(framed->GetPixel(30, 30), Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace Corvane
