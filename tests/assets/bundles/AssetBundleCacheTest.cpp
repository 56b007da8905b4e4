/*
 * Checks where bundle files are looked up, which names are refused, and how cached files, the
 * saved version and the file sizes are kept. Most tests write a package list and some files into a
 * scratch folder, build the cache over them and compare the paths it returns. The list must exist
 * before the cache is constructed, while files in the cache folder may also appear later. Bundle
 * files are named by bundle, a dash and the hash.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "assets/bundles/AssetBundleCache.h"
#include "assets/bundles/AssetBundleFileInfo.h"
#include "assets/bundles/BundleTestBase.h"
#include "engine/device/Application.h"

namespace Corvane {
namespace {

// Parse gives an optional result that is dereferenced unchecked, so both texts must stay valid
// hashes of 32 hex digits.
const Engine::Hash128 kOld = *Engine::Hash128::Parse("0123456789abcdef0123456789abcdef");
const Engine::Hash128 kNew = *Engine::Hash128::Parse("fedcba9876543210fedcba9876543210");

class AssetBundleCacheTest : public BundleTestBase {
protected:
    /// A package listing these files, and an empty cache.
    AssetBundleCache& WithList(const std::string& list) {
        // The list is written first because the constructor throws without it. The returned
        // reference points into the fixture, so a second call would leave the first one dangling.
        folder.Write("package/file_list.txt", list);
        cache = std::make_unique<AssetBundleCache>();
        return *cache;
    }

    std::unique_ptr<AssetBundleCache> cache;
};

TEST_F(AssetBundleCacheTest, TakesTheCacheBeforeThePackage) {
    auto& files = WithList("AssetBundle/fx-" + kNew.ToString() + "\n");
    const std::string packaged = (folder / "package/AssetBundle/fx-").string() + kNew.ToString();

    // The packaged file itself was never written: the answer comes from the list alone.
    EXPECT_EQ(files.GetLocalPath("fx", kNew), packaged);
    EXPECT_EQ(files.GetLocalPath("fx", kOld), "");

    // Written after the cache was built, and still found, so cached files are looked up at the
    // time of the call.
    folder.Write("data/AssetCache/fx-" + kNew.ToString(), "x");
    EXPECT_EQ(files.GetLocalPath("fx", kNew), files.CachePath() + "/fx-" + kNew.ToString());
    EXPECT_TRUE(files.IsVersionCached("fx", kNew));
}

TEST_F(AssetBundleCacheTest, DeletesTheCutFilesOfAKilledWriterOnFirstUse) {
    // Yields a process id that no longer runs. The child leaves through _exit, so it does not run
    // the test program's exit handlers, and waitpid reaps it, since an unreaped child would still
    // count as existing.
    const pid_t killed = fork();
    if (killed == 0) {
        _exit(0);
    }
    waitpid(killed, nullptr, 0);
    // A file being written is hidden and carries the hash and the writer's process id, which is
    // how a leftover can be told from a write still under way.
    const std::string cut = fmt::format("data/AssetCache/ui/.main-{}.{}.tmp", kNew.ToString(), killed);
    folder.Write(cut, "cut");
    folder.Write("data/AssetCache/ui/main-" + kOld.ToString(), "whole");
    auto& files = WithList("");

    // The cut file has the wanted hash, yet the whole file with the old hash is served.
    EXPECT_EQ(files.GetLocalPathIgnoreHash("ui/main", kNew), files.CachePath() + "/ui/main-" + kOld.ToString());
    EXPECT_FALSE(Engine::Files::IsFile(folder / cut));
    EXPECT_TRUE(Engine::Files::IsFile(folder / ("data/AssetCache/ui/main-" + kOld.ToString())));
}

TEST_F(AssetBundleCacheTest, AnEntryWithACarriageReturnMatchesNothing) {
    // Entries are split at the line feed only, so the first one keeps its carriage return and its
    // hash no longer matches. The prefix search below shows the character still there.
    auto& files = WithList("AssetBundle/a-" + kNew.ToString() + "\r\nAssetBundle/b\n\n");

    EXPECT_EQ(files.GetLocalPath("a", kNew), "");
    // Backslashes in the asked name match the forward slashes in the list.
    EXPECT_TRUE(files.ExistedInStreaming("AssetBundle\\b"));
    EXPECT_FALSE(files.ExistedInStreaming(""));
    EXPECT_EQ(files.FindStreamingFileStartWith("AssetBundle\\a-"), "AssetBundle/a-" + kNew.ToString() + "\r");
}

TEST_F(AssetBundleCacheTest, AnyHashServesOnlyTheSameBundle) {
    auto& files = WithList("AssetBundle/ui-main-" + kOld.ToString() + "\nAssetBundle/ui-" + kOld.ToString() + "\n");
    // Both names start with "ui-", so a search by prefix alone would serve them for "ui". What
    // follows the dash must be a hash and nothing else.
    folder.Write("data/AssetCache/ui-main-" + kOld.ToString(), "not ui");
    folder.Write("data/AssetCache/ui-old", "no hash");

    // The cache has only another bundle's file, so the package's copy of "ui" is taken.
    EXPECT_EQ(files.GetLocalPathIgnoreHash("ui", kNew),
              (folder / "package/AssetBundle/ui-").string() + kOld.ToString());

    folder.Write("data/AssetCache/ui-" + kOld.ToString(), "older ui");
    EXPECT_EQ(files.GetLocalPathIgnoreHash("ui", kNew), files.CachePath() + "/ui-" + kOld.ToString());
    EXPECT_EQ(files.GetLocalPathIgnoreHash("missing", kNew), "");
}

TEST_F(AssetBundleCacheTest, NamesThatLeaveTheCacheAreNeverUsed) {
    auto& files = WithList("AssetBundle/../escape\n");
    // These files really exist where "../../escape" and "../escape" lead from data/AssetCache, so
    // an empty answer means that the name was refused, not that nothing was there.
    folder.Write("escape-" + kNew.ToString(), "outside");
    folder.Write("data/escape-" + kNew.ToString(), "outside");

    for (const char* name : {"../escape", "../../escape", "/tmp/escape", "a/../../escape"}) {
        EXPECT_EQ(files.GetCachePath(name, kNew), "") << name;
        EXPECT_EQ(files.GetLocalPath(name, kNew), "") << name;
        EXPECT_EQ(files.GetLocalPathIgnoreHash(name, kNew), "") << name;
        // Deleting by such a name must do nothing; the check after the loop finds the outside file
        // still in place.
        files.DeleteCache(name, kNew);
    }
    EXPECT_EQ(files.GetLocalPath(".."), "");
    EXPECT_TRUE(Engine::Files::IsFile(folder / ("data/escape-" + kNew.ToString())));
}

TEST_F(AssetBundleCacheTest, KeepsTheVersionAcrossAClearedCache) {
    folder.Write("package/AssetBundle/version.txt", "1.0");
    auto& files = WithList("");

    EXPECT_EQ(files.LoadVersion(), "1.0");
    files.SaveVersion("2.0");
    EXPECT_EQ(files.LoadVersion(), "2.0");

    folder.Write("data/AssetCache/sub/bundle-" + kNew.ToString(), "x");
    // Clearing also drops the saved 2.0, so the packaged 1.0 shows again, and a later save must
    // still work in the emptied cache.
    files.ClearCache();
    EXPECT_FALSE(Engine::Files::IsFolder(folder / "data/AssetCache/sub"));
    EXPECT_EQ(files.LoadVersion(), "1.0");
    files.SaveVersion("3.0");
    EXPECT_EQ(files.LoadVersion(), "3.0");
}

TEST_F(AssetBundleCacheTest, DeletesCachedFilesButNeverPackagedOnes) {
    auto& files = WithList("AssetBundle/fx-" + kNew.ToString() + "\n");
    folder.Write("package/AssetBundle/fx-" + kNew.ToString(), "packaged");
    folder.Write("data/AssetCache/fx-" + kNew.ToString(), "cached");

    files.DeleteCache("fx", kNew);
    // The second call finds no file left and must pass quietly.
    files.DeleteCache("fx", kNew);

    EXPECT_FALSE(Engine::Files::IsFile(folder / ("data/AssetCache/fx-" + kNew.ToString())));
    EXPECT_TRUE(Engine::Files::IsFile(folder / ("package/AssetBundle/fx-" + kNew.ToString())));
}

TEST_F(AssetBundleCacheTest, AMissingFileListStopsTheCache) {
    EXPECT_THROW(AssetBundleCache(), Engine::Error);
}

TEST_F(AssetBundleCacheTest, ReadsTheFileSizes) {
    AssetBundleFileInfo pairs;
    AssetBundleFileInfo lines;

    EXPECT_TRUE(pairs.Parse("a 10 b 20"));
    EXPECT_TRUE(lines.Parse("a 10\r\nb   20\n\n"));
    for (AssetBundleFileInfo* info : {&pairs, &lines}) {
        EXPECT_TRUE(info->Loaded());
        EXPECT_EQ(info->GetSize("a"), 10);
        EXPECT_EQ(info->GetSize("b"), 20);
        EXPECT_EQ(info->GetSize("c"), 0);
    }

    AssetBundleFileInfo odd;
    // Three words cannot form pairs of name and size, so the text is refused.
    EXPECT_FALSE(odd.Parse("a 10 b"));
    EXPECT_EQ(TakeLogs("[AssetBundleInfo] Parse Length Fail1: a 10 b"), 1);
    AssetBundleFileInfo token;
    EXPECT_FALSE(token.Parse("a 10 b x"));
    EXPECT_EQ(TakeLogs("[AssetBundleInfo] Parse Token Fail: x"), 1);
    EXPECT_FALSE(token.Loaded());
    // The pairs read before the bad word stay, although Parse failed and Loaded is false.
    EXPECT_EQ(token.GetSize("a"), 10);
}

TEST_F(AssetBundleCacheTest, ScriptsAskForSizes) {
    // Without a Parse each name has size 0, the same answer as for an unknown name.
    EXPECT_EQ(RunLua("return Corvane.AssetBundleFileInfo():GetSize('x')"), "0");
}

}  // namespace
}  // namespace Corvane
