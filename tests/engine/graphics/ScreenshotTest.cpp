/*
 * Runs the packaged client as a separate process and checks the PNG it leaves behind. The
 * constructor supplies a startup script that paints the left half of the view red over a blue
 * background. Shot() then packs and runs the client at a given size and decodes the picture, so
 * the tests only look at dimensions and pixels.
 */
#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Engine {
namespace {

/// The client run as a user would: a script builds a scene, and the last frame is written as PNG.
class ScreenshotTest : public Testing::PackageTest {
protected:
    ScreenshotTest() {
        AddSource("lua/lib/startup.lua", R"(
            local camera = Engine.GameObject("camera"):AddComponent(Engine.Camera)
            camera.clearFlags = 2
            camera.backgroundColor = Engine.Color(0, 0, 1, 1)
            camera.orthographic = true
            camera.orthographicSize = 1
            camera.transform.position = Engine.Vector3(0, 0, -5)
            local mesh = Engine.Mesh()
            mesh.vertices = {Engine.Vector3(-9, -9, 0), Engine.Vector3(-9, 9, 0), Engine.Vector3(0, -9, 0),
                             Engine.Vector3(0, 9, 0)}
            mesh.triangles = {0, 1, 2, 2, 1, 3}
            local quad = Engine.GameObject("left half")
            quad:AddComponent(Engine.MeshFilter).sharedMesh = mesh
            local material = Engine.Material(Engine.Shader.Find("Corvane/Unlit"))
            material.color = Engine.Color(1, 0, 0, 1)
            quad:AddComponent(Engine.MeshRenderer).sharedMaterial = material
        )");
    }

    PixelImage Shot(const std::string& size) {
        // Each call is a complete run of three frames that overwrites the same file in the test's
        // folder.
        const Testing::Process::Result run =
            PackAndRun({"--frames", "3", "--size", size, "--screenshot", folder / "shot.png"});
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. The client's output is attached to explain a failure.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ImageCodec::DecodePng(Files::ReadBytes(folder / "shot.png"));
    }
};

TEST_F(ScreenshotTest, TheLastFrameIsWrittenWithTheScreensSize) {
    const PixelImage image = Shot("64x32");
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    const auto pixel = [&](int x, int y) {
        // Rows are packed without padding: (5, 16) is pixel 16 * 64 + 5 = 1029, times the channel
        // count.
        const size_t at = (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * image.channels;
        return std::vector<int>{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    };
    // The quad ends at x = 0, between columns 31 and 32, so column 5 is red and column 60 blue.
    EXPECT_EQ(pixel(5, 16), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(60, 16), (std::vector<int>{0, 0, 255}));
}

TEST_F(ScreenshotTest, AOnePixelScreenStillDraws) {
    const PixelImage image = Shot("1x1");
    ASSERT_EQ(image.width, 1);
    EXPECT_EQ(image.pixels[2], 255);  // The quad's edge is at the centre, so this pixel is background.
}

}  // namespace
}  // namespace Engine
