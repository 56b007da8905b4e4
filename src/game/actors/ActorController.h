#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
}

namespace Game {

class ActorTriggers;

enum class HurtPositionEnum { Root = 0, HurtPoint = 1 };

/// Target: the chosen node's rotation. HitDirection: level, along the line from the attacker to the node.
enum class HurtRotationEnum { Target = 0, HitDirection = 1 };

/// The projectile of one skill action.
struct ProjectileData {
    static void Describe(Engine::TypeBuilder<ProjectileData>& type);

    std::string Action;
    HurtPositionEnum HurtPosition =
        HurtPositionEnum::Root;                   ///< Kept with the record; the flight goes to the hurt point.
    Corvane::AssetID Projectile;                  ///< A template whose root carries a Projectile.
    Engine::Ref<Engine::Transform> FromPosition;  ///< The launch node; none is the actor itself.
};

/// The hurt effect and the hits of one skill action, shown on the target.
struct HurtData {
    static void Describe(Engine::TypeBuilder<HurtData>& type);

    std::string Action;
    Corvane::AssetID HurtEffect;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;  ///< Places the hurt effect and every hit effect.
    HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
    int HitCount = 0;          ///< 0 or less: one undivided hit.
    float HitInterval = 0.0f;  ///< Seconds of game time between hits.
    Corvane::AssetID HitEffect;
    HurtPositionEnum HitPosition = HurtPositionEnum::Root;  ///< Kept with the record only.
    HurtRotationEnum HitRotation = HurtRotationEnum::Target;
};

/// The scripts' handle on the presentation of one actor's skills: it flies projectiles to targets, shows the hurt
/// and hit effects, splits a skill's damage over its hits and fronts the actor's animation-event triggers. Every
/// effect comes from the instance pool and goes back to it when it finishes.
class ActorController final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorController>& type);

    using Hited = std::function<void()>;
    using PerHit = std::function<void()>;
    using PerHitShare = std::function<void(float)>;

    static constexpr float kHitedWithoutEffect = 0.5f;  ///< Seconds to the hit when effects are off.
    static constexpr int kMinHitWeight = 10;
    static constexpr int kMaxHitWeight = 99;  ///< Exclusive.

    const std::vector<ProjectileData>& Projectiles() const { return projectiles; }
    const std::vector<HurtData>& Hurts() const { return hurts; }
    const Engine::Ref<Engine::Transform>& Target() const { return target; }
    void SetTarget(const Engine::Ref<Engine::Transform>& node);
    bool IsMainRole() const { return isMainRole; }
    void SetIsMainRole(bool value);

    void EnableEffect(bool value);
    void EnableHalt(bool value);
    void EnableCameraShake(bool value);
    void EnableCameraFOV(bool value);
    void EnableSceneFade(bool value);
    void EnableFootsteps(bool value);
    void StopEffects();
    void Blink() {}

    /// Flies the action's projectile to `hurtPoint`; `hited` at the impact. `root` is not used.
    void PlayProjectile(const std::string& action, const Engine::Ref<Engine::Transform>& root,
                        const Engine::Ref<Engine::Transform>& hurtPoint, Hited hited);
    /// The action's hurt effect and its chain of hit effects on the target, `perHit` once per hit.
    void PlayHurtShow(const std::string& skillAction, const Engine::Ref<Engine::Transform>& root,
                      const Engine::Ref<Engine::Transform>& hurtPoint, PerHit perHit);
    /// The action's damage in shares that add up to 1, one per hit, `HitInterval` apart.
    void PlayHurt(const std::string& skillAction, PerHitShare perHit);
    /// This actor's own be-hurt effect.
    void PlayBeHurt();

    std::vector<ProjectileData> projectiles;
    std::vector<HurtData> hurts;
    Engine::Ref<Engine::Collider> areaCollider;
    Corvane::AssetID beHurtEffecct;
    Engine::Ref<Engine::Transform> beHurtPosition;
    bool beHurtAttach = false;
    Engine::Ref<ActorTriggers> actorTriggers;
    bool isMainRole = true;
    Engine::Ref<Engine::Transform> target;

private:
    void OnCreate() override;

    const HurtData* FindHurt(const std::string& action) const;

    static Engine::Routine PlayProjectileWithoutEffect(Engine::Ref<ActorController> self, Hited hited);
    static Engine::Routine PlayProjectileWithEffect(Engine::Ref<ActorController> self, ProjectileData data,
                                                    Engine::Ref<Engine::Transform> hurtPoint, Engine::Vector3 from,
                                                    Hited hited);
    static Engine::Routine PlayHurtEffect(Engine::Ref<ActorController> self, HurtData data,
                                          Engine::Ref<Engine::Transform> root,
                                          Engine::Ref<Engine::Transform> hurtPoint);
    static Engine::Routine PlayHitEffect(Engine::Ref<ActorController> self, HurtData data,
                                         Engine::Ref<Engine::Transform> root, Engine::Ref<Engine::Transform> hurtPoint,
                                         PerHit perHit);
    static Engine::Routine PlayHit(Engine::Ref<ActorController> self, HurtData data, PerHitShare perHit);
    static Engine::Routine PlayBeHitEffect(Engine::Ref<ActorController> self, Corvane::AssetID effect,
                                           Engine::Ref<Engine::Transform> node, bool attach);
    /// Places a hurt or hit effect on the target's chosen node, turned as the record says.
    void Place(const HurtData& data, Engine::Transform& effect, const Engine::Transform& node) const;
};

}  // namespace Game
