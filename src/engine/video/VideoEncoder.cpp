/*
 * Turns RGBA frames and optional float samples into the bytes of one Ogg file. EncodeVideo checks
 * its input, then writes the headers of both streams, the pictures and last the sound; each packet
 * goes from its encoder into an Ogg stream state and leaves that as pages. Drain takes only pages
 * that are ready, while Flush forces out the rest, as the end of the headers and of each stream
 * needs. The codec objects are C structures and are released by hand.
 */
#include "engine/video/VideoEncoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include "engine/base/Error.h"

namespace Engine {
namespace {

constexpr int kMostSide = 16384;

// The page only points into buffers of the stream state, so its bytes are copied out before the
// next call on that stream.
void AppendPage(Bytes& out, const ogg_page& page) {
    const auto* header = page.header;
    const auto* body = page.body;
    out.insert(out.end(), header, header + page.header_len);
    out.insert(out.end(), body, body + page.body_len);
}

void Flush(ogg_stream_state& stream, Bytes& out) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) {
        AppendPage(out, page);
    }
}

void Drain(ogg_stream_state& stream, Bytes& out) {
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) > 0) {
        AppendPage(out, page);
    }
}

// Rounds to the nearest whole number and clamps, so 234.6 gives 235 and a value past either end
// does not wrap round.
uint8_t Byte(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

/// Fills the planes of a 4:2:0 frame from bottom-first RGBA, in the studio range of BT.601.
void ToYCbCr(ByteView rgba, int width, int height, th_ycbcr_buffer planes) {
    // Gives red, green and blue from 0 to 1 and ignores alpha. With a height of 4, y = 0 reads
    // stored row 3.
    const auto at = [&](int x, int y) {
        // The frame's rows run from the top.
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return std::array<double, 3>{static_cast<double>(rgba[i]) / 255.0, static_cast<double>(rgba[i + 1]) / 255.0,
                                     static_cast<double>(rgba[i + 2]) / 255.0};
    };
    for (int y = 0; y < planes[0].height; ++y) {
        for (int x = 0; x < planes[0].width; ++x) {
            // The coded frame can be larger than the picture, and there the nearest edge pixel
            // repeats: at a width of 1918 the frame has 1920 columns, and the last two read column
            // 1917.
            const auto [r, g, b] = at(std::min(x, width - 1), std::min(y, height - 1));
            // Black gives 16, and white 16 + 65.481 + 128.553 + 24.966 = 235.
            planes[0].data[y * planes[0].stride + x] = Byte(16.0 + 65.481 * r + 128.553 * g + 24.966 * b);
        }
    }
    for (int y = 0; y < planes[1].height; ++y) {
        for (int x = 0; x < planes[1].width; ++x) {
            double r = 0.0, g = 0.0, b = 0.0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // A chroma sample is the mean of a 2 x 2 block, each pixel counting a quarter.
                    // In a picture 5 wide, x = 2 reads column 4 twice.
                    const auto [pr, pg, pb] = at(std::min(2 * x + dx, width - 1), std::min(2 * y + dy, height - 1));
                    r += pr / 4.0;
                    g += pg / 4.0;
                    b += pb / 4.0;
                }
            }
            // The three weights of each line add up to 0, so any grey gives exactly 128 in both
            // planes.
            planes[1].data[y * planes[1].stride + x] = Byte(128.0 - 37.797 * r - 74.203 * g + 112.0 * b);
            planes[2].data[y * planes[2].stride + x] = Byte(128.0 + 112.0 * r - 93.786 * g - 18.214 * b);
        }
    }
}

}  // namespace

