/*
 * Lays out script bundles and manifests in the package and cache folders, then asks a
 * LuaBundleLoader for scripts by name. Bootstrap() has to come after the files are written,
 * because the setup reads the manifest and registers which bundle holds which script. Later reads
 * open the bundles themselves, so a script can be registered and still be impossible to load; the
 * tests tell such cases apart by the logged messages.
 */
#include "ScriptTest.h"
#include "core/script/LuaBundleLoader.h"

namespace Corvane {
namespace {

class LuaBundleLoaderTest : public ScriptTest {
protected:
    /// Runs the bootstrap and serves the state's script loading from the loader.
    void Bootstrap() {
        // The Lua state gets its files from the same ReadFile that Source() calls, so `dofile` and
        // `require` follow the lookup rules checked here.
        Lua().SetFileLoader([this](std::string_view name) { return loader.ReadFile(name); });
        loader.SetupLuaLoader(Lua());
    }

    std::string Source(std::string_view fileName) {
        const auto bytes = loader.ReadFile(fileName);
        return bytes ? std::string(Engine::AsText(*bytes)) : "<none>";
    }

    // startup requires util, so running it proves that both scripts load: twice(21) gives 42.
    const Scripts core = {{"lib/startup.lua", "return require('lib/util').twice(21)"},
                          {"lib/util.lua", "return { twice = function(x) return 2 * x end }"}};
    LuaBundleLoader loader{true};
};

TEST_F(LuaBundleLoaderTest, ScriptsRunFromTheBundlesOfTheirPlatform) {
    const Scripts other = {{"lib/only32.lua", "return 32"}};
    WriteBundle(PackageScripts(), "luajit64/core", "h1", core);
    WriteBundle(PackageScripts(), "luajit32/core", "h2", other, "assets/game/luabundlejit32/");
    // Of the three entries, just luajit64/core adds scripts. The luajit32 entry belongs to another
    // platform, and "luajit64/" has nothing after its folder, so the count stays at 2.
    WriteManifest(PackageScripts(), Entry("luajit64/core", "h1", core) + Entry("luajit32/core", "h2", other) +
                                        Entry("luajit64/", "h3", other));

    Bootstrap();

    EXPECT_EQ(loader.ScriptCount(), 2u);
    // A name is lower-cased, put under the platform's folder and given the ending .lua.bytes. A
    // name that already ends in .lua is found as well, as the checks below show.
    EXPECT_EQ(loader.GetLuaFileFullPath("Lib/Startup"), "assets/game/luabundlejit64/lib/startup.lua.bytes");
    EXPECT_TRUE(loader.IsLuaFileExist("lib/startup"));
    EXPECT_TRUE(loader.IsLuaFileExist("lib/startup.lua"));
    EXPECT_FALSE(loader.IsLuaFileExist("lib/only32"));
    EXPECT_EQ(RunLua("return dofile('lib/startup.lua')"), "42");
    // The bootstrap leaves no AddLuaBundle global behind for scripts to call.
    EXPECT_EQ(RunLua("return AddLuaBundle"), "nil");
    EXPECT_EQ(TakeLogs("setup lua lookup complete, lua count:2"), 1);
}

TEST_F(LuaBundleLoaderTest, TheCacheServesBeforeThePackage) {
    const Scripts cached = {{"lib/startup.lua", "return 'cached'"}};
    WriteBundle(PackageScripts(), "luajit64/core", "h1", core);
    WriteManifest(PackageScripts(), Entry("luajit64/core", "h1", core));
    // Both folders hold core under the same name and hash but with different text, so the text
    // that comes back tells which copy was opened.
    WriteBundle(CacheScripts(), "luajit64/core", "h1", cached);
    const Scripts added = {{"lib/new.lua", "return 'new'"}};
    WriteBundle(CacheScripts(), "luajit64/new", "h9", added);
    // The package manifest does not know luajit64/new, so finding lib/new shows that the manifest
    // in the cache is the one in use.
    WriteManifest(CacheScripts(), Entry("luajit64/core", "h1", core) + Entry("luajit64/new", "h9", added));

    Bootstrap();

    EXPECT_EQ(Source("lib/startup"), "return 'cached'");
    EXPECT_EQ(Source("lib/new"), "return 'new'");
    // The cached core bundle holds startup alone, but the manifest lists util too, and it still
    // counts as existing.
    EXPECT_TRUE(loader.IsLuaFileExist("lib/util"));
}

TEST_F(LuaBundleLoaderTest, TheFirstRegistrationOfAScriptWins) {
    // These two paths differ in case alone and count as one script. They lack the platform folder,
    // so they do not collide with lib/a below.
    loader.AddLuaBundle("Lib/A.lua.bytes", "b1");
    loader.AddLuaBundle("lib/a.lua.bytes", "b2");

    loader.AddLuaBundle(loader.GetLuaFileFullPath("lib/a"), "first");
    loader.AddLuaBundle(loader.GetLuaFileFullPath("LIB/A.lua"), "second");
    EXPECT_EQ(Source("lib/a"), "<none>");

    // Neither bundle exists, so the read fails, and the message names the bundle that was tried:
    // the first one registered.
    EXPECT_EQ(TakeLogs("not exists assetbundle, first"), 1);
    EXPECT_EQ(loader.ScriptCount(), 2u);

    // A refused registration leaves neither its path nor its bundle behind: the next script keeps its own.
    loader.AddLuaBundle(loader.GetLuaFileFullPath("lib/b"), "third");
    EXPECT_EQ(Source("lib/b"), "<none>");
    EXPECT_EQ(TakeLogs("not exists assetbundle, third"), 1);
    EXPECT_EQ(Source("lib/a"), "<none>");
    EXPECT_EQ(TakeLogs("not exists assetbundle, first"), 1);
    EXPECT_EQ(loader.ScriptCount(), 3u);
}

TEST_F(LuaBundleLoaderTest, ScriptsThatCannotBeHadAreLoggedAndAnswerNothing) {
    const Scripts gone = {{"lib/gone.lua", ""}};
    WriteBundle(PackageScripts(), "luajit64/core", "h1", core);
    WriteBundle(CacheScripts(), "luajit64/broken", "h2", {});
    // Text replaces the bundle just written, under the file name that the manifest entry
    // luajit64/broken with hash h2 leads to.
    folder.Write(CacheScripts() / "luajit64/broken-h2", "not a zip");
    WriteManifest(
        PackageScripts(),
        Entry("luajit64/core", "h1", core) + Entry("luajit64/missing", "h3", gone) +
            Entry("luajit64/broken", "h2", {{"lib/broken.lua", ""}}) +
            "['luajit64/listed'] = { hash = 'h1', deps = { 'assets/game/luabundlejit64/lib/absent.lua.bytes' } },");
    folder.Write(PackageScripts() / "luajit64/listed-h1", "");
    // luajit64/listed is a readable copy of core, so the bundle opens but does not contain the
    // absent.lua its entry names. The target file was created just above, and copy_file would fail
    // on it without overwrite_existing.
    std::filesystem::copy_file(folder / PackageScripts() / "luajit64/core-h1",
                               folder / PackageScripts() / "luajit64/listed-h1",
                               std::filesystem::copy_options::overwrite_existing);
    Bootstrap();

    // Each of the four failures has its own trail: nowhere is in no manifest entry, gone has an
    // entry but no bundle file, absent is missing from a bundle that opens, and broken sits in a
    // file that is no archive.
    EXPECT_EQ(Source("lib/nowhere"), "<none>");
    EXPECT_EQ(
        TakeLogs("Load lua file failed: assets/game/luabundlejit64/lib/nowhere.lua.bytes, bundle is not existed."), 1);
    EXPECT_EQ(Source("lib/gone"), "<none>");
    EXPECT_EQ(TakeLogs("ReadAssetBundleFile, not exists assetbundle"), 1);
    EXPECT_EQ(Source("lib/absent"), "<none>");
    EXPECT_EQ(TakeLogs("Load lua file failed: lib/absent, can not load asset fomr bundle."), 1);

    // A damaged cached bundle goes, so that it is downloaded again.
    EXPECT_EQ(Source("lib/broken"), "<none>");
    EXPECT_EQ(TakeLogs("not exists assetbundle"), 1);
    EXPECT_EQ(TakeLogs("Not a zip archive"), 1);
    EXPECT_FALSE(Engine::Files::IsFile(folder / CacheScripts() / "luajit64/broken-h2"));
    // `require` turns the missing script into a Lua error that names it. The lookup also logs,
    // which the line below takes without checking the count.
    EXPECT_THAT(LuaError("return require('lib/nowhere')"), testing::HasSubstr("lib/nowhere"));
    TakeLogs("bundle is not existed");
}

TEST_F(LuaBundleLoaderTest, TheManifestIsDataThatStaysInItsFolder) {
    const Scripts evil = {{"lib/evil.lua", "return 'evil'"}};
    WriteBundle(PackageScripts(), "luajit64/core", "h1", core);
    // One entry climbs out of the folder through its name, the other through its hash. Both are
    // refused with a message, and the two scripts of core stay registered.
    WriteManifest(CacheScripts(), Entry("luajit64/core", "h1", core) + Entry("luajit64/../../../outside", "h2", evil) +
                                      Entry("luajit64/x", "../../h3", evil));

    Bootstrap();

    EXPECT_EQ(loader.ScriptCount(), 2u);
    EXPECT_EQ(TakeLogs("leaves the bundle folder"), 2);

    // This manifest calls the engine before it returns its table. The setup throws, and the test
    // run goes on instead of quitting.
    folder.Write(CacheScripts() / "LuaAssetBundle.lua", "Engine.Application.Quit(3) return {}");
    LuaBundleLoader second{true};
    EXPECT_THROW(second.SetupLuaLoader(Lua()), Engine::Error);
}

TEST_F(LuaBundleLoaderTest, AMissingManifestStopsTheBootstrap) {
    // Nothing was written to either folder, so there is no manifest to fall back on.
    EXPECT_THROW(loader.SetupLuaLoader(Lua()), Engine::Error);
}

TEST_F(LuaBundleLoaderTest, PrunedBundlesOpenAgain) {
    WriteBundle(PackageScripts(), "luajit64/core", "h1", core);
    WriteManifest(PackageScripts(), Entry("luajit64/core", "h1", core));
    Bootstrap();
    // This read opens the bundle, so that there is something for the pruning to let go of.
    ASSERT_EQ(Source("lib/startup"), core[0].second);

    loader.PruneLuaBundles();
    WriteBundle(PackageScripts(), "luajit64/core", "h1", {{"lib/startup.lua", "return 'again'"}});

    // The file was rewritten under the same name and hash. Getting the new text shows that neither
    // the opened bundle nor its old content was kept.
    EXPECT_EQ(Source("lib/startup"), "return 'again'");
}

}  // namespace
}  // namespace Corvane
