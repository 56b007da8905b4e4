/*
 * Plays an actor's projectiles, hurt effects and hit timing by action name, and passes switches
 * and the target on to the ActorTriggers on the same object. The Play methods look up the data for
 * an action and start coroutines, which take their own copies because the actor may be destroyed
 * while they wait. Those coroutines spawn instances from the shared pool, place and start them,
 * and hand them back when they finish or cannot be used. Callers learn of hits through callbacks,
 * which also run when there is no data for the action, so that damage does not depend on an effect
 * being set up.
 */
#include "game/actors/ActorController.h"

#include <stdexcept>
#include <utility>

#include "assets/pools/GameObjectPool.h"
#include "core/helpers/ObjectHelpers.h"
#include "core/layers/GameLayers.h"
#include "core/logging/LogSystem.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Random.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/Projectile.h"
#include "game/presentation/effects/EffectControl.h"

namespace Game {
namespace {

Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("ActorController");
}

// Throws before any lookup or coroutine starts, with a text such as "ActorController.PlayHurt:
// perHit is nil".
void Require(bool given, const char* member, const char* parameter) {
    if (!given) {
        throw std::invalid_argument(std::string("ActorController.") + member + ": " + parameter + " is nil");
    }
}

// The way back for spawned instances. A coroutine that gives up on an instance calls this itself;
// one that starts it leaves the call to the finish callback, so the instance is freed by one of
// the two and not by both.
void FreeToPool(const Engine::Ref<Engine::GameObject>& instance) {
    Corvane::GameObjectPool::Instance().Free(instance);
}

/// Has the effect's finish give its instance back to the pool, once it has been reset, and starts it. The effect
/// keeps the callback and raises it itself, so its object is alive whenever it runs, and a bare pointer (which
/// needs no allocation) is enough.
void StartPooled(Corvane::EffectControl& effect) {
    // Registered before Play, so the callback is in place by the time the effect can finish.
    effect.WaitFinsh([instance = &effect.GetGameObject()] { FreeToPool(Engine::Ref<Engine::GameObject>(instance)); });
    effect.Play();
}

// Gives the coroutines the base type to await, while they keep the typed pointer to read Instance
// and Error from once the wait is over.
std::shared_ptr<Engine::Waitable> Spawning(const std::shared_ptr<Corvane::WaitSpawnGameObject>& wait) {
    return std::static_pointer_cast<Engine::Waitable>(wait);
}

}  // namespace

void ProjectileData::Describe(Engine::TypeBuilder<ProjectileData>& type) {
    type.Named("ProjectileData");
    type.Stored<&ProjectileData::Action>("Action").ScriptedReadOnly();
    type.Stored<&ProjectileData::HurtPosition>("HurtPosition").ScriptedReadOnly();
    type.Stored<&ProjectileData::Projectile>("Projectile").ScriptedReadOnly();
    type.Stored<&ProjectileData::FromPosition>("FromPosition").ScriptedReadOnly();
}

void HurtData::Describe(Engine::TypeBuilder<HurtData>& type) {
    type.Named("HurtData");
    type.Stored<&HurtData::Action>("Action").ScriptedReadOnly();
    type.Stored<&HurtData::HurtEffect>("HurtEffect").ScriptedReadOnly();
    type.Stored<&HurtData::HurtPosition>("HurtPosition").ScriptedReadOnly();
    type.Stored<&HurtData::HurtRotation>("HurtRotation").ScriptedReadOnly();
    type.Stored<&HurtData::HitCount>("HitCount").ScriptedReadOnly();
    type.Stored<&HurtData::HitInterval>("HitInterval").ScriptedReadOnly();
    type.Stored<&HurtData::HitEffect>("HitEffect").ScriptedReadOnly();
    type.Stored<&HurtData::HitPosition>("HitPosition").ScriptedReadOnly();
    type.Stored<&HurtData::HitRotation>("HitRotation").ScriptedReadOnly();
}

