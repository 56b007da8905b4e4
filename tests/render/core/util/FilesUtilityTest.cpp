/*
 * Checks the file helpers: cutting and relating paths, reading and writing, deleting and copying
 * folders, telling text encodings apart, and digests. The path and encoding tests work on values
 * alone, while the others build small trees in the test's own folder and look at the disk
 * afterwards. Where one call prepares the next, as with the two deletions and the two copies, the
 * order of the steps is part of the test.
 */
#include <filesystem>

#include "render/core/util/FilesUtility.h"
#include "render/core/util/MD5.h"
#include "render/core/util/SrpFileUti.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

namespace fs = std::filesystem;

class FilesUtilityTest : public Testing::EngineTest {
protected:
    std::string At(const std::string& relative) const { return (folder / relative).string(); }
};

TEST_F(FilesUtilityTest, PathsAreCutByTheirSlashes) {
    struct Case {
        int depth;
        const char* leftToRight;
        const char* rightToLeft;
        const char* name;
    };
    // Depth counts folders kept from the left in one function and parts cut from the right in the
    // other, and 0 leaves the path whole. Depth 1 turns a/b/c/d.txt into "a" or "a/b/c". A depth
    // beyond the path stops at the last folder, "a/b/c", or at the first part, "a". The name is
    // the last part of the right-hand cut.
    const Case cases[] = {
        {0, "a/b/c/d.txt", "a/b/c/d.txt", "d.txt"},
        {1, "a", "a/b/c", "c"},
        {2, "a/b", "a/b", "b"},
        {7, "a/b/c", "a", "a"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FilesUtility::GetL2RDirPath("a/b/c/d.txt", test.depth), test.leftToRight) << test.depth;
        EXPECT_EQ(FilesUtility::GetR2LDirPath("a/b/c/d.txt", test.depth), test.rightToLeft) << test.depth;
        EXPECT_EQ(FilesUtility::GetR2LDirName("a/b/c/d.txt", test.depth), test.name) << test.depth;
    }
    // Without a slash there is nothing to cut, whatever the depth.
    EXPECT_EQ(FilesUtility::GetR2LDirPath("plain.txt", 3), "plain.txt");
    EXPECT_EQ(FilesUtility::RelativePath("/data/", "/data/x/y.txt"), "x/y.txt");
    // The root may come with or without its closing slash, and backslashes come out as forward
    // ones.
    EXPECT_EQ(FilesUtility::RelativePath("C:\\data", "C:\\data\\x\\y.txt"), "x/y.txt");
    // The path starts from the folder of the first file: up out of "a", then into "b c", whose
    // space is escaped as in a URI.
    EXPECT_EQ(FilesUtility::FileRelativePath("/data/a/one.txt", "/data/b c/two.txt"), "../b%20c/two.txt");
    EXPECT_EQ(FilesUtility::FileRelativePath("/data/a/one.txt", "/data/a/two.txt"), "two.txt");
}

TEST_F(FilesUtilityTest, MissingFilesReadAsEmptyAndWritesMakeTheirFolders) {
    EXPECT_EQ(FilesUtility::ReadAllText(At("none.txt")), "");
    EXPECT_TRUE(FilesUtility::ReadAllBytes(At("none.txt")).empty());
    EXPECT_TRUE(FilesUtility::ReadAllLines(At("none.txt")).empty());
    EXPECT_EQ(FilesUtility::GetFileSize(At("none.txt"), "kb"), 0.0f);
    EXPECT_TRUE(FilesUtility::GetFiles(At("nowhere"), "*", SearchOption::AllDirectories).empty());

    FilesUtility::WriteAllLines(At("deep/er/lines.txt"), {"one", "two"});
    // Every line is closed by a newline, the last one included, and reading the lines back does
    // not turn that into an empty third line.
    EXPECT_EQ(FilesUtility::ReadAllText(At("deep/er/lines.txt")), "one\ntwo\n");
    EXPECT_EQ(FilesUtility::ReadAllLines(At("deep/er/lines.txt")), (std::vector<std::string>{"one", "two"}));

    FilesUtility::WriteAllBytes(At("size.bin"), Engine::Bytes(1536, 7));
    // 1536 / 1024 is 1.5, but the answer in kb drops the fraction. The one in mb keeps it: 1536 /
    // 1048576 = 0.00146484375.
    EXPECT_EQ(FilesUtility::GetFileSize(At("size.bin"), "kb"), 1.0f);
    EXPECT_EQ(FilesUtility::GetFileSize(At("size.bin"), "mb"), 0.00146484375f);
    EXPECT_EQ(FilesUtility::GetFileSize(At("size.bin"), "b"), 1536.0f);
}

TEST_F(FilesUtilityTest, DeletingAFolderTakesEveryFileButNothingBehindALink) {
    folder.Write("tree/plain.txt", "x");
    folder.Write("tree/sub/locked.txt", "x");
    // A read-only file must not stop the deletion.
    fs::permissions(folder / "tree/sub/locked.txt", fs::perms::owner_read);
    const Engine::Path outside = folder.Write("outside/keep.txt", "precious");
    // The link leads out of the tree. Deleting has to remove the link itself without following it,
    // or the file outside would be lost.
    fs::create_directory_symlink(outside.parent_path(), folder / "tree/link");

    // With false the folder is emptied but stays; with true it goes as well.
    FilesUtility::DeleteDirectory(At("tree"), false);
    EXPECT_TRUE(fs::is_directory(folder / "tree"));
    EXPECT_TRUE(fs::is_empty(folder / "tree"));
    EXPECT_TRUE(fs::exists(outside));
    FilesUtility::DeleteDirectory(At("tree"), true);
    EXPECT_FALSE(fs::exists(folder / "tree"));
}

