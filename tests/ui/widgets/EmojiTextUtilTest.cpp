/*
 * Parses markup strings through the static EmojiTextUtil calls and then asks the same handle what
 * the parse recorded. Records are looked up by the index of a visible character and lead to an
 * output index, which counts UTF-16 units of the parsed string, tags included. The table has to be
 * built before a parse and a handle taken, which the main fixture does in its constructor. Table
 * and handle pool are shared by all handles, and the tests count on finding both unused at their
 * start. One test also lays the parsed string out, to compare the parser's line break with the
 * generator's lines.
 */
#include <string>
#include <vector>

#include "engine/base/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {
namespace {

using testing::ElementsAre;

// Header, then: unread, name, cells, x, y, width, height, flags.
constexpr const char* kTable =
    "id\tname\tcount\tx\ty\tw\th\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tbig\t1\t0.25\t0\t0.25\t0.25\t2\n"
    "3\tbanner\t3\t0\t0.75\t0.25\t0.25\t4\n"
    "4\tplain\t1\t0.5\t0\t0.25\t0.25\t9\n"
    "5\tnone\t0\t0.5\t0.5\t0.25\t0.25\t4\n"
    "6\tbelow\t-3\t0.5\t0.5\t0.25\t0.25\t4\n";

// Each parse replaces what the handle recorded before, so a test can parse several strings in a
// row and query after each.
class EmojiTextUtilTest : public Testing::EngineTest {
protected:
    EmojiTextUtilTest() {
        Engine::RegisterUiTypes(types);
        EmojiTextUtil::BuildEmojiLookUp(kTable);
        handle = EmojiTextUtil::AllocEmojiTextHandle();
    }

    // The setting is read anew at each call, so a test changes its fields between parses.
    std::string Parse(const std::string& markup) { return EmojiTextUtil::ParseText(markup, setting, handle); }

    /// The output index of each visible character.
    std::vector<int> Visible() const {
        std::vector<int> outputs;
        // The size of the list doubles as the next visible index, so the walk ends at the first
        // index the lookup refuses.
        for (int32_t output = 0; EmojiTextUtil::TryGetNewIndex(handle, static_cast<int32_t>(outputs.size()), output);) {
            outputs.push_back(output);
        }
        return outputs;
    }

    std::vector<int> Buttons() const {
        std::vector<int> numbers;
        for (size_t visible = 0; visible < Visible().size(); ++visible) {
            // Three negative numbers are kept apart: -1 is a button span without a number, -9 a
            // character outside any button, and -2 would show a lookup that succeeded without
            // writing its result.
            int32_t number = -2;
            numbers.push_back(EmojiTextUtil::TryGetButtonIndex(handle, static_cast<int32_t>(visible), number) ? number
                                                                                                              : -9);
        }
        return numbers;
    }

    std::vector<int> Lines() const {
        std::vector<int> numbers;
        for (size_t visible = 0; visible < Visible().size(); ++visible) {
            // As with buttons, -9 marks a character without an underline, while -2 would mean that
            // nothing was written.
            int32_t number = -2;
            numbers.push_back(
                EmojiTextUtil::TryGetUnderLineIndex(handle, static_cast<int32_t>(visible), number) ? number : -9);
        }
        return numbers;
    }

