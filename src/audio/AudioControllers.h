#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"

namespace Corvane {

/// The handle of a playing sound.
class IAudioPlayer {
public:
    static void Describe(Engine::TypeBuilder<IAudioPlayer>& type);

    virtual ~IAudioPlayer() = default;
    virtual bool IsPlaying() const = 0;

    /// Lasts while the sound plays.
    virtual std::shared_ptr<Engine::Waitable> WaitFinish() = 0;
    virtual void Stop() = 0;
};

/// A sound in play on a pooled source. Place it, Play it, Update it once a frame while it plays, and finish it once
/// when it does not: finishing gives its counts back and its source to the pool, after which it does nothing.
class IAudioController : public IAudioPlayer {
public:
    static void Describe(Engine::TypeBuilder<IAudioController>& type);

    /// Seconds left of the clip in play.
    virtual float LeftTime() const = 0;
    virtual void SetPosition(Engine::Vector3 position) = 0;
    virtual void SetTransform(Engine::Ref<Engine::Transform> transform) = 0;
    virtual void Play() = 0;
    virtual void Update() = 0;
    virtual void FinshAudio() = 0;
    virtual std::string ToString() const { return "AudioController"; }
};

/// The shared controller of a sound that does not play.
class AudioDummyController final : public IAudioController {
public:
    static void Describe(Engine::TypeBuilder<AudioDummyController>& type);

    /// The one instance, made on first use.
    static const std::shared_ptr<AudioDummyController>& Default();

    bool IsPlaying() const override { return false; }
    std::shared_ptr<Engine::Waitable> WaitFinish() override;
    void Stop() override {}
    float LeftTime() const override { return 0.0f; }
    void SetPosition(Engine::Vector3) override {}
    void SetTransform(Engine::Ref<Engine::Transform>) override {}
    void Play() override {}
    void Update() override {}
    void FinshAudio() override {}
};

class AudioItem;
class AudioSourcePool;
struct AudioSubItem;

/// Drives one source through its delay, fade-in and fade-out, on real time.
class AudioItemPlayer {
public:
    AudioItemPlayer(Engine::Ref<Engine::AudioSource> source, float delay, float fadeinTime, float fadeoutTime)
        : source(std::move(source)), delay(delay), fadeinTime(fadeinTime), fadeoutTime(fadeoutTime) {}

    bool IsPlaying() const { return source && source->IsPlaying(); }
    float PlayTime() const { return source ? source->Time() : 0.0f; }
    float TotalTime() const { return source && source->clip ? source->clip->Length() : 0.0f; }
    bool IsFadeout() const { return stopTime > 0.0f; }
    /// Seconds.
    float Delay() const { return delay; }
    void SetDelay(float seconds) { delay = seconds; }
    float FadeinTime() const { return fadeinTime; }
    void SetFadeinTime(float seconds) { fadeinTime = seconds; }
    float FadeoutTime() const { return fadeoutTime; }
    void SetFadeoutTime(float seconds) { fadeoutTime = seconds; }

    void Play();

    /// Starts the fade-out, or stops at once without one.
    void Stop();
    void Update();

    /// Lets go of the source for good.
    void Release() { source = nullptr; }

    Engine::Ref<Engine::AudioSource> source;
    float delay;
    float fadeinTime;
    float fadeoutTime;
    float startTime = -1.0f;
    float stopTime = -1.0f;
    float volume = 1.0f;
};

/// Plays one clip of an item, looping or not.
class AudioSingleController final : public IAudioController,
                                    public std::enable_shared_from_this<AudioSingleController> {
public:
    static void Describe(Engine::TypeBuilder<AudioSingleController>& type);

    AudioSingleController(std::shared_ptr<AudioSourcePool> pool, Engine::Ref<AudioItem> item,
                          const AudioSubItem& subItem, bool loop);

    bool IsPlaying() const override { return player.IsPlaying(); }
    std::shared_ptr<Engine::Waitable> WaitFinish() override;
    void Stop() override { player.Stop(); }
    float LeftTime() const override { return player.TotalTime() - player.PlayTime(); }
    void SetPosition(Engine::Vector3 position) override;
    void SetTransform(Engine::Ref<Engine::Transform> transform) override { trans3D = std::move(transform); }
    void Play() override { player.Play(); }
    void Update() override;
    void FinshAudio() override;
    std::string ToString() const override;

private:
    Engine::Ref<AudioItem> item;
    std::shared_ptr<AudioSourcePool> pool;
    Engine::Ref<Engine::AudioSource> source;
    AudioItemPlayer player;
    Engine::Ref<Engine::Transform> trans3D;
    bool finished = false;
};

/// Plays every clip of an item one after another, wrapping to the first, until stopped. Shuffled, it plays them in
/// a fresh order every lap.
class AudioSequenceController final : public IAudioController,
                                      public std::enable_shared_from_this<AudioSequenceController> {
public:
    static void Describe(Engine::TypeBuilder<AudioSequenceController>& type);

    AudioSequenceController(Engine::Ref<AudioItem> item, std::shared_ptr<AudioSourcePool> pool,
                            Engine::Ref<Engine::AudioSource> source, std::vector<AudioSubItem> subItems,
                            bool shuffled = false);

    bool IsPlaying() const override { return stopped ? player.IsPlaying() : !finished; }
    std::shared_ptr<Engine::Waitable> WaitFinish() override;
    void Stop() override;
    float LeftTime() const override { return stopped ? 0.0f : player.TotalTime() - player.PlayTime(); }
    void SetPosition(Engine::Vector3 position) override;
    void SetTransform(Engine::Ref<Engine::Transform> transform) override { trans3D = std::move(transform); }
    void Play() override;
    void Update() override;
    void FinshAudio() override;
    std::string ToString() const override;

private:
    void PlayCurrentSubItem();

    Engine::Ref<AudioItem> item;
    std::shared_ptr<AudioSourcePool> pool;
    Engine::Ref<Engine::AudioSource> source;
    AudioItemPlayer player;
    std::vector<AudioSubItem> subItems;
    bool shuffled;
    bool stopped = false;
    bool finished = false;
    int32_t playIndex = 0;
    Engine::Ref<Engine::Transform> trans3D;
};

}  // namespace Corvane
