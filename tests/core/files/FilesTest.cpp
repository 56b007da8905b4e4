/*
 * Exercises the file helpers: stored preferences, path text, reading, writing and searching files,
 * MD5 digests and the byte count of a web request. Tests that need the disk work in the fixture's
 * temporary folder, with At turning a relative name into the full path string that the helpers
 * take. Some results are also read through Lua, which relies on the types registered in the
 * constructor. The failure style differs by helper and is part of what is checked: some throw,
 * some log, some return an empty result.
 */
#include <filesystem>

#include "core/files/FilesModule.h"
#include "core/files/FilesUtility.h"
#include "core/files/MD5.h"
#include "core/files/PathUtilities.h"
#include "core/files/PlayerPrefHelper.h"
#include "core/files/WebRequestExteions.h"
#include "engine/base/Files.h"
#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FilesTest : public Testing::EngineTest {
protected:
    FilesTest() { RegisterFileTypes(types); }

    std::string At(std::string_view name) const { return (folder / name).string(); }
};

TEST_F(FilesTest, BooleansAreStoredAsTheIntegersOneAndZero) {
    PlayerPrefHelper::SetBool("sound", true);
    PlayerPrefHelper::SetBool("music", false);
    // An integer other than 0 and 1 is stored directly to show that GetBool takes any such value,
    // here 7, as true.
    Engine::Preferences::SetInt("vibration", 7);

    EXPECT_EQ(PlayerPrefHelper::GetInt("sound"), 1);
    // The stored 0 wins over the default of 5, so false is told apart from a missing key.
    EXPECT_EQ(PlayerPrefHelper::GetInt("music", 5), 0);
    EXPECT_TRUE(PlayerPrefHelper::GetBool("vibration"));
    EXPECT_FALSE(PlayerPrefHelper::GetBool("missing"));
    EXPECT_TRUE(PlayerPrefHelper::GetBool("missing", true));
    PlayerPrefHelper::SetString("name", "侠客");
    EXPECT_EQ(PlayerPrefHelper::GetString("name"), "侠客");
    PlayerPrefHelper::DeleteKey("sound");
    EXPECT_FALSE(PlayerPrefHelper::HasKey("sound"));
}

TEST_F(FilesTest, PathTextFollowsItsSeparatorRules) {
    using P = PathUtilities;
    EXPECT_EQ(P::ToUrl(R"(a\b\c)"), "a/b/c");
    // Separators on both sides of the joint collapse into one, and an empty part adds none.
    EXPECT_EQ(P::Open("a/", "/b"), "a/b");
    EXPECT_EQ(P::Open("", "b"), "b");
    EXPECT_EQ(P::Open("a\\\\", ""), "a");
    // The cut is made at the first dot, so stacked extensions go together.
    EXPECT_EQ(P::RemoveAllExtension("x.lua.bytes"), "x");
    EXPECT_EQ(P::RemoveAllExtension("plain"), "plain");
    // Trailing separators are dropped before the last part is cut. A single name has no parent and
    // comes back without its slash.
    EXPECT_EQ(P::MoveUp("a/b/c//"), "a/b");
    EXPECT_EQ(P::MoveUp("name/"), "name");
    EXPECT_EQ(P::GetFirstFolder("//lua/lib/x.lua"), "lua");
    EXPECT_EQ(P::GetFirstFolder("/single"), "single");
    // The separator in front of the remainder is kept, while the leading ones go together with the
    // first folder.
    EXPECT_EQ(P::SkipFirstFolder("//lua/lib/x.lua"), "/lib/x.lua");
    EXPECT_EQ(P::SkipFirstFolder("single"), "single");
    // A "\r\n" pair counts as one break, a lone "\r" also breaks, and text that ends in a break
    // yields an empty last line.
    EXPECT_THAT(P::TextToLines("a\r\nb\rc\nd\n"), ElementsAre("a", "b", "c", "d", ""));

    const std::string data = Engine::Application::PackageFolder().string();
    EXPECT_EQ(P::FileToAssetPath(data + "/ui/icon.png"), "Assets/ui/icon.png");
    EXPECT_EQ(P::FileToAssetPath("/elsewhere/icon.png"), "/elsewhere/icon.png");
    std::string file = data + "/ui/icon.png";
    // AssetToFilePath answers with backslashes throughout, even where the input mixes both kinds,
    // so the expected path is converted.
    std::replace(file.begin(), file.end(), '/', '\\');
    EXPECT_EQ(P::AssetToFilePath("Assets\\ui/icon.png"), file);
}

