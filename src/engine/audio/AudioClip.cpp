/*
 * Decodes sound files held in memory, hands the result to the mixer as OpenAL buffers, and
 * computes the volume of mixer groups. Clip queries go through Decode, which does its work once
 * and caches either the samples or the failure; the caches are mutable so that const getters can
 * fill them. Buffer builds on the decoded samples and is cached in turn.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include <AL/al.h>
#include <sndfile.h>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

namespace {

/// Reads an encoded file out of memory for libsndfile.
struct MemoryFile {
    ByteView bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }

    // Clamping to the ends of the data keeps the position valid, so Read never finds a negative
    // remainder. In 100 bytes, -10 from the end gives 90, and 150 from the start gives 100.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : size;
        file.position = std::clamp<sf_count_t>(base + offset, 0, size);
        return file.position;
    }

    // Gives what is left when asked for more: at position 90 of 100, a request for 32 copies 10
    // and returns 10, and the next returns 0.
    static sf_count_t Read(void* to, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.position;
        const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
        if (taken > 0) {
            std::memcpy(to, file.bytes.data() + file.position, static_cast<size_t>(taken));
        }
        file.position += taken;
        return taken;
    }

    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->position; }
};

// Buffer has formats for mono and stereo only.
constexpr int kMostChannels = 2;
// Limits the allocation a file's header can ask for: 268,435,456 frames, or 2 GiB of floats in
// stereo.
constexpr sf_count_t kMostFrames = sf_count_t{1} << 28;

}  // namespace

void AudioClip::Describe(TypeBuilder<AudioClip>& type) {
    type.Named("Engine.AudioClip").Base<Asset>();
    type.Stored<&AudioClip::data>("data");
    type.Property<&AudioClip::Length>("length");
    type.Property<&AudioClip::Channels>("channels");
    type.Property<&AudioClip::Frequency>("frequency");
    type.Property<&AudioClip::Samples>("samples");
}

// Filling `decoded` at once means Decode returns these samples and never looks at `data`. Throws
// on a bad layout before a clip is made.
Ref<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    if (channels < 1 || channels > kMostChannels || frequency <= 0) {
        Throw("A clip has 1 or 2 channels and a positive frequency, not {} and {}", channels, frequency);
    }
    // Qualified, because the member Create hides the engine's function here.
    Ref<AudioClip> clip = Engine::Create<AudioClip>();
    clip->SetName(std::move(name));
    clip->decoded = std::make_shared<Decoded>(Decoded{std::move(samples), channels, frequency});
    return clip;
}

const AudioClip::Decoded* AudioClip::Decode() const {
    // After a failure `decoded` is still null, so this returns null without another attempt or log
    // entry.
    if (decoded || failed) {
        return decoded.get();
    }
    // Must outlive the sound handle, as libsndfile reads through this pointer until sf_close.
    MemoryFile file{data};
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound || info.channels < 1 || info.channels > kMostChannels || info.frames < 0 || info.frames > kMostFrames ||
        info.samplerate <= 0) {
        Log::Error("The audio clip \"{}\" cannot be decoded: {}", Name(),
                   sound ? "unsupported layout" : sf_strerror(nullptr));
        // A file that opened but has an unsupported layout still holds a handle to close.
        if (sound) {
            sf_close(sound);
        }
        failed = true;
        return nullptr;
    }
    auto result = std::make_shared<Decoded>();
    result->channels = info.channels;
    result->frequency = info.samplerate;
    result->samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, result->samples.data(), info.frames);
    // Trims to the frames really read, as a header may promise more: 1000 stereo frames announced
    // but 900 read leaves 1800 floats. A negative count leaves none.
    result->samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0) * info.channels));
    sf_close(sound);
    decoded = std::move(result);
    return decoded.get();
}

float AudioClip::Length() const {
    const Decoded* sound = Decode();
    // Floats are divided by channels first to get frames: 88,200 stereo floats at 44,100 Hz last
    // one second.
    return sound ? static_cast<float>(sound->samples.size() / sound->channels) / static_cast<float>(sound->frequency)
                 : 0.0f;
}

int AudioClip::Channels() const {
    const Decoded* sound = Decode();
    return sound ? sound->channels : 0;
}

int AudioClip::Frequency() const {
    const Decoded* sound = Decode();
    return sound ? sound->frequency : 0;
}

// Counts frames, not floats, so a stereo clip reports half the size of GetData.
int AudioClip::Samples() const {
    const Decoded* sound = Decode();
    return sound ? static_cast<int>(sound->samples.size() / sound->channels) : 0;
}

// Points into the cached samples without copying them, so it must not be used after the clip's
// decoded sound is gone.
std::span<const float> AudioClip::GetData() const {
    const Decoded* sound = Decode();
    return sound ? std::span<const float>(sound->samples) : std::span<const float>();
}

// Later calls share the same buffer, so the conversion and upload happen once.
std::shared_ptr<ClipBuffer> AudioClip::Buffer() const {
    if (buffer) {
        return buffer;
    }
    const Decoded* sound = Decode();
    if (!sound) {
        return nullptr;
    }
    std::vector<int16_t> pcm(sound->samples.size());
    std::transform(sound->samples.begin(), sound->samples.end(), pcm.begin(),
                   [](float sample) { return static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f); });
    buffer = std::make_shared<ClipBuffer>();
    alGenBuffers(1, &buffer->id);
    // OpenAL copies the data during this call, so `pcm` may go when the function returns.
    alBufferData(buffer->id, sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), sound->frequency);
    buffer->length = Length();
    return buffer;
}

void AudioMixerGroup::Describe(TypeBuilder<AudioMixerGroup>& type) {
    type.Named("Engine.Audio.AudioMixerGroup").Base<Asset>();
    type.Stored<&AudioMixerGroup::volume>("volume").Scripted();
    type.Stored<&AudioMixerGroup::parent>("parent").Scripted();
}

// Multiplies up the chain: 0.5 under a parent of 0.8 under one of 0.5 gives 0.2. Ancestors beyond
// the sixteenth are not counted.
float AudioMixerGroup::EffectiveVolume() const {
    float gain = volume;
    // Bounded, so that a loop of parents authored by mistake cannot hang the mixer.
    const AudioMixerGroup* group = parent.Get();
    for (int depth = 0; group && depth < 16; ++depth, group = group->parent.Get()) {
        gain *= group->volume;
    }
    return gain;
}

}  // namespace Engine
