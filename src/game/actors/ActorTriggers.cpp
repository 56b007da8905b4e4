/*
 * Answers an actor's animation events with effects, sounds, footsteps, time halts and scene tints.
 * ActorTriggers::OnCreate binds each record to an event name; the event reaches OnAnimatorEvent,
 * which picks the target, waits out the delay and calls OnEventTriggered. Listeners and coroutines
 * hold owner, list and index instead of a record's address, so the lists must keep their order
 * after OnCreate. Halts and tints also need frame steps: MarkBusy enters their actor in a shared
 * list that StepBusy works through. The sound count, the tint flag and the time scale are common
 * to all actors.
 */
#include "game/actors/ActorTriggers.h"

#include <cmath>
#include <utility>

#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PrefabPool.h"
#include "audio/AudioControllers.h"
#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "core/helpers/ObjectHelpers.h"
#include "core/layers/GameLayers.h"
#include "core/logging/LogSystem.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/actors/ActorController.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/actors/CameraFollow.h"
#include "game/presentation/effects/EffectControl.h"
#include "game/presentation/ground/Footprint.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "render/environment/atmosphere/VerticalFog.h"
#include "render/environment/scene/SceneRenderers.h"

namespace Game {
namespace {

/// What all actors' triggers share: the sounds of non-main actors playing now, and whether a tint runs.
struct SharedTriggerState {
    // Raised and lowered by CountSoundUntilFinished; the main actor's sounds bypass it.
    int curSoundCount = 0;
    // One flag for all actors, because a tint recolours every registered scene renderer and two at
    // once would overwrite each other.
    bool isFading = false;
};

/// The ids of the tint's colours, interned once for the running engine.
struct TintKeys {
    int mainColor = Engine::Shader::PropertyToID("_MainColor");
    int tintColor = Engine::Shader::PropertyToID("_TintColor");
};

SharedTriggerState& Shared() {
    return Engine::Service<SharedTriggerState>();
}

Corvane::Logger& EffectLogger() {
    return Corvane::LogSystem::GetLogger("ActorTriggerEffect");
}

Corvane::Logger& SoundLogger() {
    return Corvane::LogSystem::GetLogger("ActorSoundTrigger");
}

/// Facing along the line from `from` to `to`, kept level; no turn when they are level-aligned.
Engine::Quaternion LevelLook(const Engine::Vector3& from, const Engine::Vector3& to) {
    Engine::Vector3 direction = to - from;
    // From (0, 0, 0) to (3, 5, 0) the direction becomes (3, 0, 0), so the effect turns towards the
    // node without tilting up.
    direction.y = 0.0f;
    return Engine::LookRotation(direction);
}

// Everything is passed by value because the coroutine outlives the event that started it. The
// record is looked up again after the wait, since its address may no longer hold.
Engine::Routine DelayedReaction(Engine::Ref<ActorTriggers> owner, TriggerList list, size_t index, float delay,
                                Engine::Ref<Engine::Transform> source, Engine::Ref<Engine::Transform> target,
                                Engine::AnimatorStateInfo stateInfo) {
    co_await Engine::Seconds{delay};
    // An actor that was destroyed or hidden during the delay no longer reacts. The target is not
    // tested here and may have gone; the reactions that use it check it themselves.
    if (!owner || !source || !source->GetGameObject().ActiveInHierarchy()) {
        co_return;
    }
    if (ActorTriggerBase* trigger = owner->Find(list, index)) {
        trigger->OnEventTriggered(source, target, stateInfo);
    }
}

// Holds the player until the sound ends, so that each raise of the count is matched by one
// lowering. The count rises when playing starts, so a sound that is still loading is not in it.
Engine::Routine CountSoundUntilFinished(std::shared_ptr<Corvane::IAudioPlayer> player) {
    ++Shared().curSoundCount;
    co_await player->WaitFinish();
    --Shared().curSoundCount;
}

// Registers the inherited settings on the builder of the concrete trigger type; the base's own
// Describe gives only its name. A new trigger type has to call this too.
template <class Trigger>
void DescribeBase(Engine::TypeBuilder<Trigger>& type) {
    type.template Stored<&Trigger::eventName>("eventName");
    type.template Stored<&Trigger::delay>("delay");
    type.template Stored<&Trigger::enabled>("enabled");
}

}  // namespace

// ---- The base -----------------------------------------------------------------------------------------------------

void ActorTriggerBase::Describe(Engine::TypeBuilder<ActorTriggerBase>& type) {
    type.Named("ActorTriggerBase");
}

// Copies the settings alone. The subscription, the owner and the place in the list belong to the
// record they were made for, so a copy hears no event until Init binds it.
ActorTriggerBase::ActorTriggerBase(const ActorTriggerBase& other)
    : eventName(other.eventName), delay(other.delay), enabled(other.enabled) {}

// The record assigned to keeps its own binding, and thus goes on listening for the event name it
// was bound with, even if eventName changes here.
ActorTriggerBase& ActorTriggerBase::operator=(const ActorTriggerBase& other) {
    eventName = other.eventName;
    delay = other.delay;
    enabled = other.enabled;
    return *this;
}

ActorTriggerBase::~ActorTriggerBase() {
    // Covers a record that is dropped from its list without a call to Destroy.
    signalHandle.Dispose();
}

// Null until Init has run.
Engine::GameObject* ActorTriggerBase::Actor() const {
    return transform ? &transform->GetGameObject() : nullptr;
}

// Binds the record to its event. The list and index must name the record's real place, because the
// listener finds it by them. The target provider is kept as a plain pointer and must outlive the
// binding; ActorTriggers passes itself.
void ActorTriggerBase::Init(ActorTriggers& triggers, Corvane::AnimatorEventDispatcher& dispatcher,
                            IActorTarget& targetProvider, TriggerList inList, size_t at) {
    actorTriggers = &triggers;
    owner = Engine::Ref<ActorTriggers>(&triggers);
    transform = Engine::Ref<Engine::Transform>(&dispatcher.GetTransform());
    target = &targetProvider;
    list = inList;
    index = at;
    // A second Init replaces the old subscription; with both alive the trigger would react twice
    // to one event.
    signalHandle.Dispose();
    // The listener finds the trigger through its owner, so that it never reaches a record that is gone.
    signalHandle = dispatcher.ListenEvent(
        eventName, [owner = owner, inList, at](const std::string& /*param*/, Engine::AnimatorStateInfo stateInfo) {
            if (owner) {
                if (ActorTriggerBase* trigger = owner->Find(inList, at)) {
                    trigger->OnAnimatorEvent(stateInfo);
                }
            }
        });
}

void ActorTriggerBase::Destroy() {
    signalHandle.Dispose();
    // The emptied handle leaves the destructor nothing of the old subscription to release.
    signalHandle = {};
}

// Halts and tints bring their own Update without the test of enabled, so that one already begun
// still comes to its end.
void ActorTriggerBase::Update() {
    if (enabled) {
        UpdateTrigger();
    }
}

// Runs the reaction at once, or starts a coroutine for it when there is a delay. The enabled
// switch is read here and not again after the delay, so switching a trigger off does not recall a
// reaction already waiting.
void ActorTriggerBase::OnAnimatorEvent(const Engine::AnimatorStateInfo& stateInfo) {
    if (!enabled || !owner) {
        return;
    }
    // The target is taken at the moment of the event; a change of target during the delay does not
    // redirect the reaction.
    const Engine::Ref<Engine::Transform> aimed = target ? target->Target() : nullptr;
    if (delay <= 0.0f) {
        OnEventTriggered(transform, aimed, stateInfo);
        return;
    }
    Corvane::Scheduler::RunCoroutine(DelayedReaction(owner, list, index, delay, transform, aimed, stateInfo));
}

// ---- Effects ------------------------------------------------------------------------------------------------------

void ActorTriggerEffect::Describe(Engine::TypeBuilder<ActorTriggerEffect>& type) {
    type.Named("ActorTriggerEffect").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerEffect::effectAsset>("effectAsset");
    type.Stored<&ActorTriggerEffect::playAtTarget>("playAtTarget");
    type.Stored<&ActorTriggerEffect::referenceNode>("referenceNode");
    type.Stored<&ActorTriggerEffect::isAttach>("isAttach");
    type.Stored<&ActorTriggerEffect::isRotation>("isRotation");
    type.Stored<&ActorTriggerEffect::stopEvent>("stopEvent");
}

// Adds a second subscription, for the event that ends the effects. It needs no list tag, since
// this trigger type lives in the owner's effects, and it acts without delay and whatever the
// enabled switch says.
void ActorTriggerEffect::Init(ActorTriggers& triggers, Corvane::AnimatorEventDispatcher& dispatcher,
                              IActorTarget& targetProvider, TriggerList inList, size_t at) {
    ActorTriggerBase::Init(triggers, dispatcher, targetProvider, inList, at);
    stopHandle.Dispose();
    stopHandle = dispatcher.ListenEvent(stopEvent, [owner = owner, at](const std::string&, Engine::AnimatorStateInfo) {
        if (owner && at < owner->effects.size()) {
            owner->effects[at].StopEffects();
        }
    });
}

// Both subscriptions have to go, or the stop event would go on calling its listener.
void ActorTriggerEffect::Destroy() {
    ActorTriggerBase::Destroy();
    stopHandle.Dispose();
    stopHandle = {};
}

void ActorTriggerEffect::OnEventTriggered(const Engine::Ref<Engine::Transform>& source,
                                          const Engine::Ref<Engine::Transform>& aimed,
                                          const Engine::AnimatorStateInfo& stateInfo) {
    if (effectAsset.IsEmpty()) {
        EffectLogger().LogWarning("Missing effect trigger's prefab.");
        return;
    }
    // The effect appears at the target, or else at the reference node, or else at the actor. The
    // deliverer is the end it comes from and serves Place for the facing. Without playAtTarget
    // both are the same node.
    const Engine::Ref<Engine::Transform> node = playAtTarget ? aimed : (referenceNode ? referenceNode : source);
    const Engine::Ref<Engine::Transform> deliverer = referenceNode ? referenceNode : source;
    // With playAtTarget and no target there is no node, and the event passes without an effect or
    // a warning.
    if (!node || !deliverer) {
        return;
    }
    Corvane::Scheduler::RunCoroutine(Spawn(owner, index, node, deliverer, stateInfo.speedMultiplier));
}

// Takes an instance from the pool, which may need a load, and starts it on the node. From the
// moment an instance is there, each way out must give it back to the pool, either here or in the
// finish callback.
Engine::Routine ActorTriggerEffect::Spawn(Engine::Ref<ActorTriggers> owner, size_t index,
                                          Engine::Ref<Engine::Transform> node, Engine::Ref<Engine::Transform> deliverer,
                                          float speed) {
    // Copied before the wait, so that the messages after it do not depend on the owner still being
    // there.
    const Corvane::AssetID asset = owner->effects[index].effectAsset;
    const auto wait = Corvane::GameObjectPool::Instance().SpawnAsset(asset);
    co_await std::static_pointer_cast<Engine::Waitable>(wait);
    if (!wait->Error().empty()) {
        EffectLogger().LogWarning("Load prefab {0} failed: {1}.", asset.ToString(), wait->Error());
        co_return;
    }
    const Engine::Ref<Engine::GameObject> instance = wait->Instance();
    if (!instance) {
        EffectLogger().LogWarning("The prefab {0} get instance from pool failed.", asset.ToString());
        co_return;
    }
    // The actor or the nodes may have gone while the effect loaded.
    if (!owner || index >= owner->effects.size() || !node || !deliverer) {
        Corvane::GameObjectPool::Instance().Free(instance);
        co_return;
    }
    // This reference is taken after the last wait and stays good to the end; one taken before the
    // wait could point at a record that is gone.
    ActorTriggerEffect& trigger = owner->effects[index];
    // The instance comes with the layer of its prefab or its last user; with the actor's layer,
    // cameras that show or leave out the actor treat the effect alike.
    Corvane::GameObjectExtensions::SetLayerRecursively(*instance, owner->GetGameObject().Layer());
    const Engine::Ref<Corvane::EffectControl> effect = instance->GetComponent<Corvane::EffectControl>();
    if (!effect) {
        EffectLogger().LogWarning("The prefab {0} does not has EffectControl.", asset.ToString());
        Corvane::GameObjectPool::Instance().Free(instance);
        co_return;
    }
    trigger.Place(*effect, *node, *deliverer);
    // Listed so that StopEffects can reach it while it plays; the callback below takes it out
    // again.
    trigger.effects.push_back(effect);
    // A pooled instance may still carry the state of its last run.
    effect->Reset();
    // Set before Play, so that even an effect that ends at once is returned. The instance goes
    // back to the pool whether or not the owner still exists; only the list entry depends on the
    // owner.
    effect->WaitFinsh([owner, index, effect, instance] {
        if (owner && index < owner->effects.size()) {
            owner->effects[index].effects.remove(effect);
        }
        Corvane::GameObjectPool::Instance().Free(instance);
    });
    // The effect runs at the speed of the animation state that fired the event, so the two stay in
    // step.
    effect->SetPlaybackSpeed(speed);
    effect->Play();
}

// Unattached, the effect takes the node's world pose once and does not follow it. Attached, it
// becomes a child and moves along; isRotation counts only in that case.
void ActorTriggerEffect::Place(Corvane::EffectControl& effect, Engine::Transform& node,
                               Engine::Transform& deliverer) const {
    Engine::Transform& placed = effect.GetTransform();
    if (!isAttach) {
        placed.SetPositionAndRotation(node.Position(), node.Rotation());
        placed.SetLocalScale(node.LossyScale());
        return;
    }
    placed.SetParent(Engine::Ref<Engine::Transform>(&node), true);
    if (isRotation) {
        // Faces away from the deliverer, as a hit coming from there would. If both are the same
        // node the line has no length and LevelLook gives no turn.
        placed.SetPositionAndRotation(node.Position(), LevelLook(deliverer.Position(), node.Position()));
    } else {
        // Under the new parent, zero position and no rotation put the effect exactly on the node.
        placed.SetLocalPosition(Engine::kZero);
        placed.SetLocalRotation(Engine::kNoRotation);
    }
    placed.SetLocalScale(node.LocalScale());
}

void ActorTriggerEffect::StopEffects() {
    // Stopping only starts the fade-out; each effect leaves the list when it finishes.
    const std::list<Engine::Ref<Corvane::EffectControl>> playing = effects;
    // Walks a copy because the finish callback removes entries from effects; if Stop ended an
    // effect at once, a loop over the member would lose its place.
    for (const Engine::Ref<Corvane::EffectControl>& effect : playing) {
        if (effect) {
            effect->Stop();
        }
    }
}

// ---- Sounds -------------------------------------------------------------------------------------------------------

void ActorTriggerSound::Describe(Engine::TypeBuilder<ActorTriggerSound>& type) {
    type.Named("ActorTriggerSound").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerSound::audioAsset>("audioAsset");
}

int ActorTriggerSound::CurSoundCount() {
    return Shared().curSoundCount;
}

// The main actor's sounds play without a limit. For the others a shared count keeps crowds quiet:
// with 0 or 1 counted the sound is loaded, with 2 it is dropped.
void ActorTriggerSound::OnEventTriggered(const Engine::Ref<Engine::Transform>& source,
                                         const Engine::Ref<Engine::Transform>& /*target*/,
                                         const Engine::AnimatorStateInfo& /*stateInfo*/) {
    if (audioAsset.IsEmpty()) {
        SoundLogger().LogWarning("Missing audio trigger's prefab.");
        return;
    }
    if (!source) {
        return;
    }
    // An actor without a controller is treated as a non-main one.
    const Engine::Ref<ActorController> controller = source->GetGameObject().GetComponent<ActorController>();
    if (controller && controller->IsMainRole()) {
        Corvane::AudioManager::PlayAndForget(audioAsset, source);
        return;
    }
    if (Shared().curSoundCount > 1) {
        return;
    }
    // The callback may run after this call has returned, so it captures the source by value and
    // uses nothing of the trigger.
    Corvane::ScriptablePool::Instance().Load(audioAsset, [source](Engine::Ref<Engine::Object> loaded) {
        if (!loaded) {
            SoundLogger().LogWarning("Not correct audioAsset");
            return;
        }
        const Engine::Ref<Corvane::AudioItem> item(dynamic_cast<Corvane::AudioItem*>(loaded.Get()));
        if (!item) {
            SoundLogger().LogWarning("Cannot convert audioAsset");
            return;
        }
        const std::shared_ptr<Corvane::IAudioPlayer> player = Corvane::AudioManager::Play(item, source);
        // Matches the Load above; the count afterwards needs the player, not the item.
        Corvane::ScriptablePool::Instance().Free(item, false);
        Corvane::Scheduler::RunCoroutine(CountSoundUntilFinished(player));
    });
}

// ---- Footsteps ----------------------------------------------------------------------------------------------------

void ActorTriggerFootstep::Describe(Engine::TypeBuilder<ActorTriggerFootstep>& type) {
    type.Named("ActorTriggerFootstep").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerFootstep::footNode>("footNode");
    type.Stored<&ActorTriggerFootstep::footprint>("footprint");
    type.Stored<&ActorTriggerFootstep::footsetpDust>("footsetpDust");
    type.Stored<&ActorTriggerFootstep::audioAsset>("audioAsset");
}

// Sound, dust and print are independent: each is left out when its own asset or node is not set,
// and the others still happen. Only the sound can do without a foot node, as it falls back to the
// actor.
void ActorTriggerFootstep::OnEventTriggered(const Engine::Ref<Engine::Transform>& source,
                                            const Engine::Ref<Engine::Transform>& /*target*/,
                                            const Engine::AnimatorStateInfo& /*stateInfo*/) {
    if (!audioAsset.IsEmpty()) {
        Corvane::AudioManager::PlayAndForget(audioAsset, footNode ? footNode : source);
    }
    if (footsetpDust && footNode) {
        if (const Engine::Ref<Corvane::EffectControl> dust = Corvane::GameObjectPool::Instance().Spawn(footsetpDust)) {
            if (owner) {
                Corvane::GameObjectExtensions::SetLayerRecursively(dust->GetGameObject(),
                                                                   owner->GetGameObject().Layer());
            }
            Engine::Transform& placed = dust->GetTransform();
            placed.SetPositionAndRotation(footNode->Position(), footNode->Rotation());
            placed.SetLocalScale(footNode->LossyScale());
            // Same order as for the trigger effects: clear the pooled state, register the return
            // to the pool, then play.
            dust->Reset();
            const Engine::Ref<Engine::GameObject> instance(&dust->GetGameObject());
            dust->WaitFinsh([instance] { Corvane::GameObjectPool::Instance().Free(instance); });
            dust->Play();
        }
    }
    if (footNode && footprint && source) {
        Engine::RaycastHit hit;
        // The print belongs on the ground and not at the foot, so the hit point of a ray straight
        // down is used. Only the walkable layer counts, and without a hit there is no print.
        if (Engine::Physics::Raycast(footNode->Position(), Engine::kDown, hit, Engine::kInfinity,
                                     1 << Game::GameLayers::Walkable())) {
            // The actor's axes turn the print along its heading, not along the momentary pose of
            // the foot.
            Corvane::FootprintManager::Instance().AddFootprint(footprint, hit.point, source->Forward(),
                                                               source->Right());
        }
    }
}

// ---- Halts --------------------------------------------------------------------------------------------------------

void ActorTriggerHalt::Describe(Engine::TypeBuilder<ActorTriggerHalt>& type) {
    type.Named("ActorTriggerHalt").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerHalt::haltTime>("haltTime");
    type.Stored<&ActorTriggerHalt::slowDown>("slowDown");
}

// Slows or stops game time for haltTime seconds. A second event while the halt runs starts the
// time over, it does not add to it.
void ActorTriggerHalt::OnEventTriggered(const Engine::Ref<Engine::Transform>& /*source*/,
                                        const Engine::Ref<Engine::Transform>& /*target*/,
                                        const Engine::AnimatorStateInfo& /*stateInfo*/) {
    // Written as a negation so that a NaN is turned away together with 0 and negative times.
    if (!(haltTime > 0.0f)) {
        return;
    }
    // The negated test catches NaN and negative scales, the others infinity. A scale of 0 is
    // allowed and freezes the game; an infinite halt would never end.
    if (!(slowDown >= 0.0f) || !std::isfinite(slowDown) || !std::isfinite(haltTime)) {
        Corvane::LogSystem::GetLogger("ActorTriggerHalt")
            .LogError("[ActorTriggerHalt] {0}: the time scale {1} cannot be used for a halt of {2} s", eventName,
                      slowDown, haltTime);
        return;
    }
    leftTime = haltTime;
    Engine::Time::SetTimeScale(slowDown);
    // Without this entry no one would call Update, and the time scale would stay changed.
    if (owner) {
        owner->MarkBusy();
    }
}

// Counts in unscaled time, because at a scale of 0 scaled time stands still and the halt would
// never end. A halt of 0.1 s at 0.016 s a frame has 0.004 s left after six frames and ends in the
// seventh.
void ActorTriggerHalt::Update() {
    if (leftTime <= 0.0f) {
        return;
    }
    leftTime -= Engine::Time::UnscaledDeltaTime();
    if (leftTime <= 0.0f) {
        Reset();
    }
}

void ActorTriggerHalt::Reset() {
    // Normal speed is written as 1; a scale that was set before the halt is not remembered.
    Engine::Time::SetTimeScale(1.0f);
    leftTime = -1.0f;
}

// ---- Scene tint ---------------------------------------------------------------------------------------------------

void ActorTriggerSceneFade::Describe(Engine::TypeBuilder<ActorTriggerSceneFade>& type) {
    type.Named("ActorTriggerSceneFade").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerSceneFade::color>("color");
    type.Stored<&ActorTriggerSceneFade::fadeIn>("fadeIn");
    type.Stored<&ActorTriggerSceneFade::hold>("hold");
    type.Stored<&ActorTriggerSceneFade::fadeOut>("fadeOut");
}

bool ActorTriggerSceneFade::IsFading() {
    return Shared().isFading;
}

// Starts the tint unless one is running on any actor; an event that comes too early is dropped,
// not queued.
void ActorTriggerSceneFade::OnEventTriggered(const Engine::Ref<Engine::Transform>& /*source*/,
                                             const Engine::Ref<Engine::Transform>& /*target*/,
                                             const Engine::AnimatorStateInfo& /*stateInfo*/) {
    if (Shared().isFading) {
        return;
    }
    Shared().isFading = true;
    // Each phase has a timer: 0 or more means still to do, -1 done. With all three at 0, Update
    // takes them in the order fade in, hold, fade out.
    fadeInTime = 0.0f;
    holdTime = 0.0f;
    fadeOutTime = 0.0f;
    // White is the neutral colour from which the tint starts and to which it returns.
    fadeColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    TintOn();
    if (owner) {
        owner->MarkBusy();
    }
}

// Remembers the fog's colour and switches the tint colours on in the scene's renderers. Without a
// main camera it changes nothing, while the timers of the tint still run.
void ActorTriggerSceneFade::TintOn() {
    // Cleared first, so that a fog from an earlier tint is not recoloured when this one finds
    // none.
    verticalFog = nullptr;
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera) {
        return;
    }
    verticalFog = camera->GetGameObject().GetComponent<Corvane::VerticalFog>();
    if (verticalFog) {
        verticalFogColor = verticalFog->Color();
    }
    for (SceneRenderers* group : SceneRenderers::Instances()) {
        for (const Engine::Ref<Corvane::CorvaneRenderer>& renderer : group->Renderers()) {
            if (renderer) {
                renderer->SetKeyword(kMainColorBit);
                renderer->SetKeyword(kTintColorBit);
            }
        }
    }
}

