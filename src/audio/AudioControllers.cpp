/*
 * Runs sounds on pooled audio sources from start to release. A controller holds its source and an
 * AudioItemPlayer, which starts the source after its delay and works out the fades. Nothing
 * advances by itself: fades, following a transform and moving to the next clip all happen in
 * Update. FinshAudio lowers the item's counts and frees the source, after which the controller
 * ignores further updates. The dummy controller stands in where no sound plays.
 */
#include "audio/AudioControllers.h"

#include "audio/AudioItem.h"
#include "core/collections/ArrayExtensions.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

using Engine::Ref;

namespace {

float Now() {
    return Engine::Time::RealTime();
}

/// Waits while a controller plays; a controller that is gone plays no more.
class WaitWhilePlaying final : public Engine::Waitable {
public:
    // Holds the controller weakly, so a waiting routine does not keep it alive.
    explicit WaitWhilePlaying(std::weak_ptr<IAudioPlayer> player) : player(std::move(player)) {}

    bool KeepWaiting() override {
        const auto held = player.lock();
        return held && held->IsPlaying();
    }

private:
    std::weak_ptr<IAudioPlayer> player;
};

/// Copies the followed transform's pose to the source, while its object exists.
void Follow(const Ref<Engine::Transform>& trans3D, const Ref<Engine::AudioSource>& source) {
    // Called from each Update, so a followed transform overrides whatever SetPosition set before.
    if (!trans3D || !source) {
        return;
    }
    Engine::Transform& transform = source->GetTransform();
    transform.SetPosition(trans3D->Position());
    transform.SetRotation(trans3D->Rotation());
    transform.SetLocalScale(trans3D->LocalScale());
}

template <class Controller>
void DescribeController(Engine::TypeBuilder<Controller>& type) {
    type.template Method<&Controller::ToString>("ToString");
}

}  // namespace

void IAudioPlayer::Describe(Engine::TypeBuilder<IAudioPlayer>& type) {
    type.Named("Corvane.IAudioPlayer");
    type.Property<&IAudioPlayer::IsPlaying>("IsPlaying");
    type.Method<&IAudioPlayer::WaitFinish>("WaitFinish");
    type.Method<&IAudioPlayer::Stop>("Stop");
}

void IAudioController::Describe(Engine::TypeBuilder<IAudioController>& type) {
    type.Named("Corvane.IAudioController").Base<IAudioPlayer>();
    type.Property<&IAudioController::LeftTime>("LeftTime");
    type.Method<&IAudioController::SetPosition>("SetPosition");
    type.Method<&IAudioController::SetTransform>("SetTransform");
    type.Method<&IAudioController::Play>("Play");
    type.Method<&IAudioController::Update>("Update");
    type.Method<&IAudioController::FinshAudio>("FinshAudio");
}

void AudioDummyController::Describe(Engine::TypeBuilder<AudioDummyController>& type) {
    type.Named("Corvane.AudioDummyController").Base<IAudioController>();
    type.StaticProperty<&AudioDummyController::Default>("Default");
}

// AudioItem recognises a silent result by comparing pointers with this instance, so it must stay
// the only one handed out for that purpose.
const std::shared_ptr<AudioDummyController>& AudioDummyController::Default() {
    struct Shared {
        std::shared_ptr<AudioDummyController> dummyDefault = std::make_shared<AudioDummyController>();
    };
    return Engine::Service<Shared>().dummyDefault;
}

std::shared_ptr<Engine::Waitable> AudioDummyController::WaitFinish() {
    // Done at once: yielded, it lasts one frame.
    return std::make_shared<WaitWhilePlaying>(std::weak_ptr<IAudioPlayer>());
}

// Takes the source's current volume as the full level for both fades, so the source must be set up
// before this call. A negative startTime or stopTime means that the fade is not running.
void AudioItemPlayer::Play() {
    if (!source) {
        return;
    }
    startTime = Now();
    stopTime = -1.0f;
    volume = source->volume;
    // A random spread can make the delay negative; zero or less starts at once.
    if (delay > 0.0f) {
        source->PlayDelayed(delay);
    } else {
        source->Play();
    }
}

