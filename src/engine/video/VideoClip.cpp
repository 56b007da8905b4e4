/*
 * Answers questions about an encoded video by opening its bytes with a TheoraStream. The getters
 * share one stream, opened on first use through Probe, and give 0 when it holds an error; Check
 * uses a stream of its own and decodes as well.
 */
#include "engine/video/VideoClip.h"

#include "engine/graphics/SystemInfo.h"
#include "engine/object/TypeBuilder.h"
#include "engine/video/TheoraStream.h"

namespace Engine {

void VideoClip::Describe(TypeBuilder<VideoClip>& type) {
    type.Named("Engine.VideoClip").Base<Asset>();
    type.Stored<&VideoClip::data>("data");
    type.Property<&VideoClip::FrameCount>("frameCount");
    type.Property<&VideoClip::FrameRate>("frameRate");
    type.Property<&VideoClip::Length>("length");
    type.Property<&VideoClip::Width>("width");
    type.Property<&VideoClip::Height>("height");
}

Ref<VideoClip> VideoClip::Create(std::string name, Bytes data) {
    const Ref<VideoClip> clip = Engine::Create<VideoClip>();
    clip->SetName(std::move(name));
    clip->data = std::move(data);
    return clip;
}

std::string VideoClip::Check(ByteView file, int maxTextureSize) {
    TheoraStream stream;
    VideoPlanes planes;
    if (stream.Open(file, maxTextureSize)) {
        // The first and last frames decode: the packets between are whole.
        if (stream.DecodeTo(0, planes)) {
            stream.DecodeTo(stream.FrameCount() - 1, planes);
        }
    }
    // Open and DecodeTo both leave their message in the stream, so this covers a refused file as
    // well as a frame that fails to decode.
    return stream.Error();
}

const TheoraStream* VideoClip::Probe() const {
    if (!probe) {
        // Kept whatever Open returns, so a file that fails is parsed once and its error stays for
        // later calls.
        probe = std::make_shared<TheoraStream>();
        probe->Open(data, SystemInfo::MaxTextureSize());
    }
    return probe.get();
}

int64_t VideoClip::FrameCount() const {
    return Probe()->Error().empty() ? Probe()->FrameCount() : 0;
}

double VideoClip::FrameRate() const {
    return Probe()->Error().empty() ? Probe()->FrameRate() : 0.0;
}

double VideoClip::Length() const {
    const double rate = FrameRate();
    // 90 frames at 30 a second give 3 s; a clip that failed has rate 0 and must not reach the
    // division.
    return rate > 0.0 ? static_cast<double>(FrameCount()) / rate : 0.0;
}

int VideoClip::Width() const {
    return Probe()->Error().empty() ? Probe()->PictureWidth() : 0;
}

int VideoClip::Height() const {
    return Probe()->Error().empty() ? Probe()->PictureHeight() : 0;
}

const std::string& VideoClip::Error() const {
    return Probe()->Error();
}

}  // namespace Engine
