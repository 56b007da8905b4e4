/*
 * Writes bundles to a temporary folder, opens them and checks what loading, unloading and damage
 * do to the objects involved. Most tests share one small bundle, whose template and settings refer
 * to each other's neighbours by file name, and two test types that those documents name. Settings
 * note their coming into use and going out of it in a list held as a service, which tests take and
 * empty. Tests of failure compare the count of living objects before and after, so that a refused
 * load is seen to leave nothing half built.
 */
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/content/AssetBundleManifest.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/DocumentLoader.h"
#include "engine/content/TextAsset.h"
#include "engine/scene/UnusedAssets.h"
#include "support/EngineTest.h"
#include "support/Process.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// A type of its own, because services are looked up by type and a bare vector of strings could be
// shared with other code.
struct Uses : std::vector<std::string> {};

/// Settings that note when they come into use and go out of it.
class Palette final : public SettingsAsset {
public:
    // The name given here is what a document writes as its "type", and the stored names are its
    // keys for the fields.
    static void Describe(TypeBuilder<Palette>& type) {
        type.Named("Test.Palette").Base<SettingsAsset>();
        type.Stored<&Palette::shade>("shade");
        type.Stored<&Palette::note>("note");
    }

    float shade = 0;
    Ref<TextAsset> note;

private:
    // The name comes from the file without its extension, so colours.asset notes "colours.Enable".
    void OnEnable() override { Service<Uses>().push_back(Name() + ".Enable"); }
    void OnDisable() override { Service<Uses>().push_back(Name() + ".Disable"); }
};

// Gives the template something that refers to a settings asset and to a text, so tests can see
// where such references lead in the copies.
class Holder final : public Component {
public:
    static void Describe(TypeBuilder<Holder>& type) {
        type.Named("Test.Holder").Base<Component>();
        type.Stored<&Holder::palette>("palette");
        type.Stored<&Holder::note>("note");
    }

    Ref<Palette> palette;
    Ref<TextAsset> note;
};

class BundleTest : public Testing::EngineTest {
protected:
    // The types have to be known before a document that names them is loaded.
    BundleTest() { types.Add<Palette, Holder>(); }

    /// A bundle with a template, a text, and settings with a sub-asset.
    Path WriteProps(const std::string& name = "props") {
        // The one name serves as the bundle's name, as the folder of its assets and as the file's
        // name, so two calls with different names do not collide.
        BundleWriter writer(name);
        // Written with a capital N, while the documents below say "note.txt": references ignore
        // case as well.
        writer.AddTextAsset(fmt::format("assets/{}/Note.txt", name), ToBytes("hello"));
        writer.AddDocument(fmt::format("assets/{}/lamp.prefab", name), Json::Parse(R"({
            "name": "Lamp", "components": [{"type": "Test.Holder", "palette": "colours.asset", "note": "note.txt"}]
        })"));
        writer.AddDocument(fmt::format("assets/{}/colours.asset", name),
                           Json::Parse(R"({"type": "Test.Palette", "shade": 0.5, "note": "note.txt"})"));
        // Stored under its main asset and reached as "colours.asset#dark". Its shade of 0.1
        // against 0.5 tells the two apart.
        writer.AddSubAsset(fmt::format("assets/{}/colours.asset", name), "dark",
                           Json::Parse(R"({"type": "Test.Palette", "shade": 0.1})"));
        const Path file = folder / ("bundles/" + name);
        std::move(writer).Write(file);
        return file;
    }

    // Leaves an empty list behind, so each call returns what was noted since the one before.
    static std::vector<std::string> TakenUses() { return std::exchange(Service<Uses>(), {}); }
};

