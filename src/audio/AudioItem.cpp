/*
 * Decides whether an item may sound now, which of its clips is used and on which source.
 * AudioItem::Play tests the item's own limits and then its group's, picks by play mode and returns
 * a controller on a source from the pool, or the shared silent one. The controller is returned
 * unstarted, so the caller has to call Play and Update on it. Item and group count it from that
 * moment until its FinshAudio calls ReducePlayingCount, so a controller that is never finished
 * keeps using up the limits.
 */
#include "audio/AudioItem.h"

#include <cmath>

#include "core/collections/ArrayExtensions.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

using Engine::Ref;

namespace {

// Draws a new value on each call: base 1 with range 0.2 gives 0.8 to 1.2. Nothing is clamped, so a
// range larger than the base can give a negative result.
float Spread(float base, float range) {
    return base + Engine::Random::Shared().Range(-1.0f, 1.0f) * range;
}

float Now() {
    return Engine::Time::RealTime();
}

bool IsSilent(const std::shared_ptr<IAudioController>& controller) {
    return controller.get() == AudioDummyController::Default().get();
}

}  // namespace

void AudioSubItem::Describe(Engine::TypeBuilder<AudioSubItem>& type) {
    type.Named("Corvane.AudioSubItem");
    type.Stored<&AudioSubItem::audioClip>("audioClip");
    type.Stored<&AudioSubItem::outputAudioMixerGroup>("outputAudioMixerGroup");
    type.Stored<&AudioSubItem::weight>("weight");
    type.Stored<&AudioSubItem::volume>("volume");
    type.Stored<&AudioSubItem::randomVolume>("randomVolume");
    type.Stored<&AudioSubItem::pitch>("pitch");
    type.Stored<&AudioSubItem::randomPitch>("randomPitch");
    type.Stored<&AudioSubItem::delay>("delay");
    type.Stored<&AudioSubItem::randomDelay>("randomDelay");
    type.Stored<&AudioSubItem::startAt>("startAt");
    type.Stored<&AudioSubItem::randomStartAt>("randomStartAt");
    type.Stored<&AudioSubItem::fadeInTime>("fadeInTime");
    type.Stored<&AudioSubItem::fadeOutTime>("fadeOutTime");
}

float AudioSubItem::GetVolume() const {
    return Spread(volume, randomVolume);
}

float AudioSubItem::GetPitch() const {
    return Spread(pitch, randomPitch);
}

float AudioSubItem::GetDelay() const {
    return Spread(delay, randomDelay);
}

float AudioSubItem::GetStartAt() const {
    return Spread(startAt, randomStartAt);
}

void AudioGroup::Describe(Engine::TypeBuilder<AudioGroup>& type) {
    type.Named("Corvane.AudioGroup").Base<Engine::SettingsAsset>();
    type.Stored<&AudioGroup::eliminationMode>("eliminationMode");
    type.Stored<&AudioGroup::interval>("interval");
    type.Stored<&AudioGroup::maxCount>("maxCount");
}

// A maxCount of zero or less means no limit. With lastTime 5 and interval 0.5, the group is open
// again from 5.5.
bool AudioGroup::IsPlayable() const {
    return Now() >= lastTime + interval && (maxCount <= 0 || playingCount < maxCount);
}

// When the group is closed, this tries to make room by stopping the playing sound with the least
// time left: of 3.0 and 1.2 seconds, the second goes. The stopped sound may still fade out, and it
// stays in playingCount until it is finished.
bool AudioGroup::CheckPlayableAndTryToEliminate() {
    if (IsPlayable()) {
        return true;
    }
    if (eliminationMode == EliminationMode::SkipCurrent) {
        return false;
    }
    std::shared_ptr<IAudioController> candidate;
    for (const auto& weak : playgings) {
        const auto controller = weak.lock();
        if (controller && controller->IsPlaying() && controller->LeftTime() >= 0.0f &&
            (!candidate || controller->LeftTime() < candidate->LeftTime())) {
            candidate = controller;
        }
    }
    // Controllers are tracked only in StopByLeftTime mode, and they may all have ended; then there
    // is nothing to stop and the new sound is refused.
    if (!candidate) {
        return false;
    }
    candidate->Stop();
    return true;
}

// The list holds weak references, so the group does not keep controllers alive.
void AudioGroup::AddPlaying(const std::shared_ptr<IAudioController>& controller) {
    ++playingCount;
    lastTime = Now();
    if (eliminationMode == EliminationMode::StopByLeftTime) {
        playgings.push_back(controller);
    }
}

void AudioGroup::StopPlaying(const IAudioController* controller) {
    --playingCount;
    if (eliminationMode == EliminationMode::StopByLeftTime) {
        // Also clears out entries whose controller was destroyed in the meantime.
        std::erase_if(playgings, [controller](const std::weak_ptr<IAudioController>& weak) {
            const auto held = weak.lock();
            return !held || held.get() == controller;
        });
    }
}