TEST_F(FilesUtilityTest, CopyingAFolderFiltersFilesButEnumeratesEverySubfolder) {
    folder.Write("from/a.txt", "new");
    folder.Write("from/b.png", "image");
    // The folder's name does not match *.txt, yet the file in it must be copied, because the
    // pattern applies to files only.
    folder.Write("from/sub.png/c.txt", "deep");
    folder.Write("to/a.txt", "old");
    // With false an existing target is left alone, so a.txt keeps its old text until the second
    // copy.
    FilesUtility::CopyDirectory(At("from"), At("to"), false, "*.txt");
    EXPECT_EQ(FilesUtility::ReadAllText(At("to/a.txt")), "old");
    EXPECT_FALSE(fs::exists(folder / "to/b.png"));
    EXPECT_EQ(FilesUtility::ReadAllText(At("to/sub.png/c.txt")), "deep");
    FilesUtility::CopyDirectory(At("from"), At("to"), true, "*.txt");
    EXPECT_EQ(FilesUtility::ReadAllText(At("to/a.txt")), "new");
}

TEST_F(FilesUtilityTest, TextEncodingsAreToldByStructureThenByMark) {
    const auto utf8 = [](std::vector<uint8_t> bytes) { return FilesUtility::IsUTF8Bytes(bytes); };
    EXPECT_TRUE(utf8({}));
    // A lead byte of a two-byte character with its continuation byte. Below, 0x80 is a
    // continuation without a lead, and 0xFE can't begin a character.
    EXPECT_TRUE(utf8({0xC3, 0xA9}));
    EXPECT_FALSE(utf8({0x80}));
    EXPECT_FALSE(utf8({0xFE}));
    EXPECT_THROW(
        {
            try {
                // The lead byte announces one more byte and the data ends, which throws instead of
                // giving false.
                utf8({0xC3});
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "非预期的byte格式");
                // Thrown on so that EXPECT_THROW still sees it after the message has been
                // compared.
                throw;
            }
        },
        std::exception);

    EXPECT_EQ(FilesUtility::GetTypeOfBytes(std::vector<uint8_t>{0xFE, 0xFF, 0x00, 0x41}),
              TextEncoding::BigEndianUnicode);
    // The mark 0xFF 0xFE does not decide alone: followed by 0x41 it gives Unicode, followed by
    // 0x42 it gives UTF8.
    EXPECT_EQ(FilesUtility::GetTypeOfBytes(std::vector<uint8_t>{0xFF, 0xFE, 0x41, 0x00}), TextEncoding::Unicode);
    EXPECT_EQ(FilesUtility::GetTypeOfBytes(std::vector<uint8_t>{0xFF, 0xFE, 0x42, 0x00}), TextEncoding::UTF8);

    folder.Write("bom.txt", "\xEF\xBB\xBFtext");
    EXPECT_TRUE(FilesUtility::TryDelBom(At("bom.txt")));
    EXPECT_EQ(FilesUtility::ReadAllText(At("bom.txt")), "text");
    // The mark is gone after the first call, so the second finds nothing to remove and says so.
    EXPECT_FALSE(FilesUtility::TryDelBom(At("bom.txt")));
}

TEST_F(FilesUtilityTest, DigestsAndAssetTextEdits) {
    // The number is the first four bytes of the digest, 90 01 50 98, read with the lowest byte
    // first. The full digest is compared below.
    EXPECT_EQ(MD5::GetMD5FromString("abc"), 0x98500190u);
    EXPECT_EQ(MD5::GetMD5FromByte(Engine::AsBytes("abc")), 0x98500190u);
    folder.Write("abc.txt", "abc");
    EXPECT_EQ(MD5::GetMD5FromFile(At("abc.txt")), 0x98500190u);
    EXPECT_EQ(MD5::GetMD5XFromFile(At("abc.txt")), "900150983CD24FB0D6963F7D28E17F72");
    try {
        MD5::GetMD5XFromFile(At("none.txt"));
        ADD_FAILURE() << "a missing file has no digest";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("GetMD5XFromFile fail:"));
    }

    std::string asset = "a\nm_IsReadable: 0\nb\nm_IsReadable: 0\n";
    Game::SrpFileUti::SetReadable(asset, true);
    EXPECT_EQ(asset, "a\nm_IsReadable: 1\nb\nm_IsReadable: 1\n");
    // Setting the value it already has leaves the text unchanged.
    Game::SrpFileUti::SetReadable(asset, true);
    EXPECT_EQ(asset, "a\nm_IsReadable: 1\nb\nm_IsReadable: 1\n");

    folder.Write("saved.txt", "a longer text");
    // The new text is shorter than the old, so any leftover of the old file would show at its end.
    Game::SrpFileUti::SaveFile(At("saved.txt"), "short");
    EXPECT_EQ(Game::SrpFileUti::OpenFile(At("saved.txt")), "short");
}

}  // namespace
}  // namespace SrpEngine
