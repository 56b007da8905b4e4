/*
 * Opens the OpenAL output in the constructor and then drives all sound from one step in each
 * pre-render phase. The step places the listener, lets the registered sources update their voices
 * and, on a loopback device, renders the elapsed time into a buffer that TakeMixed hands over. The
 * step is subscribed only once a context is current, so a failed setup leaves the game running in
 * silence. Sources register themselves when they play and need the context, which lives exactly as
 * long as the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Counted in frames of two floats: 48000 * 60 = 2,880,000 frames, or 5,760,000 floats.
constexpr size_t kMostMixedFrames = AudioMixer::kFrequency * 60;

ALCdevice* DeviceOf(void* device) {
    return static_cast<ALCdevice*>(device);
}

/// Opens the loopback device with only the library's null backend started: nothing listens to a mix in memory, so
/// no sound server is connected to and none of its threads run. The library chooses its backends once, at its first
/// device open, from this variable, which is put back as it was afterwards.
ALCdevice* OpenLoopback() {
    constexpr const char* kBackends = "ALSOFT_DRIVERS";
    const char* const earlier = std::getenv(kBackends);
    // Copied, because the pointer from getenv may dangle once setenv changes the variable.
    const std::optional<std::string> kept = earlier ? std::optional<std::string>(earlier) : std::nullopt;
    setenv(kBackends, "null", 1);
    // An extension function has to be looked up at run time. The lookup gives null where the
    // library lacks it, and the caller then ends up without a device.
    const auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* const device = openLoopback ? openLoopback(nullptr) : nullptr;
    // Runs whether or not the device opened. A variable that was not set before is removed rather
    // than left empty.
    kept ? setenv(kBackends, kept->c_str(), 1) : unsetenv(kBackends);
    return device;
}

}  // namespace

AudioMixer::AudioMixer() {
    Service<Time>();
    // With a fixed step the mix must follow the runtime's clock, which only the loopback does.
    const bool wantLoopback = Settings::GetBool("audio.loopback") || Service<Time>().HasFrameStep();
    if (!wantLoopback) {
        device = alcOpenDevice(nullptr);
    }
    // Reached when the loopback is wanted and also when the sound device failed to open.
    if (!device) {
        device = OpenLoopback();
        loopback = device != nullptr;
    }
    if (!device) {
        Log::Error("[Audio] No sound device and no loopback device: the game is silent");
        return;
    }
    // Pairs of name and value, ended by the 0. They must agree with Render, which counts frames at
    // kFrequency and reserves two floats for each.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         kFrequency,
                                         ALC_HRTF_SOFT,
                                         ALC_FALSE,
                                         0};
    context = alcCreateContext(DeviceOf(device), loopback ? loopbackAttributes : nullptr);
    if (!context || !alcMakeContextCurrent(static_cast<ALCcontext*>(context))) {
        Log::Error("[Audio] The sound device gives no context: the game is silent");
        return;
    }
    // Flat sources sit at the listener, at distance 0; the clamped model keeps the gain there from
    // rising beyond its value at the reference distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (loopback) {
        renderSamples = alcGetProcAddress(DeviceOf(device), "alcRenderSamplesSOFT");
    }
    frameStep = Runtime::On(FramePhase::PreRender).Add([this] { Step(); });
}

// The order matters: stopping a voice needs the context, a context must not be current when it is
// destroyed, and a device cannot be closed while it still has one.
AudioMixer::~AudioMixer() {
    for (const Ref<AudioSource>& source : sources) {
        if (source) {
            source->Stop();
        }
    }
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
    }
    if (device) {
        alcCloseDevice(DeviceOf(device));
    }
}

std::vector<float> AudioMixer::TakeMixed() {
    // Leaves an empty buffer behind. The fraction in owedFrames stays, so taking the mix does not
    // shift its timing.
    return std::exchange(mixed, {});
}

void AudioMixer::AddSource(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    // A source registers on every play, so a repeated one is dropped here; otherwise it would be
    // synced twice a step.
    if (std::find(sources.begin(), sources.end(), ref) == sources.end()) {
        sources.push_back(ref);
    }
}

void AudioMixer::RemoveSource(AudioSource& source) {
    std::erase(sources, Ref<AudioSource>(source));
}

void AudioMixer::SetListener(AudioListener* newListener) {
    listener = newListener;
}

void AudioMixer::ForgetListener(AudioListener& old) {
    // Only the current listener is cleared, so disabling an older one leaves its successor
    // hearing. The last position is kept for flat sources.
    if (listener.Get() == &old) {
        listener = nullptr;
    }
}

// The listener goes first because Sync reads its position, and rendering goes last so that the
// samples carry this frame's settings.
void AudioMixer::Step() {
    if (listener) {
        const Transform& transform = listener->GetTransform();
        listenerPosition = transform.Position();
        const Vector3 forward = transform.Forward();
        const Vector3 up = transform.Up();
        // Forward, then up, with z negated for OpenAL's right-handed axes: forward (0, 0, 1)
        // becomes (0, 0, -1).
        const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
        alListener3f(AL_POSITION, listenerPosition.x, listenerPosition.y, -listenerPosition.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    // Destroyed sources leave empty references, which must go before the loop dereferences them.
    std::erase_if(sources, [](const Ref<AudioSource>& source) { return !source; });
    for (const Ref<AudioSource>& source : sources) {
        source->Sync();
    }
    if (loopback) {
        Render(Time::UnscaledDeltaTime());
    }
}

// Renders whole frames and carries the fraction over, so rounding does not make the mix drift from
// the clock. Two steps of 0.0101 s owe 484.8 frames each: the first renders 484 and keeps 0.8, the
// second has 485.6 and renders 485.
void AudioMixer::Render(double seconds) {
    owedFrames += seconds * kFrequency;
    const auto frames = static_cast<size_t>(owedFrames);
    owedFrames -= static_cast<double>(frames);
    if (frames == 0) {
        return;
    }
    // Nobody may read the mix: it is kept for a minute at most.
    if (mixed.size() / 2 + frames > kMostMixedFrames) {
        // Drops the oldest samples, as many as are about to be added. Counting in pairs keeps left
        // and right in step.
        mixed.erase(mixed.begin(), mixed.begin() + static_cast<ptrdiff_t>(std::min(mixed.size(), frames * 2)));
    }
    const size_t at = mixed.size();
    mixed.resize(at + frames * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples)(DeviceOf(device), mixed.data() + at,
                                                            static_cast<ALCsizei>(frames));
}

}  // namespace Engine