TEST_F(BundleTest, AssetsAreFoundByPathOrFileNameInAnyCase) {
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(WriteProps());
    ASSERT_TRUE(bundle);

    const Ref<TextAsset> note = bundle->LoadAsset<TextAsset>("note.txt");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Text(), "hello");
    // Equal references mean the same object: the full path, in whatever case, does not load a
    // second copy.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("assets/props/note.txt"), note);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("ASSETS/Props/NOTE.TXT"), note);
    // An asset of another type than the one asked for gives an empty reference, as does a name
    // without its extension.
    EXPECT_FALSE(bundle->LoadAsset<GameObject>("note.txt"));
    EXPECT_FALSE(bundle->LoadAsset("note"));
    EXPECT_FALSE(bundle->LoadAsset("nothing.txt"));
    EXPECT_TRUE(bundle->Contains("Lamp.prefab"));
    // Paths are listed in lower case whatever case they were written in, and the sub-asset "dark"
    // has no entry of its own.
    EXPECT_THAT(bundle->GetAllAssetNames(), UnorderedElementsAre("assets/props/note.txt", "assets/props/lamp.prefab",
                                                                 "assets/props/colours.asset"));
}

TEST_F(BundleTest, SubAssetsComeWithTheirMainAssetOrByName) {
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(WriteProps());

    const std::vector<Ref<Object>> all = bundle->LoadAssetWithSubAssets("colours.asset");
    const Ref<Palette> dark = bundle->LoadAsset<Palette>("colours.asset#dark");

    ASSERT_EQ(all.size(), 2u);
    // The main asset comes first, so the sub-asset is at 1, and it is the same object that loading
    // by name gives.
    EXPECT_EQ(all[1], dark);
    EXPECT_FLOAT_EQ(dark->shade, 0.1f);
    EXPECT_FLOAT_EQ(bundle->LoadAsset<Palette>("colours.asset")->shade, 0.5f);
}

TEST_F(BundleTest, SettingsAssetsAreSharedAndHearWhenTheyGoInAndOutOfUse) {
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(WriteProps());
    const Ref<GameObject> lamp = bundle->LoadAsset<GameObject>("lamp.prefab");
    const Ref<GameObject> first = Instantiate(lamp);
    const Ref<GameObject> second = Instantiate(lamp);

    const Ref<Palette> palette = bundle->LoadAsset<Palette>("colours.asset");
    EXPECT_EQ(first->GetComponent<Holder>()->palette, palette);
    EXPECT_EQ(second->GetComponent<Holder>()->palette, palette);
    EXPECT_EQ(palette->note, bundle->LoadAsset<TextAsset>("note.txt"));
    // One entry, though the template, both copies and the direct load all refer to the palette: it
    // was loaded once and copies share it. The sub-asset "dark" was not asked for and so is not
    // noted.
    EXPECT_THAT(TakenUses(), ElementsAre("colours.Enable"));

    // Destroys the bundle's objects too. References to them then test as false, even the one
    // inside the surviving copy, which was made by Instantiate and does not belong to the bundle.
    bundle->Unload(true);

    EXPECT_THAT(TakenUses(), testing::Contains("colours.Disable"));
    EXPECT_FALSE(palette);
    EXPECT_FALSE(lamp);
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->GetComponent<Holder>()->palette);
}

TEST_F(BundleTest, UnloadingWithoutObjectsKeepsWhatWasLoaded) {
    const Path file = WriteProps();
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
    const Ref<TextAsset> note = bundle->LoadAsset<TextAsset>("note.txt");

    // Closes the bundle but leaves its objects alive. They are no longer tied to the file: opening
    // it again loads a new object beside the old one.
    bundle->Unload(false);

    EXPECT_FALSE(bundle);
    EXPECT_TRUE(note);
    const Ref<AssetBundle> again = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(again);
    EXPECT_NE(again->LoadAsset<TextAsset>("note.txt"), note);
}

