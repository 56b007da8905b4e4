/*
 * Checks effects that rewrite the vertices a graphic has built. The tests put an effect on a
 * graphic's own object, step a frame so that the graphic rebuilds, and read the result back
 * through Stream. A plain quad arrives as six vertices, two triangles, so the expected corners are
 * worked out by hand from the rectangle and its pivot. Where the shape is less simple, the
 * untouched stream is taken first and compared vertex by vertex.
 */
#include <cmath>

#include "EffectTest.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/effects/UICurvedText.h"
#include "ui/framework/effects/UICylinderText.h"
#include "ui/framework/effects/UIFlippable.h"
#include "ui/framework/effects/UIImageMirror.h"
#include "ui/framework/effects/UISkew.h"

namespace Corvane {
namespace {

using Engine::Vector2;

using WarpEffectsTest = Testing::EffectTest;

// Drops z, so that corners can be compared as plain pairs.
Vector2 Place(const Engine::UIVertex& vertex) {
    return Vector2(vertex.position);
}

TEST_F(WarpEffectsTest, ASkewMovesEachCornerByItsOwnOffset) {
    const auto image = Add<Engine::RawImage>({20, 10});
    const auto skew = image->GetGameObject().AddComponent<UISkew>();
    // The upper right corner (10, 5) should land on (20, 5). It stands in the stream twice, at 2
    // and 3, once for each triangle, and both copies must move or the quad tears along its
    // diagonal.
    skew->SetUpperRightOffset({10, 0});
    runtime.StepFrame();
    auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 6u);
    // Bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
    const Vector2 moved[6] = {{-10, -5}, {-10, 5}, {20, 5}, {20, 5}, {10, -5}, {-10, -5}};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(Place(stream[k]), moved[k]) << k;
    }

    // The first offset is taken back so that only the lower left one acts: y goes from -5 to -5 -
    // 4 = -9 while the other corners return to their places.
    skew->SetUpperRightOffset({0, 0});
    skew->SetLowerLeftOffset({0, -4});
    runtime.StepFrame();
    stream = Stream(*image);
    EXPECT_EQ(Place(stream[0]), (Vector2{-10, -9}));
    EXPECT_EQ(Place(stream[1]), (Vector2{-10, 5}));
    EXPECT_EQ(Place(stream[4]), (Vector2{10, -5}));
}

TEST_F(WarpEffectsTest, TheDefaultCurveLiftsTheMiddleOfTheLineMost) {
    const auto text = Add<Engine::TextGraphic>({400, 60});
    text->SetText("mmmmm");
    runtime.StepFrame();
    // The baseline has to be read before the curve is added; afterwards the stream holds only bent
    // positions.
    const auto plain = Stream(*text);
    const auto curve = text->GetGameObject().AddComponent<UICurvedText>();
    curve->SetStrength(20.0f);
    runtime.StepFrame();
    const auto stream = Stream(*text);
    ASSERT_EQ(stream.size(), plain.size());
    float left = plain[0].position.x;
    float right = left;
    for (const auto& vertex : plain) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
    }
    float highest = 0.0f;
    size_t highestAt = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        // The position along the line, 0 at its left end and 1 at its right, measured on the
        // unbent text.
        const float t = (plain[i].position.x - left) / (right - left);
        const float lift = stream[i].position.y - plain[i].position.y;
        // The lift is a parabola, zero at both ends. With strength 20 the middle, t = 0.5, rises
        // by 20 * 2 * 0.5 * 0.5 = 10.
        EXPECT_NEAR(lift, 20.0f * 2.0f * t * (1.0f - t), 1e-3f) << i;
        EXPECT_EQ(stream[i].position.x, plain[i].position.x);
        if (lift > highest) {
            highest = lift;
            highestAt = i;
        }
    }
    // A glyph takes six vertices, so dividing the index by 6 gives the glyph: vertices 12 to 17
    // belong to number 2 of 0 to 4.
    EXPECT_EQ(highestAt / 6, 2u);  // The middle glyph.
    EXPECT_EQ(stream[0].position.y, plain[0].position.y);
}

