/*
 * Checks text layout at two levels: the generator that turns markup into quads and lines, and the
 * component that draws through it on a canvas. The generator tests build settings in the fixture,
 * populate one shared generator and read back its quads, lines and vertices, which the next
 * Populate replaces. Expected sizes come from the font's own advances and line heights, not from
 * fixed pixel numbers. The component tests need a stepped frame between setting text and reading
 * the mesh or layout. The last one drives the same component from Lua, including a subclass that
 * keeps its own markup.
 */
#include <algorithm>
#include <cmath>

#include "UiTest.h"
#include "engine/base/Text.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

/// Keeps the markup it was given and draws it in capitals.
class ShoutingText final : public TextGraphic {
public:
    static void Describe(TypeBuilder<ShoutingText>& type) { type.Named("Testing.ShoutingText").Base<TextGraphic>(); }

    const std::string& GetText() const override { return markup; }
    void SetText(std::string value) override {
        // The markup is kept before the capitals are made, because value is changed in place and
        // then moved away.
        markup = value;
        // Taking unsigned char keeps bytes above 127 from reaching toupper as negative numbers,
        // which it does not allow.
        std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::toupper(c); });
        TextGraphic::SetText(std::move(value));
    }

    std::string markup;
};

class TextTest : public Testing::UiTest {
protected:
    // Binds to the shared default font, so glyphs that one test rasterises stay in the atlas that
    // others use.
    TextTest() : font(*Font::Default()) {}

    /// Settings for a rectangle of that size, at one pixel a unit, pivot in the middle.
    TextGenerationSettings Settings(Vector2 size, int fontSize = 20) {
        TextGenerationSettings settings;
        settings.font = &font;
        settings.fontSize = fontSize;
        settings.generationExtents = size;
        return settings;
    }

    // The default of 20 matches the default font size in Settings, so widths built from advances
    // fit the text being laid out.
    float Advance(char32_t character, int pixelSize = 20) { return font.GetGlyph(character, pixelSize, {}).advance; }

    // Gives, for the quads in order, the index of the UTF-16 unit that each was made from. Gaps in
    // the numbers show which units got no quad.
    std::vector<int> Sources(std::string_view text, const TextGenerationSettings& settings) {
        EXPECT_TRUE(generator.Populate(text, settings));
        return generator.QuadSourceIndices();
    }

    // Line starts count UTF-16 units of the source, tags and line feeds included, so they can be
    // compared with quad sources.
    std::vector<int> LineStarts() const {
        std::vector<int> starts;
        for (const UILineInfo& line : generator.Lines()) {
            starts.push_back(line.startCharIdx);
        }
        return starts;
    }

    Font& font;
    TextGenerator generator;
};

