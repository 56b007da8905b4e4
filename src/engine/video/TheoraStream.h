#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"

namespace Engine {

/// One decoded picture: three planes of 8-bit samples, top row first, each with its own size and row stride.
struct VideoPlanes {
    struct Plane {
        const uint8_t* data = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    Plane planes[3];  ///< Y, Cb, Cr.
};

/// An Ogg file with a Theora video stream and, optionally, a Vorbis sound stream, held whole in memory. Opening
/// splits it into packets and decodes the sound; pictures are decoded one after another, or from the nearest key
/// frame for a seek. Everything that comes from the file is checked, and a fault is a message, never a crash.
class TheoraStream {
public:
    TheoraStream();
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    /// Reads the file; false with `Error()` when it is no Theora video that can be shown in textures of at most
    /// `maxTextureSize` pixels a side.
    bool Open(ByteView file, int maxTextureSize);
    const std::string& Error() const { return error; }

    int64_t FrameCount() const { return static_cast<int64_t>(frames.size()); }
    /// Frames a second; above 0 once open.
    double FrameRate() const { return frameRate; }
    /// The coded frame, and the picture inside it, in pixels from the top left.
    int FrameWidth() const { return frameWidth; }
    int FrameHeight() const { return frameHeight; }
    int PictureX() const { return pictureX; }
    int PictureY() const { return pictureY; }
    int PictureWidth() const { return pictureWidth; }
    int PictureHeight() const { return pictureHeight; }

    /// The sound track's samples, interleaved, in [-1, 1]; empty without one.
    const std::vector<float>& Sound() const { return sound; }
    int SoundChannels() const { return soundChannels; }
    int SoundFrequency() const { return soundFrequency; }

    /// The frame that the last decode gave; -1 before the first.
    int64_t DecodedFrame() const { return decodedFrame; }
    /// Decodes up to the frame (from its key frame when it lies behind, or far ahead) and gives its picture. False,
    /// with `Error()`, when the data fails to decode.
    bool DecodeTo(int64_t frame, VideoPlanes& planes);

private:
    struct Packet {
        size_t offset;
        size_t size;
        bool key;
        int64_t granule;  ///< -1 but on the last packet that ends on a page.
        bool last;        ///< The stream's end.
    };
    struct Codecs;

    bool Demux(ByteView file);
    bool ReadTheoraHeaders();
    void DecodeSound();
    bool Fail(std::string message);
    bool DecodeOne(int64_t frame);

    std::string error;
    std::unique_ptr<Codecs> codecs;
    Bytes packetData;  ///< Every packet of both streams, end to end.
    std::vector<Packet> theoraPackets;
    std::vector<Packet> vorbisPackets;
    std::vector<Packet> frames;  ///< Theora data packets: one a frame.
    double frameRate = 0.0;
    int frameWidth = 0;
    int frameHeight = 0;
    int pictureX = 0;
    int pictureY = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<float> sound;
    int soundChannels = 0;
    int soundFrequency = 0;
    int64_t decodedFrame = -1;
};

}  // namespace Engine
