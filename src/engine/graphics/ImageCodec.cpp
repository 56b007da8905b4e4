/*
 * Converts between PNG or JPEG bytes and pixel arrays through libpng's simplified interface and
 * TurboJPEG. Decoding reads the header first, checks the size, and only then allocates pixels and
 * decodes; encoding checks the size, brings the channels to a layout the library takes, and
 * compresses. Both libraries are told to go bottom-up, so the rows in memory start at the bottom
 * while the files keep their usual order. Library handles are held by guards, because Throw leaves
 * a function early.
 */
#include "engine/graphics/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <png.h>
#include <turbojpeg.h>

#include "engine/base/Error.h"

namespace Engine {

// Each pixel goes through a temporary RGBA value. A two-channel pixel counts as grey and alpha, so
// (10, 20) becomes (10, 10, 10, 20). Going down to one or two channels keeps the first channel as
// the grey; no luminance is computed. `count` must be from 1 to 4, since the copy reads that many
// bytes of the temporary.
PixelImage PixelImage::ToChannels(uint32_t count) const {
    if (count == channels) {
        return *this;
    }
    PixelImage result{width, height, count, Bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * count)};
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t index = 0; index < pixelCount; ++index) {
        const uint8_t* from = &pixels[index * channels];
        uint8_t rgba[4] = {from[0], from[0], from[0], 255};
        if (channels >= 3) {
            rgba[1] = from[1];
            rgba[2] = from[2];
        }
        // Alpha is the last channel in both layouts that have one: index 1 of two, index 3 of
        // four.
        if (channels == 2 || channels == 4) {
            rgba[3] = from[channels - 1];
        }
        uint8_t* to = &result.pixels[index * count];
        if (count == 1) {
            to[0] = rgba[0];
        } else if (count == 2) {
            to[0] = rgba[0];
            to[1] = rgba[3];
        } else {
            std::memcpy(to, rgba, count);
        }
    }
    return result;
}

namespace ImageCodec {
namespace {

// Runs before pixels are allocated, so a header cannot ask for more than 16384 x 16384 x 4 bytes,
// which is 1 GiB.
void CheckSize(int width, int height, std::string_view kind) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Throw("A {} image of {}x{} pixels is beyond the allowed 1 to {}", kind, width, height, kMaxSide);
    }
}

}  // namespace

bool IsPng(ByteView bytes) {
    // The length test comes first because png_sig_cmp reads 8 bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(ByteView bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

PixelImage Decode(ByteView bytes) {
    if (IsPng(bytes)) {
        return DecodePng(bytes);
    }
    if (IsJpeg(bytes)) {
        return DecodeJpeg(bytes);
    }
    Throw("The data is neither a PNG nor a JPEG image");
}

PixelImage DecodePng(ByteView bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Throw("A damaged PNG image: {}", png.message);
    }
    // Frees libpng's read state on every way out, including a throw from the size check.
    const std::unique_ptr<png_image, void (*)(png_image*)> guard(&png, png_image_free);
    CheckSize(static_cast<int>(png.width), static_cast<int>(png.height), "PNG");
    // One channel is kept just for grey without alpha; grey with alpha is decoded to RGBA like
    // colour.
    const bool grey = (png.format & PNG_FORMAT_FLAG_COLOR) == 0 && (png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    // The format must be set before the size and stride macros below, which derive the bytes per
    // pixel from it. It also makes libpng reduce 16-bit files to 8 bits.
    png.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    PixelImage image{static_cast<int>(png.width), static_cast<int>(png.height), grey ? 1u : 4u, {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A negative stride reads the rows from the bottom up.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr)) {
        Throw("A damaged PNG image: {}", png.message);
    }
    return image;
}

std::vector<uint16_t> DecodePngGrey16(ByteView bytes, int& width, int& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Throw("A damaged PNG image: {}", png.message);
    }
    const std::unique_ptr<png_image, void (*)(png_image*)> guard(&png, png_image_free);
    CheckSize(static_cast<int>(png.width), static_cast<int>(png.height), "PNG");
    // After the header is read, libpng sets this flag for files with 16 bits a channel.
    if ((png.format & PNG_FORMAT_FLAG_LINEAR) == 0) {
        // 8 bits a channel: the values as they are, not as colours to be made linear.
        const PixelImage narrow = DecodePng(bytes).ToChannels(1);
        width = narrow.width;
        height = narrow.height;
        std::vector<uint16_t> widened(narrow.pixels.size());
        for (size_t i = 0; i < widened.size(); ++i) {
            // Multiplying by 257 repeats the byte in both halves and so spans the full range: 0
            // stays 0, 128 becomes 32896 and 255 becomes 65535.
            widened[i] = static_cast<uint16_t>(narrow.pixels[i] * 257);
        }
        return widened;
    }
    // One 16-bit sample a pixel, so width times height elements suffice, and the row stride counts
    // samples rather than bytes.
    png.format = PNG_FORMAT_LINEAR_Y;
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    std::vector<uint16_t> samples(static_cast<size_t>(png.width) * static_cast<size_t>(png.height));
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, samples.data(), stride, nullptr)) {
        Throw("A damaged PNG image: {}", png.message);
    }
    return samples;
}

