/*
 * Checks the vertex streams of effects that draw shifted copies of a graphic beneath it. Most
 * tests capture or locate the source quad, add effects, step a frame and compare each copy with
 * the source vertex by vertex. A quad is six vertices, two triangles, and copies come before their
 * source in the stream, so the source is drawn on top. Positions, colours and texture coordinates
 * are compared separately, because an effect may change one and must leave the others.
 */
#include "EffectTest.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/graphic/Shadow.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/effects/UIDepthEffect.h"
#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/effects/UIOuterBevel.h"
#include "ui/framework/effects/UIOverlayTexture.h"

namespace Corvane {
namespace {

using Engine::Color32;
using Engine::Vector2;

using RaisedEffectsTest = Testing::EffectTest;

// Drops z, so that positions compare as plain two-dimensional offsets.
Vector2 Place(const Engine::UIVertex& vertex) {
    return Vector2(vertex.position);
}

TEST_F(RaisedEffectsTest, DepthLaysFourLayersOfTheGlyphsUnderTheText) {
    const auto text = Add<Engine::TextGraphic>({200, 60});
    text->SetText("a");
    runtime.StepFrame();
    // Taken before the effect is added, as the reference for every copy.
    const auto plain = Stream(*text);
    ASSERT_EQ(plain.size(), 6u);

    text->GetGameObject().AddComponent<UIDepthEffect>();
    runtime.StepFrame();
    const auto stream = Stream(*text);
    ASSERT_EQ(stream.size(), 30u);
    for (size_t layer = 0; layer < 4; ++layer) {
        // The shift grows by a quarter per layer: layer 0 lies at (-0.25, 0.25) and layer 3 at
        // (-1, 1). The glyph itself follows at index 24.
        const float f = 0.25f * static_cast<float>(layer + 1);
        for (size_t k = 0; k < 6; ++k) {
            const auto& copy = stream[layer * 6 + k];
            EXPECT_EQ(Place(copy), Place(plain[k]) + Vector2(-f, f)) << layer << " " << k;
            EXPECT_EQ(copy.color, (Color32{0, 0, 0, 255}));
            EXPECT_EQ(copy.uv0, plain[k].uv0);
        }
    }
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(Place(stream[24 + k]), Place(plain[k]));
        EXPECT_EQ(stream[24 + k].color, (Color32{255, 255, 255, 255}));
    }
}

TEST_F(RaisedEffectsTest, DepthLeavesTheShadowsInFrontOfTheGlyphsFlatAndUnmarked) {
    const auto text = Add<Engine::TextGraphic>({200, 60});
    text->SetText("a");
    // Half alpha on the text and on the effect shows that the two are multiplied.
    text->SetColor({1, 1, 1, 0.5f});
    text->GetGameObject().AddComponent<Engine::Shadow>();
    text->GetGameObject().AddComponent<UIOverlayTexture>();
    const auto depth = text->GetGameObject().AddComponent<UIDepthEffect>();
    depth->SetEffectColor({1, 0, 0, 0.5f});
    runtime.StepFrame();
    const auto stream = Stream(*text);
    // Four layers of the six glyph vertices, then the shadow and the glyph as they were.
    ASSERT_EQ(stream.size(), 36u);
    // Indices 0 to 23 are the depth layers, 24 to 29 the shadow and 30 to 35 the glyph. For i = 7
    // the layer is the second, so vertex 7 is vertex 31 moved by (-0.5, 0.5).
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(stream[i].color, (Color32{255, 0, 0, 64})) << i;  // 128 x 128 / 255.
        EXPECT_EQ(stream[i].uv1, (Engine::Vector4{0, 0, 0, 0})) << i;
        EXPECT_EQ(Place(stream[i]),
                  Place(stream[30 + i % 6]) + Vector2(-1, 1) * (0.25f * static_cast<float>(i / 6 + 1)));
    }
    // The overlay's coordinates stay on the shadow and the glyph: (1, 1) at each top-right corner.
    EXPECT_EQ(Vector2(stream[25].uv1), (Vector2{1, 1}));
    EXPECT_EQ(Vector2(stream[31].uv1), (Vector2{1, 1}));
    EXPECT_EQ(Place(stream[24]), Place(stream[30]) + Vector2(1, -1));  // The shadow.

