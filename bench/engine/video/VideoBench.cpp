/*
 * Compares the engine's video player with direct calls to libogg and libtheora on the same encoded
 * bytes. Clip encodes the moving bands once, and both sides read that buffer. The player side
 * steps the runtime in each iteration, while the bare side splits the file into packets
 * beforehand, then decodes one packet an iteration and uploads its three planes. Both end each
 * iteration with the device's Finish, so the GPU's share is timed on either side.
 */
#include <cstring>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoModule.h"
#include "engine/video/VideoPlayer.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 60;

/// Two seconds at 30 frames a second of bands that slide across, so that every frame differs from the last.
const Bytes& Clip() {
    // A function-local static: the first call encodes, later ones return the same bytes. The
    // runtime made here ends with the lambda.
    static const Bytes encoded = [] {
        const Runtime runtime({.frameStep = 0.02});
        std::vector<Bytes> frames;
        for (int f = 0; f < kFrames; ++f) {
            Bytes& pixels = frames.emplace_back(static_cast<size_t>(kWidth * kHeight * 4));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* at = &pixels[static_cast<size_t>((y * kWidth + x) * 4)];
                    // The first channel repeats every 256 pixels and moves by 8 a frame: at x =
                    // 250 it is 250 in frame 0 and 258 & 0xFF = 2 in frame 1.
                    at[0] = static_cast<uint8_t>((x + f * 8) & 0xFF);
                    at[1] = static_cast<uint8_t>((y * 2 + f * 3) & 0xFF);
                    at[2] = static_cast<uint8_t>(((x ^ y) + f) & 0xFF);
                    at[3] = 255;
                }
            }
        }
        // The views only point at the pixels, so frames has to stay as it is until EncodeVideo
        // returns.
        const std::vector<ByteView> views(frames.begin(), frames.end());
        return EncodeVideo({.width = kWidth, .height = kHeight, .frameRateNumerator = 30}, views);
    }();
    return encoded;
}

void Play(benchmark::State& state, VideoRenderMode mode) {
    // Fetched before the runtime below is made, because the first call runs a runtime of its own.
    const Bytes& clip = Clip();
    // The step matches the clip's 30 frames a second, so each StepFrame moves playback on by one
    // video frame.
    Runtime runtime({.frameStep = 1.0 / 30.0});
    Service<Console>().enabled = false;
    RegisterGraphicsTypes(Service<TypeRegistry>());
    RegisterVideoTypes(Service<TypeRegistry>());
    const auto player = GameObject::Create("screen")->AddComponent<VideoPlayer>([&](VideoPlayer& added) {
        added.playOnAwake = false;
        // The clip has 60 frames and a run can take more steps than that; looping keeps frames
        // coming to the end of the run.
        added.isLooping = true;
        added.clip = VideoClip::Create("bands", clip);
        added.renderMode = mode;
    });
    player->Play();
    runtime.StepFrames(3);
    auto& device = Service<Gl::Device>();
    for (auto _ : state) {
        runtime.StepFrame();
        device.Finish();
    }
    state.counters["frame"] = static_cast<double>(player->Frame());
}

void PlayerDrawsFrames(benchmark::State& state) {
    Play(state, VideoRenderMode::RenderTexture);
}

void PlayerDecodesFrames(benchmark::State& state) {
    Play(state, VideoRenderMode::APIOnly);
}