Bytes EncodeVideo(const VideoEncoding& encoding, std::span<const ByteView> frames) {
    const int width = encoding.width;
    const int height = encoding.height;
    // The input checks come before any codec object exists, so a throw here leaves nothing to
    // release. The limit also keeps the int products of the plane sizes in range: 16384 x 16384 is
    // 2^28.
    if (width <= 0 || height <= 0 || width > kMostSide || height > kMostSide) {
        Throw("A video of {} x {} pixels cannot be encoded", width, height);
    }
    if (encoding.frameRateNumerator <= 0 || encoding.frameRateDenominator <= 0) {
        Throw("A video needs a frame rate above 0");
    }
    if (frames.empty()) {
        Throw("A video needs at least one frame");
    }
    const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (const ByteView frame : frames) {
        if (frame.size() != frameBytes) {
            Throw("Every frame must be {} x {} RGBA pixels", width, height);
        }
    }
    const bool withSound = !encoding.sound.empty();
    if (withSound && (encoding.soundChannels < 1 || encoding.soundChannels > 8 || encoding.soundFrequency < 8000 ||
                      encoding.sound.size() % static_cast<size_t>(encoding.soundChannels) != 0)) {
        Throw("The sound of a video must have 1 to 8 channels of whole samples at 8000 Hz or more");
    }

    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the sides round up: 1080 becomes 1095 & ~15 = 1088.
    // The picture size below keeps the true 1080.
    info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // Without a target bitrate the encoder works to the quality.
    info.target_bitrate = 0;
    info.quality = std::clamp(encoding.quality, 0, 63);
    info.fps_numerator = static_cast<ogg_uint32_t>(encoding.frameRateNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(encoding.frameRateDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // Granule positions keep 6 bits for the distance from the last key frame, so the key frame
    // interval set below must not pass 2^6 = 64.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        Throw("The video encoder refused its settings");
    }
    int keyInterval = std::clamp(encoding.keyFrameInterval, 1, 64);
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyInterval, sizeof(keyInterval));

    Bytes out;
    ogg_stream_state video;
    ogg_stream_state audio;
    // The serial numbers must differ, as they tell a reader which stream a page belongs to. The
    // sound's state is set up even for a silent video, so the clearing at the end is the same for
    // both.
    ogg_stream_init(&video, 0x7ea7);
    ogg_stream_init(&audio, 0x50d1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Every stream's first page comes first, then the other headers.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        // The first header packet gets a page of its own; the others wait in the stream state
        // until the sound's first page is written.
        if (std::exchange(first, false)) {
            Flush(video, out);
        }
    }
    th_comment_clear(&comment);

    vorbis_info vorbisInfo;
    vorbis_comment vorbisComment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    if (withSound) {
        vorbis_info_init(&vorbisInfo);
        if (vorbis_encode_init_vbr(&vorbisInfo, encoding.soundChannels, encoding.soundFrequency, 0.4f) != 0) {
            // Nothing here frees itself, so all that was made so far goes before the throw.
            vorbis_info_clear(&vorbisInfo);
            th_encode_free(encoder);
            ogg_stream_clear(&video);
            ogg_stream_clear(&audio);
            Throw("The sound encoder refused {} channels at {} Hz", encoding.soundChannels, encoding.soundFrequency);
        }
        vorbis_comment_init(&vorbisComment);
        vorbis_analysis_init(&dsp, &vorbisInfo);
        vorbis_block_init(&dsp, &block);
        ogg_packet id, commentPacket, code;
        vorbis_analysis_headerout(&dsp, &vorbisComment, &id, &commentPacket, &code);
        ogg_stream_packetin(&audio, &id);
        Flush(audio, out);
        ogg_stream_packetin(&audio, &commentPacket);
        ogg_stream_packetin(&audio, &code);
    }
    // Closes the header pages, so that picture data starts on a fresh page.
    Flush(video, out);
    if (withSound) {
        Flush(audio, out);
    }

    // Pictures, then sound: a reader takes each stream's pages as they come.
    th_ycbcr_buffer planes;
    std::vector<uint8_t> storage[3];
    const int frameWidth = (width + 15) & ~15;
    const int frameHeight = (height + 15) & ~15;
    for (int i = 0; i < 3; ++i) {
        const int planeWidth = i == 0 ? frameWidth : frameWidth / 2;
        const int planeHeight = i == 0 ? frameHeight : frameHeight / 2;
        storage[i].assign(static_cast<size_t>(planeWidth * planeHeight), 128);
        planes[i] = {planeWidth, planeHeight, planeWidth, storage[i].data()};
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        ToYCbCr(frames[f], width, height, planes);
        th_encode_ycbcr_in(encoder, planes);
        // The flag is true for the last frame alone, which lets the encoder mark the end of the
        // stream. The loop empties the encoder before the next frame goes in.
        while (th_encode_packetout(encoder, f + 1 == frames.size(), &packet) > 0) {
            ogg_stream_packetin(&video, &packet);
            Drain(video, out);
        }
    }
    Flush(video, out);
    th_encode_free(encoder);

    if (withSound) {
        const int channels = encoding.soundChannels;
        const size_t count = encoding.sound.size() / static_cast<size_t>(channels);
        constexpr size_t kChunk = 1024;
        // Chunk by chunk, and then an empty one that ends the stream.
        for (size_t at = 0;; at += kChunk) {
            // The inner minimum keeps the unsigned subtraction from wrapping. With 2500 samples a
            // channel, the rounds take 1024, 1024 and 452; then `at` is 3072, counts as 2500 and
            // leaves 0.
            const size_t n = std::min(kChunk, count - std::min(at, count));
            if (n > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
                for (size_t s = 0; s < n; ++s) {
                    for (int ch = 0; ch < channels; ++ch) {
                        buffer[ch][s] =
                            encoding.sound[(at + s) * static_cast<size_t>(channels) + static_cast<size_t>(ch)];
                    }
                }
            }
            // A count of 0 tells Vorbis that the sound is over, so the loop below brings out the
            // last blocks.
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                    ogg_stream_packetin(&audio, &packet);
                    Drain(audio, out);
                }
            }
            if (n == 0) {
                break;
            }
        }
        Flush(audio, out);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&vorbisComment);
        vorbis_info_clear(&vorbisInfo);
    }
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    return out;
}

}  // namespace Engine
