#pragma once

#include "engine/base/Bytes.h"

namespace Engine {

/// Pixels of one byte a channel, bottom row first.
struct Image {
    /// The same pixels with 1, 2, 3 or 4 channels; grey spreads to colour, and a missing alpha is opaque.
    Image ToChannels(uint32_t count) const;

    int width = 0;
    int height = 0;
    uint32_t channels = 4;
    Bytes pixels;
};

/// PNG and JPEG files to and from Image. Damaged files, and images beyond kMaxSide, throw an Error.
namespace ImageCodec {

inline constexpr int kMaxSide = 16384;

bool IsPng(ByteView bytes);
bool IsJpeg(ByteView bytes);

/// Either format, told by its signature.
Image Decode(ByteView bytes);
Image DecodePng(ByteView bytes);
Image DecodeJpeg(ByteView bytes);
Bytes EncodePng(const Image& image);
/// Quality from 1 to 100; alpha is dropped.
Bytes EncodeJpeg(const Image& image, int quality = 75);

}  // namespace ImageCodec

}  // namespace Engine