/// libtheora by itself: the packets taken out of the file beforehand, each decoded and its planes uploaded.
void BareDecodeAndUpload(benchmark::State& state) {
    const Bytes& clip = Clip();
    Runtime runtime({.frameStep = 1.0 / 30.0});
    std::vector<Bytes> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // libogg lends its own buffer for the input, and ogg_sync_wrote then tells it how much was
    // filled.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(clip.size()));
    std::memcpy(buffer, clip.data(), clip.size());
    ogg_sync_wrote(&sync, static_cast<long>(clip.size()));
    ogg_stream_state stream;
    bool streaming = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // An Ogg file opens with a beginning-of-stream page, so the stream is set up before its
        // serial number is compared below. Pages of other logical streams are passed over.
        if (!streaming && ogg_page_bos(&page)) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streaming = true;
        }
        if (ogg_page_serialno(&page) != stream.serialno) {
            continue;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            // The packet's bytes belong to libogg and may be overwritten by later calls on the
            // stream, so they are copied.
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    size_t first = 0;
    // Theora puts three header packets first. th_decode_headerin returns a positive value for each
    // and 0 at the first packet of picture data, which it leaves for the decoder, so first ends at
    // 3 for a well-formed file.
    for (; first < packets.size(); ++first) {
        ogg_packet packet{};
        packet.packet = packets[first].data();
        packet.bytes = static_cast<long>(packets[first].size());
        packet.b_o_s = first == 0;
        if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0) {
            break;
        }
    }
    th_dec_ctx* decoder = th_decode_alloc(&info, setup);
    auto& device = Service<Gl::Device>();
    // Halving both sizes fits 4:2:0 chroma. These are the coded sizes, which Theora keeps at
    // multiples of 16, so a picture of 360 rows needs a frame of 368 and chroma planes of 184.
    const int chromaWidth = static_cast<int>(info.frame_width) / 2;
    const int chromaHeight = static_cast<int>(info.frame_height) / 2;
    const uint32_t textures[3] = {
        device.CreateTexture(Gl::TextureKind::Texture2D, Gl::PixelFormat::R8,
                             {static_cast<int>(info.frame_width), static_cast<int>(info.frame_height), 1}, 1),
        device.CreateTexture(Gl::TextureKind::Texture2D, Gl::PixelFormat::R8, {chromaWidth, chromaHeight, 1}, 1),
        device.CreateTexture(Gl::TextureKind::Texture2D, Gl::PixelFormat::R8, {chromaWidth, chromaHeight, 1}, 1)};
    std::vector<uint8_t> rows;
    size_t next = first;
    for (auto _ : state) {
        // Playback starts over at the first data packet, past the headers. That packet is a key
        // frame, so it decodes without regard to the frame before it.
        if (next == packets.size()) {
            next = first;
        }
        ogg_packet packet{};
        packet.packet = packets[next].data();
        packet.bytes = static_cast<long>(packets[next].size());
        ++next;
        ogg_int64_t granule = 0;
        th_decode_packetin(decoder, &packet, &granule);
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(decoder, planes);
        for (int i = 0; i < 3; ++i) {
            // Rows end to end, as the upload takes them.
            rows.resize(static_cast<size_t>(planes[i].width) * static_cast<size_t>(planes[i].height));
            // A plane's stride can differ from its width, so the rows are packed one at a time
            // instead of in a single copy.
            for (int y = 0; y < planes[i].height; ++y) {
                std::memcpy(&rows[static_cast<size_t>(y * planes[i].width)], planes[i].data + y * planes[i].stride,
                            static_cast<size_t>(planes[i].width));
            }
            device.UploadTexture(textures[i], Gl::TextureKind::Texture2D, Gl::PixelFormat::R8, 0, 0,
                                 {planes[i].width, planes[i].height, 1}, rows.data());
        }
        device.Finish();
    }
    for (const uint32_t texture : textures) {
        device.DeleteTexture(texture);
    }
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
}

// The player turns each frame into colour on the GPU as well, which the baseline leaves out; without that draw the
// rest of its work is held to the same goal.
const Bench::Goal kPlanes("Playing a 640 x 360 clip into its planes only against bare decoding and uploading",
                          PlayerDecodesFrames, BareDecodeAndUpload, 1.3);
const Bench::Goal kDecoding("Playing a 640 x 360 clip at 30 frames a second against bare decoding and uploading",
                            PlayerDrawsFrames, BareDecodeAndUpload, 1.3);

}  // namespace
}  // namespace Engine