TEST_F(WarpEffectsTest, TheCylinderWrapsXAroundItsAxis) {
    const auto image = Add<Engine::RawImage>({110, 10});
    // With the pivot on the left edge, x runs from 0 to 110, and the left edge sits at angle zero.
    image->GetRectTransform().SetPivot({0, 0.5f});
    image->GetGameObject().AddComponent<UICylinderText>();
    runtime.StepFrame();
    const auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 6u);
    EXPECT_FLOAT_EQ(stream[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(stream[0].position.z, -220.0f);
    // The x distance becomes arc length on a radius of 220, so the right edge lies at 110 / 220 =
    // 0.5 radians. Height is left alone.
    EXPECT_FLOAT_EQ(stream[2].position.x, 220.0f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(stream[2].position.z, -220.0f * std::cos(0.5f));
    EXPECT_FLOAT_EQ(stream[2].position.y, 5.0f);
}

TEST_F(WarpEffectsTest, FlippingBothWaysTurnsTheGraphicByHalfATurnAtTheNextRebuild) {
    const auto image = Add<Engine::RawImage>({20, 10});
    runtime.StepFrame();
    const auto plain = Stream(*image);
    const auto flip = image->GetGameObject().AddComponent<UIFlippable>();
    // A frame passes before the flags are set, so that a rebuild brought on by adding the
    // component cannot be taken for one caused by the flags.
    runtime.StepFrame();
    flip->SetHorizontal(true);
    flip->SetVertical(true);
    runtime.StepFrame();
    EXPECT_EQ(Place(Stream(*image)[0]), Place(plain[0])) << "the flags alone rebuild nothing";

    image->SetVerticesDirty();
    runtime.StepFrame();
    const auto stream = Stream(*image);
    for (size_t k = 0; k < 6; ++k) {
        // The rectangle is centred on its pivot, so mirroring both axes negates each position:
        // (-10, -5) becomes (10, 5). The texture coordinates stay with their vertices, which is
        // what turns the picture.
        EXPECT_EQ(Place(stream[k]), -Place(plain[k])) << k;
        EXPECT_EQ(stream[k].uv0, plain[k].uv0);
    }
}

TEST_F(WarpEffectsTest, AMirrorFillsTheQuartersOfASimpleImageOnly) {
    const auto image = Add<Engine::ImageGraphic>({20, 10});
    const auto mirror = image->GetGameObject().AddComponent<UIImageMirror>();
    mirror->SetMirrorMode(UIImageMirror::MirrorModeType::Quad);
    runtime.StepFrame();
    const auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 24u);
    // Each quarter: where its bottom-left and top-right vertices land, and so which way the picture runs.
    const std::pair<Vector2, Vector2> quarters[4] = {
        {{-10, 0}, {0, 5}}, {{10, 0}, {0, 5}}, {{-10, 0}, {0, -5}}, {{10, 0}, {0, -5}}};
    // A quarter is six vertices, its first the bottom-left and its third the top-right of the
    // source quad. In quarter 1 these land at x = 10 and x = 0, so the picture runs backwards
    // there.
    for (size_t q = 0; q < 4; ++q) {
        EXPECT_EQ(Place(stream[q * 6]), quarters[q].first) << q;
        EXPECT_EQ(Place(stream[q * 6 + 2]), quarters[q].second) << q;
        EXPECT_EQ(stream[q * 6].uv0, stream[0].uv0);
    }

    mirror->SetMirrorMode(UIImageMirror::MirrorModeType::Horizontal);
    runtime.StepFrame();
    EXPECT_EQ(Stream(*image).size(), 12u);
    // A sliced image is left as it is: its six vertices come through instead of the twelve that
    // Horizontal gave.
    image->SetType(Engine::ImageType::Sliced);
    runtime.StepFrame();
    EXPECT_EQ(Stream(*image).size(), 6u);
}

TEST_F(WarpEffectsTest, AMirroredImageAsksForTwiceItsSpriteAlongTheMirroredAxes) {
    const auto image = Add<Engine::ImageGraphic>({20, 10});
    const auto texture = Engine::Create<Engine::Texture2D>(30, 16, Engine::TextureFormat::RGBA32, false);
    image->SetSprite(Engine::Sprite::Create(texture, {0, 0, 30, 16}, {0.5f, 0.5f}, 100.0f, {0, 0, 0, 0}));
    const auto mirror = image->GetGameObject().AddComponent<UIImageMirror>();
    // The image's own answers serve as the unit, and the check below keeps a zero width from
    // passing as its own double.
    const float width = image->PreferredWidth();
    const float height = image->PreferredHeight();
    ASSERT_GT(width, 0.0f);
    for (const auto& [mode, w, h] : {std::tuple{UIImageMirror::MirrorModeType::Horizontal, 2.0f, 1.0f},
                                     {UIImageMirror::MirrorModeType::Vertical, 1.0f, 2.0f},
                                     {UIImageMirror::MirrorModeType::Quad, 2.0f, 2.0f}}) {
        // No frame is stepped here: the new mode must show in the preferred size at once.
        mirror->SetMirrorMode(mode);
        EXPECT_EQ(mirror->PreferredWidth(), width * w);
        EXPECT_EQ(mirror->PreferredHeight(), height * h);
    }
    EXPECT_EQ(mirror->MinWidth(), 0.0f);
    // Quad is still set from the loop, so this also shows that the flexible size is not doubled.
    EXPECT_EQ(mirror->FlexibleHeight(), -1.0f);
}

}  // namespace
}  // namespace Corvane
