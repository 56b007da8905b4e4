#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace SRPWeatherSystem {

/// One group of stylised clouds: how long one cloud's animation lasts, how many show at once, and the candidates.
struct ToonCloudConfig {
    static void Describe(Engine::TypeBuilder<ToonCloudConfig>& type);

    float animTime = 0.0f;  ///< Seconds.
    int32_t maxCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> gos;
};

/// One cloud object: its renderers and their own material instances, whose shader animates from "_PlayOffset".
class ToonCloudGo {
public:
    explicit ToonCloudGo(Engine::GameObject& object);

    void Play(float offsetTime);
    /// Starts the animation `offsetTime` seconds in, on the clock of time since the scene was loaded.
    void Play();
    void Stop();

    float startTime = 0.0f;
    float OffsetTime() const { return offsetTime; }
    bool Shown() const;

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    std::vector<Engine::Ref<Engine::Material>> materials;
    float offsetTime = 0.0f;
    int playOffsetId;
};

/// Shows `maxCount` randomly chosen clouds of a group at a time, restarting each when it begins and hiding it when
/// its animation is over.
class ToonCloudPlayer {
public:
    explicit ToonCloudPlayer(const ToonCloudConfig& config);

    void Init(const ToonCloudConfig& config);
    void RandomPlay(bool offset);
    void Update();

    const std::vector<ToonCloudGo*>& PlayList() const { return playList; }
    size_t AvailableCount() const { return toonCloudGos.size(); }

private:
    ToonCloudConfig toonCloudConfig;
    std::vector<std::unique_ptr<ToonCloudGo>> clouds;  ///< Owns every cloud of the group.
    std::vector<ToonCloudGo*> playList;
    std::vector<ToonCloudGo*> toonCloudGos;
};

/// A scene's stylised clouds: a player per group, updated each frame.
class ToonCloudSetting final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToonCloudSetting>& type);

    std::vector<ToonCloudConfig> toonCloudConfigs;
    const std::vector<ToonCloudPlayer>& ToonCloudPlayers() const { return toonCloudPlayers; }

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    std::vector<ToonCloudPlayer> toonCloudPlayers;
};

}  // namespace SRPWeatherSystem
