/*
 * Checks how StreamingAssets reads and looks up packaged files, from C++ and from Lua. A test
 * writes files into the temporary folder and then asks for them by paths relative to its package
 * subfolder. The writes have to come before the first lookup.
 */
#include "core/content/ContentModule.h"
#include "core/content/StreamingAssets.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class StreamingAssetsTest : public Testing::EngineTest {
protected:
    StreamingAssetsTest() { RegisterCoreContentTypes(types); }
};

TEST_F(StreamingAssetsTest, ReadsPackagedTextAsAscii) {
    folder.Write("package/AssetBundle/version.txt", "v1\xC3\xA9!");

    // The two bytes of the accented letter each become a question mark. The literal is split
    // because two question marks followed by an exclamation mark would form a trigraph.
    EXPECT_EQ(StreamingAssets::ReadAllText("AssetBundle/version.txt"),
              "v1??"
              "!");
}

TEST_F(StreamingAssetsTest, RefusesMissingFilesAndPathsOutOfThePackage) {
    // This file does exist one level above package, so the "../" paths are refused for leaving the
    // package, not for naming nothing.
    folder.Write("secret.txt", "outside");

    for (const char* path : {"missing.txt", "../secret.txt", "AssetBundle/../../secret.txt", "", "/etc/hostname"}) {
        EXPECT_THROW(StreamingAssets::ReadAllText(path), Engine::Error) << path;
        EXPECT_FALSE(StreamingAssets::Existed(path)) << path;
    }
}

TEST_F(StreamingAssetsTest, ListsEachFolderOnce) {
    folder.Write("package/file_list.txt", "");
    folder.Write("package/AssetBundle/a-1", "");
    folder.Write("package/AssetBundle/ui/b-2", "");

    EXPECT_TRUE(StreamingAssets::Existed("file_list.txt"));
    EXPECT_TRUE(StreamingAssets::Existed("AssetBundle/a-1"));
    EXPECT_TRUE(StreamingAssets::Existed("AssetBundle/ui"));
    // Lookup goes by the whole relative path: b-2 lies in ui, and a folder asked for with a
    // trailing slash is not found either.
    EXPECT_FALSE(StreamingAssets::Existed("AssetBundle/b-2"));
    EXPECT_FALSE(StreamingAssets::Existed("AssetBundle/"));

    // A file that arrives later is not seen: the listing was taken once.
    folder.Write("package/AssetBundle/late", "");
    EXPECT_FALSE(StreamingAssets::Existed("AssetBundle/late"));
    EXPECT_EQ(StreamingAssets::GetFilesInDir("AssetBundle").size(), 2u);
}

TEST_F(StreamingAssetsTest, ScriptsReadAndAsk) {
    folder.Write("package/zip_list.txt", "one two\n");

    EXPECT_EQ(RunLua("return Corvane.StreamingAssets.ReadAllText('zip_list.txt')"), "one two\n");
    EXPECT_EQ(RunLua("return Corvane.StreamingAssets.Existed('zip_list.txt')"), "true");
    EXPECT_EQ(RunLua("return Corvane.StreamingAssets.Existed('nothing.txt')"), "false");
    EXPECT_THAT(LuaError("Corvane.StreamingAssets.ReadAllText('nothing.txt')"), testing::HasSubstr("nothing.txt"));
}

}  // namespace
}  // namespace Corvane