// Two open bundles may bear one name. The later hides the earlier until it is unloaded, and then
// the earlier is found again.
TEST_F(BundleTest, TheBundleOfANameIsTheOneOpenedLast) {
    const Path file = WriteProps();
    const Ref<AssetBundle> first = AssetBundle::LoadFromFile(file);
    EXPECT_EQ(AssetBundle::FindLoaded("props"), first);
    const Ref<AssetBundle> second = AssetBundle::LoadFromFile(file);

    EXPECT_EQ(AssetBundle::FindLoaded("props"), second);
    second->Unload(false);
    EXPECT_EQ(AssetBundle::FindLoaded("props"), first);
    EXPECT_FALSE(AssetBundle::FindLoaded("nothing"));
}

TEST_F(BundleTest, ReferencesReachIntoOtherOpenBundles) {
    const Ref<AssetBundle> props = AssetBundle::LoadFromFile(WriteProps());
    // The part before the colon names an open bundle, the part after it an asset there, and
    // "#dark" a sub-asset of that. The props bundle is opened first because references are
    // resolved during the load.
    const auto users = MakeBundle("users", {{"user.prefab", R"({"components": [{"type": "Test.Holder",
        "note": "props:note.txt", "palette": "props:colours.asset#dark"}]})"}});

    const Ref<GameObject> user = users->LoadAsset<GameObject>("user.prefab");

    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetComponent<Holder>()->note, props->LoadAsset<TextAsset>("note.txt"));
    EXPECT_FLOAT_EQ(user->GetComponent<Holder>()->palette->shade, 0.1f);
}

TEST_F(BundleTest, AReferenceToAClosedBundleFailsTheLoad) {
    const auto users = MakeBundle("users", {{"user.prefab", R"({"components": [{"type": "Test.Holder",
        "note": "props:note.txt"}]})"}});
    // Counted once the users bundle is open, so that an equal count later means that the failed
    // load destroyed whatever it had begun to build.
    const size_t living = Service<ObjectStore>().LivingCount();

    EXPECT_FALSE(users->LoadAsset("user.prefab"));

    EXPECT_EQ(TakeLogs("props"), 1);
    EXPECT_EQ(Service<ObjectStore>().LivingCount(), living);
}

TEST_F(BundleTest, AsynchronousOpensAndLoadsCompleteInLaterFrames) {
    const auto opening = AssetBundle::LoadFromFileAsync(WriteProps());
    std::vector<std::string> order;
    opening->OnCompleted([&](AsyncOperation&) { order.push_back("opened"); });
    // Adding a callback does not run it on the spot; it is heard in one of the frames stepped
    // next.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(StepUntil([&] { return opening->IsDone(); }));
    ASSERT_TRUE(opening->assetBundle);

    const auto loading = opening->assetBundle->LoadAssetWithSubAssetsAsync("colours.asset");
    loading->OnCompleted([&](AsyncOperation&) { order.push_back("loaded"); });
    EXPECT_FALSE(loading->IsDone());
    ASSERT_TRUE(StepUntil([&] { return loading->IsDone(); }));

    EXPECT_THAT(order, ElementsAre("opened", "loaded"));
    EXPECT_EQ(loading->allAssets.size(), 2u);
    // Of the two loaded assets this is the main one, and the same object that a synchronous load
    // returns.
    EXPECT_EQ(loading->LoadedAsset(), opening->assetBundle->LoadAsset("colours.asset"));

    // A failure completes the operation as well, so code that waits for IsDone does not hang. It
    // has to look at the bundle or at the error text.
    const auto missing = AssetBundle::LoadFromFileAsync(folder / "nowhere");
    ASSERT_TRUE(StepUntil([&] { return missing->IsDone(); }));
    EXPECT_FALSE(missing->assetBundle);
    EXPECT_FALSE(missing->ErrorText().empty());
    TakeLogs("nowhere");
}

