/*
 * Runs the packer as a separate process on a small source folder and checks the package it writes,
 * or the complaint it makes. The fixture fills the source folder before each test, and a test then
 * changes single files in it to provoke a different package or a failure. Contents turns a package
 * into a map of paths and bytes, so comparing two such maps shows whether a run changed anything
 * at all.
 */
#include "engine/base/Hash128.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class PackerTest : public PackageTest {
protected:
    // The tests count on these names: the folder "props" gives the bundle its name, and breaking
    // lamp.prefab or removing note.txt changes that bundle.
    PackerTest() {
        AddSource("lua/lib/startup.lua", "print('up')");
        AddSource("lua/ui/panel.lua", "return {}");
        AddSource("assets/props/note.txt", "hello");
        AddSource("assets/props/lamp.prefab", R"({"name": "Lamp", "children": [{"name": "Wick"}]})");
        AddSource("files/readme.txt", "packaged");
    }

    /// Every file of a folder with its bytes, by relative path.
    static std::map<std::string, std::string> Contents(const Engine::Path& root) {
        // Two maps compare by sorted path and bytes, so the order in which the files are listed
        // does not matter.
        std::map<std::string, std::string> contents;
        for (const std::string& file : Engine::Files::ListRecursively(root)) {
            contents[file] = Engine::Files::ReadText(root / file);
        }
        return contents;
    }
};

TEST_F(PackerTest, PacksTheSameBytesEveryTime) {
    ASSERT_EQ(Pack().exitCode, 0);
    const auto first = Contents(folder / "package");
    // With the first package gone, the second run has to write each file anew, and equal contents
    // cannot be leftovers.
    std::filesystem::remove_all(folder / "package");
    ASSERT_EQ(Pack().exitCode, 0);

    EXPECT_EQ(Contents(folder / "package"), first);
    EXPECT_TRUE(first.contains("settings.json"));
    EXPECT_TRUE(first.contains("AssetBundle/LuaAssetBundle/LuaAssetBundle.lua"));
    EXPECT_TRUE(first.contains("AssetBundle/version.txt"));
    EXPECT_TRUE(first.contains("AssetBundle/file_info.txt"));
}

TEST_F(PackerTest, BundlesAreNamedByTheirHashAndReadByUnzip) {
    ASSERT_EQ(Pack().exitCode, 0);
    std::string bundle;
    for (const auto& [file, contents] : Contents(folder / "package")) {
        if (file.starts_with("AssetBundle/props-")) {
            bundle = file;
            // The hash is taken over the finished bundle's own bytes as read from disk, so a
            // change to any of them calls for another name.
            EXPECT_EQ(file, "AssetBundle/props-" + Engine::Hash128::Md5(Engine::AsBytes(contents)).ToString());
        }
    }
    // Without this, a package with no such bundle would pass the loop unchecked.
    ASSERT_FALSE(bundle.empty());

    // Bundles are zip archives, so unzip, which has to be installed, serves as an independent
    // reader: -l lists the entries and -t tests them against their checksums.
    const Process::Result listed = Process::Run({"unzip", "-l", folder / "package" / bundle});
    const Process::Result tested = Process::Run({"unzip", "-tq", folder / "package" / bundle});

    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_THAT(listed.output, HasSubstr("assets/props/lamp.prefab"));
    EXPECT_THAT(listed.output, HasSubstr("assets/props/note.txt"));
    EXPECT_EQ(tested.exitCode, 0) << tested.output;
}

TEST_F(PackerTest, TheScriptManifestListsEveryScriptOfItsBundle) {
    ASSERT_EQ(Pack().exitCode, 0);
    // lua/lib/startup.lua is listed as assets/game/luabundlejit64/lib/startup.lua.bytes: the path
    // below "lua" is kept, the prefix is replaced and ".bytes" is added.
    const std::string manifest =
        Engine::Files::ReadText(folder / "package/AssetBundle/LuaAssetBundle/LuaAssetBundle.lua");
    EXPECT_THAT(manifest, HasSubstr("\"assets/game/luabundlejit64/lib/startup.lua.bytes\""));
    EXPECT_THAT(manifest, HasSubstr("\"assets/game/luabundlejit64/ui/panel.lua.bytes\""));
    EXPECT_THAT(manifest, HasSubstr("[\"luajit64/lib\"]"));
    EXPECT_THAT(manifest, HasSubstr("[\"luajit64/ui\"]"));
    // What lies under "files" goes to the package's root, without that folder's name.
    EXPECT_EQ(Engine::Files::ReadText(folder / "package/readme.txt"), "packaged");
}

