/*
 * Feeds GettextCatalog with .mo files made by msgfmt, which therefore has to be installed where
 * the tests run. The helpers build .po text, compile it in a temporary folder and return the bytes
 * from which a catalogue is constructed. Lookups, plural selection and the refusal of damaged data
 * are then checked on those bytes.
 */
#include "core/i18n/GettextCatalog.h"
#include "support/EngineTest.h"
#include "support/Process.h"

namespace Corvane {
namespace {

// "Open" stands here with and without a context, under different translations, so a lookup that
// mixes the two up is noticed. The raw string passes \n to msgfmt as an escape.
constexpr std::string_view kRussian = R"po(
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Sword"
msgstr "Меч"

msgctxt "menu"
msgid "Open"
msgstr "Открыть"

msgid "Open"
msgstr "Открой"

msgid "{0} coin"
msgid_plural "{0} coins"
msgstr[0] "{0} монета"
msgstr[1] "{0} монеты"
msgstr[2] "{0} монет"

msgctxt "shop"
msgid "item"
msgid_plural "items"
msgstr[0] "товар"
msgstr[1] "товара"
msgstr[2] "товаров"
)po";

/// Compiles the catalogue with the real msgfmt.
Engine::Bytes Compile(const Testing::TempFolder& folder, std::string_view po, std::string_view endianness = "little") {
    folder.Write("messages.po", po);
    const auto result = Testing::Process::Run(
        {"msgfmt", "--endianness=" + std::string(endianness), "-o", folder / "messages.mo", folder / "messages.po"});
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return Engine::Files::ReadBytes(folder / "messages.mo");
}

TEST(GettextCatalogTest, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    Testing::TempFolder folder;
    for (const std::string_view order : {"little", "big"}) {
        const GettextCatalog catalog(Compile(folder, kRussian, order));

        EXPECT_EQ(catalog.GetString("Sword"), "Меч");
        EXPECT_EQ(catalog.GetString("Shield"), "Shield");
        EXPECT_EQ(catalog.GetString("Open"), "Открой");
        EXPECT_EQ(catalog.GetParticularString("menu", "Open"), "Открыть");
        // An unknown context falls back to the source text, not to the translation that exists
        // without a context.
        EXPECT_EQ(catalog.GetParticularString("other", "Sword"), "Sword");
        EXPECT_EQ(catalog.GetParticularPluralString("shop", "item", "items", 22), "товара");
    }
}

TEST(GettextCatalogTest, PluralFormsFollowTheCataloguesRule) {
    Testing::TempFolder folder;
    const GettextCatalog catalog(Compile(folder, kRussian));
    // 11 ends in 1 but is excluded by n%100 != 11, and 14 ends in 4 but lies between 10 and 19, so
    // both take the last form. For 104, n%100 is 4, which gives the middle form.
    const std::pair<int64_t, std::string_view> cases[] = {
        {1, "{0} монета"}, {21, "{0} монета"},  {11, "{0} монет"}, {3, "{0} монеты"},
        {14, "{0} монет"}, {104, "{0} монеты"}, {0, "{0} монет"},
    };
    for (const auto& [n, form] : cases) {
        EXPECT_EQ(catalog.GetPluralString("{0} coin", "{0} coins", n), form) << n;
    }
    // A message that the catalogue lacks keeps the source's English rule.
    EXPECT_EQ(catalog.GetPluralString("apple", "apples", 1), "apple");
    EXPECT_EQ(catalog.GetPluralString("apple", "apples", 3), "apples");
}

/// A catalogue that holds only a header with this plural rule.
std::string RuleOnly(int forms, std::string_view rule) {
    return fmt::format("msgid \"\"\nmsgstr \"Plural-Forms: nplurals={}; plural={};\\n\"\n", forms, rule);
}

TEST(GettextCatalogTest, PluralRulesWrapAtTheEndsOfTheRange) {
    Testing::TempFolder folder;
    // INT64_MAX squared is 1 modulo 2^64 and INT64_MIN squared 0; the one quotient beyond the range wraps to itself.
    const GettextCatalog catalog(Compile(folder, RuleOnly(3, "n*n == 1 ? 0 : n/(0-1) < n%(0-1) ? 1 : 2")));
    const std::pair<int64_t, size_t> cases[] = {
        {INT64_MAX, 0}, {INT64_MIN, 1}, {-1, 0}, {1, 0}, {3, 1}, {0, 2},
    };
    for (const auto& [n, index] : cases) {
        EXPECT_EQ(catalog.PluralIndex(n), index) << n;
    }
}

TEST(GettextCatalogTest, BrokenCataloguesAreRefused) {
    Testing::TempFolder folder;
    Engine::Bytes good = Compile(folder, kRussian);
    Engine::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Engine::Bytes wildCount = good;
    // Bytes 8 to 11 of a .mo file hold the number of strings and bytes 12 to 15 the offset of the
    // table of originals. Both are raised far beyond what this small file contains.
    wildCount[8] = 0xff;
    wildCount[9] = 0xff;
    Engine::Bytes wildOffset = good;
    wildOffset[12] = 0xf0;
    wildOffset[14] = 0xf0;
    const Engine::Bytes cases[] = {{}, Engine::ToBytes("not a catalogue at all, no"), truncated, wildCount, wildOffset};
    for (const Engine::Bytes& bytes : cases) {
        // The braces matter: with parentheses the statement would declare a variable named bytes
        // instead of constructing a catalogue from it.
        EXPECT_THROW(GettextCatalog{bytes}, Engine::Error) << bytes.size();
    }
    EXPECT_THROW(GettextCatalog{Compile(folder, "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n %% ;\\n\"\n")},
                 Engine::Error);
    // Rules that would take more stack to read or to evaluate than there is.
    EXPECT_THROW(GettextCatalog{Compile(folder, RuleOnly(2, std::string(100000, '!') + "n"))}, Engine::Error);
    // A sum groups to the left, so each added term makes the expression tree one level deeper,
    // without any brackets.
    std::string sum = "n";
    for (int i = 0; i < 100000; ++i) {
        sum += "+n";
    }
    EXPECT_THROW(GettextCatalog{Compile(folder, RuleOnly(2, sum))}, Engine::Error);
}

}  // namespace
}  // namespace Corvane
