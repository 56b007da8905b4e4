/*
 * Play requests meet in Start, which gets a controller from the item, places it, starts it and
 * puts it in the shared controller list. Requests by asset id first run a coroutine that loads the
 * item, then join the same path. OnUpdate then owns the list: it ticks what still plays, and
 * finishes and drops what does not. Stopping only tells the controllers to stop; taking them off
 * the list is left to the update. OnCreate must have built the source pool before Start hands it
 * to an item.
 */
#include "audio/AudioManager.h"

#include "assets/pools/PrefabPool.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

using Engine::Ref;

namespace {

const Logger& TheLogger() {
    return LogSystem::GetLogger("AudioManager");
}

}  // namespace

void AudioManager::Describe(Engine::TypeBuilder<AudioManager>& type) {
    type.Named("Corvane.AudioManager").Base<Engine::Component>();
}

bool AudioManager::Exists() {
    // Reading the instance makes one; only a manager on its way out is missing.
    return static_cast<bool>(Instance());
}

void AudioManager::OnCreate() {
    Engine::Log::Assert(!sourcePool, "the audio manager has no source pool yet");
    const Ref<Engine::GameObject> cache = Engine::GameObject::Create("Audio Source Pool", GetTransform());
    // Sources in use hang under the manager's own transform, free ones under the child object made
    // above.
    sourcePool = std::make_shared<AudioSourcePool>(GetTransform(), cache->GetTransform());
    GetGameObject().MakePersistent();
}

void AudioManager::OnDestroy() {
    StopEvery();
    SceneSingleton<AudioManager>::OnDestroy();
}

void AudioManager::OnUpdate() {
    // Walks a copy: a controller's callbacks may start other sounds.
    std::vector<std::shared_ptr<IAudioController>> kept;
    kept.reserve(controllers.size());
    // The exchange leaves the member list empty during the walk, so a sound started by a callback
    // is appended there without disturbing the iteration.
    for (const auto& controller : std::exchange(controllers, {})) {
        if (controller->IsPlaying()) {
            controller->Update();
            kept.push_back(controller);
        } else {
            controller->FinshAudio();
        }
    }
    // Sounds started during the walk go behind the survivors and get their first tick next frame.
    // With A stopped and B playing, if B's update starts C, kept is [B], the member list is [C],
    // and the result is [B, C].
    kept.insert(kept.end(), controllers.begin(), controllers.end());
    controllers = std::move(kept);
}

std::shared_ptr<IAudioController> AudioManager::Start(const Ref<AudioItem>& item, const Placement& placement) {
    Engine::Log::Assert(static_cast<bool>(item), "an audio item to play");
    // The item is tested first, so a null item does not bring a manager into being. The silent
    // controller returned here never enters the list, and callers get a non-null player.
    if (!item || !Exists()) {
        return AudioDummyController::Default();
    }
    AudioManager& self = *Instance();
    std::shared_ptr<IAudioController> controller = item->Play(self.sourcePool);
    if (placement.followsTransform) {
        controller->SetTransform(placement.transform);
    } else {
        // A placement with neither position nor transform, as the plain asset id request passes,
        // plays at the origin.
        controller->SetPosition(placement.position.value_or(Engine::Vector3(0, 0, 0)));
    }
    controller->Play();
    self.controllers.push_back(controller);
    return controller;
}

std::shared_ptr<IAudioPlayer> AudioManager::Play(const Ref<AudioItem>& item) {
    return Start(item, {Engine::Vector3(0, 0, 0)});
}

std::shared_ptr<IAudioPlayer> AudioManager::Play(const Ref<AudioItem>& item, Engine::Vector3 position) {
    return Start(item, {position});
}

std::shared_ptr<IAudioPlayer> AudioManager::Play(const Ref<AudioItem>& item, const Ref<Engine::Transform>& transform) {
    // The explicit flag lets LoadAndPlay tell a transform that has since gone from one that was
    // never given.
    return Start(item, {std::nullopt, transform, true});
}

void AudioManager::PlayAndForget(const Ref<AudioItem>& item) {
    Start(item, {Engine::Vector3(0, 0, 0)});
}

void AudioManager::PlayAndForget(const Ref<AudioItem>& item, Engine::Vector3 position) {
    Start(item, {position});
}

void AudioManager::PlayAndForget(const Ref<AudioItem>& item, const Ref<Engine::Transform>& transform) {
    Start(item, {std::nullopt, transform, true});
}

void AudioManager::PlayAndForget(const AssetID& assetID) {
    if (Exists()) {
        Instance()->StartRoutine(LoadAndPlay(assetID, {}));
    }
}

void AudioManager::PlayAndForget(const AssetID& assetID, Engine::Vector3 position) {
    if (Exists()) {
        Instance()->StartRoutine(LoadAndPlay(assetID, {position}));
    }
}

void AudioManager::PlayAndForget(const AssetID& assetID, const Ref<Engine::Transform>& transform) {
    if (Exists()) {
        Instance()->StartRoutine(LoadAndPlay(assetID, {std::nullopt, transform, true}));
    }
}

void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset) {
    PlayAndForget(AssetID(bundle, asset));
}

void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset, Engine::Vector3 position) {
    PlayAndForget(AssetID(bundle, asset), position);
}

void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset,
                                 const Ref<Engine::Transform>& transform) {
    PlayAndForget(AssetID(bundle, asset), transform);
}

// Both parameters are taken by value because the coroutine outlives the call that started it, and
// references to the caller's temporaries would dangle after the first wait.
Engine::Routine AudioManager::LoadAndPlay(AssetID assetID, Placement placement) {
    const auto handle = ScriptablePool::Instance().Load(assetID);
    co_await std::shared_ptr<Engine::Waitable>(handle);
    if (!handle->Error.empty()) {
        TheLogger().LogError("PlayAndForget {0} failed: {1}", assetID.ToString(), handle->Error);
        co_return;
    }
    const Ref<AudioItem> item = handle->LoadedObject.template As<AudioItem>();
    // A followed transform that went while the sound loaded is not followed: the sound plays at the origin.
    if (placement.followsTransform && !placement.transform) {
        placement = {Engine::Vector3(0, 0, 0)};
    }
    Start(item, placement);
    // The pool's use is given back only after Start has read the item.
    ScriptablePool::Instance().Free(handle->LoadedObject, false);
}

void AudioManager::StopAll() {
    if (Exists()) {
        Instance()->StopEvery();
    }
}

void AudioManager::StopEvery() {
    for (const auto& controller : controllers) {
        controller->Stop();
    }
}

}  // namespace Corvane
