/*
 * Builds tiny PNG and JPEG images in memory, packs them into an art bundle and checks how they
 * come out as textures, sprites and volumes. Loading is checked by a Lua script in the packaged
 * program: it prints what it reads, and the test looks for those lines in the output. Refused
 * images are checked by the packer's exit code and message, without a run. Pixel buffers hold the
 * bottom row first, so the JPEG writer turns the rows over.
 */
#include <array>

#include <turbojpeg.h>

#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// An image of 4x2 pixels: the bottom row red, the top row blue.
Engine::PixelImage Stripes() {
    // Each row is 4 * 4 = 16 bytes, so the top row starts at byte 16. Rows of different colours
    // make an upside-down import visible.
    Engine::PixelImage image{4, 2, 4, Engine::Bytes(32)};
    for (int x = 0; x < 4; ++x) {
        image.pixels[static_cast<size_t>(x * 4)] = 255;
        image.pixels[static_cast<size_t>(x * 4 + 3)] = 255;
        image.pixels[static_cast<size_t>(16 + x * 4 + 2)] = 255;
        image.pixels[static_cast<size_t>(16 + x * 4 + 3)] = 255;
    }
    return image;
}

std::string Jpeg(const Engine::PixelImage& image) {
    // Rows top first, as the file stores them.
    std::vector<uint8_t> rows(image.pixels.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(&image.pixels[static_cast<size_t>(image.height - 1 - y) * row], row,
                    &rows[static_cast<size_t>(y) * row]);
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // 4:4:4 keeps colour at full resolution, so red and blue do not mix across the two rows. A
    // pitch of 0 means tightly packed rows. out is null, so the library allocates the buffer, and
    // the bytes are copied before tjFree releases it.
    tjCompress2(encoder, rows.data(), image.width, 0, image.height, TJPF_RGBA, &out, &size, TJSAMP_444, 100, 0);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

class TextureImporterTest : public PackageTest {
protected:
    // The script reads both stripes images, so a test that runs it has to add both. It prints 1.0
    // for bottom.r and top.b when the rows are the right way up; turned over, both would be 0.0.
    TextureImporterTest() {
        AddSource("lua/lib/startup.lua", R"(
            local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
            local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
            local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
            for _, name in ipairs({"stripes.png", "stripes.jpg"}) do
                local texture = bundle:LoadAsset("assets/art/" .. name)
                local bottom, top = texture:GetPixel(1, 0), texture:GetPixel(1, 1)
                print(string.format("%s %dx%d %.1f %.1f %d", name, texture.width, texture.height, bottom.r, top.b,
                                    texture.filterMode))
                local sprite = bundle:LoadAsset("assets/art/" .. name, Engine.Sprite)
                print(string.format("%s sprite %.0f %.2f %.0f %s", name, sprite.rect.width, sprite.pivot.x,
                                    sprite.border.x, tostring(sprite.texture == texture)))
            end
            Engine.Application.Quit(0)
        )");
    }

    void AddImage(const std::string& name, const std::string& bytes) { AddSource("assets/art/" + name, bytes); }
};

TEST_F(TextureImporterTest, PngAndJpegFilesBecomeTexturesBottomRowFirstWithTheirSprites) {
    const Engine::Bytes png = Engine::ImageCodec::EncodePng(Stripes());
    AddImage("stripes.png", std::string(png.begin(), png.end()));
    AddImage("stripes.jpg", Jpeg(Stripes()));
    AddImage("stripes.jpg.meta", R"({"filterMode": 0, "spritePivot": [0.25, 0], "spriteBorder": [1, 0, 1, 0]})");

    const Process::Result run = PackAndRun({"--frames", "5"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The PNG has no meta and shows the defaults: filter mode 1, pivot 0.5 and no border. The JPEG
    // shows the values its meta sets.
    EXPECT_THAT(run.output, HasSubstr("stripes.png 4x2 1.0 1.0 1"));
    EXPECT_THAT(run.output, HasSubstr("stripes.jpg 4x2 1.0 1.0 0"));
    EXPECT_THAT(run.output, HasSubstr("stripes.png sprite 4 0.50 0 true"));
    EXPECT_THAT(run.output, HasSubstr("stripes.jpg sprite 4 0.25 1 true"));
}

TEST_F(TextureImporterTest, ADepthMakesAVolumeOfSlicesStackedFromTheTop) {
    // Three slices of 2x2 from the top: red, green, blue; each slice's bottom row half as bright.
    const std::array<std::array<uint8_t, 3>, 3> colours{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
    Engine::PixelImage image{2, 6, 4, Engine::Bytes(2 * 6 * 4)};
    for (int y = 0; y < 6; ++y) {
        // y = 5 and 4 give slice 0, y = 1 and 0 give slice 2. An even y is the lower row of its
        // slice.
        const int slice = 2 - y / 2;  // rows are bottom first
        const bool bottomOfSlice = y % 2 == 0;
        for (int x = 0; x < 2; ++x) {
            uint8_t* pixel = &image.pixels[static_cast<size_t>((y * 2 + x) * 4)];
            for (int c = 0; c < 3; ++c) {
                // Integer division makes 255 / 2 = 127, which the script prints as 127 / 255 =
                // 0.5.
                pixel[c] = static_cast<uint8_t>(colours[static_cast<size_t>(slice)][static_cast<size_t>(c)] /
                                                (bottomOfSlice ? 2 : 1));
            }
            pixel[3] = 255;
        }
    }
    const Engine::Bytes png = Engine::ImageCodec::EncodePng(image);
    AddImage("noise.png", std::string(png.begin(), png.end()));
    AddImage("noise.png.meta", R"({"depth": 3, "wrapMode": 1})");
    // Replaces the fixture's script, which would look for the stripes images.
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
        local volume = bundle:LoadAsset("assets/art/noise.png")
        local function show(c) return string.format("%.1f,%.1f,%.1f", c.r, c.g, c.b) end
        print(string.format("volume %dx%dx%d %s %s %s %s", volume.width, volume.height, volume.depth,
                            show(volume:GetPixel(0, 1, 0)), show(volume:GetPixel(1, 1, 1)),
                            show(volume:GetPixel(0, 1, 2)), show(volume:GetPixel(0, 0, 2))))
        Engine.Application.Quit(0)
    )");

    const Process::Result run = PackAndRun({"--frames", "3"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The first three colours are the upper row (y = 1) of slices 0, 1 and 2. The last is the
    // lower row of slice 2, which shows that rows inside a slice run from the bottom.
    EXPECT_THAT(run.output, HasSubstr("volume 2x2x3 1.0,0.0,0.0 0.0,1.0,0.0 0.0,0.0,1.0 0.0,0.0,0.5"));

    // The image has 6 rows, which do not divide into 4 equal slices.
    folder.Write("source/assets/art/noise.png.meta", R"({"depth": 4})");
    const Process::Result uneven = Pack();
    EXPECT_NE(uneven.exitCode, 0);
    EXPECT_THAT(uneven.output, HasSubstr("do not make 4 slices"));
}

TEST_F(TextureImporterTest, DamagedAndOversizedImagesAreRefusedAtPackTime) {
    const Engine::Bytes png = Engine::ImageCodec::EncodePng(Stripes());
    // Signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep a whole header and break
    // off inside the next chunk, before any pixel data.
    AddImage("broken.png", std::string(png.begin(), png.begin() + 40));
    const Process::Result damaged = Pack();
    EXPECT_NE(damaged.exitCode, 0);
    EXPECT_THAT(damaged.output, HasSubstr("broken.png"));

    // The whole image is put back, so the second refusal comes from the size limit. The width of 4
    // is over the limit of 2; the height of 2 is not.
    folder.Write("source/assets/art/broken.png", std::string(png.begin(), png.end()));
    AddImage("broken.png.meta", R"({"maxSize": 2})");
    const Process::Result large = Pack();
    EXPECT_NE(large.exitCode, 0);
    EXPECT_THAT(large.output, HasSubstr("larger than the 2 pixels"));
}

}  // namespace
}  // namespace Testing
