// Opens the input as a video and decodes its frames, forwards and by seeking back.
#include "FuzzRuntime.h"
#include "engine/video/TheoraStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    Engine::TheoraStream stream;
    if (!stream.Open(Engine::ByteView(data, size), 1024)) {
        return 0;
    }
    Engine::VideoPlanes planes;
    const int64_t frames = std::min<int64_t>(stream.FrameCount(), 64);
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (!stream.DecodeTo(frame, planes)) {
            return 0;
        }
        // Every row that the planes claim must be readable.
        for (const auto& plane : planes.planes) {
            volatile uint8_t sum = 0;
            for (int row = 0; row < plane.height; ++row) {
                sum = sum + plane.data[static_cast<ptrdiff_t>(row) * plane.stride + plane.width - 1];
            }
        }
    }
    stream.DecodeTo(frames / 2, planes);
    return 0;
}
