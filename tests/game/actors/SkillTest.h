#pragma once

#include <cmath>
#include <string>
#include <utility>

#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PoolsModule.h"
#include "audio/AudioModule.h"
#include "core/script/EventDispatcher.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Time.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Transform.h"
#include "game/actors/ActorsModule.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/effects/EffectControl.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/scene/EnvironmentSceneModule.h"

namespace Testing {

/// A package whose "skills" bundle holds the effect and projectile templates of a skill: a short "spark" effect,
/// a "bolt" that flies itself, a "plain" object without an effect and a "dud" projectile template without a
/// projectile; and whose "sounds" bundle holds "hum.asset", an item of a clip of `kHumSeconds` of tone.
class SkillTest : public Corvane::BundleTestBase {
protected:
    static constexpr float kSparkLife = 0.3f;  ///< The spark's play time plus its fade-out.
    static constexpr float kHumSeconds = 0.5f;

    SkillTest() {
        Corvane::RegisterAssetPoolTypes(types);
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        Engine::RegisterAnimationTypes(types);
        Game::RegisterPresentationTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        SrpEngine::RegisterEnvironmentSceneTypes(types);
        Game::RegisterActorTypes(types);
        Engine::RegisterAudioTypes(types);
        Corvane::RegisterAudioModelTypes(types);
        bundles.Add("sounds", {{"hum.wav", Wav(kHumSeconds)}, {"hum.asset", R"({"type": "Corvane.AudioItem",
                                   "subItems": [{"audioClip": "sounds:assets/sounds/hum.wav"}]})"}});
        bundles.Add("skills", {{"spark.prefab", R"({"name": "Spark", "components": [
                                   {"type": "Corvane.EffectControl", "duration": 0.2, "fadeout": 0.1}]})"},
                               {"bolt.prefab", R"({"name": "Bolt", "components": [
                                   {"type": "ProjectileSingle", "speed": 10, "acceleration": 0},
                                   {"type": "Corvane.EffectControl", "duration": 5, "fadeout": 0.1}]})"},
                               {"plain.prefab", R"({"name": "Plain"})"},
                               {"dud.prefab", R"({"name": "Dud", "components": [
                                   {"type": "Corvane.EffectControl", "duration": 5}]})"}});
        Package({"skills", "sounds"});
        Start();
    }

    static Corvane::AssetID Skill(const char* name) { return {"skills", name}; }

    /// A mono 16-bit WAV file of 330 Hz at 48 kHz.
    static std::string Wav(float seconds) {
        constexpr uint32_t kRate = 48000;
        const auto frames = static_cast<uint32_t>(seconds * kRate);
        std::string bytes;
        const auto put = [&](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
            }
        };
        bytes += "RIFF";
        put(36 + frames * 2, 4);
        bytes += "WAVEfmt ";
        for (const auto& [value, size] :
             {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {kRate, 4}, {kRate * 2, 4}, {2u, 2}, {16u, 2}}) {
            put(value, size);
        }
        bytes += "data";
        put(frames * 2, 4);
        for (uint32_t i = 0; i < frames; ++i) {
            const double sample = 0.5 * std::sin(2 * 3.14159265358979 * 330.0 * i / kRate);
            put(static_cast<uint16_t>(static_cast<int16_t>(sample * 32767)), 2);
        }
        return bytes;
    }

    static Corvane::GameObjectPool& Pool() { return Corvane::GameObjectPool::Instance(); }

    /// The clones of a template that are out of the pool now.
    static int Out(const char* name) {
        const Corvane::GameObjectCache* cache = Pool().FindCache(Skill(name));
        return cache ? cache->SpawnCount() : 0;
    }

    /// A template for the pool's component spawn: an effect named `name` of `life` seconds, without fade-out.
    Engine::Ref<Corvane::EffectControl> EffectTemplate(const std::string& name, float life) {
        const auto bundle = MakeBundle("templates/" + name, {{name + ".prefab", fmt::format(R"({{"name": "{}",
            "components": [{{"type": "Corvane.EffectControl", "duration": {}, "fadeout": 0}}]}})",
                                                                                            name, life)}});
        return bundle->LoadAsset<Engine::GameObject>(name + ".prefab")->GetComponent<Corvane::EffectControl>();
    }

    static Engine::Ref<Engine::Transform> Node(const char* name, const Engine::Vector3& position,
                                               const Engine::Ref<Engine::Transform>& parent = nullptr) {
        const auto object = Engine::GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        return Engine::Ref<Engine::Transform>(&object->GetTransform());
    }
};

}  // namespace Testing
