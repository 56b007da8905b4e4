#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Bytes.h"

namespace Engine {

/// What a video is encoded as.
struct VideoEncoding {
    int width = 0;  ///< Pixels of every frame.
    int height = 0;
    int frameRateNumerator = 30;  ///< Frames a second, as a fraction.
    int frameRateDenominator = 1;
    int quality = 48;              ///< 0 to 63.
    int keyFrameInterval = 64;     ///< At most this many frames from one key frame to the next.
    std::span<const float> sound;  ///< Interleaved samples in [-1, 1]; none for a silent video.
    int soundChannels = 1;
    int soundFrequency = 44100;
};

/// Encodes frames, each RGBA32 pixels with the bottom row first (a Texture2D's layout), into an Ogg file with a
/// Theora picture stream and, when there is sound, a Vorbis stream. Throws for a size or setting it cannot encode.
Bytes EncodeVideo(const VideoEncoding& encoding, std::span<const ByteView> frames);

}  // namespace Engine
