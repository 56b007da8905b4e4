#pragma once

#include <cstddef>

#include "engine/base/Bytes.h"

namespace Engine {

/// Streams of the old LZMA file format in the short form that leaves out the size: the 5 bytes of properties
/// (lc/lp/pb, then the dictionary size in little-endian order) and the compressed data up to its end marker. It is
/// the output of "xz --format=lzma" without the 8 bytes at offsets 5 to 12.
namespace Lzma {

Bytes Compress(ByteView data);

/// At most `maxSize` bytes of the data; the rest is not decoded. Throws an Error on a stream that is cut short,
/// damaged, shorter than its properties ("input .lzma is too short"), or that would need an unreasonable
/// dictionary.
Bytes Decompress(ByteView stream, size_t maxSize);

}  // namespace Lzma

}  // namespace Engine