void ActorController::Describe(Engine::TypeBuilder<ActorController>& type) {
    type.Named("ActorController").Base<Engine::Component>();
    type.Stored<&ActorController::projectiles>("projectiles");
    type.Stored<&ActorController::hurts>("hurts");
    type.Stored<&ActorController::areaCollider>("areaCollider");
    type.Stored<&ActorController::beHurtEffecct>("beHurtEffecct").Scripted();
    type.Stored<&ActorController::beHurtPosition>("beHurtPosition").Scripted();
    type.Stored<&ActorController::beHurtAttach>("beHurtAttach").Scripted();
    type.Property<&ActorController::Projectiles>("Projectiles");
    type.Property<&ActorController::Hurts>("Hurts");
    type.Property<&ActorController::Target, &ActorController::SetTarget>("Target");
    type.Property<&ActorController::IsMainRole, &ActorController::SetIsMainRole>("IsMainRole");
    type.Method<&ActorController::EnableEffect>("EnableEffect");
    type.Method<&ActorController::EnableHalt>("EnableHalt");
    type.Method<&ActorController::EnableCameraShake>("EnableCameraShake");
    type.Method<&ActorController::EnableCameraFOV>("EnableCameraFOV");
    type.Method<&ActorController::EnableSceneFade>("EnableSceneFade");
    type.Method<&ActorController::EnableFootsteps>("EnableFootsteps");
    type.Method<&ActorController::StopEffects>("StopEffects");
    type.Method<&ActorController::Blink>("Blink");
    type.Method<&ActorController::PlayProjectile>("PlayProjectile");
    type.Method<&ActorController::PlayHurtShow>("PlayHurtShow");
    type.Method<&ActorController::PlayHurt>("PlayHurt");
    type.Method<&ActorController::PlayBeHurt>("PlayBeHurt");
}

void ActorController::OnCreate() {
    // The component is optional. The forwarding methods below test for it and do nothing when it
    // is absent.
    actorTriggers = GetGameObject().GetComponent<ActorTriggers>();
}

void ActorController::SetTarget(const Engine::Ref<Engine::Transform>& node) {
    target = node;
    if (actorTriggers) {
        actorTriggers->SetTarget(node);
    }
}

void ActorController::SetIsMainRole(bool value) {
    // A repeated value returns early and does not set the layer again, so a layer changed
    // elsewhere in the meantime stays as it is.
    if (value == isMainRole) {
        return;
    }
    isMainRole = value;
    if (areaCollider) {
        areaCollider->GetGameObject().SetLayer(value ? Game::GameLayers::MainRole() : 0);
    }
}

// Also steers PlayProjectile, which reads this switch back from the triggers and skips the
// projectile while it is off.
void ActorController::EnableEffect(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableEffect(value);
    }
}

void ActorController::EnableHalt(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableHalt(value);
    }
}

void ActorController::EnableCameraShake(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableCameraShake(value);
    }
}

void ActorController::EnableCameraFOV(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableCameraFOV(value);
    }
}

void ActorController::EnableSceneFade(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableSceneFade(value);
    }
}

void ActorController::EnableFootsteps(bool value) {
    if (actorTriggers) {
        actorTriggers->SetEnableFootsteps(value);
    }
}

// Forwards to the triggers and touches nothing else: this class keeps no list of the pooled
// effects it started, and those go back through their own finish callbacks.
void ActorController::StopEffects() {
    if (actorTriggers) {
        actorTriggers->StopEffects();
    }
}

// The first entry with the action wins, and later duplicates are ignored. The pointer leads into
// the hurts vector and holds only while that vector is unchanged, which is why the coroutines
// receive a copy of the entry.
const HurtData* ActorController::FindHurt(const std::string& action) const {
    for (const HurtData& data : hurts) {
        if (data.Action == action) {
            return &data;
        }
    }
    return nullptr;
}

// Puts the effect at the node, turned like the node or, for HitDirection, along the line from this
// actor to it.
void ActorController::Place(const HurtData& data, Engine::Transform& effect, const Engine::Transform& node) const {
    Engine::Quaternion rotation = node.Rotation();
    if (data.HurtRotation == HurtRotationEnum::HitDirection) {
        Engine::Vector3 direction = node.Position() - GetTransform().Position();
        // Dropping the height keeps the effect level when the two stand at different heights: from
        // (0, 0, 0) to (3, 2, 4) the direction becomes (3, 0, 4).
        direction.y = 0.0f;
        rotation = Engine::LookRotation(direction);
    }
    effect.SetPositionAndRotation(node.Position(), rotation);
}