// With a fade-out time this only notes the moment, and Update stops the source later. The sound
// therefore still counts as playing after Stop returns.
void AudioItemPlayer::Stop() {
    if (fadeoutTime > 0.0f) {
        stopTime = Now();
        return;
    }
    if (source) {
        source->Stop();
        // Without a source, IsPlaying is false and Play and Update do nothing until a controller
        // sets one again.
        source = nullptr;
    }
}

void AudioItemPlayer::Update() {
    if (!source) {
        return;
    }
    const float now = Now();
    if (stopTime > 0.0f) {
        // With a 2 second fade-out, 0.5 seconds after Stop rest is 1.5 and the volume is 0.75 of
        // the full level.
        const float rest = fadeoutTime - (now - stopTime);
        if (rest <= 0.0f) {
            source->Stop();
            source = nullptr;
            return;
        }
        source->volume = rest / fadeoutTime * volume;
    }
    if (startTime > 0.0f) {
        // With a 2 second fade-in, 0.5 seconds after the start rest is 1.5 and the volume is 0.25
        // of the full level. With no fade-in, rest is never positive, so the first Update sets the
        // full volume and ends this step.
        const float rest = fadeinTime - (now - startTime);
        if (rest > 0.0f) {
            source->volume = (1.0f - rest / fadeinTime) * volume;
        } else {
            source->volume = volume;
            startTime = -1.0f;
        }
    }
}

void AudioSingleController::Describe(Engine::TypeBuilder<AudioSingleController>& type) {
    type.Named("Corvane.AudioSingleController").Base<IAudioController>();
    type.Static("New", [](std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item, int32_t subItem, bool loop) {
        // The constructor uses pool and item without a test, so callers from scripts are checked
        // here.
        if (!pool || !item) {
            Engine::Throw("AudioSingleController needs a pool and an item");
        }
        const size_t at = Engine::CheckedIndex(subItem, item->subItems.size());
        return std::make_shared<AudioSingleController>(std::move(pool), item, item->subItems[at], loop);
    });
    DescribeController(type);
}

AudioSingleController::AudioSingleController(std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item,
                                             const AudioSubItem& subItem, bool loop)
    : item(item), pool(std::move(pool)), source(this->pool->Allocate(item->Name())), player(source, 0, 0, 0) {
    item->SetupAudioSource(*source, subItem);
    // A pooled source keeps the loop flag of its last use, and SetupAudioSource does not touch it.
    source->loop = loop;
    player = AudioItemPlayer(source, item->delay + subItem.GetDelay(), subItem.fadeInTime, subItem.fadeOutTime);
}

std::shared_ptr<Engine::Waitable> AudioSingleController::WaitFinish() {
    return std::make_shared<WaitWhilePlaying>(weak_from_this());
}

void AudioSingleController::SetPosition(Engine::Vector3 position) {
    if (source && !finished) {
        source->GetTransform().SetPosition(position);
    }
}

void AudioSingleController::Update() {
    if (finished) {
        return;
    }
    Follow(trans3D, source);
    player.Update();
}

void AudioSingleController::FinshAudio() {
    // Once: a finished controller lets go of its source, which the pool may give to another sound.
    if (std::exchange(finished, true)) {
        return;
    }
    if (item) {
        item->ReducePlayingCount(this);
    }
    if (pool) {
        // The player may already have dropped its own reference after a stop, so the controller's
        // copy is the one that goes back to the pool.
        pool->Free(source);
    }
    player.Release();
    source = nullptr;
}

std::string AudioSingleController::ToString() const {
    return item ? item->Name() : std::string();
}

