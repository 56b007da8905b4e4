/*
 * Checks pattern formatting, number parsing and conversion between UTF-8 and UTF-16. Patterns are
 * compared with exact expected text, and malformed ones must throw. Parsing instead reports
 * failure through an empty result.
 */
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

TEST(FormatTest, PatternsFillTheirItems) {
    // A positive width pads on the left and a negative one on the right, without ever cutting. D
    // counts digits only, so -7 with D3 becomes "-007". Halves round away from zero here: 2.5
    // gives "3".
    const struct {
        std::string_view pattern;
        FormatArgument argument;
        std::string_view expected;
    } cases[] = {
        {"[{0,4:F2}]", 1.5, "[1.50]"},
        {"[{0,7:F2}]", -1.5, "[  -1.50]"},
        {"[{0,-6}]", std::string("ab"), "[ab    ]"},
        {"{0:D3}", 7, "007"},
        {"{0:D3}", -7, "-007"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F1}", 0.25f, "0.3"},
        {"{0:#,##0.0#}", 1234.5, "1,234.5"},
        {"{0:0000}", 12, "0012"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0 / 3, "0.333333333333333"},
        {"{0}", true, "True"},
        {"<{0}>", std::monostate(), "<>"},
        {"{{{0}}}", 5, "{5}"},
        {"{0}%", 50, "50%"},
    };
    for (const auto& [pattern, argument, expected] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(FormatPattern(pattern, {argument}), expected);
    }
}

TEST(FormatTest, ItemsMayRepeatAndComeInAnyOrder) {
    EXPECT_EQ(FormatPattern("{1} {0} {1}", {std::string("a"), 2}), "2 a 2");
}

TEST(FormatTest, MalformedPatternsThrow) {
    // With a single argument, index 1 is already out of range. The others have unbalanced braces,
    // a non-numeric index or an excessive width.
    for (const std::string_view pattern : {"{1}", "{0", "{x}", "}", "{0:D}x{", "{0,999999}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(FormatPattern(pattern, {1}), Error);
    }
    EXPECT_THROW(FormatValue(1.5, "D2"), Error);
}

TEST(FormatTest, NumbersAreReadWithoutLocaleAndCheckedWhole) {
    EXPECT_EQ(Text::ParseDouble("1.5"), 1.5);
    EXPECT_EQ(Text::ParseInt("-12"), -12);
    EXPECT_FALSE(Text::ParseInt("12x"));
    // The digits are valid, but the value does not fit in 32 bits.
    EXPECT_FALSE(Text::ParseInt("99999999999"));
    EXPECT_FALSE(Text::ParseDouble(""));
}

TEST(FormatTest, TextLengthsCountUtf16Units) {
    // The first two characters take one unit each and the emoji a surrogate pair, giving 4.
    EXPECT_EQ(Text::Utf16Length("a中😀"), 4u);
    EXPECT_EQ(Text::ToUtf8(Text::ToUtf16("a中😀")), "a中😀");
    // The byte 0xff cannot occur in UTF-8, so it becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(Text::ToValidUtf8("a\xff"), "a\xEF\xBF\xBD");
    // Into a string that is reused: the old contents go, and bad bytes become U+FFFD there too.
    std::u16string units = u"longer than what comes";
    Text::ToUtf16("a中😀", units);
    EXPECT_EQ(units, Text::ToUtf16("a中😀"));
    Text::ToUtf16("b\xff", units);
    EXPECT_EQ(units, u"b\uFFFD");
}

}  // namespace
}  // namespace Engine
