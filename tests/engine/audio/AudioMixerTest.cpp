/*
 * Plays generated sine waves through the mixer and measures the loudness of the mix it renders
 * into memory, so no sound device is needed. The usual path is MakeSource, Play, then Listen,
 * which steps the runtime and returns the loudness of what was mixed meanwhile. Loudness is mostly
 * compared as a ratio to an earlier reading of the same source, so the tests do not depend on the
 * mixer's overall gain. Files for the decoding test are written in memory by Encoded.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <AL/alc.h>
#include <sndfile.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

constexpr int kRate = 48000;

/// Seconds of a 440 Hz sine at full scale, mono.
std::vector<float> Sine(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kRate);
    }
    return samples;
}

/// The loudness of a stretch of the stereo mix.
float Rms(const std::vector<float>& mix) {
    // Summed in double, as a long mix adds up many small squares.
    double sum = 0;
    for (const float sample : mix) {
        sum += static_cast<double>(sample) * sample;
    }
    // An empty mix counts as silence, which avoids dividing by zero.
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
}

class AudioMixerTest : public Testing::EngineTest {
protected:
    AudioMixerTest() { RegisterAudioTypes(types); }

    /// The loudness of the next `frames` frames of the mix, after one frame in which changes settle: the mixer
    /// ramps a change of gain rather than click.
    float Listen(int frames = 5) {
        runtime.StepFrame();
        // Throws away the settling frame, along with whatever was mixed before it and not yet
        // taken.
        mixer.TakeMixed();
        runtime.StepFrames(frames);
        return Rms(mixer.TakeMixed());
    }

    Ref<AudioSource> MakeSource(float seconds = 1.0f) {
        const auto source = GameObject::Create("voice")->AddComponent<AudioSource>();
        // The source is handed over silent; each test starts it itself after setting what it
        // needs.
        source->clip = AudioClip::Create("sine", Sine(seconds), 1, kRate);
        return source;
    }

    AudioMixer& mixer = Service<AudioMixer>();
};

TEST_F(AudioMixerTest, APlayingClipIsHeardInTheMixAtItsVolume) {
    ASSERT_TRUE(mixer.IsLoopback());
    const auto source = MakeSource();
    EXPECT_EQ(Listen(), 0.0f);

    source->Play();
    const float full = Listen();
    EXPECT_GT(full, 0.1f);
    source->volume = 0.5f;
    const float half = Listen();
    EXPECT_NEAR(half / full, 0.5f, 0.02f);

    source->Stop();
    // One frame for the stop to take hold, before Listen lets another settle and expects exact
    // silence.
    runtime.StepFrame();
    EXPECT_EQ(Listen(), 0.0f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioMixerTest, AMixInMemoryStartsNoDeviceBackendOfTheSoundLibrary) {
    ASSERT_TRUE(mixer.IsLoopback());
    // Only the null backend was started, so the one device that the library could play on is its silent one.
    const char* const devices = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    ASSERT_NE(devices, nullptr);
    // A list of names, each ended by a nul, and the list by another.
    std::vector<std::string> names;
    // Adding the length and one steps over a name and its nul; an empty name marks the end of the
    // list.
    for (const char* name = devices; *name; name += std::strlen(name) + 1) {
        names.emplace_back(name);
    }
    EXPECT_THAT(names, testing::ElementsAre("No Output"));
}

TEST_F(AudioMixerTest, AClipEndsUnlessItLoopsAndPitchShortensIt) {
    const auto once = MakeSource(0.2f);
    once->Play();
    // A frame is 0.02 s, so 15 frames are 0.3 s, longer than the clip of 0.2 s.
    runtime.StepFrames(15);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(Listen(), 0.0f);

    once->loop = true;
    once->Play();
    // Half a second is two and a half passes, so only looping can keep the source playing.
    runtime.StepFrames(25);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_GT(Listen(), 0.1f);
    once->Stop();

    const auto fast = MakeSource(0.4f);
    fast->pitch = 2.0f;
    fast->Play();
    // At double pitch the 0.4 s clip lasts 0.2 s. Twelve frames are 0.24 s, past that end but well
    // before the normal one.
    runtime.StepFrames(12);
    EXPECT_FALSE(fast->IsPlaying());
}

TEST_F(AudioMixerTest, ADelayedPlayIsSilentUntilItsTimeAndPlayingMeanwhile) {
    const auto source = MakeSource();
    source->PlayDelayed(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    // With its settling frame, Listen(8) covers 0.18 s, just short of the delay of 0.2 s. More
    // frames here would reach the sound.
    EXPECT_EQ(Listen(8), 0.0f);
    EXPECT_GT(Listen(3), 0.1f);
}

TEST_F(AudioMixerTest, AVoiceOutlivesTheUnloadingOfItsClip) {
    const auto source = MakeSource();
    source->Play();
    runtime.StepFrame();
    // The source's reference turns null, yet the voice has to go on sounding, so it cannot depend
    // on the clip object.
    DestroyImmediate(*source->clip);
    EXPECT_FALSE(source->clip);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Listen(), 0.1f);
}

TEST_F(AudioMixerTest, AMixerGroupScalesItsSourcesAndPositionsMatterOnlyWhenSpatial) {
    const auto source = MakeSource();
    source->Play();
    const float alone = Listen();

    const auto group = Create<AudioMixerGroup>();
    const auto master = Create<AudioMixerGroup>();
    group->volume = 0.5f;
    master->volume = 0.5f;
    group->parent = master;
    source->outputAudioMixerGroup = group;
    // The volumes multiply up the chain of parents: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Listen() / alone, 0.25f, 0.02f);
    source->outputAudioMixerGroup = nullptr;

    // The listener stays at the origin, 40 units from where the source is put. Distance changes
    // nothing until spatialBlend is raised from its default.
    GameObject::Create("ears")->AddComponent<AudioListener>();
    source->GetTransform().SetPosition({0, 0, 40});
    EXPECT_NEAR(Listen() / alone, 1.0f, 0.02f);
    source->spatialBlend = 1.0f;
    EXPECT_LT(Listen() / alone, 0.2f);
}

/// A mono file of the given format, written by an independent encoder.
Bytes Encoded(int format, const std::vector<float>& samples) {
    // A growing file in memory, with a position of its own that the callbacks below move.
    struct Sink {
        Bytes bytes;
        sf_count_t position = 0;
    } sink;
    // The callbacks stand in the order the library's struct declares them: length, seek, read,
    // write and tell. Reading returns 0, as the file is only written.
    SF_VIRTUAL_IO io{[](void* self) { return static_cast<sf_count_t>(static_cast<Sink*>(self)->bytes.size()); },
                     [](sf_count_t offset, int whence, void* self) {
                         auto& s = *static_cast<Sink*>(self);
                         s.position = (whence == SEEK_SET   ? 0
                                       : whence == SEEK_CUR ? s.position
                                                            : sf_count_t(s.bytes.size())) +
                                      offset;
                         return s.position;
                     },
                     [](void*, sf_count_t, void*) -> sf_count_t { return 0; },
                     [](const void* from, sf_count_t count, void* self) {
                         auto& s = *static_cast<Sink*>(self);
                         // The buffer grows only when a write passes its end. An encoder may seek
                         // back to complete its header, and those bytes have to replace the old
                         // ones without cutting off or shifting the rest.
                         if (s.bytes.size() < static_cast<size_t>(s.position + count)) {
                             s.bytes.resize(static_cast<size_t>(s.position + count));
                         }
                         std::memcpy(s.bytes.data() + s.position, from, static_cast<size_t>(count));
                         s.position += count;
                         return count;
                     },
                     [](void* self) { return static_cast<Sink*>(self)->position; }};
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing writes what the encoder still holds, so the bytes are complete only after this call.
    sf_close(file);
    return sink.bytes;
}

TEST_F(AudioMixerTest, WavAndOggFilesDecodeAndPlay) {
    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        const auto clip = Create<AudioClip>();
        clip->data = Encoded(format, Sine(0.5f));
        // The length allows a millisecond of difference, while the rate has to match exactly.
        EXPECT_NEAR(clip->Length(), 0.5f, 0.001f);
        EXPECT_EQ(clip->Frequency(), kRate);
        const auto source = GameObject::Create("file")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        EXPECT_GT(Listen(), 0.1f);
        // Stopped before the next format, so that its check cannot hear this source.
        source->Stop();
        runtime.StepFrame();
    }
    const auto broken = Create<AudioClip>();
    broken->data = ToBytes("not a sound");
    // Data that cannot be decoded gives a length of 0 and one log entry, not an exception.
    EXPECT_EQ(broken->Length(), 0.0f);
    EXPECT_EQ(TakeLogs("cannot be decoded"), 1);
}

TEST_F(AudioMixerTest, ScriptsDriveASource) {
    const auto source = MakeSource();
    Lua().SetGlobal("source", ScriptValue(Ref<Object>(source)));
    // The time is set after Play, so this moves a voice that already plays. No frame passes before
    // it is read back, so it is still close to 0.25.
    RunLua("source.volume = 0.5 source.loop = true source:Play() source.time = 0.25");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(std::stof(RunLua("return source.time")), 0.25f, 0.01f);
    // The text has no decimal point, so the script receives the rate as a whole number.
    EXPECT_EQ(RunLua("return source.clip.frequency"), "48000");
}

}  // namespace
}  // namespace Engine
