#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace Corvane {
class EffectControl;

/// One flight of a multi-flight launcher: after its delay it spawns its flying effect from the pool and homes on
/// the launcher's target, swerving sideways and upward by its curves, then stops the effect and shows its hit
/// effect on arrival.
struct ProjectileObject {
    static void Describe(Engine::TypeBuilder<ProjectileObject>& type);

    /// Readies the flight from `position`; it launches once its delay has run out.
    void Play(const Engine::Vector3& sourceScale, const Engine::Vector3& position, int layer);
    /// One frame of the flight toward `targetPosition`, while it plays.
    void Update(const Engine::Vector3& targetPosition);
    bool Playing() const { return playing; }

    Engine::Ref<EffectControl> effectPrefab;
    float delay = 0.0f;  ///< Seconds of game time from the launch to the flight's start.
    float speedBase = 5.0f;
    Engine::Curve speedCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float speedMultiplier = 5.0f;  ///< Speed is speedBase + speedMultiplier x speedCurve(t), t the flown fraction.
    Engine::Curve moveXCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float moveXMultiplier = 1.0f;
    Engine::Curve moveYCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float moveYMultiplier = 1.0f;
    Engine::Vector3 targetOffset{0.0f};
    Engine::Ref<EffectControl> hitEffect;

    Engine::Vector3 sourceScale{1.0f};
    float delayTime = 0.0f;
    int layer = 0;
    Engine::Ref<EffectControl> effect;  ///< The flying effect while it lives; its finish clears it.
    Engine::Vector3 startPosition{0.0f};
    Engine::Vector3 normalPosition{0.0f};  ///< Where the flight is on the straight line, before the swerves.
    Engine::Quaternion heading = Engine::kNoRotation;
    bool playing = false;
    bool started = false;

private:
    void Launch();
    void Arrive(const Engine::Vector3& aim);

    std::shared_ptr<bool> effectLive;  ///< Set false by the flying effect's finish.
};

}  // namespace Corvane

namespace Game {

/// What an actor's controller fires at a target: it flies from where it is spawned to the target node, calls
/// `hited` at the impact and `complete` when it may go back to its pool.
class Projectile : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Projectile>& type);

    using Callback = std::function<void()>;

    /// The target may be none; then the flight ends where it starts.
    virtual void Play(const Engine::Vector3& sourceScale, const Engine::Ref<Engine::Transform>& target, int layer,
                      Callback hited, Callback complete) = 0;

protected:
    /// Takes the callback out before calling it, so that it may start the next flight.
    static void Take(Callback& callback);
};

/// One accelerating body with an optional swerve; on arrival it asks the scripts to show its hit effect.
class ProjectileSingle final : public Projectile {
public:
    static void Describe(Engine::TypeBuilder<ProjectileSingle>& type);

    void Play(const Engine::Vector3& sourceScale, const Engine::Ref<Engine::Transform>& target, int layer,
              Callback hited, Callback complete) override;
    /// One frame of the flight; the engine calls it, and scripts may too.
    void Update();

    float speed = 5.0f;          ///< Units per second at the launch.
    float acceleration = 10.0f;  ///< Units per second, per second.
    Engine::Curve moveXCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float moveXMultiplier = 0.0f;
    Engine::Curve moveYCurve = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float moveYMultiplier = 0.0f;
    Engine::Ref<Corvane::EffectControl> hitEffect;
    bool hitEffectWithRotation = true;
    Engine::Ref<Corvane::EffectControl> effect;  ///< The body's own effect, restarted by each Play.

    Engine::Vector3 sourceScale{1.0f};
    Engine::Ref<Engine::Transform> target;
    int layer = 0;
    Callback hited;
    Callback complete;
    Engine::Vector3 startPosition{0.0f};
    Engine::Vector3 normalPosition{0.0f};
    Engine::Vector3 targetPosition{0.0f};  ///< The target's last known position.
    float currentSpeed = 0.0f;

private:
    void OnCreate() override;
    void OnUpdate() override { Update(); }
    void Arrive();
};

/// A launcher of several flights with their own delays, speeds, swerves and effects. `hited` follows the first
/// flight that arrives, `complete` the last.
class ProjectileMulitiply final : public Projectile {
public:
    static void Describe(Engine::TypeBuilder<ProjectileMulitiply>& type);

    /// While a flight is still out, the new request is completed at once and its `hited` is never called.
    void Play(const Engine::Vector3& sourceScale, const Engine::Ref<Engine::Transform>& target, int layer,
              Callback hited, Callback complete) override;

    std::vector<Corvane::ProjectileObject> projectileObjects;
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 targetPosition{0.0f};
    Callback hited;
    Callback complete;

private:
    void OnUpdate() override;
};

}  // namespace Game