// Puts the fog's colour back and removes the tint from the renderers registered now, which need
// not be the ones TintOn met. Clearing the property block drops everything in it, not just the two
// tint colours.
void ActorTriggerSceneFade::TintOff() {
    if (verticalFog) {
        verticalFog->SetColor(verticalFogColor);
    }
    for (SceneRenderers* group : SceneRenderers::Instances()) {
        for (const Engine::Ref<Corvane::CorvaneRenderer>& renderer : group->Renderers()) {
            if (renderer) {
                renderer->UnsetKeyword(kMainColorBit);
                renderer->UnsetKeyword(kTintColorBit);
                renderer->ClearPropertyBlock();
            }
        }
    }
}

// Writes the colour into each renderer's property block and not into a material, so that others
// sharing the material keep their look.
void ActorTriggerSceneFade::ApplyColor() const {
    const TintKeys& keys = Engine::Service<TintKeys>();
    const int mainColor = keys.mainColor;
    const int tintColor = keys.tintColor;
    const Engine::Vector4 value = fadeColor.ToVector();
    for (SceneRenderers* group : SceneRenderers::Instances()) {
        for (const Engine::Ref<Corvane::CorvaneRenderer>& renderer : group->Renderers()) {
            if (renderer) {
                Engine::MaterialPropertyBlock& block = *renderer->PropertyBlock();
                block.sheet.SetVector(mainColor, value);
                block.sheet.SetVector(tintColor, value);
            }
        }
    }
}

