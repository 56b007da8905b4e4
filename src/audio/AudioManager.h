#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "core/content/AssetID.h"
#include "core/singletons/Singleton.h"

namespace Corvane {

/// The game's sound player: turns a play request into a controller on a pooled source, ticks every live controller
/// once a frame and finishes the ones that have stopped. One per process, on the persistent object "AudioManager".
/// Main thread.
class AudioManager final : public SceneSingleton<AudioManager> {
public:
    static void Describe(Engine::TypeBuilder<AudioManager>& type);

    static std::shared_ptr<IAudioPlayer> Play(const Engine::Ref<AudioItem>& item);
    static std::shared_ptr<IAudioPlayer> Play(const Engine::Ref<AudioItem>& item, Engine::Vector3 position);
    static std::shared_ptr<IAudioPlayer> Play(const Engine::Ref<AudioItem>& item,
                                              const Engine::Ref<Engine::Transform>& transform);

    static void PlayAndForget(const Engine::Ref<AudioItem>& item);
    static void PlayAndForget(const Engine::Ref<AudioItem>& item, Engine::Vector3 position);
    static void PlayAndForget(const Engine::Ref<AudioItem>& item, const Engine::Ref<Engine::Transform>& transform);

    /// Loads the item through the settings-asset pool, plays it and gives the pool its use back at once.
    static void PlayAndForget(const AssetID& assetID);
    static void PlayAndForget(const AssetID& assetID, Engine::Vector3 position);
    static void PlayAndForget(const AssetID& assetID, const Engine::Ref<Engine::Transform>& transform);
    static void PlayAndForget(const std::string& bundle, const std::string& asset);
    static void PlayAndForget(const std::string& bundle, const std::string& asset, Engine::Vector3 position);
    static void PlayAndForget(const std::string& bundle, const std::string& asset,
                              const Engine::Ref<Engine::Transform>& transform);

    static void StopAll();

    size_t ControllerCount() const { return controllers.size(); }
    const std::shared_ptr<AudioSourcePool>& SourcePool() const { return sourcePool; }

private:
    struct Placement {
        std::optional<Engine::Vector3> position;
        Engine::Ref<Engine::Transform> transform;
        bool followsTransform = false;
    };

    static std::shared_ptr<IAudioController> Start(const Engine::Ref<AudioItem>& item, const Placement& placement);
    static Engine::Routine LoadAndPlay(AssetID assetID, Placement placement);
    static bool Exists();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void StopEvery();

    std::shared_ptr<AudioSourcePool> sourcePool;
    std::vector<std::shared_ptr<IAudioController>> controllers;
};

}  // namespace Corvane