    EmojiTextSetting setting{.fontSize = 20};
    int32_t handle = -1;
};

TEST_F(EmojiTextUtilTest, PlainTextKeepsItsCharactersWithSpacesThatDoNotBreak) {
    // The space comes out as U+00A0, still a single unit, so the three characters keep the indices
    // 0 to 2.
    EXPECT_EQ(Parse("a b"), "a\u00A0b");
    EXPECT_THAT(Visible(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Parse(""), "");
    EXPECT_TRUE(Visible().empty());
}

TEST_F(EmojiTextUtilTest, AnEmojiIsAPlaceholderInASizeTagThatCarriesItsCell) {
    setting.emojiScale = 1.5f;
    // The tag's 30 is the font size 20 times 1.5. The x is unit 0 and the tag takes units 1 to 9,
    // so the placeholder, visible character 1, sits at output 10.
    EXPECT_EQ(Parse("x[smile]"), "x<size=30>\u54C1</size>");
    EXPECT_THAT(Visible(), ElementsAre(0, 10));
    EmojiInfo info;
    ASSERT_TRUE(EmojiTextUtil::TryGetEmojiInfo(handle, 1, info));
    EXPECT_EQ(info.size_x, 0.25f);
    EXPECT_FALSE(EmojiTextUtil::TryGetEmojiInfo(handle, 0, info));
    EXPECT_EQ(info.advanced, 0);
    EXPECT_THAT(EmojiTextUtil::GetEmojiIndex(handle), ElementsAre(1));

    // A scale of 1 writes no tag and falls through to the next size rule; flag 8 never has one.
    setting.emojiScale = 1.0f;
    setting.bigEmojiScale = 2.0f;
    // Only the entry with flag 2 takes the big scale: 20 times 2 gives its tag of 40.
    EXPECT_EQ(Parse("[smile][big][plain]"), "\u54C1<size=40>\u54C1</size>\u54C1");
    EXPECT_THAT(EmojiTextUtil::GetEmojiIndex(handle), ElementsAre(0, 1, 2));
}

TEST_F(EmojiTextUtilTest, BracketsThatNameNoEmojiStayText) {
    for (const auto& [markup, drawn] : std::vector<std::pair<std::string, std::string>>{
             {"[!smile]", "[smile]"},
             {"[nosuch]", "[nosuch]"},
             {"[a[smile]", "[a\u54C1"},
             {"[smile", "[smile"},
             {"<b[smile]", "<b\u54C1"},
         }) {
        // The exclamation mark is dropped and keeps the name from being looked up. A second
        // opening bracket starts the name afresh, leaving the first as text, and an unfinished
        // angle bracket does not swallow the emoji behind it.
        EXPECT_EQ(Parse(markup), drawn) << markup;
        EXPECT_EQ(Visible().size(), Engine::Text::Utf16Length(drawn)) << markup;
    }
}

TEST_F(EmojiTextUtilTest, OnlyClosedTagsAreLeftOutOfTheVisibleCharacters) {
    EXPECT_EQ(Parse("<color=red>x"), "<color=red>x");
    // The unclosed tag counts with its 11 characters, and the x makes 12.
    EXPECT_EQ(Visible().size(), 12u);
    EXPECT_EQ(Parse("<b>x</b>y"), "<b>x</b>y");
    // The opening tag fills units 0 to 2 and the closing one 4 to 7, which leaves x at 3 and y at
    // 8.
    EXPECT_THAT(Visible(), ElementsAre(3, 8));
    // Closing by prefix; the inner tag left open inside a closed one is text.
    EXPECT_EQ(Parse("<size=24><i>a</size>"), "<size=24><i>a</size>");
    // The size tag fills units 0 to 8 and is closed, so it is skipped. The three characters of the
    // open inner tag, 9 to 11, are visible, and a follows at 12.
    EXPECT_THAT(Visible(), ElementsAre(9, 10, 11, 12));
    // A closing tag that matches nothing is text.
    EXPECT_EQ(Parse("a</b>"), "a</b>");
    EXPECT_EQ(Visible().size(), 5u);
}

TEST_F(EmojiTextUtilTest, ButtonSpansCarryTheirNumber) {
    EXPECT_EQ(Parse("<button><7>ok</button>!"), "ok!");
    EXPECT_THAT(Buttons(), ElementsAre(7, 7, -9));
    EXPECT_EQ(Parse("<button>ok</button>"), "ok");
    EXPECT_THAT(Buttons(), ElementsAre(-1, -1));
    EXPECT_EQ(Parse("<button><-3>a</button><button><x>b"), "a<x>b");
    // The x in brackets is no number, so its three characters are drawn as part of the second
    // button. That button is never closed and still covers everything up to the end, unlike an
    // ordinary tag, which needs its closing partner.
    EXPECT_THAT(Buttons(), ElementsAre(-3, -1, -1, -1, -1));
    // A number beyond 32 bits is no number.
    EXPECT_EQ(Parse("<button><99999999999>a"), "<99999999999>a");
    EXPECT_EQ(Buttons().back(), -1);
    // An emoji inside a button is clickable.
    Parse("<button><2>[smile]</button>");
    EXPECT_THAT(Buttons(), ElementsAre(2));
}

TEST_F(EmojiTextUtilTest, UnderlinesCountTheirSpansAndPassOverEmoji) {
    Parse("<line>ab</line><line>c</line>d");
    // Spans are numbered from 0 in order of appearance, so two adjacent ones stay two separate
    // lines.
    EXPECT_THAT(Lines(), ElementsAre(0, 0, 1, -9));
    Parse("<line>a[smile]b</line>");
    // The emoji has no line of its own but does not end the span either: b still carries number 0.
    EXPECT_THAT(Lines(), ElementsAre(0, -9, 0));
    // Layers nest by count, which may fall below zero.
    Parse("</line><line>x</line>");
    // The stray closing tag takes the count to -1 and the opening one only back to 0, so x is not
    // underlined.
    EXPECT_THAT(Lines(), ElementsAre(-9));
    Parse("<flash>a</flash>b");
    EXPECT_TRUE(EmojiTextUtil::IsFlash(handle, 0));
    EXPECT_FALSE(EmojiTextUtil::IsFlash(handle, 1));
    // Custom names are whole and case-sensitive.
    EXPECT_EQ(Parse("<line=2>a</line=2><Button>b"), "<line=2>a</line=2><Button>b");
}

TEST_F(EmojiTextUtilTest, ALongEmojiThatWouldStraddleAWrapStartsANewLine) {
    const auto label = Engine::GameObject::Create("label")->AddComponent<Engine::TextGraphic>();
    label->SetFontSize(20);
    setting.text = label.Get();
    setting.workingRowWidth = 110;  // Five ideographs to a line.

    // Four ideographs take about 80 of the 110 units. The banner's three cells need 60 more, so
    // the parser writes a break in front of them.
    const std::string drawn = Parse("一二三四[banner]五");
    EXPECT_EQ(drawn, "一二三四\n品品品五");
    // These are visible indices. The break at output 4 is not a visible character, so the
    // placeholders are 4 to 6 here but 5 to 7 in the output.
    EXPECT_THAT(EmojiTextUtil::GetEmojiIndex(handle), ElementsAre(4, 5, 6));
    EXPECT_EQ(EmojiTextUtil::GetLineOffset(handle, 3), 0);
    EXPECT_EQ(EmojiTextUtil::GetLineOffset(handle, 4), 1);  // The first placeholder is behind its own break.

    Engine::TextGenerator generator;
    ASSERT_TRUE(generator.Populate(drawn, label->GetGenerationSettings({110, 99999})));
    ASSERT_EQ(generator.LineCount(), 2);
    // IsSameLine answers from the generator's layout, so the generator must hold this very string
    // and be set before the questions below.
    EmojiTextUtil::SetTextGenerator(handle, &generator);
    EXPECT_FALSE(EmojiTextUtil::IsSameLine(handle, 3, 4));
    EXPECT_TRUE(EmojiTextUtil::IsSameLine(handle, 4, 6));
    EXPECT_TRUE(EmojiTextUtil::IsSameLine(handle, 6, 7));

    // A long emoji that fits is left alone, and one of no cells still ends.
    EXPECT_EQ(Parse("一[banner][none][below]"), "一品品品品品");
}

TEST_F(EmojiTextUtilTest, HandlesAreReusedLowestFirstAndNumbersOutsideThePoolAnswerNothing) {
    // The fixture's own handle is 0, so the first one taken here is 1.
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), 1);
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), 2);
    EmojiTextUtil::ReleaseEmojiTextHandle(0);
    EmojiTextUtil::ReleaseEmojiTextHandle(1);
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), 0);
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), 1);
    // With 0 to 2 in use again the pool has to grow, which makes the count of 4 in the messages
    // below.
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), 3);

    // Valid handles run from 0 to 3, so 4 is the first one past the end.
    for (const int32_t outside : {-1, 4, 1000}) {
        EmojiTextUtil::ReleaseEmojiTextHandle(outside);
        EXPECT_EQ(TakeLogs("ReleaseEmojiTextHandle out of list Index:" + std::to_string(outside) + " ListCount:4"), 1);
        EXPECT_EQ(EmojiTextUtil::ParseText("[smile] <b>", setting, outside), "[smile] <b>");
        EXPECT_FALSE(EmojiTextUtil::SetTextGenerator(outside, nullptr));
        int32_t number = 0;
        EmojiInfo info;
        EXPECT_FALSE(EmojiTextUtil::TryGetNewIndex(outside, 0, number));
        EXPECT_FALSE(EmojiTextUtil::TryGetEmojiInfo(outside, 0, info));
        EXPECT_FALSE(EmojiTextUtil::TryGetButtonIndex(outside, 0, number));
        EXPECT_FALSE(EmojiTextUtil::IsFlash(outside, 0));
        EXPECT_FALSE(EmojiTextUtil::IsSameLine(outside, 0, 0));
        EXPECT_TRUE(EmojiTextUtil::GetEmojiIndex(outside).empty());
    }
}

