/*
 * Takes screenshots through Lua and saves pictures from C++, then decodes the written files to
 * check size and colour. Screenshots are requested first and delivered when the frame is stepped,
 * whereas SaveScreenshot writes at once and returns whether it worked. The screen is painted red
 * beforehand, so a captured pixel can be told from an empty one.
 */
#include "core/script/UtilEngine.h"
#include "engine/base/Files.h"
#include "engine/device/Application.h"
#include "engine/graphics/GraphicsTest.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/object/ObjectStore.h"

namespace Corvane {
namespace {

using namespace Engine;

/// Screenshots and saved pictures, against the real screen of a software GL context.
class UtilEngineScreenTest : public Testing::GraphicsTest {
protected:
    UtilEngineScreenTest() {
        types.Add<UtilEngine>();
        const Ref<RenderTexture> screen = Graphics::ScreenBuffer();
        // The clear acts on the current render target, so the screen has to be set first.
        Graphics::SetRenderTarget(screen);
        Graphics::ClearRenderTarget(true, true, Color{1, 0, 0, 1});
        width = screen->Width();
        height = screen->Height();
        // generic_string gives forward slashes, so the path can stand in a quoted Lua string
        // without its separators being read as escapes.
        RunLua(fmt::format("persistent = '{}'", Application::PersistentFolder().generic_string()));
    }

    static Ref<Texture2D> Filled(int w, int h, const Color& color) {
        Ref<Texture2D> texture = Create<Texture2D>(w, h);
        texture->Fill(color);
        return texture;
    }

    int width = 0;
    int height = 0;
};

TEST_F(UtilEngineScreenTest, AScreenshotIntoATextureComesAtTheEndOfTheFrameAtItsScale) {
    RunLua("UtilEngine.Screenshot(function(texture) shot = texture end, 2)");
    // The call returns before the picture is taken: `shot` is still nil here and is set during the
    // step below.
    EXPECT_EQ(RunLua("return tostring(shot)"), "nil");
    runtime.StepFrame();

    // The scale applies to each side, so 2 gives four times as many pixels as the screen has.
    ASSERT_EQ(RunLua("return shot.width .. 'x' .. shot.height"), fmt::format("{}x{}", 2 * width, 2 * height));
    EXPECT_EQ(RunLua("local c = shot:GetPixel(3, 3) return c.r .. ' ' .. c.g .. ' ' .. c.b"), "1 0 0");
}

TEST_F(UtilEngineScreenTest, AScreenshotFileIsNamedWithoutThePersistentFolderAndReportsItsOwnWrite) {
    RunLua(R"(
        results = {}
        local function note(ok, text) results[#results + 1] = tostring(ok) .. ' ' .. text end
        UtilEngine.Screenshot(persistent .. '/shots/a.png', note, 1)
        UtilEngine.Screenshot(persistent .. '/blocked/b.png', note, 1)
    )");
    // A file where a folder should be makes the second write fail, whatever stands at its name.
    Files::WriteAtomically(Application::PersistentFolder() / "blocked", Bytes{1});
    runtime.StepFrame();

    // Success reports the path relative to the persistent folder; failure reports a fixed text.
    // Both requests share one frame, yet the failed write does not touch the result of the other.
    EXPECT_EQ(RunLua("return table.concat(results, '|')"), "true shots/a.png|false 截屏出错！");
    const PixelImage image = ImageCodec::DecodePng(Files::ReadBytes(Application::PersistentFolder() / "shots/a.png"));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels[0], 255);
    EXPECT_EQ(image.pixels[1], 0);
    TakeLogs("Screenshot blocked/b.png");
}

TEST_F(UtilEngineScreenTest, SavedPicturesAreJpegsFramedWhenTheSkinIsLargeEnough) {
    const Ref<Texture2D> photo = Filled(300, 200, Color{0, 0, 1, 1});
    const Ref<Texture2D> skin = Filled(200, 200, Color{0, 1, 0, 1});
    // Counted after photo and skin exist, so both belong to the number expected at the end.
    const size_t textures = FindObjectsOfType<Texture2D>().size();

    EXPECT_TRUE(UtilEngine::SaveScreenshot(photo, (folder / "new/framed.jpg").string(), skin));
    EXPECT_TRUE(UtilEngine::SaveScreenshot(photo, (folder / "plain.jpg").string(), {}));
    // plain.jpg was saved as a file by the call above and so cannot serve as a folder. This check
    // depends on that order.
    EXPECT_FALSE(UtilEngine::SaveScreenshot(photo, (folder / "plain.jpg/inside.jpg").string(), skin));
    // Without a picture the answer is false, even though the skin is usable.
    EXPECT_FALSE(UtilEngine::SaveScreenshot({}, (folder / "none.jpg").string(), skin));
    // The framed copies are gone again; the caller's pictures are not.
    runtime.StepFrame();
    EXPECT_EQ(FindObjectsOfType<Texture2D>().size(), textures);

    const PixelImage framed = ImageCodec::DecodeJpeg(Files::ReadBytes(folder / "new/framed.jpg"));
    // The frame adds 20 pixels to each dimension: 300 x 200 becomes 320 x 220. The picture saved
    // without a skin keeps its width of 300.
    EXPECT_EQ(framed.width, 320);
    EXPECT_EQ(framed.height, 220);
    // JPEG is lossy, so a full channel may not come back as exactly 255; the check asks for more
    // than 200.
    EXPECT_GT(framed.pixels[1], 200);  // green frame at the corner
    const PixelImage plain = ImageCodec::DecodeJpeg(Files::ReadBytes(folder / "plain.jpg"));
    EXPECT_EQ(plain.width, 300);
    EXPECT_GT(plain.pixels[2], 200);  // blue photo
}

}  // namespace
}  // namespace Corvane
