#include "core/content/ContentModule.h"
#include "core/content/EncryptMgr.h"
#include "core/content/EncryptStream.h"
#include "core/content/WordLibrary.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

class EncryptMgrTest : public Testing::EngineTest {
protected:
    EncryptMgrTest() { Corvane::RegisterCoreContentTypes(types); }

    /// A one-byte key of 0 leaves the bytes as they are, so sums can be worked out from the letters.
    static void UseKey(const std::string& key = "0") {
        Engine::Settings::Set(std::string(EncryptMgr::kKeySetting), key);
        EncryptMgr::InitEncryptKey();
    }

    /// Writes `plain` scrambled with `key`, as a cache file would be.
    Engine::Path WriteScrambled(const Engine::Path& relative, std::string_view plain, std::vector<uint8_t> key) {
        std::string bytes(plain);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
        }
        return folder.Write(relative, bytes);
    }
};

TEST_F(EncryptMgrTest, WithoutAKeyNothingIsScrambledOrWritten) {
    EncryptMgr::InitEncryptKey();
    const Engine::Path source = folder.Write("cache/bundle", "data");

    EXPECT_FALSE(EncryptMgr::IsEncryptAsset());
    EXPECT_EQ(EncryptMgr::GetEncryptPath("BundleCache"), "BundleCache");
    EXPECT_EQ(EncryptMgr::ReadEncryptFile(source), "");
    EXPECT_FALSE(EncryptMgr::DecryptAssetBundle(source, folder / "plain/bundle"));
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(folder.Write("package/AgentAssets/a.png", "x")), "");
    EXPECT_FALSE(Engine::Files::IsFolder(folder / "plain"));
    EXPECT_FALSE(Engine::Files::IsFolder(folder / "data/AgentAssets"));
}

TEST_F(EncryptMgrTest, ReadsTheKeyBytes) {
    EXPECT_EQ(EncryptMgr::CalcEncryptKey(" 1, 200 ,255,0"), (std::vector<uint8_t>{1, 200, 255, 0}));
    for (const char* bad : {"256", "-1", "1,,2", "a", "1.5"}) {
        EXPECT_THROW(EncryptMgr::CalcEncryptKey(bad), Engine::Error) << bad;
    }
    Engine::Settings::Set(std::string(EncryptMgr::kKeySetting), "7,x");
    EXPECT_THROW(EncryptMgr::InitEncryptKey(), Engine::Error);
    EXPECT_FALSE(EncryptMgr::IsEncryptAsset());
}

TEST_F(EncryptMgrTest, ShortPartsKeepTheirOwnName) {
    UseKey("9,8,7");

    EXPECT_EQ(EncryptMgr::GetEncryptPath("a/bc/def"), "a_a/bc_bc/def_def");
}

TEST_F(EncryptMgrTest, OnlyTheThirdByteAndTheEndsOfGroupsCount) {
    UseKey();

    // 'c' * 65536 + 'c' * 256 + 'd' for the one group of four.
    const std::string word(WordLibrary::GetEnWord(99 * 65536 + 99 * 256 + 100));
    EXPECT_EQ(EncryptMgr::GetEncryptPath("abcd"), word + "_abcd");
    EXPECT_EQ(EncryptMgr::GetEncryptPath("zzcd"), word + "_zzcd");
    EXPECT_EQ(EncryptMgr::GetEncryptPath("abcdxyz"), word + "_abcdxyz");
    EXPECT_NE(EncryptMgr::GetEncryptPath("abce"), word + "_abce");
    TakeLogs("calc new path error");
}

TEST_F(EncryptMgrTest, TheKeyChangesTheWord) {
    UseKey("0,0,1");

    // The third byte 'c' ^ 1 is 'b'.
    EXPECT_EQ(EncryptMgr::GetEncryptPath("abcd"),
              std::string(WordLibrary::GetEnWord(98 * 65536 + 98 * 256 + 100)) + "_abcd");
}

TEST_F(EncryptMgrTest, SlashesCollapseAndCollisionsAreReported) {
    UseKey();
    // Two whole groups of four in "BundleCache": "Bund" and "leCa", each counting the third byte 'n'.
    const int32_t sum = 2 * 'n' * 65536 + 'n' * 256 + 'd' + 'C' * 256 + 'a';

    EXPECT_EQ(EncryptMgr::GetEncryptPath("/BundleCache/"),
              "/" + std::string(WordLibrary::GetEnWord(sum)) + "_BundleCache");
    EXPECT_EQ(TakeLogs("calc new path error"), 0);

    const std::string first = EncryptMgr::GetEncryptPath("ab/cd");
    EXPECT_EQ(EncryptMgr::GetEncryptPath("ab//cd/"), first);
    EXPECT_EQ(TakeLogs("[EncryptMgr]GetEncryptPath calc new path error! ab//cd/ ab_ab/cd_cd ab/cd"), 1);
    EXPECT_EQ(EncryptMgr::GetEncryptPath("ab//cd/"), first);
    EXPECT_EQ(TakeLogs("calc new path error"), 0);
}

