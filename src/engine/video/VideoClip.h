#pragma once

#include <memory>
#include <string>

#include "engine/base/Bytes.h"
#include "engine/object/Asset.h"

namespace Engine {

class TheoraStream;

/// A video as authored: an Ogg file with a Theora picture stream and an optional Vorbis sound stream. What it holds
/// is read when first asked for; a clip that cannot be read reports 0 frames and says why in `Error()`.
class VideoClip final : public Asset {
public:
    static void Describe(TypeBuilder<VideoClip>& type);

    static Ref<VideoClip> Create(std::string name, Bytes data);
    /// What keeps the file from playing in textures of at most that size; empty when it plays.
    static std::string Check(ByteView file, int maxTextureSize);

    int64_t FrameCount() const;
    double FrameRate() const;
    /// Seconds: frames over rate.
    double Length() const;
    int Width() const;
    int Height() const;
    /// Empty when the clip reads.
    const std::string& Error() const;

    Bytes data;  ///< The encoded file.

private:
    const TheoraStream* Probe() const;

    mutable std::shared_ptr<TheoraStream> probe;
};

}  // namespace Engine
