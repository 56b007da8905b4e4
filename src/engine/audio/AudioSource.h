#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Plays a clip from its scene object's place: volume, pitch, looping, a playback position in seconds, a blend
/// between flat (0) and positional (1) sound, and delayed starts on real time.
class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    ~AudioSource() override;

    void Play();

    /// Starts after this many seconds of real time; playing meanwhile.
    void PlayDelayed(float seconds);
    void Stop();

    /// Playing, or waiting out a delayed start.
    bool IsPlaying() const;

    /// The playback position, seconds.
    float Time() const;
    void SetTime(float seconds);

    Ref<AudioClip> clip;
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;

    /// The mixer's step: follows the transform and the settings, and starts a delayed play that is due.
    void Sync();

private:
    void OnDestroy() override;
    void OnDisable() override;
    void Start();
    void Release();

    unsigned voice = 0;
    std::shared_ptr<ClipBuffer> playing;
    double startAt = -1.0;
    float pendingTime = 0.0f;
};

/// Hears for the mixer from its scene object's place. The last one enabled is the one that hears.
class AudioListener final : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