PixelImage DecodeJpeg(ByteView bytes) {
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorSpace = 0;
    if (!decoder || tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                                        &height, &subsampling, &colorSpace) != 0) {
        Throw("A damaged JPEG image: {}", tjGetErrorStr2(decoder.get()));
    }
    CheckSize(width, height, "JPEG");
    // Grey files stay at one channel; others become RGBA, where TurboJPEG fills alpha with 255.
    const bool grey = colorSpace == TJCS_GRAY;
    PixelImage image{width, height, grey ? 1u : 4u, {}};
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * image.channels);
    // The pitch of 0 stands for tightly packed rows, matching the size just allocated.
    if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.pixels.data(), width,
                      0, height, grey ? TJPF_GRAY : TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT) != 0) {
        Throw("A damaged JPEG image: {}", tjGetErrorStr2(decoder.get()));
    }
    return image;
}

Bytes EncodePng(const PixelImage& source) {
    CheckSize(source.width, source.height, "PNG");
    // Two channels widen to four so that their alpha survives; one, three and four stay as they
    // are.
    const PixelImage image = source.ToChannels(source.channels == 3 ? 3 : (source.channels == 1 ? 1 : 4));
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 1 ? PNG_FORMAT_GRAY : (image.channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA);
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    png_alloc_size_t size = 0;
    // With no memory given, this call just reports the size needed; the second one writes.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), stride, nullptr)) {
        Throw("The image cannot be written as PNG: {}", png.message);
    }
    Bytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), stride, nullptr)) {
        Throw("The image cannot be written as PNG: {}", png.message);
    }
    bytes.resize(size);
    return bytes;
}

Bytes EncodeJpeg(const PixelImage& source, int quality) {
    CheckSize(source.width, source.height, "JPEG");
    // Three channels widen to four so that a single colour format serves below; the encoder
    // ignores the fourth byte.
    const PixelImage image = source.ToChannels(source.channels == 1 ? 1 : 4);
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool grey = image.channels == 1;
    // `out` starts null, so TurboJPEG allocates the result, which must go back through tjFree on
    // failure as well as after the copy. Quality is clamped: 0 becomes 1 and 150 becomes 100.
    if (!encoder || tjCompress2(encoder.get(), image.pixels.data(), image.width, 0, image.height,
                                grey ? TJPF_GRAY : TJPF_RGBA, &out, &size, grey ? TJSAMP_GRAY : TJSAMP_420,
                                std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT) != 0) {
        tjFree(out);
        Throw("The image cannot be written as JPEG: {}", tjGetErrorStr2(encoder.get()));
    }
    Bytes bytes(out, out + size);
    tjFree(out);
    return bytes;
}

}  // namespace ImageCodec
}  // namespace Engine
