#pragma once

#include <memory>
#include <set>
#include <vector>

#include "audio/AudioControllers.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Asset.h"

namespace Corvane {

/// One clip choice of an item.
struct AudioSubItem {
    static void Describe(Engine::TypeBuilder<AudioSubItem>& type);

    const Engine::Ref<Engine::AudioClip>& Clip() const { return audioClip; }
    const Engine::Ref<Engine::AudioMixerGroup>& MixerGroup() const { return outputAudioMixerGroup; }
    float Weight() const { return weight; }
    void Reset() { *this = AudioSubItem(); }

    /// Base plus a fresh random share of the range, r in [-1, 1].
    float GetVolume() const;
    float GetPitch() const;
    float GetDelay() const;
    float GetStartAt() const;
    float GetFadeInTime() const { return fadeInTime; }
    float GetFadeOutTime() const { return fadeOutTime; }

    Engine::Ref<Engine::AudioClip> audioClip;
    Engine::Ref<Engine::AudioMixerGroup> outputAudioMixerGroup;
    float weight = 0.0f;
    float volume = 1.0f;
    float randomVolume = 0.0f;
    float pitch = 1.0f;
    float randomPitch = 0.0f;
    float delay = 0.0f;
    float randomDelay = 0.0f;
    float startAt = 0.0f;
    float randomStartAt = 0.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
};

enum class AudioPlayMode { SequencePick = 0, ShufflePick = 1, RandomPick = 2, SequenceLoop = 3, ShuffleLoop = 4 };
enum class EliminationMode { SkipCurrent = 0, StopByLeftTime = 1 };

/// A limit shared by several items; it may cut the sound closest to its end to make room.
class AudioGroup final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<AudioGroup>& type);

    bool IsPlayable() const;
    bool CheckPlayableAndTryToEliminate();
    void AddPlaying(const std::shared_ptr<IAudioController>& controller);
    void StopPlaying(const IAudioController* controller);

    EliminationMode eliminationMode = EliminationMode::SkipCurrent;
    float interval = 0.0f;
    int32_t maxCount = 0;

    int32_t PlayingCount() const { return playingCount; }

private:
    std::vector<std::weak_ptr<IAudioController>> playgings;
    float lastTime = 0.0f;
    int32_t playingCount = 0;
};

class AudioSourcePool;

/// One sound as authored: clip choices and how to choose, volume, delay and spatial blend, a minimum interval and a
/// most number of plays at once, and an optional shared group.
class AudioItem final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<AudioItem>& type);

    /// A controller for the next play, or the silent one when the item refuses: no clips, too soon, too many, or its
    /// group says no. A refused play counts nothing.
    std::shared_ptr<IAudioController> Play(const std::shared_ptr<AudioSourcePool>& pool);

    float Delay() const { return delay; }
    void Reset();

    /// False when a clip choice has no clip.
    bool IsValid() const;

    void SetupAudioSource(Engine::AudioSource& source, const AudioSubItem& subItem) const;
    void ReducePlayingCount(const IAudioController* controller);
    int32_t PlayingCount() const { return playingCount; }

    AudioPlayMode playMode = AudioPlayMode::SequencePick;
    std::vector<AudioSubItem> subItems;
    Engine::Ref<Engine::AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float delay = 0.0f;
    float spatialBlend = 0.0f;
    float interval = 0.0f;
    int32_t maxCount = 0;
    Engine::Ref<AudioGroup> audioGroup;

private:
    std::shared_ptr<IAudioController> PlaySequencePick(const std::shared_ptr<AudioSourcePool>& pool);
    std::shared_ptr<IAudioController> PlayShufflePick(const std::shared_ptr<AudioSourcePool>& pool);
    std::shared_ptr<IAudioController> PlayRandomPick(const std::shared_ptr<AudioSourcePool>& pool);
    std::shared_ptr<IAudioController> PlaySequenceLoop(const std::shared_ptr<AudioSourcePool>& pool);
    /// As the sequence loop, over a copy reshuffled each lap.
    std::shared_ptr<IAudioController> PlayShuffleLoop(const std::shared_ptr<AudioSourcePool>& pool);
    std::shared_ptr<IAudioController> PlayLoop(const std::shared_ptr<AudioSourcePool>& pool, bool shuffled);
    std::shared_ptr<IAudioController> Single(const std::shared_ptr<AudioSourcePool>& pool, const AudioSubItem& subItem,
                                             bool loop);

    std::vector<AudioSubItem> sequence;
    int32_t index = 0;
    float lastTime = 0.0f;
    int32_t playingCount = 0;
};

/// Audio sources on scene objects, reused: in use under one root, free and inactive under another. It never destroys
/// one.
class AudioSourcePool {
public:
    static void Describe(Engine::TypeBuilder<AudioSourcePool>& type);

    AudioSourcePool(Engine::Ref<Engine::Transform> usingRoot, Engine::Ref<Engine::Transform> cacheRoot)
        : usingRoot(std::move(usingRoot)), cacheRoot(std::move(cacheRoot)) {}

    Engine::Ref<Engine::AudioSource> Allocate(const std::string& name);
    void Free(const Engine::Ref<Engine::AudioSource>& source);

    size_t FreeCount() const { return cache.size(); }

private:
    Engine::Ref<Engine::Transform> usingRoot;
    Engine::Ref<Engine::Transform> cacheRoot;
    std::vector<Engine::Ref<Engine::AudioSource>> cache;
};

}  // namespace Corvane
