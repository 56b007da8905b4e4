/*
 * Splits an Ogg file held in memory into the packets of its first Theora and first Vorbis streams,
 * decodes the sound at once and the video frame by frame on request. Open must succeed first: it
 * demuxes, reads the video headers, checks the size and then decodes the sound, and DecodeTo uses
 * the decoder made on the way. Packets are kept as offsets into one shared byte buffer, and
 * decodedFrame records where the video decoder stands. Failures leave their message in error.
 */
#include "engine/video/TheoraStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

namespace Engine {
namespace {

/// Sound beyond this many samples (all channels) is refused: a crafted file of tiny packets could ask for more
/// memory than any clip needs.
constexpr size_t kMostSoundSamples = size_t{1} << 26;
constexpr int kMostSoundChannels = 8;

// The size is tested first, so a packet shorter than the magic is never read past its end.
bool StartsWith(ByteView bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

// Owns the libtheora state as one unit, so replacing or dropping it frees whatever had been set
// up, even after headers that failed halfway.
struct TheoraStream::Codecs {
    Codecs() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Codecs() {
        // Both pointers stay null until the headers have been read, so each is tested before it is
        // freed.
        if (decoder) {
            th_decode_free(decoder);
        }
        if (setup) {
            th_setup_free(setup);
        }
        th_comment_clear(&comment);
        th_info_clear(&info);
    }

    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
};

// Defined here, where Codecs is a complete type that its owning pointer can destroy.
TheoraStream::TheoraStream() = default;
TheoraStream::~TheoraStream() = default;

// The result is false in every case, so callers can report and return in one statement.
bool TheoraStream::Fail(std::string message) {
    error = std::move(message);
    return false;
}

bool TheoraStream::Open(ByteView file, int maxTextureSize) {
    error.clear();
    // Replaces the codecs of an earlier Open, so the decoder never carries state from one file
    // into the next.
    codecs = std::make_unique<Codecs>();
    packetData.clear();
    theoraPackets.clear();
    vorbisPackets.clear();
    frames.clear();
    sound.clear();
    // With -1 nothing counts as decoded, and the first DecodeTo starts from a key frame.
    decodedFrame = -1;
    if (!Demux(file) || !ReadTheoraHeaders()) {
        return false;
    }
    const th_info& info = codecs->info;
    // Widened to signed 64 bits, because the header's sizes are unsigned and would compare wrongly
    // with a signed limit. The coded frame is checked, not the picture in it: Theora codes in
    // blocks of 16, so a 1080-line picture has a frame of 1088 lines.
    if (static_cast<int64_t>(info.frame_width) > maxTextureSize ||
        static_cast<int64_t>(info.frame_height) > maxTextureSize) {
        return Fail(fmt::format("its frames of {} x {} are larger than textures can be ({})", info.frame_width,
                                info.frame_height, maxTextureSize));
    }
    DecodeSound();
    // DecodeSound returns nothing, so its failure shows only in error, which was empty up to here.
    return error.empty();
}

bool TheoraStream::Demux(ByteView file) {
    struct Stream {
        ogg_stream_state state;
        enum { Unknown, Theora, Vorbis, Other } kind = Unknown;
    };
    std::vector<std::unique_ptr<Stream>> streams;
    if (file.empty()) {
        return Fail("it is no Ogg file");
    }
    // libogg counts its buffer in int and adds some room of its own, so half the range is the
    // limit.
    if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 2)) {
        return Fail("it is too large to read");
    }
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    if (!buffer) {
        ogg_sync_clear(&sync);
        return Fail("it is too large to read");
    }
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));

    bool damaged = false;
    bool anyPage = false;
    bool haveTheora = false;
    bool haveVorbis = false;
    ogg_page page;
    for (int result; (result = ogg_sync_pageout(&sync, &page)) != 0;) {
        if (result < 0) {
            // Skipped bytes before the first page are tolerated; after it they mean damage.
            damaged = damaged || anyPage;
            continue;
        }
        anyPage = true;
        const int serial = ogg_page_serialno(&page);
        Stream* stream = nullptr;
        for (const auto& each : streams) {
            if (each->state.serialno == serial) {
                stream = each.get();
            }
        }
        // A stream may begin only with a page marked as a beginning. A page with an unknown serial
        // and no such mark finds no stream below and counts as damage.
        if (!stream && ogg_page_bos(&page)) {
            streams.push_back(std::make_unique<Stream>());
            stream = streams.back().get();
            ogg_stream_init(&stream->state, serial);
        }
        if (!stream || ogg_stream_pagein(&stream->state, &page) != 0) {
            damaged = true;
            continue;
        }
        ogg_packet packet;
        for (int out; (out = ogg_stream_packetout(&stream->state, &packet)) != 0;) {
            // A negative result is a gap in the packets. Reading goes on, and the damage is
            // reported once all is freed.
            if (out < 0) {
                damaged = true;
                continue;
            }
            const ByteView bytes(packet.packet, static_cast<size_t>(packet.bytes));
            // The first packet settles the kind for good. A second Theora or Vorbis stream becomes
            // Other and its packets are dropped.
            if (stream->kind == Stream::Unknown) {
                if (StartsWith(bytes, "\x80theora") && !haveTheora) {
                    stream->kind = Stream::Theora;
                    haveTheora = true;
                } else if (StartsWith(bytes, "\x01vorbis") && !haveVorbis) {
                    stream->kind = Stream::Vorbis;
                    haveVorbis = true;
                } else {
                    stream->kind = Stream::Other;
                }
            }
            if (stream->kind == Stream::Theora || stream->kind == Stream::Vorbis) {
                auto& list = stream->kind == Stream::Theora ? theoraPackets : vorbisPackets;
                // The offset is taken before the bytes are appended: packets of 42 and 100 bytes
                // get offsets 0 and 42. Offsets stay right when packetData grows and moves, where
                // pointers would not. The bytes are copied because libogg's packet points into
                // memory it reuses.
                list.push_back({packetData.size(), bytes.size(), false, packet.granulepos, packet.e_o_s != 0});
                packetData.insert(packetData.end(), bytes.begin(), bytes.end());
            }
        }
    }
    // Bytes after the last whole page: the file was cut.
    const bool cut = sync.fill > sync.returned;
    for (const auto& stream : streams) {
        ogg_stream_clear(&stream->state);
    }
    // Clears the fill counts too, so whether the file was cut had to be worked out before this.
    ogg_sync_clear(&sync);
    // The checks run from the broadest reason to the narrowest, so a damaged file without video is
    // reported as having no video.
    if (!anyPage) {
        return Fail("it is no Ogg file");
    }
    if (!haveTheora) {
        return Fail("it holds no Theora video");
    }
    if (damaged) {
        return Fail("it is damaged");
    }
    if (cut) {
        return Fail("it is cut short");
    }
    return true;
}