// Advances one phase per call, and time left over is not carried on. With 0.25 s in, no hold and
// 0.25 s out at steps of 0.125 s that makes 2 + 1 + 2 = 5 calls. It counts in scaled time, so a
// halt slows the tint as well.
void ActorTriggerSceneFade::Update() {
    // A begun tint runs to its end whether or not the trigger is still enabled.
    const float step = Engine::Time::DeltaTime();
    const Engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (fadeInTime >= 0.0f) {
        fadeInTime += step;
        // A fade of 0 s counts as complete at once and avoids the division by zero.
        const float t = fadeIn > 0.0f ? fadeInTime / fadeIn : 1.0f;
        fadeColor = Engine::Lerp(white, color, t);
        if (verticalFog) {
            verticalFog->SetColor(Engine::Lerp(verticalFog->Color(), color, t));
        }
        ApplyColor();
        if (fadeInTime >= fadeIn) {
            fadeInTime = -1.0f;
        }
    } else if (holdTime >= 0.0f) {
        holdTime += step;
        if (holdTime >= hold) {
            holdTime = -1.0f;
        }
    } else if (fadeOutTime >= 0.0f) {
        fadeOutTime += step;
        const float t = fadeOut > 0.0f ? fadeOutTime / fadeOut : 1.0f;
        // Blends from the colour reached so far, not from the full tint, so it falls faster than a
        // straight line. In four equal steps t is 0.25, 0.5, 0.75 and 1, and the share of tint
        // left is 0.75, 0.375, 0.094 and 0.
        fadeColor = Engine::Lerp(fadeColor, white, t);
        if (verticalFog) {
            verticalFog->SetColor(Engine::Lerp(verticalFog->Color(), verticalFogColor, t));
        }
        ApplyColor();
        if (fadeOutTime >= fadeOut) {
            fadeOutTime = -1.0f;
            // The scene is restored before the flag is released, so the next tint finds the fog in
            // its own colour.
            TintOff();
            Shared().isFading = false;
        }
    }
}

