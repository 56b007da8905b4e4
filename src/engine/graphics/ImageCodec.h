#pragma once

#include <vector>

#include "engine/base/Bytes.h"

namespace Engine {

/// Pixels of one byte a channel, bottom row first.
struct PixelImage {
    /// The same pixels with 1, 2, 3 or 4 channels; grey spreads to colour, and a missing alpha is opaque.
    PixelImage ToChannels(uint32_t count) const;

    int width = 0;
    int height = 0;
    uint32_t channels = 4;
    Bytes pixels;
};

/// PNG and JPEG files to and from PixelImage. Damaged files, and images beyond kMaxSide, throw an Error.
namespace ImageCodec {

inline constexpr int kMaxSide = 16384;

bool IsPng(ByteView bytes);
bool IsJpeg(ByteView bytes);

/// Either format, told by its signature.
PixelImage Decode(ByteView bytes);
PixelImage DecodePng(ByteView bytes);
PixelImage DecodeJpeg(ByteView bytes);
/// A PNG as one channel of 16 bits, bottom row first, for data such as heights: 16-bit grey as it is, colour by
/// its luminance, 8-bit values widened (255 becomes 65535) without any change of gamma.
std::vector<uint16_t> DecodePngGrey16(ByteView bytes, int& width, int& height);
Bytes EncodePng(const PixelImage& image);
/// Quality from 1 to 100; alpha is dropped.
Bytes EncodeJpeg(const PixelImage& image, int quality = 75);

}  // namespace ImageCodec

}  // namespace Engine