TEST_F(EmojiTextUtilTest, ABadTableLineIsNamedAndTheEntriesBeforeItStay) {
    for (const auto& [line, named] : std::vector<std::pair<std::string, std::string>>{
             {"9\tshort\t1\t0\t0\t0.25\t0.25", "line 3, field 7"},
             {"9\tsmile\t1\t0\t0\t0.25\t0.25\t1", "line 3, field 1"},
             {"9\thuge\t1025\t0\t0\t0.25\t0.25\t4", "line 3, field 2"},
             {"9\tword\t1\t0,5\t0\t0.25\t0.25\t1", "line 3, field 3"},
             {"9\tnan\t1\t0\tnan\t0.25\t0.25\t1", "line 3, field 4"},
         }) {
        EmojiTextUtil::BuildEmojiLookUp("head\r\n1\tsmile\t1\t0\t0\t0.25\t0.25\t1\r\n" + line +
                                        "\n1\tlater\t1\t0\t0\t1\t1\t1");
        EXPECT_EQ(TakeLogs(named), 1) << line;
        // Reading stops at the bad line, so the entry after it is unknown and its brackets stay
        // text.
        EXPECT_EQ(Parse("[smile][later]"), "\u54C1[later]") << line;
    }
    // Blanks around numbers, empty lines and carriage returns are no errors.
    EmojiTextUtil::BuildEmojiLookUp("head\n\n1\tsmile\t 1 \t0\t 0.5\t0.25\t0.25\t1 \r\n");
    EmojiInfo info;
    Parse("[smile]");
    ASSERT_TRUE(EmojiTextUtil::TryGetEmojiInfo(handle, 0, info));
    EXPECT_EQ(info.y, 0.5f);
}