// ---- Projectiles --------------------------------------------------------------------------------------------------

void ActorController::PlayProjectile(const std::string& action, const Engine::Ref<Engine::Transform>& /*root*/,
                                     const Engine::Ref<Engine::Transform>& hurtPoint, Hited hited) {
    const ProjectileData* found = nullptr;
    for (const ProjectileData& data : projectiles) {
        // An entry without a projectile asset is passed over, so a later entry for the same action
        // can still be used.
        if (data.Action == action && !data.Projectile.IsEmpty()) {
            found = &data;
            break;
        }
    }
    // With nothing to fly, the hit counts as landed at once and the caller's flow goes on.
    if (!found) {
        if (hited) {
            hited();
        }
        return;
    }
    // Without a triggers component nothing switches the effects off.
    if (actorTriggers && !actorTriggers->EnableEffect()) {
        // With effects off nothing is spawned, but the hit is still reported after a fixed delay
        // instead of at once.
        Corvane::Scheduler::RunCoroutine(PlayProjectileWithoutEffect(*this, std::move(hited)));
        return;
    }
    // The start point is fixed now, since the spawn may take a while and the actor may move or be
    // gone by then. Without a FromPosition the projectile starts at the actor itself.
    const Engine::Vector3 from = found->FromPosition ? found->FromPosition->Position() : GetTransform().Position();
    Corvane::Scheduler::RunCoroutine(PlayProjectileWithEffect(*this, *found, hurtPoint, from, std::move(hited)));
}

Engine::Routine ActorController::PlayProjectileWithoutEffect(Engine::Ref<ActorController> self, Hited hited) {
    co_await Engine::Seconds{kHitedWithoutEffect};
    // The actor may have been destroyed during the wait, and in that case the hit is dropped.
    if (self && hited) {
        hited();
    }
}

// Spawns the projectile, sets it up and lets it fly. If the spawn or the component lookup fails,
// hited is called right away; otherwise it is handed to the projectile.
Engine::Routine ActorController::PlayProjectileWithEffect(Engine::Ref<ActorController> self, ProjectileData data,
                                                          Engine::Ref<Engine::Transform> hurtPoint,
                                                          Engine::Vector3 from, Hited hited) {
    const auto wait = Corvane::GameObjectPool::Instance().SpawnAsset(data.Projectile);
    co_await Spawning(wait);
    const Engine::Ref<Engine::GameObject> instance = wait->Instance();
    // Tested before self is used below. The instance may have arrived although the actor is gone,
    // so it goes back to the pool, and hited is not called.
    if (!self) {
        if (instance) {
            FreeToPool(instance);
        }
        co_return;
    }
    // Logs the pool's error, or a fixed text when the spawn gave neither an error nor an instance.
    if (!wait->Error().empty() || !instance) {
        Log().LogError("[ActorController] {0}",
                       wait->Error().empty() ? "the projectile could not be spawned" : wait->Error());
        if (hited) {
            hited();
        }
        co_return;
    }
    const Engine::Ref<Projectile> projectile = instance->GetComponent<Projectile>();
    if (!projectile) {
        // The damage flow of the scripts must go on, and the instance must not be lost to the pool.
        Log().LogError("[ActorController] {0} has no Projectile on its root", data.Projectile.ToString());
        FreeToPool(instance);
        if (hited) {
            hited();
        }
        co_return;
    }
    // Scale and layer are read after the wait, so unlike the start point they are the actor's
    // current ones. LossyScale includes the parents: an actor of scale 1 under a parent of scale 2
    // gives 2, which suits a projectile that is not made a child of the actor.
    const Engine::Vector3 scale = self->GetTransform().LossyScale();
    const int layer = self->GetGameObject().Layer();
    Engine::Transform& node = instance->GetTransform();
    node.SetPosition(from);
    node.SetLocalScale(scale);
    Corvane::GameObjectExtensions::SetLayerRecursively(*instance, layer);
    // The projectile keeps its completion and calls it from its own update, while its object is alive.
    projectile->Play(scale, hurtPoint, layer, std::move(hited),
                     [object = instance.Get()] { FreeToPool(Engine::Ref<Engine::GameObject>(object)); });
}

