/*
 * Drives UnzipAssetBundle from Start to its callbacks over a package folder of real zip files.
 * Each test packs its archives, writes package/zip_list.txt with an archive name and a bundle path
 * on each line, then calls Start and steps frames, during which the archives are unpacked. The
 * results land under data/BundleCache, where unziped.txt marks a completed run. Archives and list
 * have to be on disk before Start.
 */
#include <filesystem>

#include "assets/unzip/UnzipAssetBundle.h"
#include "core/scheduling/Scheduler.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Files.h"
#include "engine/content/Zip.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

class UnzipAssetBundleTest : public Testing::EngineTest {
protected:
    // The result of Instance() is dropped: the call only makes sure the scheduler has been reached
    // once before a test steps frames.
    UnzipAssetBundleTest() {
        Corvane::RegisterSchedulingTypes(types);
        Engine::RegisterUiTypes(types);
        Corvane::Scheduler::Instance();
    }

    /// An archive in the package holding one bundle file under "AssetBundle/".
    void PackArchive(const std::string& name, const std::string& entry, const std::string& contents) {
        Engine::ZipWriter writer;
        writer.Add(entry, Engine::ToBytes(contents), true);
        writer.Write(folder / "package" / name);
    }

    fs::path Cache() const { return folder / "data/BundleCache"; }

    // Gives "closed" when the view has no text object, so that a comparison fails with a readable
    // word instead of reaching through a null reference.
    std::string Progress(const UnzipAssetBundle& unzip) const {
        const auto& text = unzip.View().ProgressText();
        return text ? text->GetText() : "closed";
    }
};

TEST_F(UnzipAssetBundleTest, UnpacksTwoArchivesAFrameWithProgressAndAMarker) {
    // Neither a line of three words nor a blank one may add an archive: the marker at the end
    // still reads 5.
    std::string list = "extra field line\n\n";
    for (int i = 1; i <= 5; ++i) {
        PackArchive(fmt::format("part{}.zip", i), fmt::format("AssetBundle/b{}/bundle{}", i, i), fmt::format("#{}", i));
        list += fmt::format("part{}.zip AssetBundle/b{}/bundle{}\n", i, i, i);
    }
    // The second mention of part1.zip adds a folder but no work: six entries make five archives.
    list += "part1.zip AssetBundle/second/place\n";
    folder.Write("package/zip_list.txt", list);
    // 2 x 2 pixels of 4 channels take 16 bytes. The width of 2 is what the background texture is
    // recognised by below.
    const Engine::PixelImage picture{.width = 2, .height = 2, .channels = 4, .pixels = Engine::Bytes(16, 200)};
    Engine::Files::Write(folder / "package/AgentAssets/loading_bg.png", Engine::ImageCodec::EncodePng(picture));
    // The view is looked up below as a child of this object, so it has to exist before Start.
    Engine::GameObject::Create("UILayer");
    UnzipAssetBundle unzip;
    int finished = 0;

    unzip.Start([&] { ++finished; });
    EXPECT_TRUE(Engine::Files::IsFolder(Cache() / "second")) << "every listed path gets its folder";
    EXPECT_EQ(Progress(unzip), "首次解压资源，请稍等【0%】（不消耗流量）");
    const Engine::Ref<Engine::GameObject> background = Engine::GameObject::Find("UILayer/UnzaipAssetView/background");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->GetComponent<Engine::RawImage>()->GetTexture()->Width(), 2);
    EXPECT_EQ(TakeLogs("unzip font not found :"), 1) << "the package has no font bundle: the default font serves";
    TakeLogs("AgentAssets/zipttf");
    // Two of the five archives are done in a frame, 2 / 5 = 40%. The second frame brings four, and
    // the third takes the last one and finishes.
    runtime.StepFrame();
    EXPECT_EQ(Progress(unzip), "首次解压资源，请稍等【40%】（不消耗流量）");
    runtime.StepFrame();
    EXPECT_EQ(finished, 0);
    runtime.StepFrame();

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(unzip.View().IsOpen());
    EXPECT_FALSE(unzip.Running());
    EXPECT_EQ(Engine::Files::ReadText(Cache() / "unziped.txt"), "5");
    EXPECT_EQ(Engine::Files::ReadText(Cache() / "b3/bundle3"), "#3");
    EXPECT_EQ(TakeLogs("[UnZipAllFile] unzip succ"), 1);

    // A new object shares only the files on disk with the first one, so finishing without a single
    // frame comes from the marker.
    UnzipAssetBundle again;
    again.Start([&] { ++finished; });
    EXPECT_EQ(finished, 2) << "the marker makes it finish at once";
    EXPECT_FALSE(again.View().IsOpen());
}

TEST_F(UnzipAssetBundleTest, AFailedArchiveStopsTheRestAndLeavesNoMarker) {
    folder.Write("package/broken.zip", "not an archive at all");
    PackArchive("good.zip", "AssetBundle/good", "good");
    {
        Engine::ZipWriter writer;
        // From data/BundleCache this name leads to outside.txt in the test folder if the leading
        // AssetBundle/ is dropped, and to data/outside.txt if it is kept. Both places are checked
        // below.
        writer.Add("AssetBundle/../../outside.txt", Engine::ToBytes("escaped"), false);
        writer.Add("AssetBundle/folder/", {}, false);
        writer.Add("AssetBundle/inside", Engine::ToBytes("kept"), false);
        writer.Write(folder / "package/hostile.zip");
    }
    // The order matters: the archive before the broken one must be unpacked, and the one after it
    // left alone.
    folder.Write("package/zip_list.txt",
                 "hostile.zip AssetBundle/inside\nbroken.zip AssetBundle/x\ngood.zip AssetBundle/good\n");
    UnzipAssetBundle unzip;
    int finished = 0;
    int failed = 0;

    unzip.Start([&] { ++finished; }, [&] { ++failed; });
    // At two archives a frame, two frames would do for all three, so good.zip would have been
    // unpacked by now if the run had gone on.
    runtime.StepFrames(3);

    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Engine::Files::ReadText(Cache() / "inside"), "kept");
    EXPECT_TRUE(Engine::Files::IsFolder(Cache() / "folder"));
    EXPECT_FALSE(fs::exists(folder / "outside.txt"));
    EXPECT_FALSE(fs::exists(folder / "data/outside.txt"));
    EXPECT_FALSE(fs::exists(Cache() / "good")) << "the archive after the failed one is not touched";
    EXPECT_FALSE(fs::exists(Cache() / "unziped.txt"));
    EXPECT_EQ(TakeLogs("[UnZipAllFile] unzip fail broken.zip"), 1);
    TakeLogs("");

    // A second start reads the list anew without queueing the archives twice.
    fs::remove(folder / "package/broken.zip");
    PackArchive("broken.zip", "AssetBundle/x", "repaired");
    // The failed run left no marker, so this start does the work again. The marker then counts the
    // three listed archives; entries kept from the first start would raise it.
    unzip.Start([&] { ++finished; });
    runtime.StepFrames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Engine::Files::ReadText(Cache() / "unziped.txt"), "3");
}

}  // namespace
}  // namespace Game
