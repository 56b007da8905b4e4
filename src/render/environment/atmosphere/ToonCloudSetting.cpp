/*
 * Keeps a set number of clouds per group animating, picked at random. Enabling the component
 * builds one player per configured group; each player wraps its objects, hides them and starts a
 * first, staggered selection. On each update a player hides the clouds whose time is up, returns
 * them to the candidates and fills the free places. A cloud is either in playList or in
 * toonCloudGos, never in both.
 */
#include "render/environment/atmosphere/ToonCloudSetting.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/UnusedAssets.h"

namespace SRPWeatherSystem {

void ToonCloudConfig::Describe(Engine::TypeBuilder<ToonCloudConfig>& type) {
    type.Named("SRPWeatherSystem.ToonCloudConfig");
    type.Stored<&ToonCloudConfig::animTime>("animTime");
    type.Stored<&ToonCloudConfig::maxCount>("maxCount");
    type.Stored<&ToonCloudConfig::gos>("gos");
}

// Inactive children are included, so parts that start out switched off are shown and hidden with
// the rest.
ToonCloudGo::ToonCloudGo(Engine::GameObject& object) : playOffsetId(Engine::PropertyId("_PlayOffset")) {
    meshRenderers = object.GetComponentsInChildren<Engine::MeshRenderer>(Engine::Inactive::Include);
    materials.reserve(meshRenderers.size());
    for (const auto& renderer : meshRenderers) {
        materials.push_back(renderer->GetMaterial());
    }
}

void ToonCloudGo::Play(float offset) {
    offsetTime = offset;
    Play();
}

void ToonCloudGo::Play() {
    // The start is moved back by the offset: at time 20 with an offset of 5 it is 15. The shader
    // and the player's Update both count from this value, so they agree on when the animation
    // ends.
    startTime = Engine::Scenes::TimeSinceLevelLoad() - offsetTime;
    for (const auto& renderer : meshRenderers) {
        if (renderer) {
            renderer->SetEnabled(true);
        }
    }
    for (const auto& material : materials) {
        if (material) {
            material->SetFloat(playOffsetId, startTime);
        }
    }
}

void ToonCloudGo::Stop() {
    for (const auto& renderer : meshRenderers) {
        if (renderer) {
            renderer->SetEnabled(false);
        }
    }
    offsetTime = 0.0f;
}

bool ToonCloudGo::Shown() const {
    for (const auto& renderer : meshRenderers) {
        if (renderer && renderer->Enabled()) {
            return true;
        }
    }
    return false;
}

ToonCloudPlayer::ToonCloudPlayer(const ToonCloudConfig& config) {
    Init(config);
}

void ToonCloudPlayer::Init(const ToonCloudConfig& config) {
    toonCloudConfig = config;
    for (const auto& object : config.gos) {
        if (!object) {
            continue;
        }
        // Held by unique_ptr, so the raw pointers in the two lists stay valid when this vector
        // grows or the player is moved.
        clouds.push_back(std::make_unique<ToonCloudGo>(*object));
        clouds.back()->Stop();
        toonCloudGos.push_back(clouds.back().get());
    }
    RandomPlay(true);
}

void ToonCloudPlayer::RandomPlay(bool offset) {
    // Only the free places are filled; a count of zero or less starts nothing, and running out of
    // candidates ends the loop early.
    const int count = toonCloudConfig.maxCount - static_cast<int>(playList.size());
    Engine::Random& random = Engine::Random::Shared();
    for (int i = 0; i < count; ++i) {
        if (toonCloudGos.empty()) {
            return;
        }
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int32_t>(toonCloudGos.size())));
        ToonCloudGo* cloud = toonCloudGos[index];
        toonCloudGos.erase(toonCloudGos.begin() + static_cast<std::ptrdiff_t>(index));
        // With animTime 12 and three places the first offsets are 0, 4 and 8, so the clouds end at
        // different times instead of all at once.
        cloud->Play(offset ? toonCloudConfig.animTime * static_cast<float>(i) / static_cast<float>(count) : 0.0f);
        playList.push_back(cloud);
    }
}

void ToonCloudPlayer::Update() {
    const float now = Engine::Scenes::TimeSinceLevelLoad();
    // Walks backwards, so that erasing an entry does not shift those still to be visited.
    for (size_t i = playList.size(); i-- > 0;) {
        ToonCloudGo* cloud = playList[i];
        // A cloud started at 15 with animTime 12 ends once the clock reaches 27. Written as a
        // negated "less than", the test also ends a cloud when a NaN is involved.
        if (!(now - cloud->startTime < toonCloudConfig.animTime)) {
            cloud->Stop();
            toonCloudGos.push_back(cloud);
            playList.erase(playList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Runs after the loop, so a cloud that has just ended may be drawn again at once, now from the
    // beginning.
    RandomPlay(false);
}

void ToonCloudSetting::Describe(Engine::TypeBuilder<ToonCloudSetting>& type) {
    type.Named("SRPWeatherSystem.ToonCloudSetting").Base<Engine::Component>();
    type.Stored<&ToonCloudSetting::toonCloudConfigs>("toonCloudConfigs");
}

void ToonCloudSetting::OnEnable() {
    toonCloudPlayers.clear();
    toonCloudPlayers.reserve(toonCloudConfigs.size());
    for (const ToonCloudConfig& config : toonCloudConfigs) {
        toonCloudPlayers.emplace_back(config);
    }
}

void ToonCloudSetting::OnUpdate() {
    if (toonCloudPlayers.empty()) {
        return;
    }
    Engine::Log::Info("time : {}", Engine::Scenes::TimeSinceLevelLoad());
    for (ToonCloudPlayer& player : toonCloudPlayers) {
        player.Update();
    }
}

void ToonCloudSetting::OnDestroy() {
    Engine::UnusedAssets::Unload();
}

}  // namespace SRPWeatherSystem
