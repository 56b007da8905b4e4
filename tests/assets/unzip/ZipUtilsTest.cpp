/*
 * Checks ZipUtils against outside tools: the unzip command reads the archives it writes, and it
 * unpacks archives made by zip and by Python's zipfile. Each test lays out files under a "work"
 * folder, lets one side pack and the other unpack, and compares contents. Failures are caught as
 * C++ exceptions or as error messages of the same functions called from Lua. The commands zip,
 * unzip, sort and python3 must be available.
 */
#include <cstdlib>
#include <filesystem>

#include "assets/unzip/UnzipModule.h"
#include "assets/unzip/ZipUtils.h"
#include "engine/base/Files.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

/// Runs a command line in the test's folder and gives its standard output; a failing command gives "failed".
std::string Shell(const fs::path& where, const std::string& command) {
    // std::system returns only a status, so the output takes a detour through a file. It is
    // removed again to keep it out of later listings and archives.
    const fs::path output = where / "command-output";
    // The paths stand in single quotes and so must not contain one. If cd fails, && keeps the
    // command from running in the wrong folder and the status is non-zero.
    const int status =
        std::system(fmt::format("cd '{}' && {} > '{}' 2>/dev/null", where.string(), command, output.string()).c_str());
    std::string text = Engine::Files::IsFile(output) ? Engine::Files::ReadText(output) : std::string();
    fs::remove(output);
    // Text printed before a failure is dropped, so a partial output is never compared.
    return status == 0 ? text : "failed";
}

class ZipUtilsTest : public Testing::EngineTest {
protected:
    ZipUtilsTest() { RegisterUnzipTypes(types); }

    fs::path Root() const { return folder / "work"; }
};

TEST_F(ZipUtilsTest, PacksOneFileThatTheRealUnzipReads) {
    folder.Write("work/a/b/c.txt", "the contents of c");
    folder.Write("work/a/b/plain", std::string(10000, 'p'));
    fs::create_directories(Root() / "out");
    int called = 0;

    // The backslash has to count as a separator: the archive becomes c.zip and its entry plain
    // c.txt, without the folders a and b.
    ZipUtils::ZipFile((Root() / "a\\b/c.txt").string(), (Root() / "out").string(), {}, [&] { ++called; });
    // No argument here holds a password text, yet below the entry opens with one password and not
    // with another, so ZipFile settles the password itself.
    ZipUtils::ZipFile((Root() / "a/b/plain").string(), (Root() / "out").string(), {}, {}, 9, 2048, true);

    EXPECT_EQ(called, 1);
    EXPECT_EQ(Shell(Root() / "out", "unzip -Z1 c.zip"), "c.txt\n");
    EXPECT_EQ(Shell(Root() / "out", "unzip -p c.zip c.txt"), "the contents of c");
    EXPECT_EQ(Shell(Root() / "out", "unzip -P x9 -p plain.zip plain"), std::string(10000, 'p'));
    EXPECT_EQ(Shell(Root() / "out", "unzip -P wrong -p plain.zip plain"), "failed");
    EXPECT_THAT(
        LuaError(fmt::format("ZipUtils.ZipFile('{}', '{}')", (Root() / "missing.txt").string(), Root().string())),
        testing::HasSubstr("指定要压缩的文件: "));
}

TEST_F(ZipUtilsTest, PacksAFolderTreeByRelativeNames) {
    folder.Write("work/tree/top.txt", "top");
    folder.Write("work/tree/sub/deep/leaf.bin", std::string(5000, '\x7f'));
    // This folder must not appear in the listing: only files get entries.
    fs::create_directories(Root() / "tree/empty");

    // Despite the trailing slash the archive is still named after the folder, tree.zip.
    ZipUtils::ZipDirectory((Root() / "tree/").string(), Root().string());

    // The names are sorted because a folder walk has no fixed order. The status is that of sort,
    // so a missing archive gives an empty listing, not "failed".
    std::string listing = Shell(Root(), "unzip -Z1 tree.zip | sort");
    EXPECT_EQ(listing, "sub/deep/leaf.bin\ntop.txt\n");
    fs::create_directories(Root() / "check");
    Shell(Root(), "unzip -q tree.zip -d check");
    EXPECT_EQ(Engine::Files::ReadText(Root() / "check/sub/deep/leaf.bin"), std::string(5000, '\x7f'));
    EXPECT_THROW(ZipUtils::ZipDirectory((Root() / "nowhere").string(), Root().string()), std::exception);
}

TEST_F(ZipUtilsTest, UnpacksWhatTheRealZipMadeAndStaysInsideTheTarget) {
    folder.Write("work/src/docs/readme.txt", "read me");
    folder.Write("work/src/keep.txt", "from the archive");
    ASSERT_NE(Shell(Root() / "src", "zip -q -r -P secret ../made.zip docs keep.txt"), "failed");
    // An archive that names a file outside its folder, and an absolute one.
    ASSERT_NE(Shell(Root(),
                    "python3 -c \"import zipfile; z = zipfile.ZipFile('evil.zip', 'w'); "
                    "z.writestr('../escaped.txt', 'x'); z.writestr('/abs.txt', 'x'); "
                    "z.writestr('ok/inside.txt', 'in'); z.writestr('ok/empty/', '')\""),
              "failed");
    // Writing this file also creates "out", which UnZip requires, and sets up a clash with the
    // keep.txt in made.zip.
    folder.Write("work/out/keep.txt", "already there");

    // The last argument, false, leaves existing files alone: readme.txt is added while keep.txt
    // keeps its old text.
    ZipUtils::UnZip((Root() / "made.zip").string(), (Root() / "out").string(), {}, "secret", false);
    // The two entries that point elsewhere are passed over without an exception, and the "ok"
    // entries behind them still come out.
    ZipUtils::UnZip((Root() / "evil.zip").string(), (Root() / "out").string());

    EXPECT_EQ(Engine::Files::ReadText(Root() / "out/docs/readme.txt"), "read me");
    EXPECT_EQ(Engine::Files::ReadText(Root() / "out/keep.txt"), "already there");
    EXPECT_EQ(Engine::Files::ReadText(Root() / "out/ok/inside.txt"), "in");
    EXPECT_TRUE(Engine::Files::IsFolder(Root() / "out/ok/empty"));
    EXPECT_FALSE(fs::exists(Root() / "escaped.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_THROW(ZipUtils::UnZip((Root() / "made.zip").string(), (Root() / "out").string(), {}, "wrong"),
                 std::exception);
    EXPECT_THAT(LuaError(fmt::format("ZipUtils.UnZip('{}', '{}')", (Root() / "made.zip").string(),
                                     (Root() / "absent").string())),
                testing::HasSubstr("指定的目录: "));
}

}  // namespace
}  // namespace Game
