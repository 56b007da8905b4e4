/*
 * Decodes an image, maps each pixel to a one-byte cell kind and stores the compressed,
 * Base64-coded result as a text asset. With a palette the whole colour is looked up; without one
 * the red value is itself the kind. One pixel that gives no kind refuses the image, before
 * anything is added to the bundle.
 */
#include "pack/CellMapImporter.h"

#include <map>

#include "engine/base/Base64.h"
#include "engine/content/Lzma.h"
#include "engine/graphics/ImageCodec.h"

namespace Pack {

using namespace Engine;

namespace {

constexpr int kMaxKind = 10;

// Packs red, green and blue into the number that a palette name parses to: 255, 128, 0 gives
// 0xFF8000, as does "#ff8000".
uint32_t ColorKey(const uint8_t* pixel) {
    return (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | uint32_t{pixel[2]};
}

std::map<uint32_t, uint8_t> ReadPalette(const JsonCursor& palette) {
    std::map<uint32_t, uint8_t> kinds;
    palette.ForEachMember([&](const std::string& name, const JsonCursor& kind) {
        if (name.size() != 7 || name[0] != '#' ||
            name.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            kind.Fail("\"{}\" is no colour of the form #RRGGBB", name);
        }
        // The form check above leaves six hex digits, so stoul can't throw here. Names that differ
        // only in letter case share a key, and the later one visited wins.
        kinds[static_cast<uint32_t>(std::stoul(name.substr(1), nullptr, 16))] =
            static_cast<uint8_t>(kind.Integer(0, kMaxKind));
    });
    return kinds;
}

}  // namespace

void ImportCellMap(AssetImport& import) {
    const PixelImage image = ImageCodec::Decode(import.ReadSource()).ToChannels(3);
    const auto palette = import.Options().Find("palette");
    const std::map<uint32_t, uint8_t> kinds = palette ? ReadPalette(*palette) : std::map<uint32_t, uint8_t>();
    Bytes cells(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (size_t i = 0; i < cells.size(); ++i) {
        const uint8_t* pixel = &image.pixels[i * 3];
        const int x = static_cast<int>(i % static_cast<size_t>(image.width));
        const int y = static_cast<int>(i / static_cast<size_t>(image.width));
        if (palette) {
            const auto found = kinds.find(ColorKey(pixel));
            if (found == kinds.end()) {
                Throw("pixel ({}, {}) has the colour #{:06X}, which the palette lacks", x, y, ColorKey(pixel));
            }
            cells[i] = found->second;
        } else if (pixel[0] > kMaxKind) {
            Throw("pixel ({}, {}) has the red value {}, which is no cell kind; give a palette", x, y, pixel[0]);
        } else {
            cells[i] = pixel[0];
        }
    }
    import.SetExtension(".txt");
    import.SetTextAsset(ToBytes(Base64::Encode(Lzma::Compress(cells))));
}

}  // namespace Pack
