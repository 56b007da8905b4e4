/*
 * Decodes a picture and stores it as a 2D texture with a sprite, or as a volume texture when
 * "depth" is given. ImportTexture checks the size and settles the channel count first, so both
 * routes work on pixels of one or four channels. ImportVolume then writes its own main asset and
 * ends the import, while the 2D route sets its document and adds the sprite that refers to it.
 */
#include "pack/TextureImporter.h"

#include <array>
#include <span>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture.h"

namespace Pack {

using namespace Engine;

namespace {

/// The largest side that every device we ship to can sample.
constexpr int kDefaultMaxSize = 8192;

// The range is applied to a value found in the options; `fallback` is returned as it is, so the
// caller answers for it.
int64_t IntegerOption(const JsonCursor& options, std::string_view name, int64_t fallback, int64_t min, int64_t max) {
    const auto found = options.Find(name);
    return found ? found->Integer(min, max) : fallback;
}

/// Every picture can be shown on UI images: its sprite, named after the file, covers the whole texture. The options
/// "spritePivot" ([x, y] as fractions), "spriteBorder" ([left, bottom, right, top] in pixels) and
/// "spritePixelsPerUnit" set it up.
void AddSprite(AssetImport& import, const JsonCursor& options) {
    Json sprite = Json::Object();
    sprite["type"] = Json(std::string("Engine.Sprite"));
    // The sprite refers to the texture by the path of the asset being imported and holds no pixels
    // itself.
    sprite["texture"] = Json(import.AssetPath());
    const auto numbers = [&](std::string_view name, std::span<float> values) {
        options[name].Floats(values);
        Json list = Json(Json::Array());
        for (const float value : values) {
            list.Append(Json(value));
        }
        return list;
    };
    // Options that are not given leave their keys out of the sprite, so no default is written
    // here.
    if (options.Find("spritePivot")) {
        std::array<float, 2> pivot{};
        sprite["pivot"] = numbers("spritePivot", pivot);
    }
    if (options.Find("spriteBorder")) {
        std::array<float, 4> border{};
        sprite["border"] = numbers("spriteBorder", border);
    }
    if (const auto perUnit = options.Find("spritePixelsPerUnit")) {
        sprite["pixelsPerUnit"] = Json(perUnit->Number());
    }
    import.AddSubAsset(import.SourceFile().stem().string(), sprite);
}

/// The option "depth" makes a volume of that many slices stacked down the picture, the top one first.
void ImportVolume(AssetImport& import, const PixelImage& pixels, const JsonCursor& options, bool grey) {
    const int64_t depth = options["depth"].Integer(1, ImageCodec::kMaxSide);
    // 256 rows make 4 slices of 64, while 250 rows leave 2 over and are refused. A depth greater
    // than the height leaves a remainder as well, so a slice has at least one row.
    if (pixels.height % depth != 0) {
        Throw("the image's {} rows do not make {} slices of one height", pixels.height, depth);
    }
    const auto sliceHeight = static_cast<int>(pixels.height / depth);
    const size_t sliceBytes = static_cast<size_t>(pixels.width) * static_cast<size_t>(sliceHeight) * pixels.channels;
    Bytes volume;
    volume.reserve(pixels.pixels.size());
    // Rows come bottom first, so the top slice is the last block of rows.
    for (int64_t slice = depth - 1; slice >= 0; --slice) {
        // With 3 slices the blocks are copied in the order 2, 1, 0. Only whole slices change
        // places; the rows within each one stay bottom first.
        const auto first = pixels.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(slice) * sliceBytes);
        volume.insert(volume.end(), first, first + static_cast<std::ptrdiff_t>(sliceBytes));
    }
    const int64_t wrap = IntegerOption(options, "wrapMode", 0, 0, 3);
    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.Texture3D"));
    document["width"] = Json(pixels.width);
    document["height"] = Json(sliceHeight);
    document["depth"] = Json(depth);
    document["format"] = Json(static_cast<int>(grey ? TextureFormat::R8 : TextureFormat::RGBA32));
    // Mipmaps are on unless the option is present and false.
    document["mipChain"] = Json(!options.Find("mipmaps") || options["mipmaps"].Bool());
    document["filterMode"] = Json(IntegerOption(options, "filterMode", 1, 0, 2));
    document["wrapModeU"] = Json(wrap);
    document["wrapModeV"] = Json(wrap);
    document["wrapModeW"] = Json(wrap);
    document["pixels"] = import.AddBlob(volume);
    import.SetMainAsset(document);
}

}  // namespace

void ImportTexture(AssetImport& import) {
    const JsonCursor options = import.Options();
    const PixelImage image = ImageCodec::Decode(import.ReadSource());
    const int64_t maxSize = IntegerOption(options, "maxSize", kDefaultMaxSize, 1, ImageCodec::kMaxSide);
    // A volume is measured by its whole picture: 64 slices of 256 rows make 16384 rows, which the
    // default limit refuses.
    if (image.width > maxSize || image.height > maxSize) {
        Throw("the image of {}x{} pixels is larger than the {} pixels a side that devices allow", image.width,
              image.height, maxSize);
    }
    // Single-channel pictures stay at one byte a pixel; all others are brought to four channels.
    // The format written later hangs on this same flag, so it and the blob have to change
    // together.
    const bool grey = image.channels == 1;
    const PixelImage pixels = image.ToChannels(grey ? 1 : 4);
    if (options.Find("depth")) {
        ImportVolume(import, pixels, options, grey);
        return;
    }
    const int64_t wrap = IntegerOption(options, "wrapMode", 0, 0, 3);

    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.Texture2D"));
    document["width"] = Json(image.width);
    document["height"] = Json(image.height);
    document["format"] = Json(static_cast<int>(grey ? TextureFormat::R8 : TextureFormat::RGBA32));
    document["mipChain"] = Json(!options.Find("mipmaps") || options["mipmaps"].Bool());
    document["filterMode"] = Json(IntegerOption(options, "filterMode", 1, 0, 2));
    document["wrapModeU"] = Json(wrap);
    document["wrapModeV"] = Json(wrap);
    document["pixels"] = import.AddBlob(pixels.pixels);
    import.SetMainAsset(document);
    AddSprite(import, options);
}

}  // namespace Pack