    // Without a graphic alpha the effect colour's own alpha holds.
    depth->SetUseGraphicAlpha(false);
    runtime.StepFrame();
    EXPECT_EQ(Stream(*text)[0].color, (Color32{255, 0, 0, 128}));
}

TEST_F(RaisedEffectsTest, APerspectiveStrengthPullsTheDeeperLayersByTheirPlaceAcrossTheSource) {
    const auto image = Add<Engine::RawImage>({20, 10});
    const auto depth = image->GetGameObject().AddComponent<UIDepthEffect>();
    // A zero direction removes the plain shift, so that only the perspective moves the vertices.
    depth->SetDirectionAndDepth({0, 0});
    depth->SetDepthPerspectiveStrength({4, 0});
    runtime.StepFrame();
    const auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 30u);
    // The quad spans x from -10 to 10: x' = x - 4 f ((x + 10) / 20 - 0.5).
    for (const auto& [layer, left, right] : {std::tuple{0, -9.5f, 9.5f}, {3, -8.0f, 8.0f}}) {
        // In this image's quad vertex 2 is the top-right corner; in the text's quad above it is
        // vertex 1.
        EXPECT_FLOAT_EQ(stream[layer * 6 + 0].position.x, left) << layer;   // Bottom-left.
        EXPECT_FLOAT_EQ(stream[layer * 6 + 2].position.x, right) << layer;  // Top-right.
        EXPECT_FLOAT_EQ(stream[layer * 6 + 1].position.y, 5.0f) << layer;
    }
    EXPECT_FLOAT_EQ(stream[24].position.x, -10.0f);
}

TEST_F(RaisedEffectsTest, AnOuterBevelDrawsThreeShadowsAndTwoHighlightsAroundTheQuad) {
    const auto image = Add<Engine::RawImage>({20, 10});
    image->SetColor({1, 1, 1, 0});
    runtime.StepFrame();
    const auto plain = Stream(*image);
    const auto bevel = image->GetGameObject().AddComponent<UIOuterBevel>();
    bevel->SetBevelDirectionAndDepth({2, 4});
    bevel->SetHighlightColor({0, 1, 0, 1});
    // Adds no vertices of its own: 36 is five copies and the source, six vertices each.
    image->GetGameObject().AddComponent<UIMaterialEffect>();
    runtime.StepFrame();
    const auto stream = Stream(*image);
    ASSERT_EQ(stream.size(), 36u);
    // With the direction (2, 4) these are (0.75x, -0.75y), (x, 0.5y), (-0.5x, -y) for the shadows
    // and (-x, 0.5y), (-0.5x, y) for the highlights. The order is the drawing order.
    const Vector2 offsets[5] = {{1.5f, -3.0f}, {2.0f, 2.0f}, {-1.0f, -4.0f}, {-2.0f, 2.0f}, {-1.0f, 4.0f}};
    for (size_t copy = 0; copy < 5; ++copy) {
        // A transparent graphic gives transparent copies, whatever the colours say.
        const Color32 color = copy < 3 ? Color32{0, 0, 0, 0} : Color32{0, 255, 0, 0};
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(Place(stream[copy * 6 + k]), Place(plain[k]) + offsets[copy]) << copy;
            EXPECT_EQ(stream[copy * 6 + k].color, color) << copy;
        }
    }
    // The source closes the stream, with its place and colour untouched.
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(Place(stream[30 + k]), Place(plain[k]));
        EXPECT_EQ(stream[30 + k].color, plain[k].color);
    }
}

}  // namespace
}  // namespace Corvane
