/*
 * Checks the JSON index that lists the assets of a bundle, from writing to strict reading. An
 * index is dumped and parsed back, then parsed from hand-written texts that differ in layout but
 * not in meaning, and last from texts that must throw. Items are compared as plain tuples in their
 * order in the index.
 */
#include "engine/base/Error.h"
#include "engine/content/BundleIndex.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using Row = std::tuple<std::string, std::string, std::string>;

// Flattens the items into tuples, which compare and print in the test macros without operators on
// Item itself. The order is kept, so a reordered index counts as different.
std::vector<Row> Rows(const BundleIndex& index) {
    std::vector<Row> rows;
    for (const BundleIndex::Item& item : index.items) {
        rows.emplace_back(item.path, item.subName, item.type);
    }
    return rows;
}

// The names hold quotes, backslashes, a tab, a line break, a control byte and text beyond ASCII.
// Since Parse refuses raw control bytes, Dump has to escape them for this to pass.
TEST(BundleIndexTest, ReadsWhatItWritesWhateverTheNamesHold) {
    const BundleIndex written{"ui/主界面 \"quoted\"\\back/slash\ttab",
                              {{"assets/ui/main.prefab", "", "Engine.GameObject"},
                               {"assets/ui/atlas.png", "icon\n1", "Engine.Sprite"},
                               {"assets/ui/名字.lua.bytes", "", "Engine.TextAsset"},
                               {"assets/ui/\x01odd.txt", "", "Engine.TextAsset"}}};

    const BundleIndex read = BundleIndex::Parse(written.Dump());

    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(Rows(read), Rows(written));
}

TEST(BundleIndexTest, AnyValidLayoutOfTheIndexReadsTheSame) {
    // A Row is path, sub-name, type, while a row of the JSON is path, type and then the sub-name,
    // which is left out when empty.
    const std::vector<Row> expected{{"a/b.prefab", "", "Engine.GameObject"}, {"a/c.png", "c", "Engine.Sprite"}};
    const std::vector<std::string> texts{
        R"({"assets":[["a/b.prefab","Engine.GameObject"],["a/c.png","Engine.Sprite","c"]],"format":1,"name":"n"})",
        " { \"name\" : \"n\" ,\n\t\"format\" : 1 , \"assets\" : [ [ \"a/b.prefab\" , \"Engine.GameObject\" ] ,\r\n"
        "[\"a\\/c.png\", \"Engine.Sprite\", \"c\"] ] } \n",
        R"({"format":1,"name":"\u006e","extra":{"x":[1,2.5,null]},"assets":[["a/b.prefab","Engine.GameObject"],)"
        R"(["a/c.png","Engine.Sprite","\u0063"]]})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const BundleIndex index = BundleIndex::Parse(text);
        EXPECT_EQ(index.name, "n");
        EXPECT_EQ(Rows(index), expected);
    }
}

TEST(BundleIndexTest, DamagedOrForeignIndexesAreRefused) {
    // Besides cut and empty texts, these hold another format number, text after the end, a row
    // without a type, a comma before a bracket, raw control bytes in strings, bytes that are not
    // UTF-8, and the format written as 01 or 1.0, which does not pass for 1.
    const std::vector<std::string> texts{
        "",
        R"({"format":2,"name":"n","assets":[]})",
        R"({"format":1,"name":"n","assets":[]} trailing)",
        R"({"format":1,"name":"n","assets":[["a/b.prefab"]]})",
        R"({"format":1,"name":"n","assets":[["a/b.prefab","Engine.GameObject"],]})",
        "{\"format\":1,\"name\":\"n\",\"assets\":[[\"a/\x01.prefab\",\"Engine.GameObject\"]]}",
        "{\"format\":1,\"name\":\"n\",\"assets\":[[\"assets/ui/long/\x1f.prefab\",\"Engine.GameObject\"]]}",
        "{\"format\":1,\"name\":\"\xff\xfe\",\"assets\":[]}",
        R"({"format":1,"name":"n","assets":[["a/b.prefab","Engine.GameObject")",
        R"({"format":01,"name":"n","assets":[]})",
        R"({"format":1.0,"name":"n","assets":[]})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BundleIndex::Parse(text), Error);
    }
}

}  // namespace
}  // namespace Engine