bool TheoraStream::ReadTheoraHeaders() {
    Codecs& c = *codecs;
    // Stays at the end if no data packet turns up, which leaves frames empty and fails below.
    size_t first = theoraPackets.size();
    for (size_t i = 0; i < theoraPackets.size(); ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(packetData.data() + theoraPackets[i].offset);
        packet.bytes = static_cast<long>(theoraPackets[i].size);
        packet.b_o_s = i == 0;
        packet.granulepos = -1;
        packet.packetno = static_cast<ogg_int64_t>(i);
        const int result = th_decode_headerin(&c.info, &c.comment, &c.setup, &packet);
        if (result < 0) {
            return Fail("its Theora headers are damaged");
        }
        // Zero means the headers are over and this is the first video packet. It is not consumed,
        // so the frames start with it.
        if (result == 0) {
            first = i;
            break;
        }
    }
    // libtheora allocates the setup only when it reads the setup header, so null means the headers
    // never got that far.
    if (!c.setup) {
        return Fail("its Theora headers are incomplete");
    }
    if (c.info.fps_numerator == 0 || c.info.fps_denominator == 0) {
        return Fail("its frame rate is 0");
    }
    if (c.info.pixel_fmt == TH_PF_RSVD) {
        return Fail("its pixel format is unknown");
    }
    c.decoder = th_decode_alloc(&c.info, c.setup);
    if (!c.decoder) {
        return Fail("its Theora headers are damaged");
    }
    for (size_t i = first; i < theoraPackets.size(); ++i) {
        Packet packet = theoraPackets[i];
        ogg_packet probe{};
        probe.packet = reinterpret_cast<unsigned char*>(packetData.data() + packet.offset);
        probe.bytes = static_cast<long>(packet.size);
        // The probe can also answer with a negative value for a packet that is no video data, so
        // only 1 counts as a key frame.
        packet.key = th_packet_iskeyframe(&probe) == 1;
        frames.push_back(packet);
    }
    if (frames.empty()) {
        return Fail("it holds no frames");
    }
    // Kept as a quotient because rates need not be whole: 30000 / 1001 is about 29.97.
    frameRate = static_cast<double>(c.info.fps_numerator) / static_cast<double>(c.info.fps_denominator);
    frameWidth = static_cast<int>(c.info.frame_width);
    frameHeight = static_cast<int>(c.info.frame_height);
    pictureX = static_cast<int>(c.info.pic_x);
    pictureY = static_cast<int>(c.info.pic_y);
    pictureWidth = static_cast<int>(c.info.pic_width);
    pictureHeight = static_cast<int>(c.info.pic_height);
    return true;
}

