/*
 * Compares a text's triangle stream before and after effects that add copies of its vertices, and
 * checks one that drops repeats. Apply fills a fresh mesh from the text on each call, so the
 * result of one setting does not carry over into the next. A glyph is two triangles, or six
 * vertices in the stream, so copies are found by index in steps of six. The last test uses no text
 * and hands UIVertexOptimize a stream built by hand.
 */
#include <vector>

#include "engine/ui/UiModule.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/effects/EmojiTextShadow.h"
#include "ui/widgets/effects/TextOutline.h"
#include "ui/widgets/effects/UITextBold.h"
#include "ui/widgets/effects/UIVertexOptimize.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace Game {
namespace {

using EmojiTextSpace::EmojiText;
using Engine::Color32;
using Engine::UIVertex;
using Engine::Vector3;

class VertexCopyEffectsTest : public Testing::EngineTest {
protected:
    VertexCopyEffectsTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        // Makes "[smile]" known as an emoji, so that it becomes one quad in the mesh and not seven
        // letters.
        EmojiTextSpace::EmojiTextUtil::BuildEmojiLookUp("h\n1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n");
        text = Engine::GameObject::Create("text")->AddComponent<EmojiText>();
        text->SetFontSize(20);
    }

    /// The text's own mesh as a triangle stream, and the stream after the effect.
    std::pair<std::vector<UIVertex>, std::vector<UIVertex>> Apply(Engine::BaseMeshEffect& effect) {
        Engine::VertexHelper mesh;
        text->PopulateMesh(mesh);
        std::vector<UIVertex> before;
        mesh.GetUIVertexStream(before);
        // The effect changes the mesh in place, so the first stream has to be read out before this
        // call.
        effect.ModifyMesh(mesh);
        std::vector<UIVertex> after;
        mesh.GetUIVertexStream(after);
        return {before, after};
    }

    Engine::Ref<EmojiText> text;
};

TEST_F(VertexCopyEffectsTest, AShadowGoesUnderTheGlyphsButNotTheEmoji) {
    text->SetText("a[smile]b");
    const auto shadow = text->GetGameObject().AddComponent<EmojiTextSpace::EmojiTextShadow>();
    shadow->SetEffectColor({0, 0, 1, 0.5f});
    const auto [before, after] = Apply(*shadow);
    // Three quads, a, the emoji and b, make 18 vertices. Only the two letters get a shadow, which
    // adds 12 and makes 30.
    ASSERT_EQ(before.size(), 18u);
    ASSERT_EQ(after.size(), 30u);
    for (size_t i = 0; i < 18; ++i) {
        const UIVertex& placed = after[i];
        // Vertices 6 to 11 are the second quad, the emoji.
        if (i / 6 == 1) {
            EXPECT_EQ(placed.position, before[i].position) << i;  // The emoji keeps its place, with no shadow.
            continue;
        }
        EXPECT_EQ(placed.position, before[i].position + Vector3(1, -1, 0)) << i;
        // The shadow's alpha of 0.5 is 128 as a byte, and it is scaled by the glyph's own alpha,
        // so a fading text fades its shadow too.
        EXPECT_EQ(placed.color, (Color32{0, 0, 255, static_cast<uint8_t>(128 * before[i].color.a / 255)})) << i;
    }
    // The glyphs follow, unchanged, a then b.
    EXPECT_EQ(after[18].position, before[0].position);
    // The letter b is third in the text, hence index 12, but second among the glyphs that follow
    // the shadows, since the emoji is not repeated there.
    EXPECT_EQ(after[24].position, before[12].position);

    // A distance of 800 is held at 600, while -2 is within range and stays.
    shadow->SetEffectDistance({800, -2});
    EXPECT_EQ(shadow->effectDistance(), Engine::Vector2(600, -2));
}