void ActorTriggerSceneFade::Abort() {
    // An actor whose tint is not running must leave here; otherwise it would wipe out another
    // actor's tint and release the shared flag under it.
    if (!IsRunning()) {
        return;
    }
    fadeInTime = -1.0f;
    holdTime = -1.0f;
    fadeOutTime = -1.0f;
    TintOff();
    Shared().isFading = false;
}

// ---- Camera reactions ---------------------------------------------------------------------------------------------

void ActorTriggerCameraShake::Describe(Engine::TypeBuilder<ActorTriggerCameraShake>& type) {
    type.Named("ActorTriggerCameraShake").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerCameraShake::duration>("duration");
    type.Stored<&ActorTriggerCameraShake::intensity>("intensity");
    type.Stored<&ActorTriggerCameraShake::damper>("damper");
}

void ActorTriggerCameraShake::OnEventTriggered(const Engine::Ref<Engine::Transform>& /*source*/,
                                               const Engine::Ref<Engine::Transform>& /*target*/,
                                               const Engine::AnimatorStateInfo& /*stateInfo*/) {
    // The game leaves the camera as it is; it only looks whether there is one to shake.
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    static_cast<void>(camera && camera->GetGameObject().ActiveInHierarchy());
}

void ActorTriggerCameraFOV::Describe(Engine::TypeBuilder<ActorTriggerCameraFOV>& type) {
    type.Named("ActorTriggerCameraFOV").Base<ActorTriggerBase>();
    DescribeBase(type);
    type.Stored<&ActorTriggerCameraFOV::filedOfView>("filedOfView");
    type.Stored<&ActorTriggerCameraFOV::duration>("duration");
}