TEST_F(EncryptMgrTest, WordsWrapAroundTheTable) {
    EXPECT_EQ(WordLibrary::GetEnWord(14302), WordLibrary::GetEnWord(0));
    EXPECT_NE(WordLibrary::GetEnWord(14301), WordLibrary::GetEnWord(0));
    EXPECT_EQ(WordLibrary::GetEnWord(-5), WordLibrary::GetEnWord(5));
    EXPECT_EQ(WordLibrary::GetEnWord(std::numeric_limits<int32_t>::min()), WordLibrary::GetEnWord(9744));
    for (const int32_t index : {0, 119, 120, 7000, 14301}) {
        const std::string_view word = WordLibrary::GetEnWord(index);
        EXPECT_TRUE(word.size() >= 1 && word.size() <= 20) << word;
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return std::isalpha(c); })) << word;
    }
}

TEST_F(EncryptMgrTest, ReadsAScrambledFile) {
    UseKey("3,250");
    const Engine::Path file = WriteScrambled("cache/notes.txt", "héllo", {3, 250});

    EXPECT_EQ(EncryptMgr::ReadEncryptFile(file), "héllo");
    EXPECT_EQ(EncryptMgr::ReadEncryptFile(folder / "cache/missing"), "");
}

TEST_F(EncryptMgrTest, WritesAPlainCopyOnce) {
    UseKey("3,250");
    const Engine::Path source = WriteScrambled("cache/bundle", "plain bytes", {3, 250});
    const Engine::Path target = folder / "plain/deep/bundle";

    EXPECT_TRUE(EncryptMgr::DecryptAssetBundle(source, target));
    EXPECT_EQ(Engine::Files::ReadText(target), "plain bytes");
    EXPECT_EQ(Engine::Files::ListRecursively(folder / "plain"), std::vector<std::string>{"deep/bundle"});

    folder.Write("plain/deep/bundle", "kept");
    EXPECT_TRUE(EncryptMgr::DecryptAssetBundle(source, target));
    EXPECT_EQ(Engine::Files::ReadText(target), "kept");
    EXPECT_FALSE(EncryptMgr::DecryptAssetBundle(folder / "cache/missing", folder / "plain/other"));
}

TEST_F(EncryptMgrTest, CopiesOnlyPackagedFilesIntoTheAgentFolder) {
    UseKey("3,250");
    const Engine::Path packaged = WriteScrambled("package/AgentAssets/bg.png", "picture", {3, 250});
    const std::string package = Engine::Application::PackageFolder().string();

    const std::string target = EncryptMgr::DecryptAgentAssets(packaged);

    EXPECT_EQ(target, (Engine::Application::PersistentFolder() / "AgentAssets//AgentAssets/bg.png").string());
    EXPECT_EQ(Engine::Files::ReadText(target), "picture");
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(packaged), target);
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(folder.Write("elsewhere/x.png", "x")), "");
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(package + "/AgentAssets/../../elsewhere/x.png"), "");
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(package + "/missing.png"), "");
    WriteScrambled("package-old/x.png", "x", {3, 250});
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(package + "-old/x.png"), "") << "a folder beside the package";
}

TEST_F(EncryptMgrTest, TheStreamScramblesTheCallersArray) {
    std::vector<uint8_t> data{1, 2, 3, 4};
    {
        EncryptStream stream(folder / "stream.bin", EncryptStream::Mode::Create);
        stream.SetEncryptKey(std::vector<uint8_t>{0xFF, 0x0F});
        stream.Write(data, 1, 2);
        stream.Close();
    }

    EXPECT_EQ(data, (std::vector<uint8_t>{1 ^ 0xFF, 2 ^ 0x0F, 3 ^ 0xFF, 4 ^ 0x0F}));
    EXPECT_EQ(Engine::Files::ReadBytes(folder / "stream.bin"), (Engine::Bytes{2 ^ 0x0F, 3 ^ 0xFF}));
    EncryptStream reader(folder / "stream.bin", EncryptStream::Mode::Open);
    EXPECT_THROW(reader.Write(data, 3, 2), Engine::Error);
}

TEST_F(EncryptMgrTest, ScriptsReachTheSwitches) {
    UseKey("1");

    EXPECT_EQ(RunLua("local m = EncryptMgr() return EncryptMgr.IsEncryptAsset()"), "true");
    EXPECT_EQ(RunLua("return EncryptMgr.GetEncryptPath('ab/c')"), "ab_ab/c_c");
    EXPECT_EQ(RunLua("EncryptMgr.SetIsEncryptPath(false) return EncryptMgr.GetEncryptPath('abcdef')"), "abcdef");
    EXPECT_EQ(RunLua("return EncryptMgr.ReadEncryptFile('/nowhere')"), "");
    EXPECT_EQ(RunLua("return EncryptMgr.DecryptAssetBundle('/nowhere', '/nowhere2')"), "false");
    EXPECT_EQ(RunLua("return EncryptMgr.DecryptAgentAssets('/nowhere')"), "");
}

}  // namespace
}  // namespace Game