void TheoraStream::DecodeSound() {
    // Vorbis starts with three header packets. With fewer, the video simply has no sound, and that
    // is no failure.
    if (vorbisPackets.size() < 3) {
        return;
    }
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    const auto packetAt = [&](size_t i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(packetData.data() + vorbisPackets[i].offset);
        packet.bytes = static_cast<long>(vorbisPackets[i].size);
        packet.b_o_s = i == 0;
        // The end mark and the granule position let libvorbis trim the padding after the last real
        // sample.
        packet.e_o_s = vorbisPackets[i].last;
        packet.granulepos = vorbisPackets[i].granule;
        packet.packetno = static_cast<ogg_int64_t>(i);
        return packet;
    };
    bool headers = true;
    for (size_t i = 0; i < 3 && headers; ++i) {
        ogg_packet packet = packetAt(i);
        headers = vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
    }
    if (!headers || info.channels < 1 || info.channels > kMostSoundChannels || info.rate <= 0) {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        Fail("its sound track is damaged");
        return;
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_synthesis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    const int channels = info.channels;
    for (size_t i = 3; i < vorbisPackets.size() && error.empty(); ++i) {
        ogg_packet packet = packetAt(i);
        // A packet that does not decode is skipped without failing the track.
        if (vorbis_synthesis(&block, &packet) == 0) {
            vorbis_synthesis_blockin(&dsp, &block);
        }
        float** pcm = nullptr;
        for (int count; (count = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0;) {
            // The limit counts samples of all channels: in stereo, 67,108,864 samples are
            // 33,554,432 a channel, or about 11 minutes 39 seconds at 48,000 Hz. It is tested
            // before anything is added, so sound never exceeds it.
            if (sound.size() + static_cast<size_t>(count) * static_cast<size_t>(channels) > kMostSoundSamples) {
                Fail("its sound track is too long");
                // Leaves only the inner loop. The outer one stops because error is now set, and
                // the clean-up below still runs.
                break;
            }
            for (int s = 0; s < count; ++s) {
                for (int ch = 0; ch < channels; ++ch) {
                    // The library gives one array per channel; they are interleaved here, so
                    // stereo is stored left, right, left, right. Decoded Vorbis can overshoot full
                    // scale, hence the clamp.
                    sound.push_back(std::clamp(pcm[ch][s], -1.0f, 1.0f));
                }
            }
            // Tells the library that these samples are used up; otherwise it would hand out the
            // same ones again without end.
            vorbis_synthesis_read(&dsp, count);
        }
    }
    soundChannels = channels;
    soundFrequency = static_cast<int>(info.rate);
    // The block and the decoder state refer to info, so they go before it.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

// The caller must pass frames in decoding order, since a frame that is no key frame builds on
// those before it.
bool TheoraStream::DecodeOne(int64_t frame) {
    const Packet& packet = frames[static_cast<size_t>(frame)];
    ogg_packet op{};
    op.packet = reinterpret_cast<unsigned char*>(packetData.data() + packet.offset);
    op.bytes = static_cast<long>(packet.size);
    op.granulepos = -1;
    // Frame 0 follows the three header packets, so it is packet 3.
    op.packetno = frame + 3;
    ogg_int64_t granule = 0;
    const int result = th_decode_packetin(codecs->decoder, &op, &granule);
    // An empty packet stands for a repeat of the previous picture, so it is never taken as a
    // failure.
    if (result < 0 && packet.size > 0) {
        return Fail(fmt::format("frame {} does not decode", frame));
    }
    // Set only on success, so after a failure it still names the last frame that decoded.
    decodedFrame = frame;
    return true;
}

bool TheoraStream::DecodeTo(int64_t frame, VideoPlanes& planes) {
    if (!codecs || !codecs->decoder || frame < 0 || frame >= FrameCount()) {
        return Fail(fmt::format("it has no frame {}", frame));
    }
    // Asking for the same frame again decodes nothing and just hands out its planes once more.
    if (frame != decodedFrame) {
        // From the key frame at or before it, unless decoding on from here reaches it without passing one.
        int64_t key = frame;
        // Stops at frame 0 even if that is not marked as a key frame.
        while (key > 0 && !frames[static_cast<size_t>(key)].key) {
            --key;
        }
        int64_t from = decodedFrame + 1;
        // With key frames at 0 and 64 and frame 10 decoded, frame 12 continues from 11, frame 70
        // jumps to 64, and frame 5 goes back to 0.
        if (frame < decodedFrame || key > decodedFrame) {
            from = key;
        }
        for (int64_t f = from; f <= frame; ++f) {
            if (!DecodeOne(f)) {
                return false;
            }
        }
    }
    th_ycbcr_buffer buffer;
    if (th_decode_ycbcr_out(codecs->decoder, buffer) != 0) {
        return Fail(fmt::format("frame {} does not decode", frame));
    }
    for (int i = 0; i < 3; ++i) {
        // The planes point into the decoder's own buffers and hold only until the next frame is
        // decoded. Each has its own size, since the colour planes can be smaller: half as wide and
        // high in 4:2:0. They cover the whole coded frame, not just the picture.
        planes.planes[i] = {buffer[i].data, buffer[i].width, buffer[i].height, buffer[i].stride};
    }
    return true;
}

}  // namespace Engine