void ActorTriggerCameraFOV::OnEventTriggered(const Engine::Ref<Engine::Transform>& /*source*/,
                                             const Engine::Ref<Engine::Transform>& /*target*/,
                                             const Engine::AnimatorStateInfo& /*stateInfo*/) {
    mainCamera = Engine::Camera::Main();
    if (!mainCamera || !mainCamera->IsActiveAndEnabled()) {
        return;
    }
    // The look-up goes by run-time type, so the result has to be cast back; the type asked for and
    // the type cast to must stay the same.
    cameraFollow = Engine::Ref<CameraFollow>(static_cast<CameraFollow*>(
        Corvane::ComponentExtensions::GetComponentInParentHard(*mainCamera, Engine::TypeOf<CameraFollow>())));
    fadeTime = 0.0f;
}

// ---- The host -----------------------------------------------------------------------------------------------------

void ActorTriggers::Describe(Engine::TypeBuilder<ActorTriggers>& type) {
    type.Named("ActorTriggers").Base<Engine::Component>();
    type.Stored<&ActorTriggers::effects>("effects");
    type.Stored<&ActorTriggers::halts>("halts");
    type.Stored<&ActorTriggers::sounds>("sounds");
    type.Stored<&ActorTriggers::cameraShakes>("cameraShakes");
    type.Stored<&ActorTriggers::cameraFOVs>("cameraFOVs");
    type.Stored<&ActorTriggers::sceneFades>("sceneFades");
    type.Stored<&ActorTriggers::footsteps>("footsteps");
    type.Stored<&ActorTriggers::enableEffect>("enableEffect");
    type.Stored<&ActorTriggers::enableHalt>("enableHalt");
    type.Stored<&ActorTriggers::enableCameraShake>("enableCameraShake");
    type.Stored<&ActorTriggers::enableCamera>("enableCamera");
    type.Stored<&ActorTriggers::enableSceneFade>("enableSceneFade");
    type.Stored<&ActorTriggers::enableFootsteps>("enableFootsteps");
}

