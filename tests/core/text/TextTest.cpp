/*
 * Pins down the exact text that the string helpers produce: escaped literals, padded integers and
 * rounded floats appended to a builder, and the counting and cutting that scripts use. The integer
 * and float tests are tables of input and expected output, so a new case is one more row. The last
 * test calls the same functions from C++ and from Lua.
 */
#include "core/text/StringExtensions.h"
#include "core/text/TextModule.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class TextTest : public Testing::EngineTest {
protected:
    TextTest() { Game::RegisterTextTypes(types); }
};

TEST_F(TextTest, LiteralsEscapeControlCharactersQuotesAndBackslashes) {
    EXPECT_EQ(StringExtensions::ToLiteral(std::string("a\tb\"c", 5)), R"(a\tb\"c)");
    // The explicit length of 9 keeps the leading nul, which would otherwise end the string at
    // once.
    EXPECT_EQ(StringExtensions::ToLiteral(std::string("\0\a\b\n\v\f\r'\\", 9)), R"(\0\a\b\n\v\f\r\'\\)");
    EXPECT_EQ(StringExtensions::ToLiteral("江湖 ok"), "江湖 ok");
}

TEST_F(TextTest, WholeNumbersAreRightAlignedInTheirBase) {
    // After the value come the minimum number of digits, the padding character and the base. The
    // sign is not counted in the width, so -7 padded to 3 gives "-007", and a number longer than
    // its width is kept whole.
    const std::vector<std::pair<std::function<void(std::string&)>, std::string>> cases = {
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 7, 3, '0', 10); }, "007"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, -7, 3, '0', 10); }, "-007"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 255, 0, '0', 16); }, "FF"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 0); }, "0"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 12345, 3); }, "12345"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 5u, 4, ' '); }, "   5"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 4294967295u); }, "4294967295"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, INT32_MIN); }, "-2147483648"},
        {[](std::string& b) { StringBuilderExtensions::Concat(b, 5, 0, '0', 2); }, "101"},
    };
    for (const auto& [append, expected] : cases) {
        // Starting from "x=" proves that Concat appends and leaves the earlier text alone.
        std::string builder = "x=";
        append(builder);
        EXPECT_EQ(builder, "x=" + expected);
    }
    std::string builder;
    // Bases 1 and 17 lie just outside the accepted range; 2, 10 and 16 work in the table above.
    EXPECT_THROW(StringBuilderExtensions::Concat(builder, 5, 0, '0', 1), Engine::Error);
    EXPECT_THROW(StringBuilderExtensions::Concat(builder, 5, 0, '0', 17), Engine::Error);
}

TEST_F(TextTest, FloatsAreRoundedHalfAwayFromZero) {
    // Each row holds the value, the decimal places, the minimum digits before the point and the
    // result. A value that rounds to zero loses its sign: -0.001 at two places is "0.00".
    const std::vector<std::tuple<float, uint32_t, uint32_t, std::string>> cases = {
        {1.05f, 2, 0, "1.05"},   {-0.5f, 1, 0, "-0.5"},     {1.999f, 2, 0, "2.00"},      {2.5f, 0, 0, "3"},
        {-2.5f, 0, 0, "-3"},     {-1.999f, 2, 0, "-2.00"},  {3.14159f, 5, 0, "3.14159"}, {0.05f, 3, 3, "000.050"},
        {-0.001f, 2, 0, "0.00"}, {-12.25f, 1, 3, "-012.3"},
    };
    for (const auto& [value, places, pad, expected] : cases) {
        std::string builder;
        EXPECT_EQ(StringBuilderExtensions::Concat(builder, value, places, pad), expected) << value << " " << places;
    }
    std::string builder;
    StringBuilderExtensions::Concat(builder, 0.25f);
    EXPECT_EQ(builder, "0.25000");
}

TEST_F(TextTest, ScriptsCountAndCutTextByUtf16Unit) {
    EXPECT_EQ(Game::StringUtil::GetCharacterCount("江湖客"), 3);
    // The emoji is a surrogate pair, so it counts as two units and the letter as one.
    EXPECT_EQ(Game::StringUtil::GetCharacterCount("a😀"), 3);
    EXPECT_EQ(Game::StringUtil::Substring("天下武功", 1, 2), "下武");
    EXPECT_EQ(Game::StringUtil::LastIndexOf("刀剑刀", "刀"), 2);
    EXPECT_EQ(Game::StringUtil::LastIndexOf("刀剑", "枪"), -1);
    // Start 2 plus length 2 reaches 4, past the end of a text of 3, and that throws instead of
    // being cut short.
    EXPECT_THROW(Game::StringUtil::Substring("abc", 2, 2), Engine::Error);

    EXPECT_EQ(RunLua(R"(return StringUtil.GetCharacterCount("江湖客") .. StringUtil.Substring("天下武功", 1, 2)
        .. StringUtil.LastIndexOf("刀剑刀", "刀"))"),
              "3下武2");
    EXPECT_NE(LuaError("StringUtil.Substring('abc', 5, 1)"), "");
}

}  // namespace
}  // namespace Corvane
