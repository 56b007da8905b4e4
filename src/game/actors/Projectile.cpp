/*
 * Moves projectiles toward a target that may itself move, one step per frame. Play records the
 * start and each update advances a point on the straight line; the curve swerve is added only to
 * the shown position, so it never disturbs the distance test that decides arrival.
 * ProjectileSingle moves its own node, while ProjectileMulitiply drives a list of ProjectileObject
 * flights that borrow their effects from the pool. In both launchers the stored callbacks also
 * mark a flight as under way, so Play has to come before an update does anything.
 */
#include "game/actors/Projectile.h"

#include <memory>
#include <utility>

#include "assets/pools/GameObjectPool.h"
#include "core/helpers/ObjectHelpers.h"
#include "core/script/EventDispatcher.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/effects/EffectControl.h"

namespace Corvane {
namespace {

/// The flown fraction of a flight; an empty flight (0 / 0) counts as done.
float Progress(float remaining, float total) {
    // Written as a negated comparison so that a NaN total also ends up here and is not divided by.
    if (!(total > 0.0f)) {
        return 1.0f;
    }
    // With 4 of 10 units left the result is 0.6. The total is measured to where the target is now,
    // so a target that moves can push the value backwards, even below zero: 12 left of 10 gives
    // -0.2.
    return 1.0f - remaining / total;
}

/// The sideways and upward swerve from the straight line at fraction `t`.
Engine::Vector3 Swerve(const Engine::Vector3& direction, float t, const Engine::Curve& xCurve, float xMultiplier,
                       const Engine::Curve& yCurve, float yMultiplier) {
    Engine::Vector3 offset{0.0f};
    if (!Engine::Approximately(xMultiplier, 0.0f)) {
        // The cross product shrinks as the flight gets steeper: at 60 degrees above the horizontal
        // the sideways swerve is half as wide, and straight up or down it vanishes.
        offset += glm::cross(direction, Engine::kUp) * (xMultiplier * xCurve.Evaluate(t));
    }
    if (!Engine::Approximately(yMultiplier, 0.0f)) {
        offset += Engine::kUp * (yMultiplier * yCurve.Evaluate(t));
    }
    // The offset need not fade out: a curve that is not zero near 1 keeps the body off the line
    // until arrival places it on the aim.
    return offset;
}

/// Resets a pooled effect, has its finish give it back to the pool, and starts it.
void PlayPooled(EffectControl& effect, std::function<void()> alsoOnFinish = nullptr) {
    effect.Reset();
    // The finish callback runs after this function has returned, so it captures a Ref of its own
    // and not the `effect` parameter.
    const Engine::Ref<Engine::GameObject> instance(&effect.GetGameObject());
    // Registered before Play, so that an effect which finishes at once still finds its handler.
    effect.WaitFinsh([instance, alsoOnFinish = std::move(alsoOnFinish)] {
        // Runs before Free: a flight has to learn that its effect is gone before the pool can hand
        // the object to another user. The test is needed because calling an empty std::function
        // throws.
        if (alsoOnFinish) {
            alsoOnFinish();
        }
        GameObjectPool::Instance().Free(instance);
    });
    effect.Play();
}

}  // namespace

// Registers the authored settings only. Running state such as delayTime, normalPosition and
// started is left out, since it has meaning only during a flight.
void ProjectileObject::Describe(Engine::TypeBuilder<ProjectileObject>& type) {
    type.Named("Corvane.ProjectileObject");
    type.Stored<&ProjectileObject::effectPrefab>("effectPrefab");
    type.Stored<&ProjectileObject::delay>("delay");
    type.Stored<&ProjectileObject::speedBase>("speedBase");
    type.Stored<&ProjectileObject::speedCurve>("speedCurve");
    type.Stored<&ProjectileObject::speedMultiplier>("speedMultiplier");
    type.Stored<&ProjectileObject::moveXCurve>("moveXCurve");
    type.Stored<&ProjectileObject::moveXMultiplier>("moveXMultiplier");
    type.Stored<&ProjectileObject::moveYCurve>("moveYCurve");
    type.Stored<&ProjectileObject::moveYMultiplier>("moveYMultiplier");
    type.Stored<&ProjectileObject::targetOffset>("targetOffset");
    type.Stored<&ProjectileObject::hitEffect>("hitEffect");
}

// Only stores state; nothing is spawned here. Even with a delay of zero the effect first appears
// in the next Update.
void ProjectileObject::Play(const Engine::Vector3& scale, const Engine::Vector3& position, int newLayer) {
    sourceScale = scale;
    startPosition = position;
    normalPosition = position;
    delayTime = delay;
    layer = newLayer;
    playing = true;
    started = false;
}

void ProjectileObject::Launch() {
    // Set before the spawn, so a spawn that yields nothing is not tried again each frame. The
    // flight then goes on without a visible body and still arrives.
    started = true;
    const Engine::Ref<EffectControl> flying = GameObjectPool::Instance().Spawn(effectPrefab);
    if (!flying) {
        return;
    }
    // The pool may hand the effect to someone else once it has finished: the flight must let go of it then.
    auto live = std::make_shared<bool>(true);
    // Stored before the effect is started, so a finish during the start is seen by the check in
    // Update. Each launch makes a new flag, so a late finish of an earlier effect cannot end this
    // one, and the shared ownership keeps the flag valid for the callback even if the flight is
    // gone.
    effect = flying;
    effectLive = live;
    PlayPooled(*flying, [live] { *live = false; });
}

void ProjectileObject::Update(const Engine::Vector3& targetPosition) {
    if (!playing) {
        return;
    }
    if (!started) {
        // A delay of 0.05 with frames of 0.02 goes 0.03, 0.01, -0.01 and launches on the third
        // call. The overshoot is not carried over: the launch frame moves by its whole frame time.
        delayTime -= Engine::Time::DeltaTime();
        if (delayTime > 0.0f) {
            return;
        }
        Launch();
    }
    // Dropping the effect does not stop the flight; normalPosition keeps moving and the hit effect
    // is still shown at the end.
    if (effect && effectLive && !*effectLive) {
        effect = nullptr;
    }
    const Engine::Vector3 aim = targetPosition + targetOffset;
    const Engine::Vector3 d = aim - normalPosition;
    const float remaining = glm::length(d);
    const float t = Progress(remaining, glm::length(aim - startPosition));
    const Engine::Vector3 direction = Engine::Normalized(d);
    // With the default base and multiplier of 5 and a curve value of 1 this is 10 units per
    // second, or 0.2 units in a frame of 0.02 seconds.
    const float flightSpeed = speedBase + speedMultiplier * speedCurve.Evaluate(t);
    const Engine::Vector3 step = direction * (flightSpeed * Engine::Time::DeltaTime());
    // A step that reaches or passes the aim counts as arrival, so the flight never overshoots and
    // turns back. Equality matters too: a flight that already stands on its aim arrives with a
    // zero step.
    if (Engine::SqrMagnitude(d) <= Engine::SqrMagnitude(step)) {
        Arrive(aim);
        return;
    }
    normalPosition += step;
    // A zero direction has no rotation to look along, so the last heading is kept. Arrive falls
    // back on it when no flying effect is left.
    if (Engine::SqrMagnitude(direction) > 0.0f) {
        heading = Engine::LookRotation(direction);
    }
    if (effect) {
        Engine::Transform& node = effect->GetTransform();
        node.SetPosition(normalPosition +
                         Swerve(direction, t, moveXCurve, moveXMultiplier, moveYCurve, moveYMultiplier));
        // Turned after the move, so the body faces the aim from its swerved position and not along
        // the straight line.
        node.LookAt(aim);
    }
}

void ProjectileObject::Arrive(const Engine::Vector3& aim) {
    playing = false;
    Engine::Vector3 hitPosition = aim;
    Engine::Quaternion hitRotation = heading;
    // Takes the effect out of the member first, so the flight no longer refers to it when Stop
    // runs. The rotation is read before Stop, while the object still belongs to this flight.
    if (const Engine::Ref<EffectControl> flying = std::exchange(effect, nullptr)) {
        Engine::Transform& node = flying->GetTransform();
        node.SetPosition(aim);
        hitRotation = node.Rotation();
        flying->Stop();
    }
    // Gives up only this flight's share of the flag; the finish callback holds its own and can
    // still write to it.
    effectLive.reset();
    if (!hitEffect) {
        return;
    }
    const Engine::Ref<EffectControl> hit = GameObjectPool::Instance().Spawn(hitEffect);
    if (!hit) {
        return;
    }
    Engine::Transform& node = hit->GetTransform();
    // Place, scale and layer are set before the effect starts, so that it does not begin with what
    // its last use left behind.
    node.SetPositionAndRotation(hitPosition, hitRotation);
    node.SetLocalScale(sourceScale);
    GameObjectExtensions::SetLayerRecursively(hit->GetGameObject(), layer);
    PlayPooled(*hit);
}

}  // namespace Corvane

