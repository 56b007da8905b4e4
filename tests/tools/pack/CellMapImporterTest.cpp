/*
 * Packs pictures of 3 x 2 pixels as cell maps and compares the cells with the pixels. The packed
 * text is base64 of an LZMA stream, which standard command-line tools unpack here, so the check
 * does not lean on the engine's own decompression.
 */
#include "engine/base/Base64.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class CellMapImporterTest : public PackageTest {
protected:
    /// A picture of 3 x 2 pixels, the bottom row first.
    void Picture(const std::vector<uint8_t>& rgb) const {
        Engine::PixelImage image{3, 2, 3, rgb};
        const Engine::Bytes png = Engine::ImageCodec::EncodePng(image);
        AddSource("assets/maps/town.cellmap.png", Engine::AsText(png));
    }

    /// The cells that xz finds in the packed text.
    std::string Unpacked() const {
        // A shell runs this because the wildcard stands for the bundle's hash.
        const Process::Result listed = Process::Run(
            {"sh", "-c",
             "unzip -p '" + (folder / "package").string() + "'/AssetBundle/maps-* assets/maps/town.cellmap.txt"});
        EXPECT_EQ(listed.exitCode, 0) << listed.output;
        Engine::Bytes stream = Engine::Base64::Decode(listed.output).value();
        EXPECT_GE(stream.size(), 5u);
        // A .lzma header is 5 bytes of properties and dictionary size, then 8 bytes of unpacked
        // size. The packed stream goes without the size; eight FF bytes mean "unknown", which lets
        // xz read on to the end.
        stream.insert(stream.begin() + 5, 8, 0xff);
        folder.Write("map.lzma", Engine::AsText(stream));
        const Process::Result unpacked =
            Process::Run({"sh", "-c", "xz --format=lzma -dc '" + (folder / "map.lzma").string() + "' | od -An -tu1"});
        EXPECT_EQ(unpacked.exitCode, 0) << unpacked.output;
        return unpacked.output;
    }
};

TEST_F(CellMapImporterTest, RedValuesAreCellKindsBottomRowFirst) {
    // The second pixel is (2, 9, 9) and still gives 2, so green and blue do not count.
    Picture({1, 0, 0, 2, 9, 9, 10, 0, 0, 0, 0, 0, 4, 0, 0, 7, 0, 0});
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_THAT(Unpacked(), HasSubstr("1   2  10   0   4   7"));
}

TEST_F(CellMapImporterTest, APaletteNamesTheKindsOfColours) {
    Picture({255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 0, 0, 0});
    AddSource("assets/maps/town.cellmap.png.meta", R"({"palette": {"#FFFFFF": 1, "#000000": 0, "#0000ff": 4}})");
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_THAT(Unpacked(), HasSubstr("1   0   4   4   1   0"));
}

TEST_F(CellMapImporterTest, PixelsOfNoKindAreRefusedByPlace) {
    // The fifth pixel has the 200: column 1 of the second row, counted from zero and from the
    // bottom.
    Picture({1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 200, 0, 0, 1, 0, 0});
    const Process::Result packed = Pack();
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("town.cellmap.png"));
    EXPECT_THAT(packed.output, HasSubstr("pixel (1, 1) has the red value 200"));
}

}  // namespace
}  // namespace Testing
