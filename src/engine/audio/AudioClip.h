#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/object/Asset.h"

namespace Engine {

struct ClipBuffer;

/// Sound data: a WAV or Ogg file as authored, decoded on first use, or samples made in code. A voice that plays it
/// keeps the decoded sound, so unloading the clip does not cut the voice.
class AudioClip final : public Asset {
public:
    static void Describe(TypeBuilder<AudioClip>& type);

    /// Interleaved samples in [-1, 1].
    static Ref<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);

    /// Seconds; 0 when the data cannot be decoded.
    float Length() const;
    int Channels() const;
    int Frequency() const;
    int Samples() const;
    /// The decoded samples, interleaved; empty when the data cannot be decoded.
    std::span<const float> GetData() const;

    /// The sound in the mixer's form; null when the data cannot be decoded, which is logged once.
    std::shared_ptr<ClipBuffer> Buffer() const;

    Bytes data;  ///< The encoded file.

private:
    struct Decoded {
        std::vector<float> samples;
        int channels = 1;
        int frequency = 44100;
    };

    const Decoded* Decode() const;

    mutable std::shared_ptr<Decoded> decoded;
    mutable std::shared_ptr<ClipBuffer> buffer;
    mutable bool failed = false;
};

/// A bus that sources play through; its volume multiplies theirs, and its parent's multiplies it.
class AudioMixerGroup final : public Asset {
public:
    static void Describe(TypeBuilder<AudioMixerGroup>& type);

    float EffectiveVolume() const;

    float volume = 1.0f;
    Ref<AudioMixerGroup> parent;
};

}  // namespace Engine