TEST_F(FilesTest, ReplaceByIndexKeepsEveryCharacterOutsideTheRange) {
    // The fields are source, replacement, start, length and result. With start 3 and length 2,
    // "de" leaves "abcdef" and "abcXYf" remains. Length 0 inserts, and a start beyond the end
    // appends. The Chinese row shows that positions count characters and not UTF-8 bytes.
    const std::vector<std::tuple<std::string, std::string, int, int, std::string>> cases = {
        {"abcdef", "XY", 2, 2, "abXYef"},   {"abcdef", "XY", 3, 2, "abcXYf"}, {"abcdef", "XY", 5, 1, "abcdeXY"},
        {"abcdef", "XY", 0, 0, "XYabcdef"}, {"abcdef", "XY", 0, 6, "XY"},     {"abcdef", "XY", 9, 3, "abcdefXY"},
        {"江湖侠客", "刀", 1, 2, "江刀客"},
    };
    for (const auto& [source, replace, start, length, expected] : cases) {
        EXPECT_EQ(PathUtilities::ReplaceByIndex(source, replace, start, length), expected)
            << source << " " << start << " " << length;
    }
    EXPECT_THROW(PathUtilities::ReplaceByIndex("abc", "X", -1, 1), Engine::Error);
}

TEST_F(FilesTest, DeleteAllFilesEmptiesTheFolderAndKeepsIt) {
    Engine::Files::Write(folder / "cache/a.txt", std::string_view("a"));
    Engine::Files::Write(folder / "cache/deep/b/c.txt", std::string_view("c"));
    Engine::Files::Write(folder / "outside.txt", std::string_view("kept"));

    PathUtilities::DeleteAllFiles(At("cache"));

    // is_empty throws for a path that does not exist, so this also fails if the folder itself was
    // deleted.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "cache"));
    EXPECT_TRUE(Engine::Files::IsFile(folder / "outside.txt"));
    EXPECT_THROW(PathUtilities::DeleteAllFiles(At("missing")), std::exception);
}

TEST_F(FilesTest, FileSizesAreRoundedDownToTheirUnit) {
    // Division drops the remainder: 1048575 is one byte short of 1024 KB and prints as 1023KB. MB
    // is the largest unit, so five gigabytes read 5120MB, and that size needs 64 bits.
    const std::vector<std::pair<int64_t, std::string>> sizes = {
        {0, "0B"}, {1023, "1023B"}, {1024, "1KB"}, {1048575, "1023KB"}, {1048576, "1MB"}, {5368709120, "5120MB"}};
    for (const auto& [size, text] : sizes) {
        EXPECT_EQ(FilesUtility::GetFileSize(size), text);
    }
}

TEST_F(FilesTest, WritesMakeTheirFolderAndLogFailuresInsteadOfThrowing) {
    FilesUtility::WriteAllText(At("report/profile.txt"), "cost");
    FilesUtility::WriteAllLines(At("report/lines.txt"), {"one", "two"});
    EXPECT_EQ(FilesUtility::ReadAllText(At("report/profile.txt")), "cost");
    // A line break follows the last line too.
    EXPECT_EQ(FilesUtility::ReadAllText(At("report/lines.txt")), "one\ntwo\n");
    // A missing file reads as empty text, so callers cannot tell it from an empty file.
    EXPECT_EQ(FilesUtility::ReadAllText(At("report/missing.txt")), "");

    // profile.txt is a file, so no folder of that name can be made and both writes must fail.
    FilesUtility::WriteAllText(At("report/profile.txt/inside"), "x");
    FilesUtility::WriteAllLines(At("report/profile.txt/inside"), {"x"});
    EXPECT_EQ(TakeLogs("WriteAllText Failed, error : "), 1);
    EXPECT_EQ(TakeLogs("WriteAllLines Failed, error : "), 1);

    FilesUtility::DeleteFile(At("report/lines.txt"));
    // Deleting a file that is already gone is accepted.
    FilesUtility::DeleteFile(At("report/lines.txt"));
    EXPECT_FALSE(Engine::Files::IsFile(folder / "report/lines.txt"));
}