TEST_F(BundleTest, ScriptsLoadFromBundles) {
    const Path file = WriteProps();
    Lua().SetGlobal("file", ScriptValue(file.string()));
    // The bundle is unloaded before the results are read, which shows that the text and the copy
    // outlive it, while the script's own reference to the bundle is no longer alive.
    EXPECT_EQ(RunLua(R"(
        local bundle = Engine.AssetBundle.LoadFromFile(file)
        local note = bundle:LoadAsset("NOTE.txt", Engine.TextAsset)
        local lamp = Engine.Object.Instantiate(bundle:LoadAsset("lamp.prefab"))
        bundle:Unload(false)
        return note.text .. " " .. lamp.name .. " " .. tostring(Engine.IsAlive(bundle)))"),
              "hello Lamp(Clone) false");
}

// Dependencies are gathered in breadth. From "ui" come fonts and icons, then atlas through icons;
// fonts is met again and skipped, and atlas leads back to "ui", which is not listed as its own
// dependency. The circle therefore ends.
TEST_F(BundleTest, AManifestListsDependenciesNearestFirstAndOnce) {
    const Ref<AssetBundleManifest> manifest = Create<AssetBundleManifest>();
    const auto add = [&](std::string name, std::vector<std::string> dependencies) {
        manifest->bundles.TryAdd(std::move(name), AssetBundleManifest::Entry{{}, std::move(dependencies)});
    };
    add("ui", {"fonts", "icons"});
    add("icons", {"atlas", "fonts"});
    add("atlas", {"ui"});
    add("fonts", {});

    EXPECT_THAT(manifest->GetAllDependencies("ui"), ElementsAre("fonts", "icons", "atlas"));
    EXPECT_THAT(manifest->GetAllDependencies("atlas"), ElementsAre("ui", "fonts", "icons"));
    EXPECT_THAT(manifest->GetDirectDependencies("icons"), ElementsAre("atlas", "fonts"));
    EXPECT_THAT(manifest->GetAllDependencies("nothing"), ElementsAre());
}

TEST_F(BundleTest, DamagedBundlesOpenNotAtAll) {
    const Bytes good = Files::ReadBytes(WriteProps("good"));
    std::vector<std::pair<std::string, Bytes>> damaged{{"empty", {}}, {"noise", ToBytes("PK\3\4 not a zip at all")}};
    // An archive is read from the record at its end, which takes at least 22 bytes, so losing the
    // last 10 is enough to spoil it. The braces on size_t{10} give all elements of the list one
    // type.
    for (const size_t cut : {size_t{10}, good.size() / 2, good.size() - 10}) {
        damaged.emplace_back(fmt::format("cut at {}", cut), Bytes(good.begin(), good.begin() + cut));
    }
    const size_t living = Service<ObjectStore>().LivingCount();

    for (auto& [what, contents] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(AssetBundle::LoadFromMemory(contents));
        // Empty text matches any message, so this demands exactly one log for each damaged bundle.
        EXPECT_EQ(TakeLogs(""), 1);
        EXPECT_EQ(Service<ObjectStore>().LivingCount(), living);
    }
}

TEST_F(BundleTest, SmallAndLargeBundleFilesReadAlikeAndACutFileOpensNot) {
    // Beyond a megabyte a file is read entry by entry rather than whole; noise does not shrink in the archive.
    Random random(7);
    // 3 << 19 is 1,572,864 bytes, one and a half megabytes, which puts the file on the far side of
    // the limit. The other size, 1000, stays below it.
    Bytes noise(3 << 19);
    for (uint8_t& byte : noise) {
        byte = static_cast<uint8_t>(random.Range(0, 256));
    }
    for (const size_t size : {size_t{1000}, noise.size()}) {
        SCOPED_TRACE(size);
        const Bytes contents(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(size));
        BundleWriter writer(fmt::format("noise{}", size));
        writer.AddTextAsset("assets/noise/data.bytes", contents);
        const Path file = folder / fmt::format("bundles/noise{}", size);
        std::move(writer).Write(file);

        const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
        ASSERT_TRUE(bundle);
        const Ref<TextAsset> data = bundle->LoadAsset<TextAsset>("data.bytes");
        ASSERT_TRUE(data);
        EXPECT_EQ(data->bytes, contents);
        // Closed before its file is overwritten below, since a large bundle reads from the file
        // while it is open.
        bundle->Unload(true);

        const Bytes whole = Files::ReadBytes(file);
        // Cutting 10 bytes damages the end of the archive, where its directory is found, so both
        // ways of reading must notice it when opening.
        folder.Write(file, AsText(ByteView(whole).first(whole.size() - 10)));
        EXPECT_FALSE(AssetBundle::LoadFromFile(file));
        EXPECT_EQ(TakeLogs(""), 1);
    }
}