TEST_F(PackerTest, AnErrorNamesFileAndFieldAndLeavesNoPackage) {
    const struct {
        std::string file;
        std::string contents;
        std::string says;
    } cases[] = {
        {"assets/props/bad.prefab", R"({"name": 5})", "assets/props/bad.prefab: name: expected text"},
        {"assets/props/bad.prefab", R"({"components": [{"type": "Engine.Transform", "colour": 1}]})",
         "assets/props/bad.prefab: components[0].colour"},
        {"assets/props/bad.prefab", R"({"children": [{"template": "nowhere:x.prefab"}]})",
         "assets/props/bad.prefab: children[0].template"},
        {"assets/props/bad.prefab", "{", "assets/props/bad.prefab"},
        {"settings.json", R"({"app": )", "settings.json"},
    };
    for (const auto& [file, contents, says] : cases) {
        SCOPED_TRACE(file + " " + contents);
        AddSource(file, contents);

        const Process::Result packed = Pack();

        EXPECT_NE(packed.exitCode, 0);
        EXPECT_THAT(packed.output, HasSubstr(says));
        // Nothing was packed successfully before in this test, so a package here could only come
        // from a failed run.
        EXPECT_FALSE(std::filesystem::exists(folder / "package"));
        // A bad.prefab left behind could make the settings.json row fail for the wrong reason.
        std::filesystem::remove(folder / "source" / file);
    }
}

TEST_F(PackerTest, AnEarlierPackageIsReplacedWhole) {
    ASSERT_EQ(Pack().exitCode, 0);
    std::filesystem::remove(folder / "source/assets/props/note.txt");
    AddSource("assets/props/lamp.prefab", R"({"name": 5})");
    // Taken after the sources were changed but before packing, so it still shows the old package.
    // The failing run has to leave that as it was, byte for byte.
    const auto before = Contents(folder / "package");

    EXPECT_NE(Pack().exitCode, 0);
    EXPECT_EQ(Contents(folder / "package"), before);

    AddSource("assets/props/lamp.prefab", "{}");
    ASSERT_EQ(Pack().exitCode, 0);
    // The new package differs since note.txt is gone and lamp.prefab has other contents.
    EXPECT_NE(Contents(folder / "package"), before);
}

TEST_F(PackerTest, BadArgumentsSayWhy) {
    // A folder that holds something other than a package: the packer has to refuse it as a target
    // and leave the file alone.
    folder.Write("taken/mine.txt", "not a package");
    const Process::Result notSource = Process::Run({ProgramPath("corvane-pack"), folder / "nowhere", folder / "out"});
    const Process::Result notPackage = Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "taken"});
    const Process::Result help = Process::Run({ProgramPath("corvane-pack"), "--help"});
    // The target lies in "files", which is itself packed, so the package would become part of its
    // own source. The next run's source/out is inside the source as well, but in no folder that is
    // packed, and is allowed.
    const Process::Result packedIntoItself =
        Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "source/files/package"});
    const Process::Result beside =
        Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "source/out"});

    EXPECT_NE(packedIntoItself.exitCode, 0);
    EXPECT_THAT(packedIntoItself.output, HasSubstr("\"files\", which is packed"));
    EXPECT_FALSE(std::filesystem::exists(folder / "source/files/package"));
    EXPECT_EQ(beside.exitCode, 0) << "a folder of the source that is not packed may hold the package";
    EXPECT_NE(notSource.exitCode, 0);
    EXPECT_THAT(notSource.output, HasSubstr("nowhere"));
    EXPECT_NE(notPackage.exitCode, 0);
    EXPECT_THAT(notPackage.output, HasSubstr("is no package"));
    EXPECT_EQ(Engine::Files::ReadText(folder / "taken/mine.txt"), "not a package");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr("SOURCE"));
}

}  // namespace
}  // namespace Testing
