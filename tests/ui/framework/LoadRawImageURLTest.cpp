/*
 * Checks that a loader puts the picture at a path, file URL or web address on the RawImage beside
 * it. Loads from files are done when SetURL returns, so those tests look at the image straight
 * away. Web loads land some frames later, so the runtime is stepped until they do.
 */
#include <atomic>

#include "core/content/ContentModule.h"
#include "engine/base/Files.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/web/WebModule.h"
#include "engine/web/WebRequest.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/widgets/LoadRawImageURL.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class LoadRawImageURLTest : public Testing::EngineTest {
protected:
    LoadRawImageURLTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Engine::RegisterWebTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        const auto object = GameObject::Create("picture");
        image = object->AddComponent<Engine::RawImage>();
        loader = object->AddComponent<LoadRawImageURL>();
        // Makes the rectangle take the picture's size, which the first test reads back as 6 x 4.
        loader->autoFitNativeSize = true;
    }

    /// An image file of that size, as PNG or JPEG.
    std::string Picture(const std::string& name, int width, int height, bool png) {
        auto texture = Engine::Create<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
        texture->Fill({1, 0, 0, 1});
        const std::string path = (folder / name).string();
        const Engine::Bytes bytes = png ? texture->EncodeToPNG() : texture->EncodeToJPG();
        Engine::Files::Write(path, Engine::ByteView(bytes));
        return path;
    }

    Ref<Engine::RawImage> image;
    Ref<LoadRawImageURL> loader;
};

TEST_F(LoadRawImageURLTest, FilesBecomePicturesOfTheirKind) {
    loader->SetURL(Picture("a.png", 6, 4, true));
    ASSERT_TRUE(image->GetTexture());
    EXPECT_EQ(image->GetTexture()->Width(), 6);
    EXPECT_EQ(image->GetRectTransform().GetRect().Size(), Engine::Vector2(6, 4));
    EXPECT_TRUE(image->Enabled());

    const std::string jpeg = Picture("b.jpg", 8, 8, false);
    loader->SetURL("file://" + jpeg);
    ASSERT_TRUE(image->GetTexture());
    // JPEG has no alpha channel, so the texture comes back as RGB24 although Picture encoded an
    // RGBA32 one.
    EXPECT_EQ(dynamic_cast<Engine::Texture2D*>(image->GetTexture().Get())->Format(), Engine::TextureFormat::RGB24);

    // The same address again loads nothing; an empty one keeps the picture.
    image->SetTexture(nullptr);
    loader->SetURL("file://" + jpeg);
    EXPECT_FALSE(image->GetTexture());
    loader->SetURL(Picture("c.png", 2, 2, true));
    loader->SetURL("");
    EXPECT_TRUE(image->GetTexture());
}

TEST_F(LoadRawImageURLTest, ShortFilesAndOtherSchemesShowNoPicture) {
    const std::string shortFile = (folder / "short").string();
    // Three bytes, fewer than the eight of a PNG signature. The P is no hex digit, so it ends the
    // escape before it.
    Engine::Files::Write(shortFile, std::string_view("\x89PN"));
    loader->SetURL(shortFile);
    EXPECT_FALSE(image->GetTexture());
    // Switched off as well as empty, since an enabled RawImage without a texture would draw a
    // white rectangle.
    EXPECT_FALSE(image->Enabled());

    loader->SetURL("ftp://127.0.0.1/a.png");
    EXPECT_EQ(TakeLogs("is neither a web address nor a file"), 1);
    // A missing file throws out of SetURL, unlike the unknown scheme above, which is logged.
    EXPECT_THROW(loader->SetURL((folder / "missing.png").string()), std::exception);
}

TEST_F(LoadRawImageURLTest, OnlyTheLatestAddressChangesThePicture) {
    // Made before the server, so that they outlive a request that it still answers when the test ends.
    const std::string picture = Picture("web.png", 5, 3, true);
    // Atomic because the server's own threads run the handler while the test thread reads the
    // count.
    std::atomic<int> served = 0;
    Testing::HttpServer web;
    // Matched on the path without the query, so "/a.png?again" is a new address for the loader but
    // is served and counted here too.
    web.server.Get("/a.png", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        const Engine::Bytes bytes = Engine::Files::ReadBytes(picture);
        response.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
    });
    web.Start();
    loader->SetURL(web.Url("/a.png"));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(image->GetTexture()); }));
    EXPECT_EQ(image->GetTexture()->Width(), 5);

    // A web load that a file load overtakes shows nothing when it lands.
    loader->SetURL(web.Url("/a.png?again"));
    loader->SetURL(Picture("file.png", 7, 7, true));
    // Two is the first load plus the overtaken one. It proves that the server was asked, not that
    // the answer has arrived, hence the probe below.
    ASSERT_TRUE(StepUntil([&] { return served == 2; }));
    // A later request of the same server completes after the overtaken one has.
    bool probed = false;
    const auto probe = Engine::WebRequest::Get(web.Url("/a.png"));
    probe->Send([&](Engine::WebRequest&) { probed = true; });
    ASSERT_TRUE(StepUntil([&] { return probed; }));
    // A width of 5 here would mean that the late web answer had replaced the file's picture.
    EXPECT_EQ(image->GetTexture()->Width(), 7);
}

}  // namespace
}  // namespace Corvane