// ---- Hurt and hits ------------------------------------------------------------------------------------------------

void ActorController::PlayHurtShow(const std::string& skillAction, const Engine::Ref<Engine::Transform>& root,
                                   const Engine::Ref<Engine::Transform>& hurtPoint, PerHit perHit) {
    Require(static_cast<bool>(perHit), "PlayHurtShow", "perHit");
    // perHit runs at least once on the paths that start no hit chain: with no data, or with a
    // HitCount of 0 or less, it is called once before this method returns.
    const HurtData* found = FindHurt(skillAction);
    if (!found) {
        perHit();
        return;
    }
    // The hurt effect plays once per call and runs beside the hit chain. Neither waits for the
    // other, and a failed hurt effect does not hold back perHit.
    if (!found->HurtEffect.IsEmpty()) {
        Corvane::Scheduler::RunCoroutine(PlayHurtEffect(*this, *found, root, hurtPoint));
    }
    if (found->HitCount <= 0) {
        perHit();
        return;
    }
    Corvane::Scheduler::RunCoroutine(PlayHitEffect(*this, *found, root, hurtPoint, std::move(perHit)));
}

Engine::Routine ActorController::PlayHurtEffect(Engine::Ref<ActorController> self, HurtData data,
                                                Engine::Ref<Engine::Transform> root,
                                                Engine::Ref<Engine::Transform> hurtPoint) {
    const auto wait = Corvane::GameObjectPool::Instance().SpawnAsset(data.HurtEffect);
    co_await Spawning(wait);
    const Engine::Ref<Engine::GameObject> instance = wait->Instance();
    if (!instance) {
        if (!wait->Error().empty()) {
            Log().LogError("[ActorController] {0}", wait->Error());
        }
        co_return;
    }
    // The node is picked after the spawn. The test below covers it together with the actor and the
    // effect, since each of them may be missing by now, and the instance is then freed unused.
    const Engine::Ref<Engine::Transform> node = data.HurtPosition == HurtPositionEnum::HurtPoint ? hurtPoint : root;
    const Engine::Ref<Corvane::EffectControl> effect = instance->GetComponent<Corvane::EffectControl>();
    if (!self || !effect || !node) {
        FreeToPool(instance);
        co_return;
    }
    // A pooled instance may have played before, so it is reset first, then placed, and started
    // last.
    effect->Reset();
    self->Place(data, effect->GetTransform(), *node);
    StartPooled(*effect);
}

// Runs the hits one after another, and each is reported through perHit once its effect has
// started. With 3 hits, an interval of 0.2 s and no hit effect, the calls come at about 0, 0.2 and
// 0.4 s; with an effect, the time each spawn takes is added to the spacing.
Engine::Routine ActorController::PlayHitEffect(Engine::Ref<ActorController> self, HurtData data,
                                               Engine::Ref<Engine::Transform> root,
                                               Engine::Ref<Engine::Transform> hurtPoint, PerHit perHit) {
    for (int hit = 0; hit < data.HitCount; ++hit) {
        if (!data.HitEffect.IsEmpty()) {
            const auto wait = Corvane::GameObjectPool::Instance().SpawnAsset(data.HitEffect);
            co_await Spawning(wait);
            const Engine::Ref<Engine::GameObject> instance = wait->Instance();
            if (!instance) {
                // A failed spawn ends the chain; there is nothing to free.
                Log().LogError("[ActorController] {0}",
                               wait->Error().empty() ? "the hit effect could not be spawned" : wait->Error());
                co_return;
            }
            const Engine::Ref<Corvane::EffectControl> effect = instance->GetComponent<Corvane::EffectControl>();
            const Engine::Ref<Engine::Transform> node =
                data.HurtPosition == HurtPositionEnum::HurtPoint ? hurtPoint : root;
            // Losing either node ends the chain, whichever of the two the data picks. The
            // remaining hits are then not reported.
            if (!self || !effect || !root || !hurtPoint) {
                FreeToPool(instance);
                co_return;
            }
            effect->Reset();
            self->Place(data, effect->GetTransform(), *node);
            StartPooled(*effect);
        } else if (!self) {
            // Without an effect to place, the nodes do not matter and the chain depends on the
            // actor alone.
            co_return;
        }
        perHit();
        co_await Engine::Seconds{data.HitInterval};
    }
}