// Turns a list tag and an index into the record, or null when the index is past the end. The
// pointer is good only until the list changes, so callers use it at once and do not keep it. A new
// list needs a case here, or its events find no trigger.
ActorTriggerBase* ActorTriggers::Find(TriggerList list, size_t index) {
    const auto at = [index](auto& triggers) -> ActorTriggerBase* {
        return index < triggers.size() ? &triggers[index] : nullptr;
    };
    switch (list) {
        case TriggerList::Effects:
            return at(effects);
        case TriggerList::Halts:
            return at(halts);
        case TriggerList::Sounds:
            return at(sounds);
        case TriggerList::CameraShakes:
            return at(cameraShakes);
        case TriggerList::CameraFOVs:
            return at(cameraFOVs);
        case TriggerList::SceneFades:
            return at(sceneFades);
        case TriggerList::Footsteps:
            return at(footsteps);
    }
    return nullptr;
}

// Binds all records to the actor's dispatcher, which is added if there is none. The component
// passes itself both as owner and as target provider.
void ActorTriggers::OnCreate() {
    Corvane::AnimatorEventDispatcher& dispatcher =
        Corvane::GameObjectExtensions::GetOrAddComponent<Corvane::AnimatorEventDispatcher>(GetGameObject());
    const auto init = [&](auto& triggers, TriggerList list) {
        for (size_t index = 0; index < triggers.size(); ++index) {
            triggers[index].Init(*this, dispatcher, *this, list, index);
        }
    };
    init(effects, TriggerList::Effects);
    init(halts, TriggerList::Halts);
    init(sounds, TriggerList::Sounds);
    init(cameraShakes, TriggerList::CameraShakes);
    init(cameraFOVs, TriggerList::CameraFOVs);
    init(sceneFades, TriggerList::SceneFades);
    init(footsteps, TriggerList::Footsteps);
    // Four lists take their switch from the component here. Effects, sounds and footsteps keep the
    // enabled value of each record; for effects and footsteps a later change of the switch
    // overwrites it.
    for (ActorTriggerHalt& halt : halts) {
        halt.enabled = enableHalt;
    }
    for (ActorTriggerCameraShake& shake : cameraShakes) {
        shake.enabled = enableCameraShake;
    }
    for (ActorTriggerCameraFOV& fov : cameraFOVs) {
        fov.enabled = enableCamera;
    }
    for (ActorTriggerSceneFade& fade : sceneFades) {
        fade.enabled = enableSceneFade;
    }
}