void AudioItem::Describe(Engine::TypeBuilder<AudioItem>& type) {
    type.Named("Corvane.AudioItem").Base<Engine::SettingsAsset>();
    type.Constructor<>();
    type.Stored<&AudioItem::playMode>("playMode");
    type.Stored<&AudioItem::subItems>("subItems");
    type.Stored<&AudioItem::outputAudioMixerGroup>("outputAudioMixerGroup");
    type.Stored<&AudioItem::volume>("volume");
    type.Stored<&AudioItem::delay>("delay");
    type.Stored<&AudioItem::spatialBlend>("spatialBlend");
    type.Stored<&AudioItem::interval>("interval");
    type.Stored<&AudioItem::maxCount>("maxCount");
    type.Stored<&AudioItem::audioGroup>("audioGroup");
    type.Method<&AudioItem::Play>("Play");
    type.Method<&AudioItem::Reset>("Reset");
    type.Method<&AudioItem::IsValid>("IsValid");
    type.Property<&AudioItem::Delay>("Delay");
    // Items are equal when they are the same object, whatever their fields hold.
    type.Method("Equals", [](const AudioItem& self, const AudioItem* other) { return &self == other; });
}

std::shared_ptr<IAudioController> AudioItem::Play(const std::shared_ptr<AudioSourcePool>& pool) {
    const auto& silent = AudioDummyController::Default();
    // The group is asked last because its check can stop another sound; an item that fails its own
    // limits must not cause that.
    if (subItems.empty() || !pool || Now() < lastTime + interval || (maxCount > 0 && playingCount >= maxCount) ||
        (audioGroup && !audioGroup->CheckPlayableAndTryToEliminate())) {
        return silent;
    }
    std::shared_ptr<IAudioController> result;
    switch (playMode) {
        case AudioPlayMode::SequencePick:
            result = PlaySequencePick(pool);
            break;
        case AudioPlayMode::ShufflePick:
            result = PlayShufflePick(pool);
            break;
        case AudioPlayMode::RandomPick:
            result = PlayRandomPick(pool);
            break;
        case AudioPlayMode::SequenceLoop:
            result = PlaySequenceLoop(pool);
            break;
        case AudioPlayMode::ShuffleLoop:
            result = PlayShuffleLoop(pool);
            break;
    }
    // The silent controller gives nothing back, so a play that ends with it is not counted.
    if (!result || IsSilent(result)) {
        return silent;
    }
    // Raised once for each controller handed out, to match the single ReducePlayingCount in its
    // FinshAudio.
    ++playingCount;
    lastTime = Now();
    if (audioGroup) {
        audioGroup->AddPlaying(result);
    }
    return result;
}

std::shared_ptr<IAudioController> AudioItem::Single(const std::shared_ptr<AudioSourcePool>& pool,
                                                    const AudioSubItem& subItem, bool loop) {
    return std::make_shared<AudioSingleController>(pool, Ref<AudioItem>(*this), subItem, loop);
}

std::shared_ptr<IAudioController> AudioItem::PlaySequencePick(const std::shared_ptr<AudioSourcePool>& pool) {
    // Wraps before use, so the index stays valid even if subItems has become shorter since the
    // last pick.
    if (index >= static_cast<int32_t>(subItems.size())) {
        index = 0;
    }
    return Single(pool, subItems[static_cast<size_t>(index++)], false);
}

std::shared_ptr<IAudioController> AudioItem::PlayShufflePick(const std::shared_ptr<AudioSourcePool>& pool) {
    // sequence is a shuffled copy that lasts across calls, so each clip is used once before any
    // repeats. It is rebuilt when the number of clips differs. With three clips, the fourth pick
    // finds index 3, shuffles again and starts at 0.
    if (sequence.size() != subItems.size()) {
        sequence = subItems;
        index = 0;
        ListExtensions::Shuffle(sequence);
    }
    if (index >= static_cast<int32_t>(sequence.size())) {
        index = 0;
        ListExtensions::Shuffle(sequence);
    }
    return Single(pool, sequence[static_cast<size_t>(index++)], false);
}