void ActorController::PlayHurt(const std::string& skillAction, PerHitShare perHit) {
    Require(static_cast<bool>(perHit), "PlayHurt", "perHit");
    const HurtData* found = FindHurt(skillAction);
    // Without hits to spread the damage over, the whole of it is reported as a single share of 1.
    if (!found || found->HitCount <= 0) {
        perHit(1.0f);
        return;
    }
    Corvane::Scheduler::RunCoroutine(PlayHit(*this, *found, std::move(perHit)));
}

// Splits the damage into random shares that add up to about 1. Weights of 20, 30 and 50, for
// example, give 0.2, 0.3 and 0.5. HitCount must be above 0, which PlayHurt checks before starting
// this; a negative count would turn into a huge vector size.
Engine::Routine ActorController::PlayHit(Engine::Ref<ActorController> self, HurtData data, PerHitShare perHit) {
    std::vector<int> weights(static_cast<size_t>(data.HitCount));
    int sum = 0;
    // The weights are all drawn before the first hit, because even the first share needs the full
    // sum.
    for (int& weight : weights) {
        weight = Engine::Random::Shared().Range(kMinHitWeight, kMaxHitWeight);
        sum += weight;
    }
    for (const int weight : weights) {
        perHit(static_cast<float>(weight) / static_cast<float>(sum));
        co_await Engine::Seconds{data.HitInterval};
        // Once the actor is gone the remaining shares are not reported, so the shares handed out
        // then total less than 1.
        if (!self) {
            co_return;
        }
    }
}

// ---- Be-hurt ------------------------------------------------------------------------------------------------------

void ActorController::PlayBeHurt() {
    if (beHurtEffecct.IsEmpty()) {
        return;
    }
    // The three fields are copied into the routine here, so a script that changes them later
    // affects the next call and not the effect already being spawned.
    StartRoutine(PlayBeHitEffect(*this, beHurtEffecct, beHurtPosition, beHurtAttach));
}

Engine::Routine ActorController::PlayBeHitEffect(Engine::Ref<ActorController> self, Corvane::AssetID asset,
                                                 Engine::Ref<Engine::Transform> position, bool attach) {
    // Falls back to the actor's own node. This is the one use of self in the routine; after the
    // wait it works with node instead.
    const Engine::Ref<Engine::Transform> node =
        position ? position : Engine::Ref<Engine::Transform>(&self->GetTransform());
    const auto wait = Corvane::GameObjectPool::Instance().SpawnAsset(asset);
    co_await Spawning(wait);
    const Engine::Ref<Engine::GameObject> instance = wait->Instance();
    if (!instance) {
        if (!wait->Error().empty()) {
            Log().LogError("[ActorController] {0}", wait->Error());
        }
        co_return;
    }
    const Engine::Ref<Corvane::EffectControl> effect = instance->GetComponent<Corvane::EffectControl>();
    // The node may have been destroyed during the spawn, so it is tested again before use, and the
    // instance goes back to the pool if it is gone.
    if (!effect || !node) {
        FreeToPool(instance);
        co_return;
    }
    effect->Reset();
    Engine::Transform& placed = effect->GetTransform();
    // An attached effect becomes a child of the node and moves along with it; otherwise it takes
    // the node's place and rotation once and stays there while the actor moves on.
    if (attach) {
        placed.SetParent(node, false);
    } else {
        placed.SetPositionAndRotation(node->Position(), node->Rotation());
    }
    StartPooled(*effect);
}

}  // namespace Game
