#pragma once

namespace Engine {

/// A clip's sound in the mixer; a voice that plays it holds it.
struct ClipBuffer {
    ClipBuffer() = default;
    ClipBuffer(const ClipBuffer&) = delete;
    ClipBuffer& operator=(const ClipBuffer&) = delete;
    ~ClipBuffer();

    unsigned id = 0;
    float length = 0.0f;
};

}  // namespace Engine