/// The actors with a halt or a tint under way, stepped once a frame before the components' updates; the others
/// have no per-frame work and cost nothing.
struct BusyActorTriggers {
    std::vector<Engine::Ref<ActorTriggers>> actors;
    // Made once, with the first busy actor, and kept; with an empty list the step has nothing to
    // do.
    Engine::Subscription step;
};

// The flag keeps an actor from being entered twice, which would step its halts and tints twice a
// frame.
void ActorTriggers::MarkBusy() {
    if (busy) {
        return;
    }
    busy = true;
    BusyActorTriggers& busyList = Engine::Service<BusyActorTriggers>();
    busyList.actors.emplace_back(this);
    if (!busyList.step) {
        busyList.step = Engine::Runtime::On(Engine::FramePhase::EarlyUpdate).Add(&ActorTriggers::StepBusy);
    }
}

// Steps each busy actor and closes the gaps in the same pass: of A, B, C with B finished, A stays
// at 0, C moves to 1 and the list is cut to 2.
void ActorTriggers::StepBusy() {
    std::vector<Engine::Ref<ActorTriggers>>& actors = Engine::Service<BusyActorTriggers>().actors;
    size_t kept = 0;
    for (size_t index = 0; index < actors.size(); ++index) {
        // A copy, because the list's storage would move if an actor were added during Step.
        const Engine::Ref<ActorTriggers> actor = actors[index];
        if (!actor) {
            continue;
        }
        if (actor->IsActiveAndEnabled()) {
            actor->Step();
        }
        // Tested again after Step, which may have changed the actor. A disabled one is dropped
        // even with work left, since OnDisable has already ended its halts and tints.
        if (actor && actor->IsActiveAndEnabled() && actor->HasWork()) {
            actors[kept++] = actor;
        } else if (actor) {
            // Cleared on leaving the list, or MarkBusy would turn the actor away the next time.
            actor->busy = false;
        }
    }
    actors.resize(kept);
}