TEST_F(TextTest, EveryUtf16UnitGetsAQuadButTabsLineFeedsAndClosedTags) {
    const auto settings = Settings({1000, 1000});
    // The tab at 3 and the line feed at 5 leave gaps; the space at 1 still has a quad.
    EXPECT_THAT(Sources("A b\tc\nd", settings), ElementsAre(0, 1, 2, 4, 6));
    // An unknown tag vanishes too once it is closed: y stands at 13, after <foo> at 8 to 12. The
    // <i> at 20 to 22 has no closing tag and is drawn as plain characters.
    EXPECT_THAT(Sources("<b>x</b><foo>y</foo><i>z", settings), ElementsAre(3, 13, 20, 21, 22, 23));
    // A character beyond the first plane is two units, a space that does not break and a missing glyph one each.
    EXPECT_THAT(Sources("\xF0\x9F\x98\x80\xC2\xA0\xEE\x80\x80", settings), ElementsAre(0, 1, 2, 3));
    // Four quads of four vertices, the missing glyph's included.
    EXPECT_THAT(generator.Verts(), SizeIs(16));
    EXPECT_FALSE(font.HasCharacter(0xE000));

    auto plain = settings;
    plain.richText = false;
    EXPECT_THAT(Sources("<b>x</b>", plain), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST_F(TextTest, LinesBreakBetweenWordsInsideLongWordsAndBetweenIdeographs) {
    const float letter = Advance(U'a');
    // Five and a half letters hold "aaa" and the space but not "bbb", so the whole second word
    // moves down and its line starts at 4.
    generator.Populate("aaa bbb", Settings({letter * 5.5f, 1000}));
    EXPECT_THAT(LineStarts(), ElementsAre(0, 4));

    // With no space to break at, the word is cut after as many letters as fit: abc, def, gh.
    generator.Populate("abcdefgh", Settings({letter * 3.5f, 1000}));
    EXPECT_THAT(LineStarts(), ElementsAre(0, 3, 6));

    const float ideograph = Advance(U'中');
    generator.Populate("中文字体测试", Settings({ideograph * 2.5f, 1000}));
    EXPECT_THAT(LineStarts(), ElementsAre(0, 2, 4));
    EXPECT_THAT(generator.QuadSourceIndices(), SizeIs(6));

    // With overflow the width no longer breaks lines. Only the line feed at 6 does, so the second
    // line starts at 7.
    auto overflow = Settings({ideograph * 2.5f, 1000});
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    generator.Populate("中文字体测试\n二", overflow);
    EXPECT_THAT(LineStarts(), ElementsAre(0, 7));
}

TEST_F(TextTest, NineAlignmentsPlaceTheBlockInTheRectangle) {
    const float width = Advance(U'a') * 2;
    const float height = font.GetMetrics(20).lineHeight;
    // Anchors run row by row from the upper left: the remainder by 3 is the column and the
    // quotient the row. Anchor 5 gives column 1 and row 0.5, so the block's left edge is at 100 -
    // width and its top at height / 2.
    for (int anchor = 0; anchor < 9; ++anchor) {
        auto settings = Settings({200, 100});
        settings.textAnchor = static_cast<TextAnchor>(anchor);
        generator.Populate("aa", settings);
        const Rect& block = generator.RectExtents();
        const float column = static_cast<float>(anchor % 3) * 0.5f;
        const float row = static_cast<float>(anchor / 3) * 0.5f;
        EXPECT_NEAR(block.x, -100 + (200 - width) * column, 1e-3f) << anchor;
        // Y points up, so the block's top edge is y + height, measured down from the rectangle's
        // top at 50.
        EXPECT_NEAR(block.y + block.height, 50 - (100 - height) * row, 1e-3f) << anchor;
    }
}

TEST_F(TextTest, LinesThatDoNotFitAreTruncatedAndLineSpacingSpreadsThem) {
    const float line = font.GetMetrics(20).lineHeight;
    auto settings = Settings({1000, line * 2.5f});
    generator.Populate("one\ntwo\nthree", settings);
    // Two and a half lines of height hold two whole lines; the third is dropped with its quads,
    // not cut through.
    EXPECT_EQ(generator.LineCount(), 2);
    EXPECT_THAT(generator.QuadSourceIndices(), ElementsAre(0, 1, 2, 4, 5, 6));

    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.lineSpacing = 2;
    generator.Populate("one\ntwo\nthree", settings);
    ASSERT_EQ(generator.LineCount(), 3);
    // Two gaps lie between the first and third line, each of two line heights at spacing 2, which
    // makes four.
    EXPECT_NEAR(generator.Lines()[0].topY - generator.Lines()[2].topY, 4 * line, 1e-3f);

    settings.verticalOverflow = VerticalWrapMode::Truncate;
    // Not even the first line fits in half a line height, so nothing is drawn.
    settings.generationExtents.y = line * 0.5f;
    generator.Populate("one", settings);
    EXPECT_THAT(generator.QuadSourceIndices(), IsEmpty());
}

TEST_F(TextTest, TagsSetBoldItalicSizeAndColour) {
    const auto settings = Settings({1000, 1000});
    generator.Populate("a<color=#ff000080>a</color><color=blue>a</color>", settings);
    // A reference into the generator, so the checks after the later Populate calls read the new
    // vertices through it.
    const auto& verts = generator.Verts();
    ASSERT_THAT(verts, SizeIs(12));
    EXPECT_EQ(verts[0].color, (Color32{255, 255, 255, 255}));
    // The last two hex digits are the alpha: 80 is 128.
    EXPECT_EQ(verts[4].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(verts[8].color, (Color32{0, 0, 255, 255}));

    EXPECT_GT(font.GetGlyph(U'a', 20, FontStyle::Bold).advance, Advance(U'a'));
    generator.Populate("H<size=40>H</size>", settings);
    // Vertex 0 is a top corner and vertex 3 the bottom one below it. The tolerance of two pixels
    // leaves room for glyph edges on whole pixels.
    const auto height = [&](size_t quad) { return verts[quad * 4].position.y - verts[quad * 4 + 3].position.y; };
    EXPECT_NEAR(height(1), 2 * height(0), 2.0f);

    generator.Populate("<i>l</i>l", settings);
    // Slanted, the upright stroke leans over: its bitmap is wider than the plain one.
    EXPECT_GT(verts[1].position.x - verts[0].position.x, verts[5].position.x - verts[4].position.x);
}

TEST_F(TextTest, GlyphsSitOnWholePixelsAndScaleWithTheCanvas) {
    for (const float scale : {1.0f, 1.5f, 2.0f, 3.0f}) {
        // The width of 333.3 makes centring land between pixels unless the generator rounds.
        auto settings = Settings({333.3f, 200});
        settings.scaleFactor = scale;
        settings.textAnchor = TextAnchor::MiddleCenter;
        generator.Populate("Hxg 中", settings);
        for (const UIVertex& vertex : generator.Verts()) {
            EXPECT_EQ(vertex.position.x, std::round(vertex.position.x)) << scale;
            EXPECT_EQ(vertex.position.y, std::round(vertex.position.y)) << scale;
        }
        const auto& verts = generator.Verts();
        const float capital = verts[0].position.y - verts[3].position.y;
        // Vertices are in pixels, so the height is divided by the scale before it is compared with
        // the glyph at scale 1.
        EXPECT_NEAR(capital / scale, font.GetGlyph(U'H', 20, {}).size.y, 1.5f) << scale;
    }
}

TEST_F(TextTest, ATextTellsItsPreferredSizeAndFollowsAGrowingAtlas) {
    const auto canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    const auto text = GameObject::Create("label", &canvas->GetTransform())->AddComponent<TextGraphic>();
    text->GetRectTransform().SetSizeDelta({Advance(U'a') * 2.5f, 100});
    text->SetFontSize(20);
    text->SetText("aa aa");
    runtime.StepFrame();

    // The preferred width is that of the unwrapped text, though the rectangle holds only two and a
    // half letters. The preferred height does count the wrap into two lines.
    EXPECT_NEAR(text->PreferredWidth(), Advance(U'a') * 4 + Advance(U' '), 1e-3f);
    EXPECT_NEAR(text->PreferredHeight(), 2 * font.GetMetrics(20).lineHeight, 1e-3f);
    EXPECT_EQ(text->GetCanvasRenderer().GetFont(), &font);
    // Five characters, the space among them, at four vertices each.
    EXPECT_EQ(text->GetCanvasRenderer().Mesh().CurrentVertCount(), 20);

    int rebuilt = 0;
    const Subscription watch(font.TextureRebuilt.Add([&] { ++rebuilt; }));
    const Vector2Int before = font.AtlasSize();
    const auto other = GameObject::Create("other", &canvas->GetTransform())->AddComponent<TextGraphic>();
    // Forty ideographs at 120 pixels cover about 576,000 pixels, meant to be more than the atlas
    // has room for.
    other->SetFontSize(120);
    std::string many;
    for (char32_t code = 0x4E00; code < 0x4E00 + 40; ++code) {
        many += Engine::Text::ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
    }
    other->SetText(many);
    other->GetRectTransform().SetSizeDelta({5000, 5000});
    runtime.StepFrame();
    EXPECT_GT(font.AtlasSize().x, before.x);
    EXPECT_GE(rebuilt, 1);

    // Both texts are made again, with coordinates inside the grown atlas.
    const uint64_t elements = Service<CanvasUpdateRegistry>().ElementRebuildCount();
    runtime.StepFrame();
    EXPECT_GE(Service<CanvasUpdateRegistry>().ElementRebuildCount(), elements + 1);
    for (const Ref<TextGraphic>& each : {text, other}) {
        for (const Vector4& uv : each->GetCanvasRenderer().Mesh().Uv(0)) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
    }
    runtime.StepFrames(2);
    // Once the atlas has stopped growing, the count must stand still; otherwise rebuilding would
    // set off more rebuilding.
    const uint64_t settled = Service<CanvasUpdateRegistry>().ElementRebuildCount();
    runtime.StepFrames(2);
    EXPECT_EQ(Service<CanvasUpdateRegistry>().ElementRebuildCount(), settled);
}

TEST_F(TextTest, BadTextAndSizesNeitherCrashNorMakeNaN) {
    auto settings = Settings({300, 300});
    // Holds bytes that are not UTF-8, an unfinished tag, a colour that is no hex number, a closing
    // tag without an opening one and a negative size.
    generator.Populate("\xFF\xFE ok <b <color=#zz>x</color> </size> <size=-3>y</size>", settings);
    EXPECT_THAT(generator.QuadSourceIndices(), Not(IsEmpty()));

    std::string huge(100000, 'w');
    huge[5000] = '<';
    generator.Populate(huge, settings);
    // Only lines that fit the height of 300 are kept, however long the text is.
    EXPECT_LT(generator.LineCount(), 100);
    for (const UIVertex& vertex : generator.Verts()) {
        // One sum tests four numbers, since an infinity or NaN in one of them carries through the
        // addition. The assertion stops at the first bad vertex.
        ASSERT_TRUE(std::isfinite(vertex.position.x + vertex.position.y + vertex.uv0.x + vertex.uv0.y));
    }

    for (const Vector2& size : {Vector2(0, 0), Vector2(-50, -50), Vector2(NAN, 10)}) {
        settings.generationExtents = size;
        // The sizes 0 and NaN get a NaN scale, and -50 gets -2: a comparison with NaN is false.
        settings.scaleFactor = size.x < 0 ? -2.0f : NAN;
        generator.Populate("abc", settings);
        for (const UIVertex& vertex : generator.Verts()) {
            EXPECT_TRUE(std::isfinite(vertex.position.x + vertex.position.y));
        }
    }
    settings.fontSize = 0;
    EXPECT_FALSE(generator.Populate("abc", settings));
    EXPECT_FALSE(Font::FromFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::FromBytes({1, 2, 3}, "garbage"));
    // Both failed loads, the absent file and the three bytes, leave one log each.
    EXPECT_EQ(TakeLogs("font"), 2);
}

TEST_F(TextTest, ScriptsSetTextAndReadItsLayout) {
    const auto canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    GameObject::Create("label", &canvas->GetTransform())->AddComponent<TextGraphic>();
    runtime.StepFrame();
    Lua();
    // Enum values reach Lua as numbers: MiddleCenter is 4, the middle of the nine anchors.
    EXPECT_EQ(RunLua(R"(
        local text = Engine.GameObject.Find("canvas/label"):GetComponent(Engine.Text)
        text.text = "<b>hi</b>\tthere"
        text.fontStyle = Engine.FontStyle.Italic
        text.alignment = Engine.TextAnchor.MiddleCenter
        text.horizontalOverflow = Engine.HorizontalWrapMode.Overflow
        text.fontSize = 30
        return tostring(text.preferredWidth > 0) .. " " .. text.fontSize .. " " .. text.alignment
    )"),
              "true 30 4");
    runtime.StepFrame();
    // In "<b>hi</b>\tthere" the h is at 3, the i at 4, the tab at 9 and the t at 10. That makes
    // seven quads, and Lua's sources[3], counted from 1, is the t.
    EXPECT_EQ(RunLua(R"(
        local text = Engine.GameObject.Find("canvas/label"):GetComponent(Engine.Text)
        local sources = text:GetQuadSourceIndices()
        return #sources .. " " .. sources[1] .. " " .. sources[3] .. " " .. text.characterCountVisible
    )"),
              "7 3 10 7");

    // A text that keeps a form of its own is set and read by scripts through it.
    types.Add<ShoutingText>();
    // The type is registered first, so that scripts can find the component as an Engine.Text and
    // reach its overrides.
    const auto shouting = GameObject::Create("shouting", &canvas->GetTransform())->AddComponent<ShoutingText>();
    EXPECT_EQ(RunLua(R"(
        local text = Engine.GameObject.Find("canvas/shouting"):GetComponent(Engine.Text)
        text.text = "calm"
        return text.text
    )"),
              "calm");
    // The qualified call skips the override and reads what the base class was given to draw.
    EXPECT_EQ(shouting->TextGraphic::GetText(), "CALM");
}

}  // namespace
}  // namespace Engine