TEST_F(BundleTest, ADamagedEntryIsToldByItsChecksum) {
    Bytes contents = Files::ReadBytes(WriteProps());
    // The stored text "hello" is short enough to be kept as it is; damage it in place.
    const std::string_view text = "hello";
    // Finds the text in the raw archive. The change keeps the length, so sizes and offsets still
    // agree and the checksum alone can tell.
    const auto at = std::search(contents.begin(), contents.end(), text.begin(), text.end());
    ASSERT_NE(at, contents.end());
    *at = 'j';
    // Opening succeeds because the directory is intact; the damage shows when the entry itself is
    // read.
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(contents);
    ASSERT_TRUE(bundle);

    EXPECT_FALSE(bundle->LoadAsset("note.txt"));
    EXPECT_EQ(TakeLogs("note.txt"), 1);
}

// Each document is well-formed but extreme in one way: its size, the depth of its objects, their
// number, or the depth of bare JSON arrays. Loading one must fail with one log and leave no object
// behind.
TEST_F(BundleTest, HostileArchivesAreRefused) {
    const Testing::TempFolder hostile;
    const std::string index = BundleIndex{
        "bomb",
        {{"assets/bomb/big.prefab", "", "Engine.GameObject"},
         {"assets/bomb/deep.prefab", "", "Engine.GameObject"},
         {"assets/bomb/wide.prefab", "", "Engine.GameObject"},
         {"assets/bomb/deepjson.prefab", "",
          "Engine.GameObject"}}}.Dump();
    hostile.Write("index.json", index);
    // Compresses to almost nothing, and would take more than the limit of a document.
    hostile.Write("assets/bomb/big.prefab", "{" + std::string(DocumentLoader::kMaxDocumentSize + 16, ' ') + "}");
    std::string deep = "{}";
    // Each turn wraps the text in one more object, which ends as 1000 children inside one another.
    for (int level = 0; level < 1000; ++level) {
        deep = R"({"children": [)" + deep + "]}";
    }
    hostile.Write("assets/bomb/deep.prefab", deep);
    std::string wide = R"({"children": [)";
    // The first child goes without a comma. The text comes to about 900 KB, so here it is the
    // number of objects that counts.
    for (int child = 0; child < 300'000; ++child) {
        wide += child ? ",{}" : "{}";
    }
    hostile.Write("assets/bomb/wide.prefab", wide + "]}");
    hostile.Write("assets/bomb/deepjson.prefab", std::string(100'000, '[') + std::string(100'000, ']'));
    const Path file = folder / "bomb.zip";
    // Run from inside the folder, so that the entries have the relative paths that the index
    // lists. The test needs the zip command.
    const auto zipped = Testing::Process::Run(
        {"sh", "-c", fmt::format("cd '{}' && zip -qr '{}' .", hostile.Root().string(), file.string())});
    ASSERT_EQ(zipped.exitCode, 0) << zipped.output;
    const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
    // The archive and its index are in order, so it opens; the refusals belong to the single
    // assets.
    ASSERT_TRUE(bundle);
    const size_t living = Service<ObjectStore>().LivingCount();

    for (const char* name : {"big.prefab", "deep.prefab", "wide.prefab", "deepjson.prefab"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(bundle->LoadAsset(name));
        EXPECT_EQ(TakeLogs(name), 1);
        EXPECT_EQ(Service<ObjectStore>().LivingCount(), living);
    }
}

}  // namespace
}  // namespace Engine
