#pragma once

#include "engine/base/Bytes.h"

namespace Engine {

/// Pixels of one byte a channel, bottom row first, as image files hold them.
struct Bitmap {
    /// The same pixels with 1, 2, 3 or 4 channels; grey spreads to colour, and a missing alpha is opaque.
    Bitmap ToChannels(uint32_t count) const;

    int width = 0;
    int height = 0;
    uint32_t channels = 4;
    Bytes pixels;
};

/// PNG and JPEG files to and from Bitmap. Damaged files, and images beyond kMaxSide, throw an Error.
namespace ImageCodec {

inline constexpr int kMaxSide = 16384;

bool IsPng(ByteView bytes);
bool IsJpeg(ByteView bytes);

/// Either format, told by its signature.
Bitmap Decode(ByteView bytes);
Bitmap DecodePng(ByteView bytes);
Bitmap DecodeJpeg(ByteView bytes);
Bytes EncodePng(const Bitmap& image);
/// Quality from 1 to 100; alpha is dropped.
Bytes EncodeJpeg(const Bitmap& image, int quality = 75);

}  // namespace ImageCodec

}  // namespace Engine
