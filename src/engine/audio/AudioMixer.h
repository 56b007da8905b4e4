#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"

namespace Engine {

class AudioListener;
class AudioSource;

/// The mixer, a service: one OpenAL context on the machine's sound device, or, where there is none or the frames
/// have a fixed step, on a loopback device that renders the mix into memory on the runtime's clock. Main thread.
class AudioMixer {
public:
    static constexpr int kFrequency = 48000;

    AudioMixer();
    ~AudioMixer();

    /// True when the mix goes to memory.
    bool IsLoopback() const { return loopback; }

    /// The stereo samples, interleaved, mixed since the last call. Only the loopback mixes to memory.
    std::vector<float> TakeMixed();

    /// Where a source with spatial blend 0 is heard: at the listener.
    Vector3 ListenerPosition() const { return listenerPosition; }

    // For the sources and listeners.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void SetListener(AudioListener* listener);
    void ForgetListener(AudioListener& listener);
    bool Ready() const { return context != nullptr; }

private:
    void Step();
    void Render(double seconds);

    void* device = nullptr;
    void* context = nullptr;
    void* renderSamples = nullptr;
    bool loopback = false;
    std::vector<Ref<AudioSource>> sources;
    Ref<AudioListener> listener;
    Vector3 listenerPosition{};
    double owedFrames = 0.0;
    std::vector<float> mixed;
    Subscription frameStep;
};

}  // namespace Engine
