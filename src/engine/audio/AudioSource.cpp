/*
 * Turns the settings of a source component into the state of one OpenAL voice. Play and
 * PlayDelayed register the source with the mixer and either start it at once or note a due time in
 * startAt, which Sync finds on a later mixer step. The voice is created at the first start and
 * reused after that, while the shared buffer in playing is held only from start to stop. Clean-up
 * asks for an existing mixer first, since the OpenAL context goes with it. The listener component
 * only tells the mixer who hears.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

/// The engine is left-handed with Z forward, OpenAL right-handed.
void SetPosition(unsigned voice, Vector3 position) {
    // The mixer negates the listener's z too; changing one without the other would mirror front
    // and back.
    alSource3f(voice, AL_POSITION, position.x, position.y, -position.z);
}

}  // namespace

ClipBuffer::~ClipBuffer() {
    // Without the mixer there is no context left to delete from. An id of 0 means that there is no
    // buffer.
    if (id != 0 && ExistingService<AudioMixer>()) {
        alDeleteBuffers(1, &id);
    }
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Named("Engine.AudioSource").Base<Component>();
    type.Stored<&AudioSource::clip>("clip").Scripted();
    type.Stored<&AudioSource::outputAudioMixerGroup>("outputAudioMixerGroup").Scripted();
    type.Stored<&AudioSource::volume>("volume").Scripted();
    type.Stored<&AudioSource::pitch>("pitch").Scripted();
    type.Stored<&AudioSource::loop>("loop").Scripted();
    type.Stored<&AudioSource::spatialBlend>("spatialBlend").Scripted();
    type.Method<&AudioSource::Play>("Play");
    type.Method<&AudioSource::PlayDelayed>("PlayDelayed");
    type.Method<&AudioSource::Stop>("Stop");
    type.Property<&AudioSource::IsPlaying>("isPlaying");
    // Needs accessors, since the position lives in the voice while a sound is held and in
    // pendingTime otherwise.
    type.Property<&AudioSource::Time, &AudioSource::SetTime>("time");
}

AudioSource::~AudioSource() {
    Release();
}

// Runs from OnDestroy and again from the destructor; the zeroed voice makes the second run
// harmless. The buffer is detached before playing lets go of it, because OpenAL refuses to delete
// a buffer that a source still uses.
void AudioSource::Release() {
    if (voice != 0 && ExistingService<AudioMixer>()) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        alDeleteSources(1, &voice);
    }
    voice = 0;
    playing.reset();
}

void AudioSource::OnDestroy() {
    if (AudioMixer* mixer = ExistingService<AudioMixer>()) {
        mixer->RemoveSource(*this);
    }
    Release();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    AudioMixer& mixer = Service<AudioMixer>();
    // Returning here leaves a sound that is already playing untouched, as Stop comes later.
    if (!mixer.Ready() || !clip) {
        return;
    }
    mixer.AddSource(*this);
    // Must come before startAt is set, because Stop resets it. Stop leaves pendingTime alone, so a
    // position chosen before Play still counts.
    Stop();
    startAt = Time::PreciseRealTime() + std::max(seconds, 0.0f);
    if (seconds <= 0.0f) {
        Start();
    }
}

void AudioSource::Start() {
    // Cleared before the call to Sync below, which would otherwise find the start still due and
    // call Start again without end.
    startAt = -1.0;
    std::shared_ptr<ClipBuffer> sound = clip ? clip->Buffer() : nullptr;
    if (!sound) {
        return;
    }
    if (voice == 0) {
        alGenSources(1, &voice);
    }
    // OpenAL accepts a new buffer only on a voice that is not playing or paused.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(sound->id));
    // The voice keeps the sound: the clip may be unloaded while it plays.
    playing = std::move(sound);
    // Sets volume, pitch, looping and place before the first sample is heard.
    Sync();
    alSourcef(voice, AL_SEC_OFFSET, pendingTime);
    // Used once: the next play begins at 0 unless SetTime is called again.
    pendingTime = 0.0f;
    alSourcePlay(voice);
}

// Also cancels a delayed start. The voice itself is kept for the next play, but gives up its
// buffer so that the buffer can be freed.
void AudioSource::Stop() {
    startAt = -1.0;
    if (voice != 0) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
    }
    playing.reset();
}

bool AudioSource::IsPlaying() const {
    if (startAt >= 0.0) {
        return true;
    }
    if (voice == 0 || !playing) {
        return false;
    }
    // A sound that ran to its end still has playing set, so only the voice's state can tell.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::Time() const {
    if (voice == 0 || !playing) {
        return pendingTime;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->Length() : 0.0f;
    // Without a clip the length is 0, so every position becomes 0; on a 3-second clip, 5 becomes
    // 3.
    seconds = std::clamp(seconds, 0.0f, length);
    if (voice != 0 && playing) {
        alSourcef(voice, AL_SEC_OFFSET, seconds);
    } else {
        pendingTime = seconds;
    }
}

void AudioSource::Sync() {
    // A delayed play starts on the first step at or after its time. Start calls Sync itself, so
    // the settings are already applied on return.
    if (startAt >= 0.0 && Time::PreciseRealTime() >= startAt) {
        Start();
        return;
    }
    if (voice == 0) {
        return;
    }
    const float groupVolume = outputAudioMixerGroup ? outputAudioMixerGroup->EffectiveVolume() : 1.0f;
    alSourcef(voice, AL_GAIN, std::max(volume, 0.0f) * groupVolume);
    // OpenAL takes no pitch of 0 or less.
    alSourcef(voice, AL_PITCH, std::max(pitch, 0.01f));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A flat sound is heard where the listener is; a positional one from the object's place.
    const Vector3 heard = Service<AudioMixer>().ListenerPosition();
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // Moves from the listener towards the object: with the listener at x = 2, the object at x = 10
    // and a blend of 0.25, the sound comes from x = 4.
    SetPosition(voice, heard + (GetTransform().Position() - heard) * blend);
}

void AudioListener::Describe(TypeBuilder<AudioListener>& type) {
    type.Named("Engine.AudioListener").Base<Component>();
}

void AudioListener::OnEnable() {
    // Replaces any earlier listener, which does not get its place back when this one is disabled.
    Service<AudioMixer>().SetListener(this);
}

void AudioListener::OnDisable() {
    if (AudioMixer* mixer = ExistingService<AudioMixer>()) {
        mixer->ForgetListener(*this);
    }
}

}  // namespace Engine