void AudioSequenceController::Describe(Engine::TypeBuilder<AudioSequenceController>& type) {
    type.Named("Corvane.AudioSequenceController").Base<IAudioController>();
    // Leaves shuffled at its default, so sequences made this way keep the item's order.
    type.Static("New", [](Ref<AudioItem> item, std::shared_ptr<AudioSourcePool> pool, Ref<Engine::AudioSource> source) {
        if (!pool || !item || !source) {
            Engine::Throw("AudioSequenceController needs an item, a pool and a source");
        }
        return std::make_shared<AudioSequenceController>(item, std::move(pool), source, item->subItems);
    });
    DescribeController(type);
}

// subItems is the controller's own copy, so shuffling it does not change the order in the item.
AudioSequenceController::AudioSequenceController(Ref<AudioItem> item, std::shared_ptr<AudioSourcePool> pool,
                                                 Ref<Engine::AudioSource> source, std::vector<AudioSubItem> subItems,
                                                 bool shuffled)
    : item(std::move(item)),
      pool(std::move(pool)),
      source(source),
      player(source, 0, 0, 0),
      subItems(std::move(subItems)),
      shuffled(shuffled) {}

std::shared_ptr<Engine::Waitable> AudioSequenceController::WaitFinish() {
    return std::make_shared<WaitWhilePlaying>(weak_from_this());
}

// Starts again from the first clip, also after a Stop, as long as the controller is not finished.
void AudioSequenceController::Play() {
    if (finished || subItems.empty()) {
        return;
    }
    stopped = false;
    playIndex = 0;
    if (shuffled) {
        ListExtensions::Shuffle(subItems);
    }
    PlayCurrentSubItem();
}

void AudioSequenceController::PlayCurrentSubItem() {
    const AudioSubItem& subItem = subItems[static_cast<size_t>(playIndex)];
    // Must come before player.Play, which reads the volume set here as the level to fade to and
    // from.
    if (item) {
        item->SetupAudioSource(*source, subItem);
    }
    player.delay = (item ? item->delay : 0.0f) + subItem.GetDelay();
    player.fadeinTime = subItem.fadeInTime;
    player.fadeoutTime = subItem.fadeOutTime;
    // A finished fade-out or a stop clears the player's reference, so it is restored for each
    // clip.
    player.source = source;
    player.Play();
}

void AudioSequenceController::Update() {
    // After Stop, updates go on until the fade-out has ended.
    if (finished || !source || (stopped && !player.IsPlaying())) {
        return;
    }
    Follow(trans3D, source);
    player.Update();
    // Starts the fade-out early enough to end with the clip: a 10 second clip with a 1 second fade
    // begins it at 9. The stopTime test keeps later frames from restarting the fade.
    if (player.fadeoutTime >= player.TotalTime() - player.PlayTime() && player.stopTime <= 0.0f && player.IsPlaying()) {
        player.Stop();
    }
    if (!stopped && !player.IsPlaying()) {
        // With three clips the index runs 0, 1, 2 and then 0 again.
        playIndex = (playIndex + 1) % static_cast<int32_t>(subItems.size());
        // Each lap goes in a fresh order when shuffled.
        if (playIndex == 0 && shuffled) {
            ListExtensions::Shuffle(subItems);
        }
        PlayCurrentSubItem();
    }
}

void AudioSequenceController::Stop() {
    if (finished) {
        return;
    }
    // From here IsPlaying reports the player's state, and Update starts no further clip.
    stopped = true;
    player.Stop();
}

void AudioSequenceController::SetPosition(Engine::Vector3 position) {
    if (source && !finished) {
        source->GetTransform().SetPosition(position);
    }
}

void AudioSequenceController::FinshAudio() {
    if (std::exchange(finished, true)) {
        return;
    }
    stopped = true;
    if (item) {
        item->ReducePlayingCount(this);
    }
    if (pool) {
        pool->Free(source);
    }
    player.Release();
    source = nullptr;
}

std::string AudioSequenceController::ToString() const {
    return item ? item->Name() : std::string();
}

}  // namespace Corvane
