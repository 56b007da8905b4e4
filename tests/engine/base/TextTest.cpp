#include "engine/base/Text.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

TEST(TextTest, LowersOnlyAsciiCapitalsAtEveryLength) {
    const struct {
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"", ""},
        {"A", "a"},
        {"@AZ[`az{", "@az[`az{"},
        {"Assets/Game/LuaBundleJit64/Lib/Startup.lua.bytes", "assets/game/luabundlejit64/lib/startup.lua.bytes"},
        // Bytes from 0x80 up are left as they are, even where their low seven bits spell a capital.
        {"\xC1\xDA\xC1\xDA\xC1\xDA\xC1\xDA\xC1", "\xC1\xDA\xC1\xDA\xC1\xDA\xC1\xDA\xC1"},
        {"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\x89"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Text::ToLower(text), expected) << text;
    }
}

}  // namespace
}  // namespace Engine