namespace Game {

void Projectile::Describe(Engine::TypeBuilder<Projectile>& type) {
    type.Named("Projectile").Base<Engine::Component>();
    type.Method<&Projectile::Play>("Play");
}

// The closure lives in the local while it runs and the slot is not touched afterwards, so the
// callback may refill the slot or destroy its owner. An empty slot is passed over.
void Projectile::Take(Callback& callback) {
    if (Callback taken = std::exchange(callback, nullptr)) {
        taken();
    }
}

void ProjectileSingle::Describe(Engine::TypeBuilder<ProjectileSingle>& type) {
    type.Named("ProjectileSingle").Base<Projectile>();
    type.Stored<&ProjectileSingle::speed>("speed");
    type.Stored<&ProjectileSingle::acceleration>("acceleration");
    type.Stored<&ProjectileSingle::moveXCurve>("moveXCurve");
    type.Stored<&ProjectileSingle::moveXMultiplier>("moveXMultiplier");
    type.Stored<&ProjectileSingle::moveYCurve>("moveYCurve");
    type.Stored<&ProjectileSingle::moveYMultiplier>("moveYMultiplier");
    type.Stored<&ProjectileSingle::hitEffect>("hitEffect");
    type.Stored<&ProjectileSingle::hitEffectWithRotation>("hitEffectWithRotation");
    type.Method<&ProjectileSingle::Play>("Play");
    type.Method<&ProjectileSingle::Update>("Update");
}

// The effect is looked up and not stored with the settings; a body without one still flies, as
// Play tests for it.
void ProjectileSingle::OnCreate() {
    effect = GetGameObject().GetComponent<Corvane::EffectControl>();
}

void ProjectileSingle::Play(const Engine::Vector3& scale, const Engine::Ref<Engine::Transform>& newTarget, int newLayer,
                            Callback newHited, Callback newComplete) {
    sourceScale = scale;
    target = newTarget;
    layer = newLayer;
    hited = std::move(newHited);
    complete = std::move(newComplete);
    // The flight starts wherever the body stands now, so the caller has to place it before calling
    // Play.
    startPosition = GetTransform().Position();
    normalPosition = startPosition;
    // A pooled body must not fly to the target of its last use, nor to the origin when it has none.
    targetPosition = target ? target->Position() : startPosition;
    currentSpeed = speed;
    if (effect) {
        effect->Reset();
        effect->Play();
    }
}

void ProjectileSingle::Update() {
    // The body moves only while at least one callback is waiting; once both are taken it rests
    // until the next Play.
    if (!hited && !complete) {
        return;
    }
    // If the target goes away in mid-flight, the body flies on to the last position seen.
    if (target) {
        targetPosition = target->Position();
    }
    const float step = Engine::Time::DeltaTime();
    // Speed is raised before the move: from 5 with acceleration 10, a frame of 0.02 seconds gives
    // 5.2 and a move of 0.104 units.
    currentSpeed += acceleration * step;
    const Engine::Vector3 d = targetPosition - normalPosition;
    const float remaining = glm::length(d);
    const float total = glm::length(targetPosition - startPosition);
    const Engine::Vector3 direction = Engine::Normalized(d);
    const Engine::Vector3 move = direction * (currentSpeed * step);
    // Without a target the goal is the start itself, so both lengths are zero and the flight ends
    // on its first update.
    if (Engine::SqrMagnitude(move) >= Engine::SqrMagnitude(d)) {
        Arrive();
        return;
    }
    normalPosition += move;
    const float t = Corvane::Progress(remaining, total);
    Engine::Transform& node = GetTransform();
    node.SetPosition(normalPosition +
                     Corvane::Swerve(direction, t, moveXCurve, moveXMultiplier, moveYCurve, moveYMultiplier));
    node.LookAt(targetPosition);
}

void ProjectileSingle::Arrive() {
    Engine::Transform& node = GetTransform();
    node.SetPosition(targetPosition);
    if (hitEffect) {
        // Without a dispatcher the hit effect is skipped, but the callbacks below still run.
        if (const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance()) {
            dispatcher->OnProjectileSingleEffect(hitEffect, node.Position(), node.Rotation(), hitEffectWithRotation,
                                                 sourceScale, layer);
        }
    }
    Take(hited);
    Take(complete);
}

void ProjectileMulitiply::Describe(Engine::TypeBuilder<ProjectileMulitiply>& type) {
    type.Named("ProjectileMulitiply").Base<Projectile>();
    type.Stored<&ProjectileMulitiply::projectileObjects>("projectileObjects");
    type.Method<&ProjectileMulitiply::Play>("Play");
}

void ProjectileMulitiply::Play(const Engine::Vector3& scale, const Engine::Ref<Engine::Transform>& newTarget,
                               int newLayer, Callback newHited, Callback newComplete) {
    // `complete` doubles as the busy flag. The new callback is called directly and never stored,
    // so the flights under way keep their target and their own callbacks.
    if (complete) {
        if (newComplete) {
            newComplete();
        }
        return;
    }
    target = newTarget;
    hited = std::move(newHited);
    complete = std::move(newComplete);
    const Engine::Vector3 position = GetTransform().Position();
    targetPosition = target ? target->Position() : position;
    for (Corvane::ProjectileObject& flight : projectileObjects) {
        flight.Play(scale, position, newLayer);
    }
}

void ProjectileMulitiply::OnUpdate() {
    if (!complete) {
        return;
    }
    if (target) {
        targetPosition = target->Position();
    }
    bool done = true;
    for (Corvane::ProjectileObject& flight : projectileObjects) {
        flight.Update(targetPosition);
        if (flight.Playing()) {
            done = false;
        } else if (hited) {
            // Arrived flights come through here on every later frame as well; taking the callback
            // out of its slot is what limits it to the first arrival.
            Take(hited);
        }
        if (!complete) {
            return;  // A callback destroyed or replayed the launcher.
        }
    }
    // With an empty flight list the loop never runs, so the first frame drops `hited` uncalled and
    // completes at once.
    if (done) {
        hited = nullptr;
        Take(complete);
    }
}

}  // namespace Game