std::shared_ptr<IAudioController> AudioItem::PlayRandomPick(const std::shared_ptr<AudioSourcePool>& pool) {
    float sum = 0.0f;
    for (const AudioSubItem& subItem : subItems) {
        sum += subItem.weight;
    }
    const auto count = static_cast<int32_t>(subItems.size());
    // With weights that add up to zero there is nothing to scale by, so a clip is drawn by index
    // instead.
    if (Engine::Approximately(sum, 0.0f)) {
        return Single(pool, subItems[static_cast<size_t>(Engine::Random::Shared().Range(0, count))], false);
    }
    // Weights 1 and 3 give a sum of 4. A draw of 2.5 leaves 1.5 after the first clip and -1.5
    // after the second, so the second plays; it covers three quarters of the range.
    float rest = Engine::Random::Shared().Range(0.0f, sum);
    for (const AudioSubItem& subItem : subItems) {
        rest -= subItem.weight;
        if (rest <= 0.0f) {
            return Single(pool, subItem, false);
        }
    }
    // Rounding can leave a tiny rest above zero after the last clip. The result is then silent,
    // and Play does not count it.
    return AudioDummyController::Default();
}

std::shared_ptr<IAudioController> AudioItem::PlaySequenceLoop(const std::shared_ptr<AudioSourcePool>& pool) {
    return PlayLoop(pool, false);
}

std::shared_ptr<IAudioController> AudioItem::PlayShuffleLoop(const std::shared_ptr<AudioSourcePool>& pool) {
    return PlayLoop(pool, true);
}

std::shared_ptr<IAudioController> AudioItem::PlayLoop(const std::shared_ptr<AudioSourcePool>& pool, bool shuffled) {
    // A lone clip can loop on the source itself and needs no sequence controller.
    if (subItems.size() == 1) {
        return Single(pool, subItems[0], true);
    }
    const Ref<Engine::AudioSource> source = pool->Allocate(Name());
    // The sequence moves on when the source stops playing, which a looping source would not do. A
    // reused source may still have the flag set.
    source->loop = false;
    return std::make_shared<AudioSequenceController>(Ref<AudioItem>(*this), pool, source, subItems, shuffled);
}

// Resets the pose because a reused source keeps that of its last sound. Delay, fades and looping
// are not set here; the controllers take care of them.
void AudioItem::SetupAudioSource(Engine::AudioSource& source, const AudioSubItem& subItem) const {
    Engine::Transform& transform = source.GetTransform();
    transform.SetPosition({0, 0, 0});
    transform.SetRotation(Engine::Quaternion(1, 0, 0, 0));
    transform.SetLocalScale({1, 1, 1});
    source.clip = subItem.audioClip;
    // The clip's own mixer group wins over the item's.
    source.outputAudioMixerGroup =
        subItem.outputAudioMixerGroup ? subItem.outputAudioMixerGroup : outputAudioMixerGroup;
    source.volume = volume * subItem.GetVolume();
    source.pitch = subItem.GetPitch();
    source.SetTime(subItem.GetStartAt());
    source.spatialBlend = spatialBlend;
}

// The pointer serves only to find the controller in the group's list.
void AudioItem::ReducePlayingCount(const IAudioController* controller) {
    --playingCount;
    if (audioGroup) {
        audioGroup->StopPlaying(controller);
    }
}

// Keeps the shuffled sequence, so a shuffle pick starts over at the head of the same order.
void AudioItem::Reset() {
    index = 0;
    lastTime = 0.0f;
    playingCount = 0;
}

// Also true for an item without clips, although Play answers such an item with the silent
// controller.
bool AudioItem::IsValid() const {
    return std::all_of(subItems.begin(), subItems.end(),
                       [](const AudioSubItem& subItem) { return static_cast<bool>(subItem.audioClip); });
}

void AudioSourcePool::Describe(Engine::TypeBuilder<AudioSourcePool>& type) {
    type.Named("Corvane.AudioSourcePool");
    type.Constructor<Ref<Engine::Transform>, Ref<Engine::Transform>>();
}

Ref<Engine::AudioSource> AudioSourcePool::Allocate(const std::string& name) {
    Ref<Engine::AudioSource> source;
    while (!cache.empty() && !source) {
        // A script may have destroyed a free source.
        source = cache.back();
        cache.pop_back();
    }
    if (source) {
        source->GetGameObject().SetName(name);
    } else {
        source = Engine::GameObject::Create(name)->AddComponent<Engine::AudioSource>();
    }
    // Free moved a reused source under cacheRoot and switched it off, so both are undone here.
    source->GetTransform().SetParent(usingRoot);
    source->GetGameObject().SetActive(true);
    return source;
}

// A source must be freed once per use. Twice would put it in the cache twice and give it to two
// sounds, which the finished flag in the controllers prevents. Volume, pitch, loop and pose are
// left as they are for the next user to set.
void AudioSourcePool::Free(const Ref<Engine::AudioSource>& source) {
    if (!source) {
        return;
    }
    source->GetGameObject().SetName("Free Audio Source");
    source->GetTransform().SetParent(cacheRoot);
    source->clip = nullptr;
    source->outputAudioMixerGroup = nullptr;
    source->GetGameObject().SetActive(false);
    cache.push_back(source);
}

}  // namespace Corvane