// Derives from the engine fixture directly, so that no table is built before the parse.
class EmojiTextWithoutTableTest : public Testing::EngineTest {};

TEST_F(EmojiTextWithoutTableTest, TextIsDrawnAsTyped) {
    const int32_t own = EmojiTextUtil::AllocEmojiTextHandle();
    // Even the space stays an ordinary one here, and no visible characters are recorded.
    EXPECT_EQ(EmojiTextUtil::ParseText("a [smile]", {}, own), "a [smile]");
    int32_t output = 0;
    EXPECT_FALSE(EmojiTextUtil::TryGetNewIndex(own, 0, output));
}

TEST_F(EmojiTextUtilTest, EveryRecordStaysInsideTheOutput) {
    for (const std::string markup :
         {"<<<>>>[[[]]]", "<button><", "<button><7", "</size></b></line></button>", "<size=10><b>x</size></b>",
          "a\xF0\x9F\x98\x80"
          "b[smile]",
          "\xED\xA0\x80x", "<line><button><1>[banner]</line>", "]>[!]<!>", "<b><i><b>[big]</b></i>"}) {
        // Length is measured in UTF-16 units like the records; a character outside the basic plane
        // takes two of them but four bytes.
        const size_t length = Engine::Text::Utf16Length(Parse(markup));
        const std::vector<int> visible = Visible();
        EXPECT_LE(visible.size(), length) << markup;
        for (const int output : visible) {
            EXPECT_LT(static_cast<size_t>(output), length) << markup;
        }
    }
}

}  // namespace
}  // namespace EmojiTextSpace