TEST_F(FilesTest, GetFilesMatchesNamesInTheTopFolderOrBelow) {
    for (const char* name : {"a.lua", "b.lua", "b.txt", "sub/c.lua", "sub/deeper/d.lua"}) {
        Engine::Files::Write(folder / "scripts" / name, std::string_view("--"));
    }
    const std::string scripts = At("scripts");

    EXPECT_THAT(FilesUtility::GetFiles(scripts, "*.lua", SearchOption::TopDirectoryOnly),
                ElementsAre(scripts + "/a.lua", scripts + "/b.lua"));
    // The pattern is matched against the file name alone: sub/deeper/d.lua fits "?.lua" although
    // its path is longer. The results carry the full path and are expected in this order.
    EXPECT_THAT(
        FilesUtility::GetFiles(scripts, "?.lua", SearchOption::AllDirectories),
        ElementsAre(scripts + "/a.lua", scripts + "/b.lua", scripts + "/sub/c.lua", scripts + "/sub/deeper/d.lua"));
    EXPECT_EQ(FilesUtility::GetAllFiles(scripts, SearchOption::AllDirectories).size(), 5u);
    EXPECT_THAT(FilesUtility::GetFiles(At("none"), "*", SearchOption::AllDirectories), IsEmpty());
    EXPECT_EQ(FilesUtility::FormatPath(scripts + "/sub/../a.lua"), scripts + "/a.lua");
}

TEST_F(FilesTest, HashesAreMd5DigestsInTheirTwoShapes) {
    // The number is the first four digest bytes read in little-endian order: 90 01 50 98 gives
    // 0x98500190, which is 2555380112.
    EXPECT_EQ(MD5::GetMD5FromString("abc"), 2555380112u);
    EXPECT_EQ(MD52::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(RunLua("return MD5.GetMD5FromString('abc') .. ' ' .. MD52.GetMD5('abc')"),
              "2555380112 900150983cd24fb0d6963f7d28e17f72");

    const Engine::Path file = folder / "locked.txt";
    Engine::Files::Write(file, std::string_view("abc"));
    // With read permission only, hashing works just if the file is opened without asking for write
    // access.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(MD5::GetMD5FromFile(file.string()), 2555380112u);
    EXPECT_EQ(RunLua(fmt::format("return MD5.GetMD5FromFile('{}')", file.string())), "2555380112");

    try {
        MD5::GetMD5FromFile(At("missing.txt"));
        // Reached when nothing was thrown; a plain EXPECT_THROW would not let the message be
        // checked.
        ADD_FAILURE() << "a missing file hashed";
    } catch (const Engine::Error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("GetMD5FromFile fail:"));
    }
}

TEST_F(FilesTest, ARequestCountsTheBytesItReceived) {
    Testing::HttpServer http;
    http.server.Get("/body", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(3000, 'x'), "text/plain");
    });
    http.Start();
    const auto request = Engine::WebRequest::Get(http.Url("/body"));
    // Before Send the count is a plain zero, so it can be asked for at any time.
    EXPECT_EQ(WebRequestExteions::GetByteDownloads(*request), 0.0);
    request->Send();
    // The request advances as frames are stepped, so the test waits by stepping. A timeout ends
    // the test here, before the count is read.
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(WebRequestExteions::GetByteDownloads(*request), 3000.0);
}

}  // namespace
}  // namespace Game