TEST_F(VertexCopyEffectsTest, AnOutlineRingIsFourCopiesUnderTheGlyph) {
    text->SetText("a");
    const auto outline = text->GetGameObject().AddComponent<TextOutline>();
    outline->m_OutlineColor = {1, 0, 0, 1};
    outline->m_OutlineWidthList = {1};
    const auto [before, after] = Apply(*outline);
    ASSERT_EQ(after.size(), 30u);
    // The four coloured copies come first in the stream and so lie under the glyph, which is the
    // last entry, with no offset.
    const Vector3 offsets[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0}};
    for (size_t copy = 0; copy < 5; ++copy) {
        EXPECT_EQ(after[copy * 6].position, before[0].position + offsets[copy]) << copy;
        EXPECT_EQ(after[copy * 6].color, copy < 4 ? (Color32{255, 0, 0, 255}) : before[0].color) << copy;
    }
    // Two widths: every further one repeats the four runs over the whole list.
    outline->m_OutlineWidthList = {1, 2};
    // Each width multiplies the list by five: 6 vertices become 30, then 150. One ring for each
    // width around the glyph alone would give 54.
    EXPECT_EQ(Apply(*outline).second.size(), 150u);
    // Beside a plain text it draws nothing.
    const auto plain = Engine::GameObject::Create("plain")->AddComponent<TextOutline>();
    plain->m_OutlineWidthList = {1};
    Engine::VertexHelper mesh;
    text->PopulateMesh(mesh);
    plain->ModifyMesh(mesh);
    EXPECT_EQ(mesh.CurrentVertCount(), 6);  // The same two triangles.
}

TEST_F(VertexCopyEffectsTest, BoldDoublesTheGlyphsForEachPassWithItsAlphaHeldInRange) {
    text->SetText("a");
    text->SetColor({0, 1, 0, 1});
    const auto bold = text->GetGameObject().AddComponent<UITextBold>();
    bold->Strength = 2;
    bold->Alpha = 0.5f;
    const auto [before, after] = Apply(*bold);
    ASSERT_EQ(after.size(), 24u);
    // Each of the two passes doubles the list, from 6 to 12 to 24, with the copies in front. Alpha
    // is halved and cut to a whole number each time: 255 gives 127, and 127 gives 63.
    EXPECT_EQ(after[0].color, (Color32{0, 255, 0, 63}));  // A copy of a copy: half of half.
    EXPECT_EQ(after[6].color, (Color32{0, 255, 0, 127}));
    EXPECT_EQ(after[23].color, before[5].color);
    // Alpha is held between 0 and 1, so 9 acts as 1 and leaves 255 instead of overflowing the
    // byte, and -1 acts as 0.
    bold->Alpha = 9.0f;
    EXPECT_EQ(Apply(*bold).second[0].color.a, 255);
    bold->Alpha = -1.0f;
    EXPECT_EQ(Apply(*bold).second[0].color.a, 0);
}

TEST_F(VertexCopyEffectsTest, RepeatedTrianglesAreDroppedAndTheRestKeepTheirOrder) {
    UIVertexOptimize optimize;
    // Two calls with the same x give triangles that are equal in every channel, while a different
    // x changes the positions and one texture coordinate.
    const auto triangle = [](float x) {
        UIVertex a;
        a.position = {x, 0, 0};
        UIVertex b = a;
        b.position.y = 1;
        UIVertex c = a;
        c.uv0 = {x, 1, 0, 0};
        return std::vector<UIVertex>{a, b, c};
    };
    std::vector<UIVertex> stream;
    // The second 1 and the second 2 are the repeats. What stays is 1, 2, 3, 4 in order of first
    // appearance: four triangles, 12 vertices.
    for (const float x : {1.0f, 2.0f, 1.0f, 3.0f, 2.0f, 4.0f}) {
        const auto made = triangle(x);
        stream.insert(stream.end(), made.begin(), made.end());
    }
    optimize.OptimizeVert(stream);
    ASSERT_EQ(stream.size(), 12u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(stream[k * 3].position.x, static_cast<float>(k + 1)) << k;
    }
    // Without repeats nothing changes; a triangle equal but for one channel is no repeat.
    auto unique = stream;
    // Vertex 11 is the last of the fourth triangle. The unchanged fourth triangle is then
    // appended, so the two differ in this one value, and all five triangles, 15 vertices, have to
    // stay.
    unique[11].uv3.w = 1;
    unique.insert(unique.end(), stream.begin() + 9, stream.end());
    optimize.OptimizeVert(unique);
    EXPECT_EQ(unique.size(), 15u);
}

}  // namespace
}  // namespace Game