// Has to cover the same triggers as Step: work that is stepped there but not reported here would
// stop after a single frame.
bool ActorTriggers::HasWork() const {
    for (const ActorTriggerHalt& halt : halts) {
        if (halt.leftTime > 0.0f) {
            return true;
        }
    }
    for (const ActorTriggerSceneFade& fade : sceneFades) {
        if (fade.IsRunning()) {
            return true;
        }
    }
    return false;
}

void ActorTriggers::Step() {
    // Of the seven lists, in their order (field of view, scene fades, effects, halts, sounds, camera shakes,
    // footsteps), only the tints and the halts have per-frame work.
    for (ActorTriggerSceneFade& fade : sceneFades) {
        fade.Update();
    }
    for (ActorTriggerHalt& halt : halts) {
        halt.Update();
    }
}

void ActorTriggers::OnDisable() {
    // A disabled actor is no longer stepped, so a halt left running would keep the whole game at
    // its time scale.
    for (ActorTriggerHalt& halt : halts) {
        halt.Reset();
    }
    // A tint that nobody will step any more must not hold the scene, nor keep every later tint out.
    for (ActorTriggerSceneFade& fade : sceneFades) {
        fade.Abort();
    }
}

// Ends a running tint while its record still exists, then releases the subscriptions. Effects that
// are still playing run on and return to the pool through their callbacks.
void ActorTriggers::OnDestroy() {
    for (ActorTriggerSceneFade& fade : sceneFades) {
        fade.Abort();
    }
    // Generic, because the lists hold different types; each record's own Destroy is called, so the
    // stop subscription of the effects goes too.
    const auto destroy = [](auto& triggers) {
        for (auto& trigger : triggers) {
            trigger.Destroy();
        }
    };
    destroy(effects);
    destroy(halts);
    destroy(sounds);
    destroy(cameraShakes);
    destroy(cameraFOVs);
    destroy(sceneFades);
    destroy(footsteps);
}

// Hands a switch on to all records of a list, over whatever each had set. It governs new events
// only: a running halt or tint goes on, and playing effects need StopEffects.
template <class Trigger>
void ActorTriggers::SetGroup(bool& flag, bool value, std::vector<Trigger>& triggers) {
    // An unchanged switch leaves the records alone, so values set on single triggers survive a
    // repeated call.
    if (flag == value) {
        return;
    }
    flag = value;
    for (Trigger& trigger : triggers) {
        trigger.enabled = value;
    }
}

void ActorTriggers::SetEnableEffect(bool value) {
    SetGroup(enableEffect, value, effects);
}

void ActorTriggers::SetEnableHalt(bool value) {
    SetGroup(enableHalt, value, halts);
}

void ActorTriggers::SetEnableCameraShake(bool value) {
    SetGroup(enableCameraShake, value, cameraShakes);
}

void ActorTriggers::SetEnableCameraFOV(bool value) {
    SetGroup(enableCamera, value, cameraFOVs);
}

void ActorTriggers::SetEnableSceneFade(bool value) {
    SetGroup(enableSceneFade, value, sceneFades);
}

void ActorTriggers::SetEnableFootsteps(bool value) {
    SetGroup(enableFootsteps, value, footsteps);
}

// Reaches the effects that are playing now; one still waiting for its delay or its load starts
// afterwards all the same.
void ActorTriggers::StopEffects() {
    for (ActorTriggerEffect& effect : effects) {
        effect.StopEffects();
    }
}

}  // namespace Game
